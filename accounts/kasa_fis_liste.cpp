/*
 * Shows cash movements under a panel of search criteria and, built on that, the list of cash
 * vouchers with its new, edit, copy, view and delete buttons. The TKasa_Listesi constructor ties
 * each criterion to a column of the table named by the derived class, which then sets the grid
 * columns and the query and calls yerlesim once its own buttons exist. Showing the window copies
 * the ticked kinds into the shared Secilen_Tipler and runs the first query. Code tables in
 * qv::accounts supply the texts for both the kind filter and the grid, and reddet blocks changes
 * to rows that came from an invoice.
 */
#include "accounts/kasa_fis_liste.h"

#include "accounts/accountsui.h"
#include "accounts/kasa_fis.h"
#include "accounts/cari_sec.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"

#include <QComboBox>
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

// Describes the voucher list to TFisListesi: the kinds offered under "Yeni", the openers, the
// table and how each row action treats an empty list. The kinds are copied from kasaFisTurleri, so
// renaming the first menu entry here leaves the voucher window's own table as it was.
FisListesiTanimi fisListesi()
{
    FisListesiTanimi t;
    t.yeniBasligi = QStringLiteral("Yeni");
    t.yeniler = kasaFisTurleri();
    // The first entry has always read so.
    t.yeniler.first().menu = QStringLiteral("Carden Tahsilat");
    t.acicilar = &Kasa_Fis_Acicilari;
    t.tablo = QStringLiteral("KASA_FIS");
    t.silinince = {qv::ui::Aile::Kasa};
    // An empty list says so for every row button; a closed one edits nothing.
    t.duzenle.bosMesaji = t.incele.bosMesaji = t.kopyala.bosMesaji;
    t.duzenle.okunmusListe = true;
    return t;
}

} // namespace

namespace qv::accounts {

// Holds the same nine codes as kasaFisTurleri, kept separately for lists and filters. A new kind
// has to be added to both tables, or the voucher could be entered while its list has no text or
// tick for it.
const QList<TipTanimi>& kasaFisTipleri()
{
    static const QList<TipTanimi> tipler = {
        {90, "Cariden Tahsilat", "Cariden Tahsilat"}, {91, "Cariye Ödeme", "Cariye Ödeme"},
        {92, "Diğer Tahsilat", "Diğer Tahsilat"},     {93, "Diğer Ödeme", "Diğer Ödeme"},
        {94, "Devir Gelir", "Devir Gelir"},           {95, "Devir Gider", "Devir Gider"},
        {96, "Açılış Gelir", "Açılış Gelir"},         {97, "Açılış Gider", "Açılış Gider"},
        {98, "Kasa Virman", "Kasa Virman"},
    };
    return tipler;
}

// The nine voucher kinds followed by the two bank movements, eleven entries in all. Calling
// kasaFisTipleri inside the initialiser makes sure that table is built before it is copied;
// voucher kinds added there appear here as well.
const QList<TipTanimi>& kasaHareketTipleri()
{
    static const QList<TipTanimi> tipler = kasaFisTipleri()
                                           + QList<TipTanimi>{{1311, "Para  Yatırma", "Para Yatırma"},
                                                              {1310, "Para Çekme", "Para Çekme"}};
    return tipler;
}

// Turns the direction code into its word: 1 gives "Gelir" and 2 "Gider". NULL gives an empty text,
// and any other value is shown as it stands, so a 3 reads "3" and is not hidden.
QString kasaYonu(const QVariant& girisCikis)
{
    if (!girisCikis.isValid() || girisCikis.isNull())
        return QString();
    switch (girisCikis.toInt()) {
    case 1: return QStringLiteral("Gelir");
    case 2: return QStringLiteral("Gider");
    default: return girisCikis.toString();
    }
}

} // namespace qv::accounts

