#include "stock/stok_liste.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/gridlayout.h"
#include "platform/screens.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/kolon_ayarla.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "stock/stok_grup.h"
#include "stock/depo_durum.h"
#include "stock/stok_kart.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kLayoutName = QStringLiteral("StokListe");
const QString kBilgi = QStringLiteral("Bilgi");

QString stokListeSql(const QString& where, int sirala)
{
    QString sql = QStringLiteral("SELECT stok.*,stok_grup.pr_name ,BIRIM.BIRIM AS BIRIM1, "
                                 "(select sum(giris)-sum(cikis) from STOK_HAREKET where stok_id=stok.id) as mevcut "
                                 " from stok "
                                 "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                                 "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) ")
        + where;
    if (sirala == 1)
        sql += QStringLiteral(" order by stok_kodu collate pxw_turk");
    else if (sirala == 2)
        sql += QStringLiteral(" order by stok_adi collate pxw_turk");
    return sql;
}

} // namespace

void qv::stock::fillAnyLookup(QComboBox* box, DataSet* lookup, const QString& textField, const QString& keyField)
{
    box->clear();
    box->addItem(QString());
    TFrm_DataModule::ensureOpen(lookup);
    for (lookup->first(); !lookup->eof(); lookup->next())
        box->addItem(lookup->fieldByName(textField).asString(), lookup->fieldByName(keyField).value());
}

