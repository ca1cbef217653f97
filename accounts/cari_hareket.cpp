/*
 * Lists account movements joined to their accounts, with a running debit-minus-credit balance, and
 * leads from a row to the document behind it. The constructor hands the criteria, columns,
 * ordering and totals to the list base as declarations and callbacks, and Sorgula later runs the
 * query from them. Cari_Hareket_Modu tells two uses apart: opened from the menu all filters are
 * free, while in mode 1 the list is bound to the account in Sorgu_cari_id and the account filters
 * are locked. The mode and the key must therefore be set before the query runs, which is the order
 * cariIcin keeps.
 */
#include "accounts/cari_hareket.h"

#include "accounts/accountsui.h"
#include "accounts/cari_liste.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/kaynakacici.h"
#include "shell/mainform.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kLayoutName = QStringLiteral("CariHareket");

// Shared by the list query and the single-row refresh, so a refreshed row has the same fields as a
// listed one. The link keys such as FATURA_ID and CS_ID have no grid column, but kaynagiAc reads
// them by name and they must stay selected.
const QString kKolonlar = QStringLiteral(
    "cari_hareket.ID, cari_hareket.CARI_ID, cari_hareket.TARIH, cari_hareket.VADE_TARIHI, cari_hareket.EVRAK_NO, "
    "cari_hareket.ACIKLAMA, cari_hareket.OZEL_ALAN1, cari_hareket.OZEL_ALAN2, cari_hareket.OZEL_ALAN3, "
    "cari_hareket.TIPI, cari_hareket.ISLEM_YERI, cari_hareket.BORC_ALACAK, cari_hareket.TUTAR, cari_hareket.BORC, "
    "cari_hareket.ALACAK, cari_hareket.CARI_FIS_ID, cari_hareket.FATURA_ID, cari_hareket.FIS_ID, "
    "cari_hareket.KASA_FIS_ID, cari_hareket.BANKA_FIS_ID, cari_hareket.CS_ID, cari_hareket.CS_SATIR_ID, "
    "cari_hareket.CS_KART_ID, cari.KODU, cari.UNVANI");
// The outer join keeps a movement whose account is not found; its code and title are then empty.
const QString kKaynak =
    QStringLiteral("from cari_hareket left outer join cari on (cari_hareket.cari_id = cari.id)");

// The running balance's own column: no field of the result.
const QString kBakiye = QStringLiteral("BAKIYE");

// Treats a QVariant that was never set like a database NULL. The ordering callback relies on this
// to see that no account key has been chosen.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Anything that is not a Numeric, a NULL amount included, becomes a default Numeric, so the
// balance step can subtract without testing each side.
qv::data::Numeric sayi(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<qv::data::Numeric>())
        return v.value<qv::data::Numeric>();
    return {};
}

QString tutarMetni(const qv::data::Numeric& n)
{
    return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
}

} // namespace

