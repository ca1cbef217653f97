#include "accounts/cari_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/gridexport.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/gridlayout.h"
#include "platform/screens.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/kolon_ayarla.h"
#include "shell/mainform.h"
#include "shell/rights.h"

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

const QString kLayoutName = QStringLiteral("CariListe");
const QString kBilgi = QStringLiteral("Bilgi");

void kayitYok()
{
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi, qv::platform::MessageIcon::Information);
}

} // namespace

TFrm_Cari_Liste::TFrm_Cari_Liste(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Cari_Liste"));
    setWindowTitle(QStringLiteral("Cari Hesaplar"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    lbl_yardim = new QLabel(QStringLiteral("Tüm cari hesapları görmek için \"Sorgula\" düğmesine basınız. Daha dar bir "
                                           "sorgu için önce kriterleri doldurunuz. Tanımlar ve işlemler için "
                                           "düğmeleri kullanınız."),
                            this);
    lbl_yardim->setObjectName(QStringLiteral("lbl_yardim"));
    lbl_yardim->setWordWrap(true);

    auto line = [this](const char* name, int length) { return qv::platform::namedLineEdit(this, name, length); };
    auto combo = [this](const char* name) { return qv::platform::namedComboBox(this, name); };
    Sorgu_KODU = line("Sorgu_KODU", 50);
    Sorgu_UNVANI = line("Sorgu_UNVANI", 250);
    Sorgu_VKN = line("Sorgu_VKN", 50);
    Sorgu_GRUP_ID = combo("Sorgu_GRUP_ID");
    qv::accounts::clearWithDelete(Sorgu_GRUP_ID);
    Sorgu_bolge_id = combo("Sorgu_bolge_id");
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_SIRALA = combo("Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ünvana Göre"), 2);

    auto* criteria = new QGridLayout;
    auto criterion = [&](int row, int column, const QString& caption, QWidget* editor) {
        criteria->addWidget(new QLabel(caption, this), row, column * 2);
        criteria->addWidget(editor, row, column * 2 + 1);
    };
    criterion(0, 0, QStringLiteral("Kodu "), Sorgu_KODU);
    criterion(1, 0, QStringLiteral("Ünvanı "), Sorgu_UNVANI);
    criterion(2, 0, QStringLiteral("VKN/TCKN"), Sorgu_VKN);
    criterion(0, 1, QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
    criterion(1, 1, QStringLiteral("Bölge"), Sorgu_bolge_id);
    criterion(2, 1, QStringLiteral("Sıralama"), Sorgu_SIRALA);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton2 = button("cxButton2", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton24 = button("cxButton24", QStringLiteral("&Cari Hareketler"));
    cxButton6 = button("cxButton6", QStringLiteral("&Stok Hareketler"));
    cxButton35 = button("cxButton35", QStringLiteral("Excel'den Aktar"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar"));
    btn8 = button("btn8", QStringLiteral("Kolon &Gizle/Göster"));
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton5 = button("cxButton5", QStringLiteral("KAPAT"));
    // Windows of other parts of the program; until they exist these wait.
    cxButton24->setEnabled(bool(Cari_Hareket_Goster));
    cxButton6->setEnabled(bool(Stok_Hareket_Cari_Goster));
    cxButton35->setEnabled(bool(Cari_Excel_Aktar));

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton1Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton36Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton4Click);
    connect(cxButton24, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton24Click);
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton6Click);
    connect(cxButton35, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton35Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton26Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Cari_Liste::btn8Click);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton5Click);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    m_model = new qv::data::DataSetModel(dm->Tbl_Cari_Liste, this);
    m_model->setColumns({
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Cari Grup")},
        {QStringLiteral("TELEFON_1"), QStringLiteral("Telefon 1")},
        {QStringLiteral("TELEFON_2"), QStringLiteral("Telefon 2")},
        {QStringLiteral("I_ISIM"), QStringLiteral("Yetkili")},
        {QStringLiteral("I_TELEFON_1"), QStringLiteral("Yetkili Telefon 1")},
        {QStringLiteral("I_TELEFON_2"), QStringLiteral("Yetkili Telefon 2")},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), money},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("ADRES"), QStringLiteral("Adres")},
        {QStringLiteral("ADRES_DEVAMI"), QStringLiteral("Adres Devamı")},
        {QStringLiteral("SEHIR"), QStringLiteral("Şehir")},
        {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("BOLGE"), QStringLiteral("Bölge")},
        {QStringLiteral("EF_KULLANICISI"), QStringLiteral("EFatura")},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    for (const char* hidden : {"I_ISIM", "I_TELEFON_1", "I_TELEFON_2"})
        cxGrid1->setColumnHidden(m_model->columnOf(QString::fromLatin1(hidden)), true);
    // The column chooser shows and hides this grid's columns.
    Kolon_Kaynak_Kaydet(1, cxGrid1);

    // Footer: the record count and the sum of the balances.
    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_bakiye_toplam = new QLabel(this);
    lbl_bakiye_toplam->setObjectName(QStringLiteral("lbl_bakiye_toplam"));
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrm_Cari_Liste::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFrm_Cari_Liste::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFrm_Cari_Liste::updateFooter);

    auto* side = new QVBoxLayout;
    side->addWidget(cxButton1);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(side);
    auto* footer = new QHBoxLayout;
    footer->addWidget(lbl_kayit_sayisi);
    footer->addStretch();
    footer->addWidget(lbl_bakiye_toplam);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cxButton7, cxButton36, cxButton2, cxButton3, cxButton4, cxButton24, cxButton6, cxButton35,
                           cxButton26, btn8})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cxButton5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_yardim);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(footer);
    layout->addLayout(buttons);

    FormCreate();
    Frm_Cari_Liste = this;
}

