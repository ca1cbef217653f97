#include "stock/stok_bakiye.h"

#include "stock/belgesatiri.h"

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
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::stock::lookupDataSet;

namespace {

// The ledger is summed per product and warehouse under the criteria with
// nothing but the keys and the sums in and out (on hand is their
// difference), and only then joined to what the grid shows: grouping by
// every shown column made the engine sort each ledger row with all of them.
// The sums lead the join (an outer one, so the engine never reads them again
// per product); each of their products exists.
const QString kKolonlar = QStringLiteral(
    " depo.depo_adi, stok_grup.pr_name, s.stok_kodu, s.uretici_kodu, s.marka, s.model, s.stok_adi, "
    "s.alis_fiyat, s.satis_fiyat, birim.birim, s.id, s.ozelkod1, s.ozelkod2, s.raf, s.uretici, "
    "x.tgiris, x.tcikis, x.tgiris - x.tcikis mevcut ");
// The sums of a product and warehouse, from `tablo` under the ledger's
// name; the footer's groups carry the product's unit too (one per product,
// so the same groups), which spares it reading every product again. A
// condition on the ledger's own columns drops the rows an outer join adds,
// so without one on the products those sums join them inner, which lets
// the engine start from the ledger condition's index; a product condition
// keeps the outer join, which starts from the products it leaves.
QString kaynak(const char* tablo, bool birimli, bool ic = false)
{
    return QStringLiteral(" from (select stok.id stok_id, ") + (birimli ? QStringLiteral("stok.birim, ") : QString())
           + QStringLiteral("stok_hareket.depo_id, coalesce(sum(stok_hareket.giris),0) tgiris, "
                            "coalesce(sum(stok_hareket.cikis),0) tcikis from stok ")
           + (ic ? QStringLiteral("join ") : QStringLiteral("left outer join ")) + QLatin1String(tablo)
           + QStringLiteral(" on (stok_hareket.stok_id = stok.id) ");
}
// Without a condition on the ledger's own columns (account, period, the
// movements' special fields) the same sums come from the kept balances, one
// row per product and warehouse instead of every movement. They stand in
// under the ledger's name so the warehouse condition reads the same; their
// warehouse 0 (a movement without one) finds no warehouse, as NULL did.
bool hareketSarti(const QString& where)
{
    for (const char* kolon : {"stok_hareket.cari_id", "stok_hareket.tarih", "stok_hareket.ozel_alan"})
        if (where.contains(QLatin1String(kolon), Qt::CaseInsensitive))
            return true;
    return false;
}
// A period of whole months with no other condition on the ledger sums the
// kept monthly rows of those months (AY, each month's first day, stands in
// for the date, so the period's condition reads the same) instead of every
// movement of the period. A pair with movements in the period is one whose
// kept rows count some (SAYI); a pair whose movements were all deleted
// again keeps rows that count none until they are folded away.
const char* const kAylikTablo = "(select stok_id, depo_id, ay tarih, giris, cikis, sayi from stok_aylik_toplam) "
                                "stok_hareket";
const QString kAylikSarti = QStringLiteral(" having sum(stok_hareket.sayi) > 0 ");
using Kaynak = TFrm_Stok_Bakiye::Kaynak;
Kaynak kaynakTuru(const QString& where, const QDate& ilk, const QDate& son)
{
    if (!hareketSarti(where))
        return Kaynak::Bakiye;
    const bool yalnizTarih = !where.contains(QLatin1String("stok_hareket.cari_id"), Qt::CaseInsensitive)
                             && !where.contains(QLatin1String("stok_hareket.ozel_alan"), Qt::CaseInsensitive);
    const bool tamAylar = ilk.isValid() && son.isValid() && ilk.day() == 1 && son.day() == son.daysInMonth();
    return yalnizTarih && tamAylar ? Kaynak::Aylik : Kaynak::Hareket;
}
bool urunSarti(const QString& where)
{
    static const QRegularExpression kolon(QStringLiteral("\\bstok\\."), QRegularExpression::CaseInsensitiveOption);
    return where.contains(kolon);
}
QString kaynakSql(Kaynak tur, bool birimli, const QString& where)
{
    switch (tur) {
    case Kaynak::Bakiye:
        return kaynak("stok_bakiye stok_hareket", birimli);
    case Kaynak::Aylik:
        return kaynak(kAylikTablo, birimli, !urunSarti(where));
    case Kaynak::Hareket:
        break;
    }
    return kaynak("stok_hareket", birimli, !urunSarti(where));
}
QString gruplar(Kaynak tur)
{
    return QStringLiteral(" group by stok.id, stok_hareket.depo_id ")
           + (tur == Kaynak::Aylik ? kAylikSarti : QString())
           + QStringLiteral(") x "
                            "left outer join stok s on (s.id = x.stok_id) "
                            "left outer join depo on (depo.id = x.depo_id) "
                            "left outer join stok_grup on (s.stok_grup_id = stok_grup.pr_id) "
                            "left outer join BIRIM on (s.BIRIM = BIRIM.EFKODU) ");
}
// The footer's count and sums over the same groups, with only the joins
// that can change which rows there are: the unit, whose code two units may
// share, and the product where a level compares with its limits. A
// warehouse and a group are one row by key at most, so the footer reads
// neither.
const QString kToplamKolonlar = QStringLiteral(" x.tgiris - x.tcikis mevcut, x.tgiris, x.tcikis ");
QString toplamGruplari(int diger, Kaynak tur)
{
    const bool sinirli = diger == 2 || diger == 3;
    return QStringLiteral(" group by stok.id, stok.birim, stok_hareket.depo_id ")
           + (tur == Kaynak::Aylik ? kAylikSarti : QString()) + QStringLiteral(") x ")
           + (sinirli ? QStringLiteral("left outer join stok s on (s.id = x.stok_id) ") : QString())
           + QStringLiteral("left outer join BIRIM on (x.birim = BIRIM.EFKODU) ");
}

// The condition of a level filter on each warehouse and product pair's
// sums; none for "Tüm Ürünler" (and any unknown value).
QString seviyeSarti(int diger)
{
    switch (diger) {
    case 1:
        return QStringLiteral(" where x.tgiris - x.tcikis > 0 ");
    case 2:
        return QStringLiteral(" where x.tgiris - x.tcikis <= s.minimum ");
    case 3:
        return QStringLiteral(" where x.tgiris - x.tcikis >= s.maksimum ");
    case 5:
        return QStringLiteral(" where x.tgiris - x.tcikis < 0 ");
    case 6:
        return QStringLiteral(" where x.tgiris - x.tcikis = 0 ");
    default:
        return {};
    }
}


} // namespace