TFrm_Stok_Liste::TFrm_Stok_Liste(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Stok_Liste"));
    setWindowTitle(QStringLiteral("Ürünler"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Stok_Liste = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Liste->setObjectName(QStringLiteral("Tbl_Stok_Liste"));
    Tbl_Stok_Liste->setCanModify(false);

    lbl_baslik = new QLabel(QStringLiteral("STOK KARTLARI"), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = lbl_baslik->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lbl_baslik->setFont(heading);
    lbl_yardim = new QLabel(QStringLiteral("Tüm ürünleri görmek için \"Sorgula\" düğmesine basınız. Daha dar bir sorgu "
                                           "için önce kriterleri doldurunuz."),
                            this);
    lbl_yardim->setObjectName(QStringLiteral("lbl_yardim"));
    lbl_yardim->setWordWrap(true);

    auto line = [this](const char* name, int length) { return qv::platform::namedLineEdit(this, name, length); };
    auto combo = [this](const char* name) { return qv::platform::namedComboBox(this, name); };
    Sorgu_STOK_KODU = line("Sorgu_STOK_KODU", 50);
    Sorgu_STOK_ADI = line("Sorgu_STOK_ADI", 250);
    Sorgu_BARKOD = line("Sorgu_BARKOD", 50);
    Sorgu_OZELKOD1 = line("Sorgu_OZELKOD1", 250);
    Sorgu_OZELKOD2 = line("Sorgu_OZELKOD2", 250);
    Sorgu_OZELKOD3 = line("Sorgu_OZELKOD3", 250);
    Sorgu_URETICI_KODU = line("Sorgu_URETICI_KODU", 100);
    Sorgu_MODEL = line("Sorgu_MODEL", 200);
    Sorgu_GRUP_ID = combo("Sorgu_GRUP_ID");
    Sorgu_URETICI = combo("Sorgu_URETICI");
    Sorgu_MARKA = combo("Sorgu_MARKA");
    Sorgu_SIRALA = combo("Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Koduna Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adına Göre"), 2);

    auto* criteria = new QGridLayout;
    auto criterion = [&](int row, int column, const QString& caption, QWidget* editor) {
        criteria->addWidget(new QLabel(caption, this), row, column * 2);
        criteria->addWidget(editor, row, column * 2 + 1);
    };
    criterion(0, 0, QStringLiteral("Ürün Kodu"), Sorgu_STOK_KODU);
    criterion(1, 0, QStringLiteral("Ürün Adı"), Sorgu_STOK_ADI);
    criterion(2, 0, QStringLiteral("Barkod"), Sorgu_BARKOD);
    criterion(3, 0, QStringLiteral("Ürün Grubu"), Sorgu_GRUP_ID);
    criterion(0, 1, QStringLiteral("Özel Alan 1"), Sorgu_OZELKOD1);
    criterion(1, 1, QStringLiteral("Özel Alan 2"), Sorgu_OZELKOD2);
    criterion(2, 1, QStringLiteral("Özel Alan 3"), Sorgu_OZELKOD3);
    criterion(3, 1, QStringLiteral("Sıralama"), Sorgu_SIRALA);
    criterion(0, 2, QStringLiteral("Üretici Kodu"), Sorgu_URETICI_KODU);
    criterion(1, 2, QStringLiteral("Model"), Sorgu_MODEL);
    criterion(2, 2, QStringLiteral("Üretici"), Sorgu_URETICI);
    criterion(3, 2, QStringLiteral("Marka"), Sorgu_MARKA);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Kayıt\r\nSorgula \r\n(F5)"));
    cxButton10 = button("cxButton10", QStringLiteral("Temizle"));
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton1 = button("cxButton1", QStringLiteral("Resim Göster"));
    btn8 = button("btn8", QStringLiteral("Kolon Gizle/Göster"));
    cxButton24 = button("cxButton24", QStringLiteral("&Hareketler"));
    cxButton5 = button("cxButton5", QStringLiteral("Depo Durum"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar"));
    cxButton11 = button("cxButton11", QStringLiteral("Ürün Grubu"));
    cxButton8 = button("cxButton8", QStringLiteral("Toplu \r\nKDV \r\nGüncelle"));
    cxButton9 = button("cxButton9", QStringLiteral("Toplu \r\nGRUP \r\nDeğiştir"));
    cxButton35 = button("cxButton35", QStringLiteral("Excel'den \r\nSTOK \r\nAktar"));
    cxButton6 = button("cxButton6", QStringLiteral("Barkod \r\nYazdır"));
    cxButton40 = button("cxButton40", QStringLiteral("KAPAT"));
    // The windows these open belong to other parts of the program; until they
    // exist the buttons wait.
    for (QPushButton* b : {cxButton1, cxButton24, cxButton8, cxButton9, cxButton35, cxButton6})
        b->setEnabled(false);
    connect(cxButton5, &QPushButton::clicked, this, [this] {
        if (hasRows())
            Depo_Durum_Ac(this, currentId());
    });

    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton2Click);
    connect(cxButton10, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton10Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton36Click);
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton4Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Stok_Liste::btn8Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton26Click);
    connect(cxButton11, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton11Click);
    connect(cxButton40, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton40Click);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    m_model = new qv::data::DataSetModel(Tbl_Stok_Liste, this);
    m_model->setColumns({
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Ürün Grubu")},
        {QStringLiteral("MARKA"), QStringLiteral("Marka")},
        {QStringLiteral("MODEL"), QStringLiteral("Model")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), dm->miktar_ondalik_format},
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), money},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), money},
        {QStringLiteral("BIRIM1"), QStringLiteral("Birim")},
        {QStringLiteral("KDV"), QStringLiteral("Kdv")},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu")},
        {QStringLiteral("RAF"), QStringLiteral("Raf")},
        {QStringLiteral("GOZ"), QStringLiteral("Göz")},
        {QStringLiteral("URETICI"), QStringLiteral("Üretici")},
        {QStringLiteral("STOK_TIPI"), QStringLiteral("Stok Tipi")},
        {QStringLiteral("OZELKOD1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZELKOD2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZELKOD3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("AGIRLIK"), QStringLiteral("Ağırlık")},
        {QStringLiteral("MINIMUM"), QStringLiteral("Minimum")},
        {QStringLiteral("HIZLI_SATIS_FIYAT"), QStringLiteral("Hızlı Satış Fiyatı"), money},
        {QStringLiteral("FIYAT_1"), QStringLiteral("Fiyat 1"), money},
        {QStringLiteral("FIYAT_2"), QStringLiteral("Fiyat 2"), money},
        {QStringLiteral("FIYAT_3"), QStringLiteral("Fiyat 3"), money},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    // The column chooser shows and hides this grid's columns.
    Kolon_Kaynak_Kaydet(2, cxGrid1);

    auto* side = new QVBoxLayout;
    side->addWidget(cxButton2);
    side->addWidget(cxButton10);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(side);
    auto* tools = new QVBoxLayout;
    for (QPushButton* b : {cxButton11, cxButton8, cxButton9, cxButton35, cxButton6})
        tools->addWidget(b);
    tools->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(cxGrid1, 1);
    middle->addLayout(tools);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {cxButton7, cxButton36, cxButton25, cxButton3, cxButton4, cxButton1, btn8, cxButton24, cxButton5, cxButton26})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cxButton40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addWidget(lbl_yardim);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    FormCreate();
    Frm_Stok_Liste = this;
    Stok_Liste_Yenile = [] {
        if (Frm_Stok_Liste)
            Frm_Stok_Liste->Listeyi_Yenile();
    };
}

TFrm_Stok_Liste::~TFrm_Stok_Liste()
{
    if (Frm_Stok_Liste == this) {
        Frm_Stok_Liste = nullptr;
        Stok_Liste_Yenile = nullptr;
    }
}

void TFrm_Stok_Liste::FormCreate()
{
    const QRect area = qv::platform::screens().primaryWorkArea();
    if (area.isValid())
        setGeometry(area);
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(1));
    fillLookups();
}

void TFrm_Stok_Liste::fillLookups()
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, dm->Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::stock::fillAnyLookup(Sorgu_URETICI, dm->Tbl_Uretici, QStringLiteral("URETICI"), QStringLiteral("URETICI"));
    qv::stock::fillAnyLookup(Sorgu_MARKA, dm->Tbl_Marka, QStringLiteral("MARKA"), QStringLiteral("MARKA"));
}

void TFrm_Stok_Liste::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Stok_Liste::FormShow()
{
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->count() - 1);
    if (!qv::platform::shiftHeld())
        qv::platform::restoreGridLayout(*cxGrid1, kLayoutName);
    Sorgu_STOK_KODU->setFocus();
}