TFrm_Cari_Liste::~TFrm_Cari_Liste()
{
    if (Frm_Cari_Liste == this)
        Frm_Cari_Liste = nullptr;
}

void TFrm_Cari_Liste::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    const QRect area = qv::platform::screens().primaryWorkArea();
    if (area.isValid())
        setGeometry(area);
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_GRUP_ID, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    updateFooter();
}

void TFrm_Cari_Liste::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Cari_Liste::FormShow()
{
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    if (!qv::platform::shiftHeld())
        qv::platform::restoreGridLayout(*cxGrid1, kLayoutName);
}

void TFrm_Cari_Liste::cxButton1Click()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Typed texts are bound values, matched case-insensitively in Turkish.
    qv::data::Criteria criteria;
    criteria.contains(QStringLiteral("cari.KODU"), Sorgu_KODU->text())
        .contains(QStringLiteral("cari.UNVANI"), Sorgu_UNVANI->text())
        .contains(QStringLiteral("cari.VERGI_NO"), Sorgu_VKN->text())
        .equals(QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey(Sorgu_GRUP_ID))
        .equals(QStringLiteral("cari.BOLGE_ID"), qv::accounts::lookupKey(Sorgu_bolge_id));
    DataSet* liste = dm->Tbl_Cari_Liste;
    liste->close();
    liste->setSelectSql(qv::accounts::cariListeSql(criteria.where(), Sorgu_SIRALA->currentData().toInt()));
    liste->setPositionalParams(criteria.values());
    liste->open();
    // Every row, for the footer's sums.
    liste->recordCount();
    updateFooter();
}

bool TFrm_Cari_Liste::hasRows() const
{
    DataSet* liste = Frm_DataModule->Tbl_Cari_Liste;
    return liste->isActive() && liste->recNo() >= 0;
}

qint64 TFrm_Cari_Liste::currentId() const
{
    return Frm_DataModule->Tbl_Cari_Liste->fieldByName(QStringLiteral("ID")).asInteger();
}