namespace qv::stock {

QString miktarToplami(const data::Numeric& toplam)
{
    return Frm_DataModule->miktar_ondalik_format->format(toplam.units(), toplam.scale());
}

} // namespace qv::stock

TFrm_Stok_Bakiye::TFrm_Stok_Bakiye(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Ürün Durum Listesi"), {}, QStringLiteral("ID"), true})
    , Tbl_Stok_Bakiye(liste())
    , m_tek(Frm_Stok_Bakiye, this)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("Frm_Stok_Bakiye"));
    setWindowTitle(QStringLiteral("Ürün Durum Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Stok_Bakiye"))->setReadsInSnapshot(true);
    Tbl_Depo = lookupDataSet(this, "Tbl_Depo", QStringLiteral("SELECT * from depo order by depo_adi collate pxw_turk"));
    Tbl_Stok_Grup = lookupDataSet(this, "Tbl_Stok_Grup", QStringLiteral("select * from stok_grup order by pr_name collate pxw_turk"));

    // Typed texts are bound values under the Turkish contains-match; the keys
    // of the lookups are bound as well.
    auto lookup = [this](QComboBox* box, const QString& column) {
        QComboBox* c = secimKriteri(box, column, qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(c);
        return c;
    };
    Sorgu_urun_kodu = metinKriteri("Sorgu_urun_kodu", 50, QStringLiteral("stok.stok_kodu"));
    Sorgu_urun_adi = metinKriteri("Sorgu_urun_adi", 250, QStringLiteral("stok.stok_adi"));
    Sorgu_urun_grup = lookup(qv::platform::namedComboBox(this, "Sorgu_urun_grup"), QStringLiteral("stok.stok_grup_id"));
    // Accounts are searched, never all offered.
    Sorgu_cari_id = lookup(qv::accounts::cariKutusu(this, "Sorgu_cari_id"), QStringLiteral("stok_hareket.cari_id"));
    kriter([this](qv::data::Criteria& c) { c.equals(QStringLiteral("stok.id"), Sorgu_stok_id); });
    Sorgu_depo_id = lookup(qv::platform::namedComboBox(this, "Sorgu_depo_id"), QStringLiteral("stok_hareket.depo_id"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("stok_hareket.tarih"));
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 250, QStringLiteral("stok_hareket.ozel_alan1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 250, QStringLiteral("stok_hareket.ozel_alan2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 250, QStringLiteral("stok_hareket.ozel_alan3"));

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Tarih"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 1, 0, QStringLiteral("Depo"), Sorgu_depo_id);
    kriterYeri(criteria, 2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari_id);
    kriterYeri(criteria, 3, 0, QStringLiteral("Ürün Grubu"), Sorgu_urun_grup);
    kriterYeri(criteria, 0, 1, QStringLiteral("Ürün Kodu"), Sorgu_urun_kodu);
    kriterYeri(criteria, 1, 1, QStringLiteral("Ürün Adı"), Sorgu_urun_adi);
    kriterYeri(criteria, 0, 2, QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 1, 2, QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 2, 2, QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);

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
    sorguDugmesi(cxButton2);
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
    auto* m = new qv::data::DataSetModel(Tbl_Stok_Bakiye, this);
    m->setColumns({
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
    setModel(m);
    adKolonlari({QStringLiteral("STOK_ADI")});
    // The source is chosen from the criteria as each query is built; the
    // groups' end follows the same choice.
    setSorgu(kKolonlar, kaynakSql(Kaynak::Bakiye, false, {}),
             [this] { return gruplar(m_kaynakTuru) + seviyeSarti(diger()); });
    kaynakSecici([this](const QString& where) {
        m_kaynakTuru = kaynakTuru(where, qv::platform::optionalDate(Sorgu_ftarih).toDate(),
                                  qv::platform::optionalDate(Sorgu_etarih).toDate());
        return kaynakSql(m_kaynakTuru, false, where);
    });
    toplamKaynakSecici([this](const QString& where) { return kaynakSql(m_kaynakTuru, true, where); });
    toplamlarSorgudan(kToplamKolonlar,
                      [this] { return toplamGruplari(diger(), m_kaynakTuru) + seviyeSarti(diger()); });
    // The footer groups the same rows again: over the whole catalogue the
    // first screen does not wait for it.
    toplamlarEkrandanSonra();

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_mevcut_toplam = new QLabel(this);
    lbl_mevcut_toplam->setObjectName(QStringLiteral("lbl_mevcut_toplam"));
    lbl_giris_toplam = new QLabel(this);
    lbl_giris_toplam->setObjectName(QStringLiteral("lbl_giris_toplam"));
    lbl_cikis_toplam = new QLabel(this);
    lbl_cikis_toplam->setObjectName(QStringLiteral("lbl_cikis_toplam"));
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    toplam(QStringLiteral("MEVCUT"), QStringLiteral("MEVCUT"), lbl_mevcut_toplam, qv::stock::miktarToplami);
    toplam(QStringLiteral("TGIRIS"), QStringLiteral("TGIRIS"), lbl_giris_toplam, qv::stock::miktarToplami);
    toplam(QStringLiteral("TCIKIS"), QStringLiteral("TCIKIS"), lbl_cikis_toplam, qv::stock::miktarToplami);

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
}

TFrm_Stok_Bakiye::~TFrm_Stok_Bakiye() = default;

void TFrm_Stok_Bakiye::FormCreate()
{
    for (DataSet* ds : {Tbl_Depo, Tbl_Stok_Grup})
        ds->open();
    qv::accounts::fillLookup(Sorgu_depo_id, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::fillLookup(Sorgu_urun_grup, Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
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
    Sorgula();
}

void TFrm_Stok_Bakiye::cxButton24Click()
{
    if (!Stok_Bakiye_Urun_Hareket || !hasRows())
        return;
    Stok_Bakiye_Urun_Hareket(this, Tbl_Stok_Bakiye->fieldByName(QStringLiteral("STOK_KODU")).asString(),
                             Tbl_Stok_Bakiye->fieldByName(QStringLiteral("STOK_ADI")).asString());
}

void TFrm_Stok_Bakiye::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Stok_Bakiye::FormClose()
{
    ListePenceresi::FormClose();
    for (DataSet* ds : {Tbl_Depo, Tbl_Stok_Grup})
        ds->close();
}

void Stok_Bakiye_Ac()
{
    if (Frm_Stok_Bakiye)
        return;
    auto* window = new TFrm_Stok_Bakiye(Frm_Ana_Form);
    window->show();
}
