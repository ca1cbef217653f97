/*
 * Lists debit, credit and balance per account and per cash box, works out the average due date of
 * typed amounts, and registers the commands for these windows and the account reports. The list
 * constructors hand the base window a select list, an order and lambdas that read the criteria
 * editors when called: dates and movement kinds narrow the rows summed, other criteria filter the
 * accounts or boxes. The worksheet keeps its data in the grid: Hesapla reads the cells, calculates
 * and writes back, and toplamlariYaz then sums the cells. A global pointer per window lets its
 * opener refuse a second one.
 */
#include "accounts/bakiye_listeleri.h"

#include "accounts/accountsui.h"
#include "accounts/banka_rapor.h"
#include "accounts/cari_hareket.h"
#include "accounts/cari_rapor.h"
#include "accounts/cs_rapor.h"
#include "accounts/cari_sec.h"
#include "accounts/kasa_fis_liste.h"
#include "accounts/kasa_hareket.h"
#include "accounts/kasa_rapor.h"
#include "shell/raporpenceresi.h"
#include "data/binder.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/gridexport.h"
#include "data/numeric.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/tipkutusu.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using qv::data::Criteria;
using qv::data::DataSet;

namespace {

QString tutarMetni(const qv::data::Numeric& n)
{
    // The value is formatted from its scaled integer, without a detour through double, so no digit
    // is lost.
    return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
}

QString sayiMetni(const qv::data::Numeric& n)
{
    return QString::number(n.units());
}

bool dolu(const QVariant& v)
{
    // An unset date or choice may be an invalid variant or a valid but null one; both count as not
    // filled.
    return v.isValid() && !v.isNull();
}

} // namespace

// ---------------------------------------------------------------------------