// Base of lists over cash movements. The rows are read through Tr_List, apart from the Tr_Edit1
// transaction that a voucher is entered in. tablo must be the name the derived class uses in its
// FROM clause, because the criteria columns are built from it; tipler decides which kinds can be
// ticked.
TKasa_Listesi::TKasa_Listesi(QWidget* parent, const QString& tablo, const QList<TipTanimi>& tipler, Tanim tanim)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List), std::move(tanim))
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Prefixes a column with the table, so "TARIH" becomes "kasa_fis.TARIH" for the voucher list.
    // The joined tables can have columns of the same name, such as KASA_ID's neighbours ID or
    // ACIKLAMA, and a bare name could then be ambiguous. tablo is captured by reference, so the
    // lambda must not outlive the constructor.
    auto kolon = [&tablo](const char* ad) { return tablo + u'.' + QLatin1String(ad); };
    auto lookup = [this](const char* name, const QString& column) {
        QComboBox* c = secimKriteri(name, column, qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(c);
        return c;
    };

    // Typed texts are bound values under the Turkish contains-match; keys,
    // directions and kinds are bound as integers, dates as dates.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, kolon("EVRAK_NO"));
    // The title is a column of the joined account table, not of tablo, so a query used with this
    // class must join cari under that name.
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, QStringLiteral("cari.UNVANI"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    // The two date boxes are registered as one range on one column; the due dates below form a
    // second, independent range.
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, kolon("TARIH"));
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, kolon("OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, kolon("OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, kolon("OZEL_ALAN3"));
    Sorgu_fvtarih = tarihKriteri("Sorgu_fvtarih");
    Sorgu_evtarih = tarihKriteri("Sorgu_evtarih");
    tarihAraligi(Sorgu_fvtarih, Sorgu_evtarih, kolon("VADE_TARIHI"));
    // The criterion gets the address of Secilen_Tipler, the same member that FormShow fills from
    // the ticks, so both work on one list.
    cb_tipi = tipKriteri("cb_tipi", kolon("TIPI"), &Secilen_Tipler);
    cb_tipi->addTipler(tipler);
    cb_tipi->setMinimumContentsLength(16);
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", kolon("GIRIS_CIKIS"));
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"), QString());
    // The item data are the codes that kasaYonu turns back into words for the grid; the two must
    // agree.
    Sorgu_giris_cikis->addItem(QStringLiteral("Gelir"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Gider"), 2);
    Sorgu_islem_sekli = secimKriteri("Sorgu_islem_sekli", kolon("ISLEM_SEKLI"));
    Sorgu_islem_sekli->addItem(QStringLiteral("Tümü"), QString());
    // The filter compares with the text stored in ISLEM_SEKLI, so these five must match the
    // choices of ed_islem_sekli in the voucher window letter for letter. They are read as UTF-8
    // because of the Turkish letters in words such as "ÇEK" and "DİĞER".
    for (const char* sekil : {"NAKİT", "ÇEK", "SENET", "BANKA", "DİĞER"})
        Sorgu_islem_sekli->addItem(QString::fromUtf8(sekil), QString::fromUtf8(sekil));
    Sorgu_kasa = lookup("Sorgu_kasa", kolon("KASA_ID"));
    Sorgu_islem_turu = lookup("Sorgu_islem_turu", kolon("ISLEM_TURU"));
    Sorgu_aciklama = metinKriteri("Sorgu_aciklama", 250, kolon("ACIKLAMA"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Seç"));
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton25 = button("cxButton25", QStringLiteral("Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İncele"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    btn8 = button("btn8", QStringLiteral("Kolon &Gizle/Göster"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton2);
    connect(cxButton1, &QPushButton::clicked, this, &TKasa_Listesi::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, [this] { Sorgula(); });
    connect(cxButton26, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(btn8, &QPushButton::clicked, this, [this] { Kolon_Gizle_Goster(); });
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    ed_filtre = filtreKutusu("ed_filtre");
    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });

    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Lkp);
    qv::accounts::fillLookup(Sorgu_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
    // Kept open for the cash voucher, which edits the kinds.
    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Islem_Turu);
    qv::accounts::fillLookup(Sorgu_islem_turu, dm->Tbl_Kasa_Islem_Turu, QStringLiteral("ISLEM_TURU"));
    // Both lookups start without a choice. Unlike the direction and payment-form boxes they have
    // no "Tümü" entry, so an index of -1 is their unfiltered state, and a first item left selected
    // would narrow the opening query.
    Sorgu_kasa->setCurrentIndex(-1);
    Sorgu_islem_turu->setCurrentIndex(-1);
}

TKasa_Listesi::~TKasa_Listesi() = default;

// Left to the derived constructor because only that class knows its row buttons. The numbers given
// to kriterYeri are row and column group: rows 0 to 4 in the first group, 0 to 3 in the second and
// 0 to 2 in the third. The buttons passed in come first, then the Excel and column buttons, with
// "KAPAT" handed over separately.
void TKasa_Listesi::yerlesim(const QList<QPushButton*>& dugmeler)
{
    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Kasa/Evrak No "), Sorgu_evrak_no);
    kriterYeri(criteria, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari, cxButton1);
    kriterYeri(criteria, 3, 0, QStringLiteral("Hareket Tipi"), Sorgu_giris_cikis, cb_tipi);
    kriterYeri(criteria, 4, 0, QStringLiteral("Açıklama"), Sorgu_aciklama);
    kriterYeri(criteria, 0, 1, QStringLiteral("Hareket Türü"), Sorgu_islem_turu);
    kriterYeri(criteria, 1, 1, QStringLiteral("İşlem Şekli"), Sorgu_islem_sekli);
    kriterYeri(criteria, 2, 1, QStringLiteral("Kasa"), Sorgu_kasa);
    kriterYeri(criteria, 3, 1, QStringLiteral("Vade Tarihi"), Sorgu_fvtarih, Sorgu_evtarih);
    kriterYeri(criteria, 0, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 1, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 2, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);

    listeDuzeni({}, criteria, {cxButton2}, {lbl_kayit_sayisi},
                dugmeSatiri(dugmeler + QList<QPushButton*>{cxButton26, btn8}, bt_kapat));
}

void TKasa_Listesi::FormShow()
{
    ListePenceresi::FormShow();
    // The ticks must be copied before Sorgula, since the kind criterion works from Secilen_Tipler;
    // the other way round, the first query would run on the list as it was before.
    Secilen_Tipler = cb_tipi->tickedCodes();
    Sorgula();
}

// Puts the chosen account's title, not its key, into the box, as this criterion searches text in
// cari.UNVANI. Accounts with the same title are therefore all found, while the voucher window
// stores the key. Cancelling the picker, or an empty title, leaves the typed text untouched.
void TKasa_Listesi::cxButton1Click()
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(this) && !Secilen_Cari_Unvan.isEmpty())
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

// Answers for the list's current row, so it has to be asked while the row in question is still the
// current one.
int TKasa_Listesi::islemYeri() const
{
    return liste()->fieldByName(QStringLiteral("ISLEM_YERI")).asInt();
}

// Tbl_Rapor1 is a second name for the base's list, not a dataset of its own; it can be set in the
// initialiser list because the base is complete by then. m_tek receives Frm_Kasa_Fis_Liste, the
// pointer that Kasa_Fis_Liste_Ac tests.
TFrm_Kasa_Fis_Liste::TFrm_Kasa_Fis_Liste(QWidget* parent)
    : TFisListesi(fisListesi(), parent, QStringLiteral("kasa_fis"), qv::accounts::kasaFisTipleri(),
                  Tanim{QStringLiteral("KasaFisListesi"), 201, QStringLiteral("Kasa Fiş Listesi"),
                        {qv::ui::Aile::Kasa, qv::ui::Aile::Banka, qv::ui::Aile::Fatura, qv::ui::Aile::Fis}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Kasa_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Kasa_Fis_Liste"));
    setWindowTitle(QStringLiteral("Kasa Fiş Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    yeniDugmesi();
    cxButton36 = button("cxButton36", QStringLiteral("Kopyala"));
    cxButton4 = button("cxButton4", QStringLiteral("Sil"));
    // The buttons are passed by position: edit, copy, view, delete. "Düzenle" and "İncele" were
    // already created by TKasa_Listesi, the other two just above.
    satirDugmeleri(cxButton25, cxButton36, cxButton3, cxButton4);
    gridEnter([this] { Duzenle(); });

    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    // Each name must be a column of the query below. VIRMAN and ISLEM_TURU_ADI are aliases there:
    // kasa is joined twice, so the second box name needs a name of its own, and ISLEM_TURU from
    // kasa_fis.* is only the key. The joins are outer ones, so an expense without an account or a
    // voucher without a second box keeps its row with those cells empty.
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("TIPI"), QStringLiteral("Hareket Tipi")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("KASA"), QStringLiteral("Kasa Adı")},
        {QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"), Frm_DataModule->para_ondalik_format},
        {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("Gelir/Gider")},
        {QStringLiteral("ISLEM_TURU_ADI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ISLEM_SEKLI"), QStringLiteral("İşlem Şekli")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("VIRMAN"), QStringLiteral("Virman Kasa")},
    });
    // Only the shown text is replaced; the dataset keeps the code. A row of kind 98 thus reads
    // "Kasa Virman" while filters still compare with 98.
    model->metin(QStringLiteral("TIPI"),
                 [](int, const QVariant& v) { return tipMetni(qv::accounts::kasaFisTipleri(), v); });
    model->metin(QStringLiteral("GIRIS_CIKIS"), [](int, const QVariant& v) { return qv::accounts::kasaYonu(v); });
    setModel(model);
    // Newest first down the key's descending index: the first screen comes
    // without a sort of the whole table.
    setSorgu(QStringLiteral("kasa_fis.*, cari.kodu, cari.unvani, kasa1.kasa as virman, kasa.kasa, "
                            "kasa_islem_turu.islem_turu as islem_turu_adi"),
             QStringLiteral("from kasa_fis left outer join cari on (kasa_fis.cari_id = cari.id) "
                            "left outer join kasa on (kasa_fis.kasa_id = kasa.id) "
                            "left outer join kasa_islem_turu on (kasa_fis.islem_turu = kasa_islem_turu.id) "
                            "left outer join kasa kasa1 on (kasa_fis.virman_kasa_id = kasa1.id)"),
             [] { return QStringLiteral(" order by kasa_fis.ID desc"); });
    toplamlarEkrandanSonra();

    // Comes last because the button pointers are copied into the list at this point, so they must
    // all have been created.
    yerlesim({bt_yeni, cxButton25, cxButton36, cxButton3, cxButton4});
}

TFrm_Kasa_Fis_Liste::~TFrm_Kasa_Fis_Liste() = default;

// True means the action is refused and the user has been told why. Viewing is let through before
// the row is even read. A row whose ISLEM_YERI is 2 belongs to an invoice and cannot be edited,
// copied or deleted from here; with any other value the action goes ahead. The last message is the
// fallback, so a new FisEylemi value would get the text for deletion until given its own.
bool TFrm_Kasa_Fis_Liste::reddet(FisEylemi eylem)
{
    if (eylem == FisEylemi::Incele || islemYeri() != 2)
        return false;
    const QString mesaj = eylem == FisEylemi::Duzenle   ? QStringLiteral("Fatura İşlemi Düzenleme Yapılamaz !")
                          : eylem == FisEylemi::Kopyala ? QStringLiteral("Fatura İşlemi Kopyalama Yapılamaz !")
                                                        : QStringLiteral("Fatura İşlemi Silme Yapılamaz !");
    qv::platform::dialogs().info(mesaj, QStringLiteral("Bilgi"));
    return true;
}

// Keeps to one list window: a second call returns without creating another. The window is shown
// non-modally with the main window as its parent.
void Kasa_Fis_Liste_Ac()
{
    if (Frm_Kasa_Fis_Liste)
        return;
    auto* window = new TFrm_Kasa_Fis_Liste(Frm_Ana_Form);
    window->show();
}