bool TFrm_Cari_Liste::found()
{
    if (hasRows())
        return true;
    kayitYok();
    return false;
}

void TFrm_Cari_Liste::updateFooter()
{
    DataSet* liste = Frm_DataModule->Tbl_Cari_Liste;
    lbl_kayit_sayisi->setText(QString::number(liste->isActive() ? liste->fetchedCount() : 0));
    const qv::data::Numeric total = qv::accounts::sumColumn(liste, QStringLiteral("BAKIYE"));
    lbl_bakiye_toplam->setText(Frm_DataModule->para_ondalik_format->format(total.units(), total.scale()));
}

void TFrm_Cari_Liste::cxButton7Click()
{
    Cari_Kart_Yeni(this);
}

void TFrm_Cari_Liste::cxButton36Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !found())
        return;
    Cari_Kart_Kopyala(this, currentId());
}

void TFrm_Cari_Liste::cxButton2Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !found())
        return;
    Cari_Kart_Duzenle(this, currentId());
}

void TFrm_Cari_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !found())
        return;
    Cari_Kart_Incele(this, currentId());
}

void TFrm_Cari_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !found())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 id = currentId();
    // A short transaction of its own: the delete is committed alone, never
    // together with what other windows have pending in a shared one.
    qv::data::Transaction tr(dm->IBDatabase);
    if (qv::data::selectValue(dm->IBDatabase, &tr,
                              QStringLiteral("Select first 1 1 from CARI_HAREKET where  CARI_ID = ?"), {id})
            .isValid()) {
        qv::platform::dialogs().info(QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz."),
                                     kBilgi, qv::platform::MessageIcon::Information);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                          QStringLiteral("Dikkat"), qv::platform::MessageIcon::Warning))
        return;
    try {
        qv::data::Statement del(dm->IBDatabase, &tr);
        del.setSql(QStringLiteral(" delete from CARI where ID =:PR_ID"));
        del.setParam(QStringLiteral("PR_ID"), id);
        del.execute();
        tr.commit();
    } catch (const qv::data::DbError& e) {
        if (!e.isConstraintViolation())
            throw;
        // Documents still name the account; the database keeps them whole.
        qv::platform::dialogs().info(QStringLiteral("Bu cari hesap belgelerde kullanıldığı için silinemez."), kBilgi,
                                     qv::platform::MessageIcon::Information);
        return;
    }
    dm->Tbl_Cari_Liste->fullRefresh();
    if (dm->Tbl_Cari_Lkp->isActive())
        dm->Tbl_Cari_Lkp->fullRefresh();
    updateFooter();
}

void TFrm_Cari_Liste::cxButton24Click()
{
    if (hasRows() && Cari_Hareket_Goster)
        Cari_Hareket_Goster(currentId());
}

void TFrm_Cari_Liste::cxButton6Click()
{
    if (hasRows() && Stok_Hareket_Cari_Goster)
        Stok_Hareket_Cari_Goster(currentId());
}

void TFrm_Cari_Liste::cxButton35Click()
{
    if (Cari_Excel_Aktar)
        Cari_Excel_Aktar();
}

void TFrm_Cari_Liste::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Cari Hesaplar"));
}

void TFrm_Cari_Liste::btn8Click()
{
    Kolon_Kaynak = 1;
    Kolon_Ayarla_Ac();
}

void TFrm_Cari_Liste::cxButton5Click()
{
    close();
}

void TFrm_Cari_Liste::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrm_Cari_Liste::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!qv::platform::shiftHeld())
        qv::platform::storeGridLayout(*cxGrid1, kLayoutName);
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm)
        return;
    dm->Tbl_Cari_Grup->close();
    dm->Tbl_Cari_Liste->close();
}

void TFrm_Cari_Liste::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Cari_Liste_Ac()
{
    if (Frm_Cari_Liste)
        return;
    auto* window = new TFrm_Cari_Liste(Frm_Ana_Form);
    window->show();
}