TFrm_Cari_Bakiye::TFrm_Cari_Bakiye(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Bakiye Listesi"), {qv::ui::Aile::Cari}, QStringLiteral("ID"), false})
    , m_tek(Frm_Cari_Bakiye, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Bakiye"));
    setWindowTitle(QStringLiteral("Bakiye Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"))->setReadsInSnapshot(true);

    Sorgu_cari_kodu = metinKriteri("Sorgu_cari_kodu", 50, QStringLiteral("cari.KODU"));
    Sorgu_cari_adi = metinKriteri("Sorgu_cari_adi", 250, QStringLiteral("cari.UNVANI"));
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, [this] { Cari_Sec_Unvan(this, Sorgu_cari_adi); });
    // The date editors get no column here, unlike the code and title above, because they act on
    // the movements and are read in the source lambda below.
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    Sorgu_fvtarih = tarihKriteri("Sorgu_fvtarih");
    Sorgu_evtarih = tarihKriteri("Sorgu_evtarih");
    Sorgu_cari_grup = secimKriteri("Sorgu_cari_grup", QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_cari_grup);
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", QStringLiteral("cari.BOLGE_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    kriter([this](Criteria& c) { c.equals(QStringLiteral("cari.ID"), Sorgu_cari_id); });
    Sorgu_diger = qv::platform::namedComboBox(this, "Sorgu_diger");
    // The item data are the levels bakiyeSarti receives. The balance is debit minus credit, so 1
    // asks for a negative balance, 2 for a positive one and 3 for zero; 0 lists all.
    Sorgu_diger->addItem(QStringLiteral("Tüm Hesaplar"), 0);
    Sorgu_diger->addItem(QStringLiteral("Alacak Bakiyesi Olan Hesaplar"), 1);
    Sorgu_diger->addItem(QStringLiteral("Borç Bakiyesi Olan Hesaplar"), 2);
    Sorgu_diger->addItem(QStringLiteral("Bakiyesi Sıfır Olan Hesaplar"), 3);

    // An account without a summed row gets nulls from the outer join; coalesce turns them into 0,
    // so it can match the zero level.
    const QString bakiye = QStringLiteral("(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0))");
    // The movement dates narrow the rows summed; an account with none under
    // them is not listed. Without them the sums are the kept balances.
    degerliKaynak([this] {
        // Reads the date editors at each call, so text and values reflect what is set at that
        // time. The conditions go inside the summed source: with a range covering March, debits of
        // 200 in March and 300 in May give a TBORC of 200, not 500.
        Criteria h;
        h.between(QStringLiteral("cari_hareket.TARIH"), qv::platform::optionalDate(Sorgu_ftarih),
                  qv::platform::optionalDate(Sorgu_etarih));
        h.between(QStringLiteral("cari_hareket.VADE_TARIHI"), qv::platform::optionalDate(Sorgu_fvtarih),
                  qv::platform::optionalDate(Sorgu_evtarih));
        const QString kaynak = cariToplamKaynagi(h.andClause());
        // With no date set, %1 becomes left outer and accounts without movements stay, with zeros;
        // with a date it becomes empty, leaving an inner join. Both markers are filled in one arg
        // call, so a percent sign in the source text is not taken for a marker. The values are
        // returned beside the text they belong to.
        return std::pair{QStringLiteral("from cari left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) "
                                        "%1 join %2 b on (b.CARI_ID = cari.ID)")
                             .arg(h.isEmpty() ? QStringLiteral("left outer") : QString(), kaynak),
                         h.values()};
    });
    kriter([this, bakiye](Criteria& c) { bakiyeSarti(c, bakiye, Sorgu_diger->currentData()); });
    // The grid columns and the footer totals refer to these aliases by name, so they have to
    // change together.
    const QString tutarlar =
        QStringLiteral("coalesce(b.TBORC, 0) as TBORC, coalesce(b.TALACAK, 0) as TALACAK, %1 as BAKIYE").arg(bakiye);
    // The id breaks ties, so accounts with equal titles keep a fixed order from one query to the
    // next.
    setSorgu(QStringLiteral("cari.ID, cari_grup.PR_NAME, cari.KODU, cari.UNVANI, cari.TELEFON_1, ") + tutarlar,
             QStringLiteral("from cari"), [] { return QStringLiteral(" order by cari.UNVANI collate pxw_turk, cari.ID"); });
    // The footer sums the same rows unsorted: the titles' collated sort is
    // the list's, not the sums'.
    toplamlarSorgudan(tutarlar, [] { return QString(); });

    auto* model = new qv::data::DataSetModel(liste(), this);
    const auto* para = dm->para_ondalik_format;
    model->setColumns({
        {QStringLiteral("KODU"), QStringLiteral("Cari Hesap Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Hesap Adı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Cari Grubu")},
        {QStringLiteral("TBORC"), QStringLiteral("Borç Tutar"), para},
        {QStringLiteral("TALACAK"), QStringLiteral("Alacak Tutar"), para},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), para},
        {QStringLiteral("TELEFON_1"), QStringLiteral("Telefon No")},
    });
    setModel(model);
    adKolonlari({QStringLiteral("UNVANI")});

    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    lbl_borc_toplam = altEtiket("lbl_borc_toplam");
    lbl_alacak_toplam = altEtiket("lbl_alacak_toplam");
    lbl_bakiye_toplam = altEtiket("lbl_bakiye_toplam");
    kayitSayisi(lbl_kayit_sayisi, sayiMetni);
    toplam(QStringLiteral("TBORC"), QStringLiteral("TBORC"), lbl_borc_toplam, tutarMetni);
    toplam(QStringLiteral("TALACAK"), QStringLiteral("TALACAK"), lbl_alacak_toplam, tutarMetni);
    toplam(QStringLiteral("BAKIYE"), QStringLiteral("BAKIYE"), lbl_bakiye_toplam, tutarMetni);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton2 = button("cxButton2", QStringLiteral("Cari\n&Hareket"));
    cxButton3 = button("cxButton3", QStringLiteral("Excel'e &Aktar >>"));
    cxButton4 = button("cxButton4", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton1);
    connect(cxButton1, &QPushButton::clicked, this, [this] { Sorgula(); });
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Bakiye::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(cxButton4, &QPushButton::clicked, this, &QWidget::close);

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Cari Hesap  Kodu"), Sorgu_cari_kodu);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Cari Hesap  Adı"), Sorgu_cari_adi, bt_cari_sec);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Tarih"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(kriterler, 3, 0, QStringLiteral("Vade Tarihi"), Sorgu_fvtarih, Sorgu_evtarih);
    kriterYeri(kriterler, 0, 1, QStringLiteral("Cari Grubu"), Sorgu_cari_grup);
    kriterYeri(kriterler, 1, 1, QStringLiteral("Cari Bölge"), Sorgu_bolge_id);
    kriterYeri(kriterler, 2, 1, QString(), Sorgu_diger);
    listeDuzeni({}, kriterler, {cxButton1},
                {lbl_kayit_sayisi, lbl_borc_toplam, lbl_alacak_toplam, lbl_bakiye_toplam},
                dugmeSatiri({cxButton2, cxButton3}, cxButton4));

    // fillLookup leaves the box empty when the dataset is inactive, so each lookup is opened
    // first. The group table is keyed by PR_ID, the region table by the default ID.
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_cari_grup, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    // Esc on the movement button closes the window, as everywhere else.
    cxButton2->setFocus();
}