namespace qv::accounts {

// Built once on the first call and shared by the kind criterion and the "İşlem Türü" column, so a
// code added here appears in both. The codes are the values stored in cari_hareket.TIPI. The two
// texts of an entry are not interchangeable: they differ for 71 and 75.
const QList<TipTanimi>& cariHareketTipleri()
{
    static const QList<TipTanimi> tipler = {
        {1, "Borç Dekontu", "Borç Dekontu"},
        {2, "Alacak Dekontu", "Alacak Dekontu"},
        {3, "Tahsilat", "Tahsilat"},
        {4, "Ödeme", "Ödeme"},
        {5, "Açılış Borç", "Açılış Borç"},
        {6, "Açılış Alacak", "Açılış Alacak"},
        {7, "Devir Borç", "Devir Borç"},
        {8, "Devir Alacak", "Devir Alacak"},
        {9, "Cari Virman", "Cari Virman"},
        {70, "Alış Faturası", "Alış Faturası"},
        {71, "Alış İade Faturası", "Alış  İade Faturası"},
        {74, "Satış Faturası", "Satış Faturası"},
        {75, "Satış İade Faturası", "Satış İade Fatura"},
        {90, "Cariden Tahsilat", "Cariden Tahsilat"},
        {91, "Cariye Ödeme", "Cariye Ödeme"},
        {133, "Gelen Havale/Eft", "Gelen Havale/Eft"},
        {134, "Giden Havale/Eft", "Giden Havale/Eft"},
        {141, "Çek Giriş", "Çek Giriş"},
        {142, "Senet Giriş", "Senet Giriş"},
        {143, "Çek Çeıkış (Cari Hesap)", "Çek Çeıkış (Cari Hesap)"},
        {144, "Senet Çeıkış (Cari Hesap)", "Senet Çeıkış (Cari Hesap)"},
        {149, "M.Ç. Müşteriye İade", "M.Ç. Müşteriye İade"},
        {1418, "M.S. Müşteriye İade", "M.S. Müşteriye İade"},
        {1414, "M.Ç. Satıcıdan Portföye İade", "M.Ç. Satıcıdan Portföye İade"},
        {1416, "M.Ç. Satıcıdan Karşılıksız İade", "M.Ç. Satıcıdan Karşılıksız İade"},
        {1423, "M.S. Satıcıdan Portföye İade", "M.S. Satıcıdan Portföye İade"},
        {1425, "M.S. Satıcıdan Karşılıksız İade", "M.S. Satıcıdan Karşılıksız İade"},
        {1427, "K.Ç. Satıcıdan İade", "K.Ç. Satıcıdan İade"},
        {1430, "B.S. Satıcıdan İade", "B.S. Satıcıdan İade"},
        {161, "Alış Fişi", "Alış Fişi"},
        {162, "Satış Fişi", "Satış Fişi"},
        {163, "Alış İade Fişi", "Alış İade Fişi"},
        {164, "Satış İade Fişi", "Satış İade Fişi"},
        {80, "Hızlı Satış", "Hızlı Satış"},
        {81, "Hızlı Satış İade", "Hızlı Satış İade"},
    };
    return tipler;
}

QString cariHareketTipiAdi(const QVariant& tipi)
{
    return tipMetni(cariHareketTipleri(), tipi);
}

// Gives the short name of a movement's source. NULL gives an empty text, and a code outside the
// list is shown as its number, so 7 reads "7". The named codes are the same six that kaynagiAc
// maps to link fields; a new source needs an entry in both.
QString cariIslemYeriAdi(const QVariant& islemYeri)
{
    if (bos(islemYeri))
        return QString();
    switch (islemYeri.toInt()) {
    case 1: return QStringLiteral("CHF");
    case 2: return QStringLiteral("FTR");
    case 3: return QStringLiteral("KH");
    case 13: return QStringLiteral("BNK");
    case 14: return QStringLiteral("ÇS");
    case 16: return QStringLiteral("FIS");
    default: return islemYeri.toString();
    }
}

} // namespace qv::accounts