void TFrm_Stok_Liste::cxButton2Click()
{
    // Typed and chosen texts are bound values: the texts under the Turkish
    // contains-match, producer and brand matched exactly.
    auto chosen = [](const QComboBox* box) {
        const QVariant v = box->currentData();
        return v.isValid() && !v.toString().isEmpty() ? v : QVariant();
    };
    qv::data::Criteria criteria;
    criteria.contains(QStringLiteral("stok.STOK_KODU"), Sorgu_STOK_KODU->text())
        .contains(QStringLiteral("stok.STOK_ADI"), Sorgu_STOK_ADI->text())
        .contains(QStringLiteral("stok.BARKOD"), Sorgu_BARKOD->text())
        .contains(QStringLiteral("stok.OZELKOD1"), Sorgu_OZELKOD1->text())
        .contains(QStringLiteral("stok.OZELKOD2"), Sorgu_OZELKOD2->text())
        .contains(QStringLiteral("stok.OZELKOD3"), Sorgu_OZELKOD3->text())
        .equals(QStringLiteral("stok.URETICI"), chosen(Sorgu_URETICI))
        .equals(QStringLiteral("stok.MARKA"), chosen(Sorgu_MARKA))
        .contains(QStringLiteral("stok.URETICI_KODU"), Sorgu_URETICI_KODU->text())
        .contains(QStringLiteral("stok.MODEL"), Sorgu_MODEL->text())
        .equals(QStringLiteral("stok.STOK_GRUP_ID"), Sorgu_GRUP_ID->currentData());
    Tbl_Stok_Liste->close();
    Tbl_Stok_Liste->setSelectSql(stokListeSql(criteria.where(), Sorgu_SIRALA->currentData().toInt()));
    Tbl_Stok_Liste->setPositionalParams(criteria.values());
    Tbl_Stok_Liste->open();
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
}

void TFrm_Stok_Liste::cxButton10Click()
{
    for (QLineEdit* e : {Sorgu_STOK_KODU, Sorgu_STOK_ADI, Sorgu_BARKOD, Sorgu_OZELKOD1, Sorgu_OZELKOD2, Sorgu_OZELKOD3,
                         Sorgu_URETICI_KODU, Sorgu_MODEL})
        e->clear();
    for (QComboBox* c : {Sorgu_GRUP_ID, Sorgu_URETICI, Sorgu_MARKA})
        c->setCurrentIndex(0);
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    Sorgu_STOK_KODU->setFocus();
}

bool TFrm_Stok_Liste::hasRows() const
{
    return Tbl_Stok_Liste->isActive() && Tbl_Stok_Liste->recNo() >= 0;
}

qint64 TFrm_Stok_Liste::currentId() const
{
    return Tbl_Stok_Liste->fieldByName(QStringLiteral("ID")).asInteger();
}

bool TFrm_Stok_Liste::found(const QString& message)
{
    if (hasRows())
        return true;
    qv::platform::dialogs().info(message, kBilgi, qv::platform::MessageIcon::Information);
    return false;
}

void TFrm_Stok_Liste::Listeyi_Yenile()
{
    if (!Tbl_Stok_Liste->isActive())
        return;
    // Stay on the product that was current, when it is still listed.
    const QVariant id = hasRows() ? Tbl_Stok_Liste->fieldByName(QStringLiteral("ID")).value() : QVariant();
    Tbl_Stok_Liste->fullRefresh();
    if (id.isValid())
        Tbl_Stok_Liste->locate(QStringLiteral("ID"), id);
}

void TFrm_Stok_Liste::cxButton7Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    Stok_Kart_Yeni();
}

void TFrm_Stok_Liste::cxButton36Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !found(QStringLiteral("Kayıt bulunamadı !")))
        return;
    Stok_Kart_Kopyala(currentId());
}

void TFrm_Stok_Liste::cxButton25Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Stok_Kart_Ac(currentId());
}

void TFrm_Stok_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Stok_Kart_Ac(currentId(), true);
}

void TFrm_Stok_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !hasRows())
        return;
    if (Stok_Kart_Sil(currentId()))
        Tbl_Stok_Liste->fullRefresh();
}

void TFrm_Stok_Liste::btn8Click()
{
    Kolon_Kaynak = 2;
    Kolon_Ayarla_Ac();
}

void TFrm_Stok_Liste::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Ürünler"));
}

void TFrm_Stok_Liste::cxButton11Click()
{
    Stok_Grup_Ac();
}

void TFrm_Stok_Liste::cxButton40Click()
{
    close();
}

void TFrm_Stok_Liste::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5 && cxButton2->isEnabled()) {
        cxButton2Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrm_Stok_Liste::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!qv::platform::shiftHeld())
        qv::platform::storeGridLayout(*cxGrid1, kLayoutName);
    Tbl_Stok_Liste->close();
    if (TFrm_DataModule* dm = Frm_DataModule)
        dm->Tbl_Stok_Grup->close();
}

void TFrm_Stok_Liste::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Stok_Liste_Ac()
{
    if (Frm_Stok_Liste)
        return;
    auto* window = new TFrm_Stok_Liste(Frm_Ana_Form);
    window->show();
}
