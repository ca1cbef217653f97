#include "stock/stok_bakiye.h"

#include "accounts/accountsui.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/gridexport.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/pencere.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// The sums of a warehouse and product pair; the level filters compare the
// last of them.
const QString kMevcut = QStringLiteral("coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0)");

QString stokBakiyeSql(const QString& where, const QString& having)
{
    return QStringLiteral("SELECT  ")
           + QStringLiteral(" depo.depo_adi,stok_grup.pr_name, stok.stok_kodu, stok.uretici_kodu,stok.marka,stok.model,"
                            "stok.stok_adi,  stok.alis_fiyat,stok.satis_fiyat,BIRIM.birim,stok.id, ")
           + QStringLiteral(" stok.OZELKOD1,stok.OZELKOD2,stok.RAF,stok.URETICI,  ")
           + QStringLiteral(" coalesce(sum(stok_hareket.giris),0) tgiris, coalesce(sum(stok_hareket.cikis),0) tcikis, ")
           + kMevcut + QStringLiteral(" mevcut  ")
           + QStringLiteral("  from stok "
                            "left outer join stok_hareket on (stok_hareket.stok_id = stok.id) "
                            "left outer join depo on (stok_hareket.depo_id = depo.id) "
                            "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                            "left outer join BIRIM on  (STOK.BIRIM = BIRIM.EFKODU) ")
           + where
           + QStringLiteral(" group by stok_hareket.depo_id,stok_hareket.stok_id,depo.depo_adi,stok_grup.pr_name, "
                            "stok.stok_kodu, stok.uretici_kodu,stok.marka,stok.model,stok.stok_adi,  "
                            "stok.alis_fiyat,stok.satis_fiyat,birim.birim,stok.minimum,stok.maksimum,stok.id,")
           + QStringLiteral(" stok.OZELKOD1,stok.OZELKOD2,stok.RAF,stok.URETICI ") + having;
}

// The condition of a level filter; none for "Tüm Ürünler" (and any unknown
// value).
QString seviyeSarti(int diger)
{
    switch (diger) {
    case 1:
        return QStringLiteral(" having  ") + kMevcut + QStringLiteral(" >0 ");
    case 2:
        return QStringLiteral(" HAVING  ") + kMevcut + QStringLiteral(" <= stok.minimum ");
    case 3:
        return QStringLiteral(" HAVING  ") + kMevcut + QStringLiteral(" >= stok.maksimum ");
    case 5:
        return QStringLiteral(" HAVING  ") + kMevcut + QStringLiteral(" <0 ");
    case 6:
        return QStringLiteral(" HAVING  ") + kMevcut + QStringLiteral(" =0 ");
    default:
        return {};
    }
}

DataSet* lookupDataSet(QObject* parent, const char* name, const QString& select)
{
    TFrm_DataModule* dm = Frm_DataModule;
    auto* ds = new DataSet(dm->IBDatabase, dm->Tr_List, parent);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setSelectSql(select);
    ds->setCanModify(false);
    return ds;
}

} // namespace

namespace qv::stock {

void showQuantitySums(DataSet* ds, QLabel* count, const QList<std::pair<QLabel*, QString>>& sums)
{
    if (count)
        count->setText(QString::number(ds->isActive() ? ds->fetchedCount() : 0));
    const platform::DisplayFormat* format = Frm_DataModule->miktar_ondalik_format;
    for (const auto& [label, field] : sums) {
        const data::Numeric total = accounts::sumColumn(ds, field);
        label->setText(format->format(total.units(), total.scale()));
    }
}

} // namespace qv::stock