// The dataset is created in the base's initialiser, so liste() can already return it when
// Tbl_Rapor1 is set. The body then declares the list step by step, and FormCreate comes last
// because it fills and resets controls made here.
TFrm_Cari_Hareket::TFrm_Cari_Hareket(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {kLayoutName, 6, QStringLiteral("Cari Hareket Listesi"),
                      {qv::ui::Aile::Fatura, qv::ui::Aile::Fis, qv::ui::Aile::Cari, qv::ui::Aile::Kasa,
                       qv::ui::Aile::Banka, qv::ui::Aile::CekSenet}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Cari_Hareket, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Hareket"));
    setWindowTitle(QStringLiteral("Cari Hareket Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));
    // Re-reads one movement by its key, with the same columns and join as the list.
    Tbl_Rapor1->setRefreshSql(QStringLiteral("select ") + kKolonlar + u' ' + kKaynak
                              + QStringLiteral(" where cari_hareket.id = :ID"));

    // Typed texts are bound values under the Turkish contains-match; keys,
    // sides and kinds are bound as integers.
    auto lookup = [this](const char* name, const QString& column) {
        QComboBox* c = secimKriteri(name, column, qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(c);
        return c;
    };
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("cari_hareket.EVRAK_NO"));
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("cari_hareket.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("cari_hareket.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("cari_hareket.OZEL_ALAN3"));
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, QStringLiteral("cari.UNVANI"));
    Sorgu_aciklama = metinKriteri("Sorgu_aciklama", 250, QStringLiteral("cari_hareket.ACIKLAMA"));
    // The callback reads Sorgu_cari_id from the window when the conditions are gathered, so
    // changing the member before Sorgula is enough to change the account. This is separate from
    // the "Cari Hesap" box, which matches the account's title as text.
    kriter([this](qv::data::Criteria& c) { c.equals(QStringLiteral("cari_hareket.CARI_ID"), Sorgu_cari_id); });
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("cari_hareket.TARIH"));
    Sorgu_fvtarih = tarihKriteri("Sorgu_fvtarih");
    Sorgu_evtarih = tarihKriteri("Sorgu_evtarih");
    tarihAraligi(Sorgu_fvtarih, Sorgu_evtarih, QStringLiteral("cari_hareket.VADE_TARIHI"));
    Sorgu_bolge_id = lookup("Sorgu_bolge_id", QStringLiteral("cari.BOLGE_ID"));
    Sorgu_grup_id = lookup("Sorgu_grup_id", QStringLiteral("cari.CARI_GRUP_ID"));
    // The criterion is given the address of Secilen_Tipler; FormShow sets that string from the
    // ticks before it queries.
    cb_tipi = tipKriteri("cb_tipi", QStringLiteral("cari_hareket.TIPI"), &Secilen_Tipler);
    cb_tipi->addTipler(qv::accounts::cariHareketTipleri());
    cb_tipi->setMinimumContentsLength(20);
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", QStringLiteral("cari_hareket.BORC_ALACAK"),
                                     [](const QComboBox* b) { return b->currentData(); });
    Sorgu_giris_cikis->addItem(QStringLiteral("Borç"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Alacak"), 2);
    // Carries no data, so currentData is an invalid value instead of side 1 or 2. It must stay the
    // last entry, because FormCreate selects it by position.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    // Not a condition: its data, 1 for date and 2 for due date, is read by the ordering callback
    // given to setSorgu.
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Tarih"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Vade Tarihi"), 2);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton1 = button("cxButton1", QStringLiteral("Seç"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    btn8 = button("btn8", QStringLiteral("Kolon &Gizle/Göster"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton2);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Hareket::cxButton2Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Hareket::cxButton1Click);
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Cari_Hareket::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Cari_Hareket::cxButton3Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Cari_Hareket::cxButton26Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Cari_Hareket::btn8Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("BORC"), QStringLiteral("Borç Tutar"), money},
        {QStringLiteral("ALACAK"), QStringLiteral("Alacak Tutar"), money},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("ISLEM_YERI"), QStringLiteral("Kaynak")},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {kBakiye, QStringLiteral("Bakiye")},
    });
    // Only the shown text is replaced for TIPI and ISLEM_YERI. The dataset keeps the codes, which
    // kaynagiAc reads as integers.
    model->metin(QStringLiteral("TIPI"), [](int, const QVariant& v) { return qv::accounts::cariHareketTipiAdi(v); });
    model->metin(QStringLiteral("ISLEM_YERI"), [](int, const QVariant& v) { return qv::accounts::cariIslemYeriAdi(v); });
    // BAKIYE is not in the select list, so the value passed in is ignored and the text is fetched
    // by row number.
    model->metin(kBakiye, [this](int row, const QVariant&) { return SatirBakiyeTopla(row); }, Qt::AlignRight);
    setModel(model);
    adKolonlari({QStringLiteral("UNVANI")});
    // Supplies what a single row adds to the running balance: debit minus credit. A debit of 100
    // followed by a credit of 30 contributes 100 and then -30, so the balance reads 100 and then
    // 70; an account in credit shows a negative figure.
    yuruyenBakiye(model->columnOf(kBakiye), [this](int dsRow) {
        const QVariant b = Tbl_Rapor1->valueAt(dsRow, Tbl_Rapor1->fieldIndex(QStringLiteral("BORC")));
        const QVariant a = Tbl_Rapor1->valueAt(dsRow, Tbl_Rapor1->fieldIndex(QStringLiteral("ALACAK")));
        return sayi(b) - sayi(a);
    });

    // One account or every account, by date or by due date, each through its
    // own index in the list's order, which also takes the leading conditions
    // as its bounds: the first screen never waits for a sort. A company made
    // before those indexes lists as before.
    const bool sirali = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                              QStringLiteral("select 1 from RDB$INDICES "
                                                             "where RDB$INDEX_NAME = 'CARI_HAREKET_VADE_ID'"))
                            .isValid();
    // sirali is fixed when the window is built, while the sort choice and the account are read
    // each time the callback runs. Firebird rejects a statement whose plan names an index that
    // does not exist, so the plan is added only after the check above, where the one index looked
    // for stands for all four.
    setSorgu(kKolonlar, kKaynak, [this, sirali] {
        const bool vade = Sorgu_SIRALA->currentData().toInt() == 2;
        QString plan;
        if (sirali) {
            // The account key and the sort choice pick one index of four. Without a key and sorted
            // by date it is CARI_HAREKET_TARIH_ID; with key 12 and sorted by due date it is
            // CARI_HAREKET_CARI_VADE. A title typed into the account box does not count as a key
            // here.
            const QString indeks = bos(Sorgu_cari_id) ? (vade ? QStringLiteral("CARI_HAREKET_VADE_ID")
                                                               : QStringLiteral("CARI_HAREKET_TARIH_ID"))
                                                      : (vade ? QStringLiteral("CARI_HAREKET_CARI_VADE")
                                                              : QStringLiteral("CARI_HAREKET_CARI_TARIH"));
            // Movements are read in index order and each account is fetched through its primary
            // key. The plan names the tables of kKaynak, outer table first, so a change to that
            // join must be carried over here.
            plan = QStringLiteral(" plan join (cari_hareket order %1, cari index (PK_CARI))").arg(indeks);
        }
        // The ID settles the order of movements that share a date. Without it their order, and
        // with it the running balance on each line, could differ from one query to the next.
        return plan
               + (vade ? QStringLiteral(" order by cari_hareket.VADE_TARIHI, cari_hareket.ID")
                       : QStringLiteral(" order by cari_hareket.TARIH, cari_hareket.ID"));
    });
    // The totals need the account table only when a condition uses it; otherwise the ledger is
    // summed without the join. The test finds "cari." in "cari.BOLGE_ID" but not in
    // "cari_hareket.TARIH", where an underscore follows "cari". It is case-sensitive, so
    // conditions on the account table must be written with a lowercase "cari.".
    toplamKaynakSecici([](const QString& where) {
        return where.contains(QLatin1String("cari.")) ? kKaynak : QStringLiteral("from cari_hareket");
    });
    // Opened from the menu it lists the whole ledger: its rows come first.
    toplamlarEkrandanSonra();
    ed_filtre = filtreKutusu("ed_filtre");

    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    lbl_borc_toplam = altEtiket("lbl_borc_toplam");
    lbl_alacak_toplam = altEtiket("lbl_alacak_toplam");
    // Prints the units without regard to the scale, which fits a whole-number count but would not
    // fit an amount.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    toplam(QStringLiteral("cari_hareket.BORC"), QStringLiteral("BORC"), lbl_borc_toplam, tutarMetni);
    toplam(QStringLiteral("cari_hareket.ALACAK"), QStringLiteral("ALACAK"), lbl_alacak_toplam, tutarMetni);

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    kriterYeri(criteria, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari, cxButton1);
    kriterYeri(criteria, 3, 0, QStringLiteral("Hareket  Tipi"), Sorgu_giris_cikis, cb_tipi);
    kriterYeri(criteria, 0, 1, QStringLiteral("Açıklama"), Sorgu_aciklama);
    kriterYeri(criteria, 1, 1, QStringLiteral("Vade Tarihi"), Sorgu_fvtarih, Sorgu_evtarih);
    kriterYeri(criteria, 2, 1, QStringLiteral("Cari Bölge"), Sorgu_bolge_id);
    kriterYeri(criteria, 3, 1, QStringLiteral("Cari Grup"), Sorgu_grup_id);
    kriterYeri(criteria, 0, 2, QStringLiteral("Özel Alan"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 1, 2, QStringLiteral("Özel Alan"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 2, 2, QStringLiteral("Özel Alan"), Sorgu_ozel_alan3);
    kriterYeri(criteria, 3, 2, QStringLiteral("Sıralama"), Sorgu_SIRALA);

    listeDuzeni({}, criteria, {cxButton2}, {lbl_kayit_sayisi, lbl_borc_toplam, lbl_alacak_toplam},
                dugmeSatiri({cxButton25, cxButton3, cxButton26, btn8}, bt_kapat));

    FormCreate();
}

TFrm_Cari_Hareket::~TFrm_Cari_Hareket() = default;

// Fills the group and region boxes from the data module's shared tables, opening those first if
// needed, and sets the starting choices. Called at the end of the constructor, when the controls
// it touches exist.
void TFrm_Cari_Hareket::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_grup_id, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    // A combo box selects its first item by itself when it is filled from empty. Resetting both to
    // -1 keeps the list from starting with a region or group that nobody chose.
    Sorgu_bolge_id->setCurrentIndex(-1);
    Sorgu_grup_id->setCurrentIndex(-1);
    // Picks the last entry, "Tümü", so both debits and credits are listed at first.
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
    // Looked up by its data and not by position, so reordering the entries would not change the
    // default of sorting by date.
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(1));
    updateFooter();
}

