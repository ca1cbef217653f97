/*
 * Lists the movements of the stock ledger with search criteria and footer totals, and opens the
 * document behind a row. The constructor hands the base class ListePenceresi the criteria, the SQL
 * parts, the columns and the totals; Sorgula then runs the query. The functions at the end reuse
 * the open window or create one, set its product, account or product code, and only then show it,
 * because FormShow runs the first query. ISLEM_YERI tells which document a row came from, and
 * kaynagiAc uses it to pick the reference column to open. The last function connects the list to
 * the menu and to other windows.
 */
#include "stock/stok_hareket.h"

#include "stock/belgesatiri.h"

#include "accounts/accountsui.h"
#include "accounts/cari_liste.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/kaynakacici.h"
#include "shell/mainform.h"
#include "stock/stok_bakiye.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::stock::lookupDataSet;

namespace {

const QString kLayoutName = QStringLiteral("StokHareket");

// The ledger row with the names the grid shows beside it, joined by their
// keys to the ledger, which stays the outer walk (see the plan below).
const QString kKolonlar = QStringLiteral(
    "stok_hareket.ID, stok_hareket.STOK_ID, stok_hareket.CARI_ID, stok_hareket.EVRAK_NO, stok_hareket.TARIH, "
    "stok_hareket.TIPI, stok_hareket.GIRIS_CIKIS, stok_hareket.GIRIS, stok_hareket.CIKIS, stok_hareket.FIYAT, "
    "stok_hareket.GIRIS_TUTAR, stok_hareket.CIKIS_TUTAR, stok_hareket.ISLEM_YERI, stok_hareket.STOK_REF, "
    "stok_hareket.IRSALIYE_REF, stok_hareket.FATURA_REF, stok_hareket.FIS_REF, stok_hareket.OZEL_ALAN1, "
    "stok_hareket.OZEL_ALAN2, stok_hareket.OZEL_ALAN3, stok_hareket.ACIKLAMA, "
    "depo.DEPO_ADI, cari.UNVANI, stok.STOK_ADI, stok.STOK_KODU, birim.BIRIM, stok_grup.PR_NAME");
// Outer joins keep a ledger row in the list even when its depot, account or product is not found.
// The unit and the group are reached through the product, so stok must be joined before birim and
// stok_grup.
const QString kKaynak = QStringLiteral(
    "from stok_hareket "
    "left outer join depo on (stok_hareket.depo_id = depo.id) "
    "left outer join cari on (stok_hareket.cari_id = cari.id) "
    "left outer join stok on (stok_hareket.stok_id = stok.id) "
    "left outer join birim on (stok.birim = birim.efkodu) "
    "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id)");
// The plan of that statement walking one of the ledger's indexes in the
// list's order (newest first), whose leading conditions bound the walk: the
// first screen never waits for a sort of the whole result, and the engine
// does not trade the order for a narrower index when it lacks statistics.
QString plan(const QString& indeks)
{
    // The nesting repeats the join order of kKaynak, so a join added, removed or moved there needs
    // the same change here. The engine refuses a statement whose plan names an index that does not
    // exist, which is why the constructor looks for the ledger's index before using this.
    return QStringLiteral(" plan join (join (join (join (join (stok_hareket order %1, depo index (PK_DEPO)), "
                          "cari index (PK_CARI)), stok index (PK_STOK)), birim index (BIRIM_EFKODU)), "
                          "stok_grup index (PK_STOK_GRUP))")
        .arg(indeks);
}
// ID settles the order of movements on the same date. The ledger index named in the plan has to
// deliver exactly this order, and in the statement this clause follows the plan.
const QString kSiralama = QStringLiteral(" order by stok_hareket.TARIH desc, stok_hareket.ID desc");

// The footer needs a joined table only when a condition names it.
QString toplamKaynagi(const QString& where)
{
    // The dot in the search text matters: "stok." is found in "stok.STOK_KODU" but not in
    // "stok_hareket.TARIH". The match is case sensitive, so a criterion has to write its table
    // name in lower case. A criterion on a further table would need its own join here; the depot
    // needs none, since it is tested through the ledger's own DEPO_ID.
    QString kaynak = QStringLiteral("from stok_hareket");
    if (where.contains(QLatin1String("stok.")))
        kaynak += QStringLiteral(" left outer join stok on (stok_hareket.stok_id = stok.id)");
    if (where.contains(QLatin1String("cari.")))
        kaynak += QStringLiteral(" left outer join cari on (stok_hareket.cari_id = cari.id)");
    return kaynak;
}

bool bos(const QVariant& v)
{
    // Only a missing value or a database NULL counts as empty; the number 0 is a value.
    return !v.isValid() || v.isNull();
}


// The amount is handed over as units and scale, without passing through a floating point number.
QString tutarMetni(const qv::data::Numeric& n)
{
    return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
}

} // namespace