TFrm_Stok_Bakiye::TFrm_Stok_Bakiye(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_Stok_Bakiye"));
    setWindowTitle(QStringLiteral("Ürün Durum Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Stok_Bakiye = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Bakiye->setObjectName(QStringLiteral("Tbl_Stok_Bakiye"));
    Tbl_Stok_Bakiye->setCanModify(false);
    Tbl_Depo = lookupDataSet(this, "Tbl_Depo", QStringLiteral("SELECT * from depo order by depo_adi"));
    Tbl_Stok_Grup = lookupDataSet(this, "Tbl_Stok_Grup", QStringLiteral("select * from stok_grup order by pr_name"));
    Tbl_Cari = lookupDataSet(this, "Tbl_Cari", QStringLiteral("SELECT id,unvani from cari order by unvani"));

    auto line = [this](const char* name, int length) { return qv::platform::namedLineEdit(this, name, length); };
    auto lookup = [this](const char* name) {
        auto* c = qv::platform::namedComboBox(this, name);
        qv::accounts::clearWithDelete(c);
        return c;
    };
    Sorgu_ftarih = qv::platform::optionalDateEdit(this, "Sorgu_ftarih");
    Sorgu_etarih = qv::platform::optionalDateEdit(this, "Sorgu_etarih");
    Sorgu_depo_id = lookup("Sorgu_depo_id");
    Sorgu_urun_kodu = line("Sorgu_urun_kodu", 50);
    Sorgu_urun_adi = line("Sorgu_urun_adi", 250);
    Sorgu_urun_grup = lookup("Sorgu_urun_grup");
    Sorgu_cari_id = lookup("Sorgu_cari_id");
    Sorgu_ozel_alan1 = line("Sorgu_ozel_alan1", 250);
    Sorgu_ozel_alan2 = line("Sorgu_ozel_alan2", 250);
    Sorgu_ozel_alan3 = line("Sorgu_ozel_alan3", 250);

    auto* criteria = new QGridLayout;
    auto criterion = [&](int row, int column, const QString& caption, QWidget* editor) {
        criteria->addWidget(new QLabel(caption, this), row, column * 2);
        criteria->addWidget(editor, row, column * 2 + 1);
    };
    auto* tarihler = new QWidget(this);
    auto* tarihKutusu = new QHBoxLayout(tarihler);
    tarihKutusu->setContentsMargins(0, 0, 0, 0);
    tarihKutusu->addWidget(Sorgu_ftarih);
    tarihKutusu->addWidget(Sorgu_etarih);
    criterion(0, 0, QStringLiteral("Tarih"), tarihler);
    criterion(1, 0, QStringLiteral("Depo"), Sorgu_depo_id);
    criterion(2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari_id);
    criterion(3, 0, QStringLiteral("Ürün Grubu"), Sorgu_urun_grup);
    criterion(0, 1, QStringLiteral("Ürün Kodu"), Sorgu_urun_kodu);
    criterion(1, 1, QStringLiteral("Ürün Adı"), Sorgu_urun_adi);
    criterion(0, 2, QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
    criterion(1, 2, QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
    criterion(2, 2, QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);

    auto* seviye = new QGroupBox(this);
    seviye->setObjectName(QStringLiteral("rg_diger"));
    auto* seviyeKutusu = new QVBoxLayout(seviye);
    Sorgu_diger = new QButtonGroup(this);
    Sorgu_diger->setObjectName(QStringLiteral("Sorgu_diger"));
    const std::pair<int, QString> seviyeler[] = {
        {0, QStringLiteral("Tüm Ürünler")},
        {1, QStringLiteral("Stokta Bulunanlar Ürünler")},
        {2, QStringLiteral("Minumum Seviyede Olan Ürünler")},
        {3, QStringLiteral("Maksimum Seviyede Olan Ürünler")},
        {5, QStringLiteral("Ekside Olan Ürünler")},
        {6, QStringLiteral("Mevcut Sıfır Olan Ürünler")},
    };
    for (const auto& [value, caption] : seviyeler) {
        auto* r = new QRadioButton(caption, seviye);
        r->setObjectName(QStringLiteral("rb_diger_%1").arg(value));
        Sorgu_diger->addButton(r, value);
        seviyeKutusu->addWidget(r);
    }

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton24 = button("cxButton24", QStringLiteral("Ürün Hareket"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    // The movement list is another window; until it exists the button waits.
    cxButton24->setEnabled(static_cast<bool>(Stok_Bakiye_Urun_Hareket));
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Bakiye::cxButton2Click);
    connect(cxButton24, &QPushButton::clicked, this, &TFrm_Stok_Bakiye::cxButton24Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Bakiye::cxButton26Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    m_model = new qv::data::DataSetModel(Tbl_Stok_Bakiye, this);
    m_model->setColumns({
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), quantity},
        {QStringLiteral("TGIRIS"), QStringLiteral("Giriş Miktar"), quantity},
        {QStringLiteral("TCIKIS"), QStringLiteral("Çıkış Miktar"), quantity},
        {QStringLiteral("PR_NAME"), QStringLiteral("Ürün Grubu")},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu")},
        {QStringLiteral("MARKA"), QStringLiteral("Marka")},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), money},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), money},
        {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("MODEL"), QStringLiteral("Model")},
        {QStringLiteral("URETICI"), QStringLiteral("Üretici")},
        {QStringLiteral("RAF"), QStringLiteral("Raf")},
        {QStringLiteral("OZELKOD1"), QStringLiteral("Stok Özel Kod 1")},
        {QStringLiteral("OZELKOD2"), QStringLiteral("Stok Özel Kod 2")},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_mevcut_toplam = new QLabel(this);
    lbl_mevcut_toplam->setObjectName(QStringLiteral("lbl_mevcut_toplam"));
    lbl_giris_toplam = new QLabel(this);
    lbl_giris_toplam->setObjectName(QStringLiteral("lbl_giris_toplam"));
    lbl_cikis_toplam = new QLabel(this);
    lbl_cikis_toplam->setObjectName(QStringLiteral("lbl_cikis_toplam"));
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrm_Stok_Bakiye::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFrm_Stok_Bakiye::updateFooter);

    auto* side = new QVBoxLayout;
    side->addWidget(cxButton2);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addWidget(seviye);
    top->addLayout(side);
    auto* footer = new QHBoxLayout;
    footer->addWidget(lbl_kayit_sayisi);
    footer->addStretch();
    for (QLabel* l : {lbl_mevcut_toplam, lbl_giris_toplam, lbl_cikis_toplam})
        footer->addWidget(l);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton24);
    buttons->addWidget(cxButton26);
    buttons->addStretch();
    buttons->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(footer);
    layout->addLayout(buttons);

    FormCreate();
    Frm_Stok_Bakiye = this;
}