// Secilen_Tipler is brought in line with this window's ticks before Sorgula, because the kind
// criterion was tied to that string. The filters are locked or freed last, according to the mode
// in force.
void TFrm_Cari_Hareket::FormShow()
{
    ListePenceresi::FormShow();
    Secilen_Tipler = cb_tipi->tickedCodes();
    Sorgula();
    filtreleriUygula();
}

// In mode 1 the account is fixed by its key, so the boxes that choose accounts by title, group or
// region are disabled. The remaining criteria, such as dates and kinds, stay usable within that
// account.
void TFrm_Cari_Hareket::filtreleriUygula()
{
    const bool serbest = Cari_Hareket_Modu != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{Sorgu_cari, cxButton1, Sorgu_grup_id, Sorgu_bolge_id})
        w->setEnabled(serbest);
}

// Binds the list to one account. A visible window is queried again at once; one not yet shown
// leaves the query to FormShow, so a new window does not run it twice.
void TFrm_Cari_Hareket::cariIcin(qint64 cariId)
{
    Cari_Hareket_Modu = 1;
    Sorgu_cari_id = cariId;
    filtreleriUygula();
    if (isVisible())
        Sorgula();
}

// A row for which no balance is available gives an empty cell and not a zero. Balances use a fixed
// picture with two decimals, whereas the totals below the list follow the data module's money
// picture.
QString TFrm_Cari_Hareket::SatirBakiyeTopla(int dsRow) const
{
    const QVariant v = yuruyenBakiyeAt(dsRow);
    if (!v.isValid())
        return QString();
    const qv::data::Numeric n = v.value<qv::data::Numeric>();
    return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
}