TFrm_Cari_Bakiye::~TFrm_Cari_Bakiye() = default;

void TFrm_Cari_Bakiye::cxButton2Click()
{
    // An empty list has no current account to pass on. The movement window gets the key alone, not
    // the dates set here.
    if (!hasRows())
        return;
    Cari_Hareket_Hesap(currentId());
}

void Cari_Bakiye_Ac()
{
    // The constructor ties the window to this global through m_tek, so a second call while it is
    // open does nothing and does not raise it.
    if (Frm_Cari_Bakiye)
        return;
    (new TFrm_Cari_Bakiye(Frm_Ana_Form))->show();
}

// ---------------------------------------------------------------------------

TFrm_Kasa_Bakiye::TFrm_Kasa_Bakiye(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Kasa Bakiye Listesi"), {qv::ui::Aile::Kasa}, QStringLiteral("ID"),
                      false})
    , m_tek(Frm_Kasa_Bakiye, this)
{
    setObjectName(QStringLiteral("Frm_Kasa_Bakiye"));
    setWindowTitle(QStringLiteral("Kasa Bakiye Listesi"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    TFrm_DataModule* dm = Frm_DataModule;
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"))->setReadsInSnapshot(true);

    // Created without a column: the box is matched on kasa.ID in the criteria lambda, while most
    // other choices here narrow the movements.
    Sorgu_kasa = qv::platform::namedComboBox(this, "Sorgu_kasa");
    qv::accounts::clearWithDelete(Sorgu_kasa);
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    // The data are compared with GIRIS_CIKIS. "Tümü" carries none, so its currentData is invalid,
    // the same as for a box with nothing chosen.
    Sorgu_giris_cikis->addItem(QStringLiteral("Gelir"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Gider"), 2);
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_giris_cikis->setCurrentIndex(2);
    Sorgu_islem_turu = qv::platform::namedComboBox(this, "Sorgu_islem_turu");
    qv::accounts::clearWithDelete(Sorgu_islem_turu);
    Sorgu_islem_sekli = qv::platform::namedComboBox(this, "Sorgu_islem_sekli");
    // The text is both caption and key: it is compared with ISLEM_SEKLI as it stands, so rewording
    // a caption changes what the filter finds. fromUtf8 keeps the Turkish letters of the narrow
    // literals.
    for (const char* sekil : {"NAKİT", "ÇEK", "SENET", "BANKA", "DİĞER"})
        Sorgu_islem_sekli->addItem(QString::fromUtf8(sekil), QString::fromUtf8(sekil));
    Sorgu_islem_sekli->addItem(QStringLiteral("Tümü"));
    // Index 5 is "Tümü", after the five forms at 0 to 4; a form added to the loop shifts it.
    Sorgu_islem_sekli->setCurrentIndex(5);
    Sorgu_diger = qv::platform::namedComboBox(this, "Sorgu_diger");
    Sorgu_diger->addItem(QStringLiteral("Tüm Hesaplar"), 0);
    Sorgu_diger->addItem(QStringLiteral("Gelir Bakiyesi Olan Hesaplar"), 1);
    Sorgu_diger->addItem(QStringLiteral("Gider Bakiyesi Olan Hesaplar"), 2);
    Sorgu_diger->addItem(QStringLiteral("Bakiyesi Sıfır Olan Hesaplar"), 3);
    cb_tipi = new TTipKutusu(this);
    cb_tipi->setObjectName(QStringLiteral("cb_tipi"));
    cb_tipi->addTipler(qv::accounts::kasaFisTipleri());
    // The ticks are taken over when the drop-down closes, so a query uses the set as of the last
    // closing.
    connect(cb_tipi, &TTipKutusu::closed, this, [this] { Secilen_Tipler = cb_tipi->tickedCodes(); });

    // Every criterion but the box narrows the movements summed, in the
    // join: a box without any still lists with zero.
    degerliKaynak([this] {
        Criteria h;
        h.between(QStringLiteral("kasa_hareket.TARIH"), qv::platform::optionalDate(Sorgu_ftarih),
                  qv::platform::optionalDate(Sorgu_etarih));
        h.inCodes(QStringLiteral("kasa_hareket.TIPI"), Secilen_Tipler);
        h.equals(QStringLiteral("kasa_hareket.GIRIS_CIKIS"), Sorgu_giris_cikis->currentData());
        h.equals(QStringLiteral("kasa_hareket.ISLEM_SEKLI"), Sorgu_islem_sekli->currentData());
        h.equals(QStringLiteral("kasa_hareket.ISLEM_TURU"), qv::accounts::lookupKey(Sorgu_islem_turu));
        // Unlike in the account list, the join stays outer whatever is chosen. A box with income
        // of 500 in January and nothing in February is listed for February with sums of 0 and a
        // balance of 0.
        return std::pair{QStringLiteral("from kasa left outer join %1 b on (b.KASA_ID = kasa.ID)")
                             .arg(kasaToplamKaynagi(h.andClause())),
                         h.values()};
    });
    kriter([this](Criteria& c) {
        c.equals(QStringLiteral("kasa.ID"), qv::accounts::lookupKey(Sorgu_kasa));
        // The level as its captions say: "Gelir" where income exceeds
        // expense, "Gider" where expense exceeds income.
        const int seviye = Sorgu_diger->currentData().toInt();
        // bakiyeSarti numbers its levels for accounts, where 2 is the positive side, so 1 and 2
        // are swapped. Income of 500 and expense of 200 give 300, which "Gelir" (1) must find,
        // hence 2; 0 and 3 pass unchanged.
        bakiyeSarti(c, QStringLiteral("(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0))"),
                    seviye == 1 ? 2 : seviye == 2 ? 1 : seviye);
    });
    // Income comes from the debit sum and expense from the credit sum; the aliases rename them for
    // the columns and the footer.
    setSorgu(QStringLiteral("kasa.ID, kasa.KASA, coalesce(b.TBORC, 0) as TGELIR, coalesce(b.TALACAK, 0) as TGIDER, "
                            "(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0)) as BAKIYE"),
             QStringLiteral("from kasa"), [] { return QStringLiteral(" order by kasa.KASA collate pxw_turk, kasa.ID"); });
    toplamlarSorgudan();

    auto* model = new qv::data::DataSetModel(liste(), this);
    const auto* para = dm->para_ondalik_format;
    model->setColumns({
        {QStringLiteral("KASA"), QStringLiteral("Kasa Adı")},
        {QStringLiteral("TGELIR"), QStringLiteral("Gelir Tutar"), para},
        {QStringLiteral("TGIDER"), QStringLiteral("Gider Tutar"), para},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), para},
    });
    setModel(model);
    QLabel* sayi = altEtiket("lbl_kayit_sayisi");
    QLabel* gelir = altEtiket("lbl_gelir_toplam");
    QLabel* gider = altEtiket("lbl_gider_toplam");
    QLabel* bakiye = altEtiket("lbl_bakiye_toplam");
    kayitSayisi(sayi, sayiMetni);
    toplam(QStringLiteral("TGELIR"), QStringLiteral("TGELIR"), gelir, tutarMetni);
    toplam(QStringLiteral("TGIDER"), QStringLiteral("TGIDER"), gider, tutarMetni);
    toplam(QStringLiteral("BAKIYE"), QStringLiteral("BAKIYE"), bakiye, tutarMetni);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton2 = button("cxButton2", QStringLiteral("Kasa\n&Hareket"));
    cxButton3 = button("cxButton3", QStringLiteral("Excel'e &Aktar >>"));
    cxButton4 = button("cxButton4", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton1);
    connect(cxButton1, &QPushButton::clicked, this, [this] { Sorgula(); });
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Kasa_Bakiye::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(cxButton4, &QPushButton::clicked, this, &QWidget::close);

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Kasa Hesabı"), Sorgu_kasa);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Hareket Tipi"), Sorgu_giris_cikis, cb_tipi);
    kriterYeri(kriterler, 0, 1, QStringLiteral("Hareket Türü"), Sorgu_islem_turu);
    kriterYeri(kriterler, 1, 1, QStringLiteral("İşlem Şekli"), Sorgu_islem_sekli);
    kriterYeri(kriterler, 2, 1, QString(), Sorgu_diger);
    listeDuzeni({}, kriterler, {cxButton1}, {sayi, gelir, gider, bakiye}, dugmeSatiri({cxButton2, cxButton3}, cxButton4));

    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Lkp);
    qv::accounts::fillLookup(Sorgu_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Kasa_Islem_Turu);
    qv::accounts::fillLookup(Sorgu_islem_turu, dm->Tbl_Kasa_Islem_Turu, QStringLiteral("ISLEM_TURU"));
}