TFrm_Stok_Bakiye::~TFrm_Stok_Bakiye()
{
    if (Frm_Stok_Bakiye == this)
        Frm_Stok_Bakiye = nullptr;
}

void TFrm_Stok_Bakiye::FormCreate()
{
    qv::ui::ekranaSigdir(this);
    for (DataSet* ds : {Tbl_Depo, Tbl_Stok_Grup, Tbl_Cari})
        ds->open();
    qv::accounts::fillLookup(Sorgu_depo_id, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::fillLookup(Sorgu_urun_grup, Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::accounts::fillLookup(Sorgu_cari_id, Tbl_Cari, QStringLiteral("UNVANI"));
    setDiger(0);
    updateFooter();
}

int TFrm_Stok_Bakiye::diger() const
{
    return qMax(0, Sorgu_diger->checkedId());
}

void TFrm_Stok_Bakiye::setDiger(int value)
{
    if (QAbstractButton* b = Sorgu_diger->button(value))
        b->setChecked(true);
}

void TFrm_Stok_Bakiye::cxButton2Click()
{
    // Typed texts are bound values under the Turkish contains-match; the keys
    // of the lookups are bound as well.
    qv::data::Criteria criteria;
    criteria.contains(QStringLiteral("stok.stok_kodu"), Sorgu_urun_kodu->text())
        .contains(QStringLiteral("stok.stok_adi"), Sorgu_urun_adi->text())
        .equals(QStringLiteral("stok.stok_grup_id"), qv::accounts::lookupKey(Sorgu_urun_grup))
        .equals(QStringLiteral("stok_hareket.cari_id"), qv::accounts::lookupKey(Sorgu_cari_id))
        .equals(QStringLiteral("stok.id"), Sorgu_stok_id)
        .equals(QStringLiteral("stok_hareket.depo_id"), qv::accounts::lookupKey(Sorgu_depo_id))
        .between(QStringLiteral("stok_hareket.tarih"), qv::platform::optionalDate(Sorgu_ftarih), qv::platform::optionalDate(Sorgu_etarih))
        .contains(QStringLiteral("stok_hareket.ozel_alan1"), Sorgu_ozel_alan1->text())
        .contains(QStringLiteral("stok_hareket.ozel_alan2"), Sorgu_ozel_alan2->text())
        .contains(QStringLiteral("stok_hareket.ozel_alan3"), Sorgu_ozel_alan3->text());
    Tbl_Stok_Bakiye->close();
    Tbl_Stok_Bakiye->setSelectSql(stokBakiyeSql(criteria.where(), seviyeSarti(diger())));
    Tbl_Stok_Bakiye->setPositionalParams(criteria.values());
    Tbl_Stok_Bakiye->open();
    // Every row, for the footer's sums.
    Tbl_Stok_Bakiye->recordCount();
    updateFooter();
}

void TFrm_Stok_Bakiye::updateFooter()
{
    qv::stock::showQuantitySums(Tbl_Stok_Bakiye, lbl_kayit_sayisi,
                                {{lbl_mevcut_toplam, QStringLiteral("MEVCUT")},
                                 {lbl_giris_toplam, QStringLiteral("TGIRIS")},
                                 {lbl_cikis_toplam, QStringLiteral("TCIKIS")}});
}

void TFrm_Stok_Bakiye::cxButton24Click()
{
    if (!Stok_Bakiye_Urun_Hareket || !Tbl_Stok_Bakiye->isActive() || Tbl_Stok_Bakiye->isEmpty()
        || Tbl_Stok_Bakiye->recNo() < 0)
        return;
    Stok_Bakiye_Urun_Hareket(this, Tbl_Stok_Bakiye->fieldByName(QStringLiteral("STOK_KODU")).asString(),
                             Tbl_Stok_Bakiye->fieldByName(QStringLiteral("STOK_ADI")).asString());
}

void TFrm_Stok_Bakiye::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Ürün Durum Listesi"));
}

void TFrm_Stok_Bakiye::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrm_Stok_Bakiye::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    for (DataSet* ds : {Tbl_Stok_Bakiye, Tbl_Depo, Tbl_Stok_Grup, Tbl_Cari})
        ds->close();
}

void TFrm_Stok_Bakiye::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Stok_Bakiye_Ac()
{
    if (Frm_Stok_Bakiye)
        return;
    auto* window = new TFrm_Stok_Bakiye(Frm_Ana_Form);
    window->show();
}