void TFrm_Cari_Hareket::cxButton2Click()
{
    Sorgula();
}

// Does nothing while an account picker is already open. A choice puts only the account's title
// into the box, so the next query matches by title text and Sorgu_cari_id is left as it was.
// Cancelling, or a choice with an empty title, keeps the old text.
void TFrm_Cari_Hareket::cxButton1Click()
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(this) && !Secilen_Cari_Unvan.isEmpty())
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

void TFrm_Cari_Hareket::cxButton25Click()
{
    kaynagiAc(false);
}

void TFrm_Cari_Hareket::cxButton3Click()
{
    kaynagiAc(true);
}

// Opens the document a movement came from, for viewing when incele is true and for editing
// otherwise. ISLEM_YERI decides which link field holds the document's key: for 3 it is
// KASA_FIS_ID, so a row with 57 there opens document 57.
void TFrm_Cari_Hareket::kaynagiAc(bool incele)
{
    // The fields below are read from the current row, so an empty list has to stop here.
    if (!qv::shell::kaynakHakki(incele) || !hasRows())
        return;
    DataSet* ds = Tbl_Rapor1;
    const int yer = ds->fieldByName(QStringLiteral("ISLEM_YERI")).asInt();
    const char* bag = nullptr;
    switch (yer) {
    case 1: bag = "CARI_FIS_ID"; break;
    case 2: bag = "FATURA_ID"; break;
    case 3: bag = "KASA_FIS_ID"; break;
    case 13: bag = "BANKA_FIS_ID"; break;
    case 14: bag = "CS_ID"; break;
    case 16: bag = "FIS_ID"; break;
    default: break;
    }
    // An unlisted source has no link field and passes 0 as the key. The call is still made, with
    // the source's code and name, so the shell decides what happens then.
    const qint64 id = bag ? ds->fieldByName(QString::fromLatin1(bag)).asInteger() : 0;
    qv::shell::kaynagiAc(qv::shell::Defter::Cari, QString::number(yer), ds->fieldByName(QStringLiteral("TIPI")).asInt(),
                         qv::accounts::cariIslemYeriAdi(yer), this, id, incele);
}