namespace qv::stock {

const QList<TipTanimi>& stokHareketTipleri()
{
    // Both the type criterion and the grid's type column read this list, so a code added here
    // reaches both. It is built on the first call and lives until the program ends, which keeps
    // the returned reference valid.
    static const QList<TipTanimi> tipler = {
        {1, "Stok Giriş Fişi", "STOK GİRİŞ FİŞİ"},
        {2, "Stok Çıkış Fişi", "STOK ÇIKIŞ FİŞİ"},
        {3, "Sayım Fazlası", "SAYIM FAZLASI"},
        {4, "Sayım Eksiği", "SAYIM EKSİĞİ"},
        {5, "Fire Fişi", "FİRE FİŞİ"},
        {6, "Sarf Fişi", "SARF FİŞİ"},
        {7, "Üretimden Giriş", "ÜRETİMDEN GİRİŞ"},
        {8, "Stok Açılış Fişi", "STOK AÇILIŞ FİŞİ"},
        {9, "Stok Devir Fişi", "STOK DEVİR FİŞİ"},
        {10, "Depo Transfer Fişi", "DEPO TRANSFER FİŞİ"},
        {50, "Alış İrsaliyesi", "ALIŞ İRSALİYESİ"},
        {51, "Alış İade İrsaliyesi", "ALIŞ İADE İRSALİYESİ"},
        {54, "Satış İrsaliye", "SATIŞ İRSALİYESİ"},
        {55, "Satış İade İrsaliye", "SATIŞ İADE İRSALİYESİ"},
        {70, "Alış Faturası", "ALIŞ FATURASI"},
        {71, "Alış İade Faturası", "ALIŞ İADE FATURASI"},
        {74, "Satış Faturası", "SATIŞ FATURASI"},
        {75, "Satış İade Faturası", "SATIŞ İADE FATURASI"},
        {161, "Alış Fişi", "ALIŞ FİŞİ"},
        {162, "Satış Fişi", "SATIŞ FİŞİ"},
        {163, "Alış İade Fişi", "ALIŞ İADE FİŞİ"},
        {164, "Satış İade Fişi", "SATIŞ İADE FİŞİ"},
        {80, "Hızlı Satış", "Hızlı Satış"},
        {81, "Hızlı Satış İade", "Hızlı Satış İade"},
    };
    return tipler;
}

QString stokHareketTipiAdi(const QVariant& tipi)
{
    return tipMetni(stokHareketTipleri(), tipi);
}

QString stokIslemYeriAdi(const QVariant& islemYeri)
{
    // Compared as trimmed text, so padding around the code does not matter. NULL gives an empty
    // text, and a code without a short name is shown as it is: "16" becomes "FIS", while "9" stays
    // "9".
    const QString kod = bos(islemYeri) ? QString() : islemYeri.toString().trimmed();
    if (kod == QStringLiteral("1"))
        return QStringLiteral("SHF");
    if (kod == QStringLiteral("2"))
        return QStringLiteral("IRS");
    if (kod == QStringLiteral("3"))
        return QStringLiteral("FTR");
    if (kod == QStringLiteral("4"))
        return QStringLiteral("URT");
    if (kod == QStringLiteral("16"))
        return QStringLiteral("FIS");
    return kod;
}

} // namespace qv::stock