TFrm_Kasa_Bakiye::~TFrm_Kasa_Bakiye() = default;

void TFrm_Kasa_Bakiye::FormShow()
{
    // The type set gets its starting value before the query, because the source lambda reads it.
    // The query then runs without a click, so the list is filled when the window is shown.
    ListePenceresi::FormShow();
    Secilen_Tipler = QStringLiteral(" ");
    Sorgula();
}

void TFrm_Kasa_Bakiye::cxButton2Click()
{
    // Does nothing on an empty list; otherwise the movement window opens for the current box,
    // without this window's criteria.
    if (!hasRows())
        return;
    Kasa_Hareket_Kasa(currentId());
}

void Kasa_Bakiye_Ac()
{
    if (Frm_Kasa_Bakiye)
        return;
    (new TFrm_Kasa_Bakiye(Frm_Ana_Form))->show();
}

// ---------------------------------------------------------------------------

namespace {

// Column positions of the worksheet. The header labels are listed in the same order, and
// kKolonSayisi, being last, is the column count 7, so a new column goes before it and needs a
// label at the same place.
enum Kolon { kVade, kTutar, kGun, kValor, kValorTutar, kBelgeNo, kBorclu, kKolonSayisi };

// A typed amount of the worksheet; the cell's editor refused any other text.
std::optional<double> sayi(const QTableWidgetItem* item)
{
    // An amount cell never typed in has no item, because Kayit_Ekle makes none for it. That and
    // text that is no number both give nullopt, which differs from a typed 0.
    if (!item)
        return std::nullopt;
    const auto n = qv::data::Numeric::typed(item->text());
    return n ? std::optional<double>(n->toDouble()) : std::nullopt;
}

QString ondalik(double v)
{
    // 1234.5 becomes "1.234,50". toplamlariYaz parses these texts back with the same locale, so
    // the two have to stay in step.
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

TFrm_Ortalama_Vade::TFrm_Ortalama_Vade(QWidget* parent)
    : DialogPencere<QDialog>(parent)
    , m_tek(Frm_Ortalama_Vade, this)
{
    setObjectName(QStringLiteral("Frm_Ortalama_Vade"));
    setWindowTitle(QStringLiteral("Ortalama Vade"));
    ed_faiz = qv::platform::namedLineEdit(this, "ed_faiz", 10);
    qv::platform::setNumberField(ed_faiz, false);
    ed_islem_tarihi = qv::platform::optionalDateEdit(this, "ed_islem_tarihi");
    ed_ort_tarih = qv::platform::namedLineEdit(this, "ed_ort_tarih");
    ed_ort_tarih->setReadOnly(true);
    ed_ort_gun = qv::platform::namedLineEdit(this, "ed_ort_gun");
    ed_ort_gun->setReadOnly(true);
    cxGrid1 = new QTableWidget(0, kKolonSayisi, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("Vade"), QStringLiteral("Tutar"), QStringLiteral("Gün"),
                                        QStringLiteral("Valör"), QStringLiteral("Valör Tutar"),
                                        QStringLiteral("Belge No"), QStringLiteral("Borçlu")});
    cxGrid1->setItemDelegateForColumn(kTutar, new qv::platform::NumberCellDelegate(cxGrid1));
    lbl_toplamlar = new QLabel(this);
    lbl_toplamlar->setObjectName(QStringLiteral("lbl_toplamlar"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_ekle = button("bt_ekle", QStringLiteral("Kayıt &Ekle"));
    bt_sil = button("bt_sil", QStringLiteral("Kayıt &Sil"));
    bt_hesapla = button("bt_hesapla", QStringLiteral("&HESAPLA"));
    bt_excel = button("bt_excel", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_ekle, &QPushButton::clicked, this, &TFrm_Ortalama_Vade::Kayit_Ekle);
    connect(bt_hesapla, &QPushButton::clicked, this, &TFrm_Ortalama_Vade::Hesapla);
    connect(bt_excel, &QPushButton::clicked, this,
            [this] { qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Ortalama Vade")); });
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* ust = new QFormLayout;
    ust->addRow(QStringLiteral("Aylık Faiz Oranı % :"), ed_faiz);
    ust->addRow(QStringLiteral("İşlem Tarihi :"), ed_islem_tarihi);
    ust->addRow(QStringLiteral("Ort. Valör Tarihi :"), ed_ort_tarih);
    ust->addRow(QStringLiteral("Ort. Valör Gün :"), ed_ort_gun);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {bt_ekle, bt_sil, bt_hesapla, bt_excel})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ust);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(lbl_toplamlar);
    layout->addLayout(dugmeler);
    resize(820, 480);
}

void TFrm_Ortalama_Vade::FormShow()
{
    // Starts with today as the transaction date, then writes the totals of the grid as it stands,
    // zeros when it has no rows.
    ed_islem_tarihi->setDate(QDate::currentDate());
    toplamlariYaz();
}

void TFrm_Ortalama_Vade::Kayit_Ekle()
{
    const int row = cxGrid1->rowCount();
    cxGrid1->insertRow(row);
    auto* vade = new QTableWidgetItem;
    // An empty date still gives the cell the date type, from which the delegate picks a date
    // editor; without it the cell would be edited as plain text.
    vade->setData(Qt::EditRole, QDate());
    cxGrid1->setItem(row, kVade, vade);
    // The computed columns are not editable, and get their items here because Hesapla writes to
    // them without a null check. Amount, document number and debtor get theirs when the user
    // types.
    for (int k : {kGun, kValor, kValorTutar}) {
        auto* item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        cxGrid1->setItem(row, k, item);
    }
    cxGrid1->setCurrentCell(row, kVade);
    cxGrid1->setFocus();
}

void TFrm_Ortalama_Vade::Hesapla()
{
    const QVariant islem = qv::platform::optionalDate(ed_islem_tarihi);
    if (!dolu(islem)) {
        qv::platform::dialogs().warning(QStringLiteral("İşlem Tarihi Seçiniz !"), QStringLiteral("Uyarı"));
        ed_islem_tarihi->setFocus();
        return;
    }
    if (cxGrid1->rowCount() == 0)
        return;
    // The cell being typed in counts.
    if (QWidget* editor = cxGrid1->focusWidget(); editor && editor != cxGrid1)
        cxGrid1->setFocus();
    // Collected after the focus has left an open editor, so a value just typed is in its cell by
    // now. The list has one entry per row in row order, empty rows included, since the results go
    // back by index.
    QList<VadeKalemi> kalemler;
    for (int r = 0; r < cxGrid1->rowCount(); ++r) {
        VadeKalemi k;
        if (const QTableWidgetItem* v = cxGrid1->item(r, kVade))
            k.vade = v->data(Qt::EditRole).toDate();
        k.tutar = sayi(cxGrid1->item(r, kTutar));
        kalemler << k;
    }
    // A rate that raises Abort ends the calculation, and the grid keeps its previous figures. The
    // rate is optional, so a missing one reaches the calculation as nullopt, not 0.
    std::optional<qv::data::Numeric> faiz;
    try {
        faiz = qv::data::numberOf(ed_faiz);
    } catch (const qv::platform::Abort&) {
        return;
    }
    // Besides returning the average, the call leaves its results per row in kalemler: gun, valor
    // and valorTutar, which the loop above did not set, are read back below.
    const OrtalamaVade o = ortalamaVadeHesapla(kalemler, islem.toDate(),
                                               faiz ? std::optional<double>(faiz->toDouble()) : std::nullopt);
    for (int r = 0; r < kalemler.size(); ++r) {
        const VadeKalemi& k = kalemler[r];
        // A row without a day count shows an empty cell, which the totals read as 0.
        cxGrid1->item(r, kGun)->setText(k.gun ? QString::number(*k.gun) : QString());
        cxGrid1->item(r, kValor)->setText(ondalik(k.valor));
        cxGrid1->item(r, kValorTutar)->setText(ondalik(k.valorTutar));
    }
    ed_ort_gun->setText(ondalik(o.gun));
    // An invalid date formats as an empty string, so the field is blank when no average date came
    // out.
    ed_ort_tarih->setText(o.tarih.toString(QStringLiteral("dd.MM.yyyy")));
    // Comes last, since it sums the cells just written.
    toplamlariYaz();
}

void TFrm_Ortalama_Vade::toplamlariYaz()
{
    // Sums come from the cell texts, so they match what is shown: three valör values of 33.333
    // appear as 33,33 and add up to 99,99, not 100,00. Rows not yet calculated add 0 in the
    // computed columns.
    double tutar = 0, valor = 0, valorTutar = 0;
    qint64 gun = 0;
    int vade = 0;
    for (int r = 0; r < cxGrid1->rowCount(); ++r) {
        tutar += sayi(cxGrid1->item(r, kTutar)).value_or(0);
        // Counts the rows with a valid due date, so a new row with its empty date is left out.
        if (const QTableWidgetItem* v = cxGrid1->item(r, kVade); v && v->data(Qt::EditRole).toDate().isValid())
            ++vade;
        // Hesapla writes days with QString::number, without separators, so the plain toLongLong
        // reads them; an empty text gives 0. The decimal columns need the Turkish locale, as
        // 1.234,50 would not parse in the C locale.
        if (const QTableWidgetItem* g = cxGrid1->item(r, kGun))
            gun += g->text().toLongLong();
        const QLocale tr(QLocale::Turkish);
        if (const QTableWidgetItem* v = cxGrid1->item(r, kValor))
            valor += tr.toDouble(v->text());
        if (const QTableWidgetItem* v = cxGrid1->item(r, kValorTutar))
            valorTutar += tr.toDouble(v->text());
    }
    lbl_toplamlar->setText(QStringLiteral("Tutar: %1   Vade: %2   Gün: %3   Valör: %4   Valör Tutar: %5")
                               .arg(ondalik(tutar))
                               .arg(vade)
                               .arg(QLocale(QLocale::Turkish).toString(gun))
                               .arg(ondalik(valor), ondalik(valorTutar)));
}

void Ortalama_Vade_Ac()
{
    // The dialog lives on the stack and runs modally, so it is gone when this function returns.
    // The check turns away a second call made while the first is still running.
    if (Frm_Ortalama_Vade)
        return;
    TFrm_Ortalama_Vade d(QApplication::activeWindow());
    qv::platform::runModal(d);
}

// ---------------------------------------------------------------------------

void registerAccountReports()
{
    auto& t = qv::shell::commands();
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Cari Bakiye Listesi"), [] { Cari_Bakiye_Ac(); });
    t.setHandler(QStringLiteral("Kasa"), QStringLiteral("Kasa Bakiye Listesi"), [] { Kasa_Bakiye_Ac(); });
    t.setHandler(QStringLiteral("CekSenet"), QStringLiteral("Ortalama Vade"), [] { Ortalama_Vade_Ac(); });
    // Each entry pairs a command caption with a report number, and the address of the kind
    // variable goes along with the opener the whole group shares. Numbers need not follow the
    // position: the statement with stock is 7 in fifth place, so an entry can move without being
    // renumbered.
    raporKomutlari(QStringLiteral("CariRapor"),
                   {{"Cari Hesap Listesi", 1},
                    {"Cari Fiş Listesi", 2},
                    {"Cari Hareket Listesi", 3},
                    {"Cari Hesap Ekstresi", 4},
                    {"Cari Hesap Ekstresi(Stoklu)", 7},
                    {"Bakiye Listesi", 5},
                    {"Cari Mutabakat Mektubu", 6},
                    {"Cari Hesap Özeti", 8}},
                   &Cari_Rapor_Turu, Cari_Rapor_Ac);
    raporKomutlari(QStringLiteral("BankaRapor"),
                   {{"Banka Hesap Listesi", 1},
                    {"Banka Fiş Raporu", 2},
                    {"Banka Hareket Raporu", 3},
                    {"Banka Hesap Ekstresi", 4},
                    {"Banka Bakiye Raporu", 5},
                    {"Banka Hesap Özeti", 6}},
                   &Banka_Rapor_Turu, Banka_Rapor_Ac);
    raporKomutlari(QStringLiteral("KasaRapor"), {{"Kasa Hareket", 1}, {"Kasa Ekstresi", 2}, {"Kasa Bakiye", 3}},
                   &Kasa_Rapor_Turu, Kasa_Rapor_Ac);
    raporKomutlari(QStringLiteral("CekSenetRapor"),
                   {{"Çek/Senet Listesi", 1},
                    {"Çek/Senet Listesi (Ayrıntılı)", 2},
                    {"Çek/Senet Durum Listesi", 3},
                    {"Çek/Senet Ciro Listesi", 4},
                    {"Çek/Senet Durum Toplam", 5},
                    {"Bordro Dökümü", 6},
                    {"Bordro Dökümü (Ayrıntılı)", 7},
                    {"Çek/Senet Yaşlandırma", 8},
                    {"Çek/Senet Reeskont Raporu", 9}},
                   &Cs_Rapor_Turu, Cs_Rapor_Ac);
}