void TFrm_Cari_Hareket::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Cari_Hareket::btn8Click()
{
    Kolon_Gizle_Goster();
}

// The mode is not tied to the window's life. Left at 1, it would make the next opening from the
// menu start with its account filters disabled.
void TFrm_Cari_Hareket::FormClose()
{
    ListePenceresi::FormClose();
    Cari_Hareket_Modu = 0;
}

namespace {

// Raising and activating matter for a window that is already open, which show alone would leave
// behind the others.
void goster(TFrm_Cari_Hareket* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

// While the list is open this returns without touching it, so a list bound to one account stays
// bound.
void Cari_Hareket_Ac()
{
    if (Frm_Cari_Hareket)
        return;
    goster(new TFrm_Cari_Hareket(Frm_Ana_Form));
}

// Reuses the open window or creates one, and binds the account before showing it, so that the
// first query of a new window is already limited to that account. In a reused window the other
// criteria keep their values.
void Cari_Hareket_Hesap(qint64 cariId)
{
    TFrm_Cari_Hareket* w = Frm_Cari_Hareket ? Frm_Cari_Hareket : new TFrm_Cari_Hareket(Frm_Ana_Form);
    w->cariIcin(cariId);
    goster(w);
}

// Ties the list to its two entrances: the menu command, which opens it for all accounts, and the
// Cari_Hareket_Goster hook, through which other code opens it for one account key. It has to run
// before either is used.
void registerAccountMovementList()
{
    qv::shell::commands().setHandler(QStringLiteral("Cari"), QStringLiteral("Cari Hareket Listesi"),
                                     [] { Cari_Hareket_Ac(); });
    Cari_Hareket_Goster = [](qint64 cariId) { Cari_Hareket_Hesap(cariId); };
}