TFrm_Stok_Hareket::TFrm_Stok_Hareket(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {kLayoutName, 7, QStringLiteral("Ürün Hareket Listesi"),
                      {qv::ui::Aile::Fatura, qv::ui::Aile::Irsaliye, qv::ui::Aile::Fis, qv::ui::Aile::Stok}})
    , Tbl_Stok_Liste(liste())
    , m_tek(Frm_Stok_Hareket, this)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("Frm_Stok_Hareket"));
    setWindowTitle(QStringLiteral("Ürün Hareket Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Stok_Liste"));
    // Uses the same columns and joins as the list itself, so that a single row read again by its
    // ID has the same fields as its neighbours.
    Tbl_Stok_Liste->setRefreshSql(QStringLiteral("select ") + kKolonlar + u' ' + kKaynak
                                  + QStringLiteral(" where stok_hareket.id = :ID"));
    Tbl_Depo = lookupDataSet(this, "Tbl_Depo", QStringLiteral("select * from depo order by depo_adi collate pxw_turk"));
    Tbl_Stok_Grup = lookupDataSet(this, "Tbl_Stok_Grup", QStringLiteral("select * from stok_grup order by pr_name collate pxw_turk"));

    // Typed texts are bound values under the Turkish contains-match; keys
    // and codes are bound as numbers, the kinds as integers only.
    auto lookup = [this](const char* name, const QString& column) {
        QComboBox* c = secimKriteri(name, column, qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(c);
        return c;
    };
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("stok_hareket.EVRAK_NO"));
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, QStringLiteral("cari.UNVANI"));
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("stok_hareket.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("stok_hareket.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("stok_hareket.OZEL_ALAN3"));
    // These two keys have no box on the window. The lambda reads them when it runs, so urunIcin
    // and cariIcin only need to set the value before the next query.
    kriter([this](qv::data::Criteria& c) {
        c.equals(QStringLiteral("stok_hareket.STOK_ID"), Sorgu_stok_id);
        c.equals(QStringLiteral("stok_hareket.CARI_ID"), Sorgu_cari_id);
    });
    Sorgu_depo_id = lookup("Sorgu_depo_id", QStringLiteral("stok_hareket.DEPO_ID"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("stok_hareket.TARIH"));
    // The criterion is given the address of Secilen_Tipler, not a copy, so what FormShow and
    // cxButton4Click write there reaches it.
    cb_tipi = tipKriteri("cb_tipi", QStringLiteral("stok_hareket.TIPI"), &Secilen_Tipler);
    cb_tipi->addTipler(qv::stock::stokHareketTipleri());
    cb_tipi->setMinimumContentsLength(20);
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", QStringLiteral("stok_hareket.GIRIS_CIKIS"),
                                     [](const QComboBox* b) { return b->currentData(); });
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Giriş"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Çıkış"), 2);
    // "Tümü" carries no data, so currentData() is an invalid QVariant for it. It must stay the
    // last item, because FormCreate and cxButton4Click select it as count() - 1.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_GRUP_ID = lookup("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"));
    Sorgu_urun_kodu = metinKriteri("Sorgu_urun_kodu", 50, QStringLiteral("stok.STOK_KODU"));
    Sorgu_urun_adi = metinKriteri("Sorgu_urun_adi", 250, QStringLiteral("stok.STOK_ADI"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton1 = button("cxButton1", QStringLiteral("Seç"));
    cxButton4 = button("cxButton4", QStringLiteral("Temizle"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    btn8 = button("btn8", QStringLiteral("Kolon &Gizle/Göster"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton2);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton2Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton1Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton4Click);
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton3Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Hareket::cxButton26Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Stok_Hareket::btn8Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    auto* model = new qv::ui::KodluModel(Tbl_Stok_Liste, this);
    model->setColumns({
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Tipi")},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("GIRIS"), QStringLiteral("Giriş Miktar"), quantity},
        {QStringLiteral("CIKIS"), QStringLiteral("Çıkış Miktar"), quantity},
        {QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), money},
        {QStringLiteral("GIRIS_TUTAR"), QStringLiteral("Giriş Tutar"), money},
        {QStringLiteral("CIKIS_TUTAR"), QStringLiteral("Çıkış Tutar"), money},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Hesap")},
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
        {QStringLiteral("ISLEM_YERI"), QStringLiteral("Kaynak")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("Giriş/Çıkış")},
    });
    // Only the displayed text is replaced from here on; kaynagiAc still reads the raw codes from
    // the dataset.
    model->metin(QStringLiteral("TIPI"), [](int, const QVariant& v) { return qv::stock::stokHareketTipiAdi(v); });
    model->metin(QStringLiteral("ISLEM_YERI"), [](int, const QVariant& v) { return qv::stock::stokIslemYeriAdi(v); });
    model->metin(QStringLiteral("GIRIS_CIKIS"), [](int, const QVariant& v) {
        if (bos(v))
            return QString();
        // Any value other than 1 is shown as an issue; NULL has already left the cell blank above.
        return v.toInt() == 1 ? QStringLiteral("GİRİŞ") : QStringLiteral("ÇIKIŞ");
    });
    setModel(model);
    adKolonlari({QStringLiteral("STOK_ADI"), QStringLiteral("UNVANI")});
    // One product, one account, or every product by date, each through its
    // own index in the list's order. A company made before those indexes
    // lists as before.
    const bool sirali = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                              QStringLiteral("select 1 from RDB$INDICES "
                                                             "where RDB$INDEX_NAME = 'STOK_HAREKET_TARIH_ID_DESC'"))
                            .isValid();
    // The end of the statement is given as a function, because the fitting index depends on the
    // product or account set later. sirali is captured by value, since it is a local of the
    // constructor, and is therefore decided once per window.
    setSorgu(kKolonlar, kKaynak, [this, sirali] {
        // Without the index, the statement carries only the order and the engine chooses its own
        // plan. The one index looked up stands for all three, so they have to be created together.
        if (!sirali)
            return kSiralama;
        // The product is tested first: when both a product and an account are set, the walk uses
        // the product's index and the account merely narrows it.
        if (!bos(Sorgu_stok_id))
            return plan(QStringLiteral("STOK_HAREKET_STOK_TARIH_DESC")) + kSiralama;
        if (!bos(Sorgu_cari_id))
            return plan(QStringLiteral("STOK_HAREKET_CARI_TARIH_DESC")) + kSiralama;
        return plan(QStringLiteral("STOK_HAREKET_TARIH_ID_DESC")) + kSiralama;
    });
    toplamKaynakSecici(toplamKaynagi);
    // Opened from the menu it lists the whole ledger: its rows come first.
    toplamlarEkrandanSonra();
    ed_filtre = filtreKutusu("ed_filtre");

    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    lbl_giris_tutar = altEtiket("lbl_giris_tutar");
    lbl_cikis_tutar = altEtiket("lbl_cikis_tutar");
    // A count has no decimals, so its units are already the number to show.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    // The sum names the column with its table, because the footer query may join stok or cari as
    // well; the second name is the plain field of the list.
    toplam(QStringLiteral("stok_hareket.GIRIS_TUTAR"), QStringLiteral("GIRIS_TUTAR"), lbl_giris_tutar, tutarMetni);
    toplam(QStringLiteral("stok_hareket.CIKIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"), lbl_cikis_tutar, tutarMetni);

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Evrak No"), Sorgu_evrak_no);
    kriterYeri(criteria, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari, cxButton1);
    kriterYeri(criteria, 3, 0, QStringLiteral("Depo"), Sorgu_depo_id);
    kriterYeri(criteria, 0, 1, QStringLiteral("İşlem Tipi"), cb_tipi);
    kriterYeri(criteria, 1, 1, QStringLiteral("Giriş/Çıkış"), Sorgu_giris_cikis);
    kriterYeri(criteria, 2, 1, QStringLiteral("Ürün Kodu"), Sorgu_urun_kodu);
    kriterYeri(criteria, 3, 1, QStringLiteral("Ürün Adı"), Sorgu_urun_adi);
    kriterYeri(criteria, 0, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 1, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 2, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);
    kriterYeri(criteria, 3, 2, QStringLiteral("Kategori"), Sorgu_GRUP_ID);

    listeDuzeni({}, criteria, {cxButton2, cxButton4}, {lbl_kayit_sayisi, lbl_giris_tutar, lbl_cikis_tutar},
                dugmeSatiri({cxButton25, cxButton3, cxButton26, btn8}, bt_kapat));

    // Comes last because it fills and resets the boxes and updates the footer, all of which must
    // exist by then.
    FormCreate();
}

TFrm_Stok_Hareket::~TFrm_Stok_Hareket() = default;

void TFrm_Stok_Hareket::FormCreate()
{
    // The two tables must be open before fillLookup takes their rows.
    for (DataSet* ds : {Tbl_Depo, Tbl_Stok_Grup})
        ds->open();
    qv::accounts::fillLookup(Sorgu_depo_id, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::fillLookup(Sorgu_GRUP_ID, Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    // A combo box selects its first item by itself when it is filled. Without these resets the
    // window would start with the first depot and the first group chosen as criteria.
    Sorgu_depo_id->setCurrentIndex(-1);
    Sorgu_GRUP_ID->setCurrentIndex(-1);
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
    updateFooter();
}

void TFrm_Stok_Hareket::FormShow()
{
    ListePenceresi::FormShow();
    // Takes over the ticks before Sorgula, so that the first query matches what the type box
    // shows.
    Secilen_Tipler = cb_tipi->tickedCodes();
    Sorgula();
    filtreleriUygula();
}

void TFrm_Stok_Hareket::filtreleriUygula()
{
    // A list opened for one product or account locks the boxes that could contradict it. The
    // picker button follows the account box because it writes into it. cxButton4Click relies on
    // the same state and leaves disabled boxes alone.
    Sorgu_urun_kodu->setEnabled(Urun_Filtreli != 1);
    Sorgu_urun_adi->setEnabled(Urun_Filtreli != 1);
    Sorgu_cari->setEnabled(Cari_Filtreli != 1);
    cxButton1->setEnabled(Cari_Filtreli != 1);
}

void TFrm_Stok_Hareket::urunIcin(qint64 stokId)
{
    Urun_Filtreli = 1;
    Sorgu_stok_id = stokId;
    filtreleriUygula();
    // A window not yet shown only stores the key, since FormShow will run the query; a visible one
    // has to query again at once.
    if (isVisible())
        Sorgula();
}

// Works as urunIcin does, for the account: sets the flag and the key, locks the boxes, and queries
// only if the window is visible.
void TFrm_Stok_Hareket::cariIcin(qint64 cariId)
{
    Cari_Filtreli = 1;
    Sorgu_cari_id = cariId;
    filtreleriUygula();
    if (isVisible())
        Sorgula();
}

void TFrm_Stok_Hareket::urunKoduIcin(const QString& kodu, const QString& adi)
{
    // Goes through the ordinary text boxes, not the product key, and leaves the filter flags as
    // they are, so this call does not lock the boxes and the user can change the text afterwards.
    Sorgu_urun_kodu->setText(kodu);
    Sorgu_urun_adi->setText(adi);
    if (isVisible())
        Sorgula();
}

void TFrm_Stok_Hareket::cxButton2Click()
{
    Sorgula();
}

void TFrm_Stok_Hareket::cxButton1Click()
{
    // Frm_Cari_Sec is set while the account picker exists; a second one is not opened.
    if (Frm_Cari_Sec)
        return;
    // The choice comes back in the shared Secilen_Cari_Unvan and is used as search text;
    // Sorgu_cari_id is not touched. A cancelled or nameless choice leaves the box as it was.
    if (Cari_Sec_Ac(this) && !Secilen_Cari_Unvan.isEmpty())
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

// Resets the criteria but does not call Sorgula itself. The product or account key set by the
// opener is kept too.
void TFrm_Stok_Hareket::cxButton4Click()
{
    for (int tag : cb_tipi->tickedTags())
        cb_tipi->setTicked(tag, false);
    Secilen_Tipler = QStringLiteral(" ");
    // The opener's product or account stays what the list is for.
    for (QLineEdit* e : {Sorgu_evrak_no, Sorgu_cari, Sorgu_ozel_alan1, Sorgu_ozel_alan2, Sorgu_ozel_alan3,
                         Sorgu_urun_kodu, Sorgu_urun_adi})
        if (e->isEnabled())
            e->clear();
    // A date box has no empty state, so its minimum date serves as the cleared one.
    for (QDateEdit* d : {Sorgu_ftarih, Sorgu_etarih})
        d->setDate(d->minimumDate());
    Sorgu_depo_id->setCurrentIndex(-1);
    Sorgu_GRUP_ID->setCurrentIndex(-1);
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
}

void TFrm_Stok_Hareket::cxButton25Click()
{
    kaynagiAc(false);
}

void TFrm_Stok_Hareket::cxButton3Click()
{
    kaynagiAc(true);
}

// Opens the document of the current row, for editing when incele is false and for viewing when it
// is true. The code in ISLEM_YERI decides which reference column holds the document's key. For a
// code without a branch, such as "4", id stays 0 and the call at the end still receives the code
// and its short name.
void TFrm_Stok_Hareket::kaynagiAc(bool incele)
{
    // The permission is checked first, and without rows there is no current row to read.
    if (!qv::shell::kaynakHakki(incele) || !hasRows())
        return;
    DataSet* ds = Tbl_Stok_Liste;
    QString yer = ds->value(QStringLiteral("ISLEM_YERI")).toString().trimmed();
    const int tipi = ds->fieldByName(QStringLiteral("TIPI")).asInt();
    qint64 id = 0;
    if (yer == QStringLiteral("1")) {
        id = ds->fieldByName(QStringLiteral("STOK_REF")).asInteger();
    } else if (yer == QStringLiteral("2")) {
        id = ds->fieldByName(QStringLiteral("IRSALIYE_REF")).asInteger();
        // An invoiced waybill is changed through its invoice.
        TFrm_DataModule* dm = Frm_DataModule;
        // Asks the waybill table itself, because the invoice may have been made after the list was
        // read.
        const QVariant fatura = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                                      QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {id});
        if (!bos(fatura)) {
            qv::platform::dialogs().info(QStringLiteral("İrsaliye faturalandırılmış !"), QStringLiteral("Bilgi"));
            id = ds->fieldByName(QStringLiteral("FATURA_REF")).asInteger();
            // The key from the ledger row is tried before it is used. If it is not positive or no
            // such invoice is found, the method ends after the message and opens nothing.
            if (id <= 0 || !qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                                  QStringLiteral("select 1 from FATURA where ID = ?"), {id})
                                .isValid())
                return;
            // From here on the row counts as an invoice. If waybill 12 has a FATURA_ID and its row
            // has FATURA_REF 40, an existing invoice, the call below gets "3", "FTR" and 40; tipi
            // keeps the row's own type.
            yer = QStringLiteral("3");
        }
    } else if (yer == QStringLiteral("3")) {
        id = ds->fieldByName(QStringLiteral("FATURA_REF")).asInteger();
    } else if (yer == QStringLiteral("16")) {
        id = ds->fieldByName(QStringLiteral("FIS_REF")).asInteger();
    }
    qv::shell::kaynagiAc(qv::shell::Defter::Stok, yer, tipi, qv::stock::stokIslemYeriAdi(yer), this, id, incele);
}

void TFrm_Stok_Hareket::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Stok_Hareket::btn8Click()
{
    Kolon_Gizle_Goster();
}

void TFrm_Stok_Hareket::FormClose()
{
    ListePenceresi::FormClose();
    Tbl_Depo->close();
    Tbl_Stok_Grup->close();
    // Drops the opener's locks, so that they do not carry over to the next opening.
    Urun_Filtreli = 0;
    Cari_Filtreli = 0;
}

namespace {

// The open list, or a new one (shown by the caller once its criterion is set,
// so the first query is already the one asked for).
TFrm_Stok_Hareket* liste()
{
    // Inside the class, liste() means the method inherited from the base, which returns the
    // dataset; this one returns the window.
    return Frm_Stok_Hareket ? Frm_Stok_Hareket : new TFrm_Stok_Hareket(Frm_Ana_Form);
}

void goster(TFrm_Stok_Hareket* w)
{
    // For a window that is already visible show() changes nothing, so raising and activating it is
    // what brings it to the front.
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void Stok_Hareket_Ac()
{
    // From the menu, an open list stays untouched, including the product or account it was opened
    // for.
    if (Frm_Stok_Hareket)
        return;
    goster(new TFrm_Stok_Hareket(Frm_Ana_Form));
}

void Stok_Hareket_Urun(qint64 stokId)
{
    // An open list is turned over to the new product and queried by urunIcin itself; a new one is
    // first queried when goster shows it.
    TFrm_Stok_Hareket* w = liste();
    w->urunIcin(stokId);
    goster(w);
}

void Stok_Hareket_Cari(qint64 cariId)
{
    TFrm_Stok_Hareket* w = liste();
    w->cariIcin(cariId);
    goster(w);
}

void Stok_Hareket_Urun_Kodu(const QString& kodu, const QString& adi)
{
    TFrm_Stok_Hareket* w = liste();
    w->urunKoduIcin(kodu, adi);
    goster(w);
}

void registerStockMovementList()
{
    // The menu and command texts act as the key of the handler, so they have to match the
    // command's own texts exactly.
    qv::shell::commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Hareket Listesi"),
                                     [] { Stok_Hareket_Ac(); });
    // These two variables let the account and stock balance sides open this list without calling
    // its functions by name. This function must run before they are used. The widget passed by the
    // balance side is ignored, because a new list always gets the main window as its parent.
    Stok_Hareket_Cari_Goster = [](qint64 cariId) { Stok_Hareket_Cari(cariId); };
    Stok_Bakiye_Urun_Hareket = [](QWidget*, const QString& kodu, const QString& adi) {
        Stok_Hareket_Urun_Kodu(kodu, adi);
    };
}
