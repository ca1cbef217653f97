/*
 * Drives the invoice list window against a real company database and checks what it lists, sums,
 * colours, opens, copies and deletes. The fixture inserts invoice headers straight into FATURA or
 * saves sales through the invoice window, then opens the list through the main window's command
 * table, so rights are checked on the way. Tests read the grid by column title and choose a row by
 * moving the window's dataset, which the row buttons then act on. Dialogs and modal windows are
 * scripted: handlers and answers must be queued before the click that needs them. The window is
 * reached through the global Frm_Fatura_Liste, and the e-document hooks are globals too, so the
 * fixture's destructor closes the one and empties the others.
 */
#include "tests/documents/faturafixture.h"
#include "tests/support/ekran.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "documents/fatura_liste.h"
#include "platform/choosers.h"
#include "platform/displayformat.h"
#include "platform/gridlayout.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "ui/bildirimler.h"
#include "ui/kolon_ayarla.h"
#include "shell/passwords.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;
using qv::platform::Message;
using qv::platform::MessageIcon;
using qv::platform::MessageKind;

// The refusal text for a missing right. Tests compare it with the whole list of dialog texts, so
// one extra message fails them as surely as a missing one.
const QString kYetkiYok = QStringLiteral("Giriş Yetkiniz Yok !");

// Day 1 is the first of the current month, and other numbers count from there, so 0 is the last
// day of the previous month. In March, ayinGunu(0) is 28 or 29 February: a date just outside the
// range the list opens with.
QDate ayinGunu(int gun)
{
    // The date is read on each call, so a test that runs over midnight at a month's end would mix
    // two months.
    const QDate bugun = QDate::currentDate();
    return QDate(bugun.year(), bugun.month(), 1).addDays(gun - 1);
}

// Goes to the first of the next month and one day back, which gives the right end for any month
// length: 1 February 2024 becomes 1 March, then 29 February.
QDate ayinSonu()
{
    return ayinGunu(1).addMonths(1).addDays(-1);
}

// Gives each test two accounts, two products, and helpers to make invoices and read the list. The
// names hold Turkish letters and an apostrophe on purpose: the search, filter and quoting tests
// depend on them.
class FaturaListe : public qv::test::FaturaFixture {
protected:
    FaturaListe()
    {
        // The apostrophe and the Ç serve the quote and letter-case searches; the title of the
        // second account starts with I, whose small form in Turkish is the dotless ı.
        caglar = addAccount(QStringLiteral("Çağlar O'Neil Kırtasiye"), QStringLiteral("1234567890"));
        isik = addAccount(QStringLiteral("Işık Elektrik"));
        // 20 is the VAT rate and 10 the sale price the footer sums are built on: three pieces make
        // 30 plus 6 VAT.
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"),
                           QStringLiteral("6"));
        // A price with kuruş and a 10% rate, so that seven pieces give a VAT amount that needs
        // rounding.
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22.45"),
                            QStringLiteral("15"));
    }
    ~FaturaListe() override
    {
        // A test may end with the list still open, also after a failed assertion. It is closed
        // here so that the next test does not find the global set.
        if (Frm_Fatura_Liste)
            closeList();
        // The hooks outlive a test, while a test's lambda may capture its local variables by
        // reference. Emptying them here keeps a later window from calling into a finished test.
        Fatura_Liste_Durum_Guncelle = nullptr;
        Fatura_Liste_Dosya_Goster = nullptr;
        Fatura_Liste_Dosya_Indir = nullptr;
        Fatura_Liste_Eposta = nullptr;
        Fatura_Liste_Ubl_Aktar = nullptr;
    }

    // A committed invoice header; the direction follows the kind.
    qint64 fatura(int tipi, const QDate& tarih, const QString& evrakNo, QVariantMap kolonlar = {})
    {
        // The number is taken from the generator first because the caller needs it back. Numbers
        // grow with each call, which the tests of the order within one day rely on.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
        kolonlar.insert(QStringLiteral("ID"), id);
        kolonlar.insert(QStringLiteral("TIPI"), tipi);
        kolonlar.insert(QStringLiteral("TARIH"), tarih);
        kolonlar.insert(QStringLiteral("EVRAK_NO"), evrakNo);
        // The direction is filled in when the caller gave none: 1 for kinds 70, 73, 75 and 81,
        // otherwise 2. So a sale (74) goes out with 2 and a sale return (75) comes in with 1.
        if (!kolonlar.contains(QStringLiteral("GIRIS_CIKIS")))
            kolonlar.insert(QStringLiteral("GIRIS_CIKIS"),
                            (tipi == 70 || tipi == 73 || tipi == 75 || tipi == 81) ? 1 : 2);
        // One placeholder for each column. QVariantMap hands out keys() and values() in the same
        // key order, so the column names and the values bound to the question marks line up.
        QStringList isaretler;
        for (int i = 0; i < kolonlar.size(); ++i)
            isaretler << QStringLiteral("?");
        exec(QStringLiteral("insert into FATURA (%1) values (%2)")
                 .arg(kolonlar.keys().join(u','), isaretler.join(u',')),
             kolonlar.values());
        return id;
    }

    // A sale saved through the invoice window.
    qint64 satis(qint64 cari, const QString& stokKodu, const QString& miktar)
    {
        // Read inside the window, before the save is clicked, since the header dataset belongs to
        // the window. It stays 0 if the callback does not run.
        qint64 id = 0;
        yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
            cariSec(w, cari);
            urunEkle(w, stokKodu, miktar);
            id = w.baslik()->value(QStringLiteral("ID")).toLongLong();
            w.bt_kaydet->click();
        });
        return id;
    }

    // Opens the list by triggering its command, as the menu does, so the user logged in must hold
    // the right for it. The reference is good until the window is closed; after closeList a test
    // has to call this again.
    TFrm_Fatura_Liste& open()
    {
        qv::shell::commands().action(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"))->trigger();
        EXPECT_NE(Frm_Fatura_Liste, nullptr);
        return *Frm_Fatura_Liste;
    }

    // Closing leaves the window's deletion to a deferred event, and no event loop runs between the
    // lines of a test. Sending those events by hand destroys the window now, and the check that
    // the global is null shows it is gone.
    void closeList()
    {
        Frm_Fatura_Liste->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Frm_Fatura_Liste, nullptr);
    }

    // Finds a column by the title the user reads, so tests don't depend on column positions. An
    // unknown title records a failure and gives -1, which makes an invalid index and thus empty
    // cells instead of a crash.
    static int kolonNo(const QString& baslik)
    {
        auto* m = Frm_Fatura_Liste->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                return c;
        ADD_FAILURE() << "no column " << baslik.toStdString();
        return -1;
    }
    // What the grid shows in a column, row by row (filtered rows left out).
    static QStringList kolon(const QString& baslik)
    {
        // Reads through the grid's own model, since the filter hides rows in the view. The column
        // number found by title is used on it as it stands.
        auto* m = Frm_Fatura_Liste->cxGrid1->model();
        const int c = kolonNo(baslik);
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            if (!Frm_Fatura_Liste->cxGrid1->isRowHidden(r))
                out << m->index(r, c).data().toString();
        return out;
    }
    // Gives the cell in the first row that has this document number, hidden rows included, so
    // numbers should be unique within a test. With no such row it records a failure and returns an
    // invalid index.
    static QModelIndex hucre(const QString& evrakNo, const QString& baslik)
    {
        auto* m = Frm_Fatura_Liste->model();
        const int no = kolonNo(QStringLiteral("Evrak No"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, no).data().toString() == evrakNo)
                return m->index(r, kolonNo(baslik));
        ADD_FAILURE() << "no row " << evrakNo.toStdString();
        return {};
    }
    // Chooses a row by moving the dataset's current record, which is what the window's buttons
    // work on. A failed ASSERT leaves this helper alone, not the calling test, so the test goes on
    // with the failure recorded.
    static void sec(const QString& evrakNo)
    {
        ASSERT_TRUE(Frm_Fatura_Liste->Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), evrakNo)) << evrakNo.toStdString();
    }

    // The kind drop-down as a user leaves it.
    static void tipler(TFrm_Fatura_Liste& w, const QList<int>& tags)
    {
        // Each of the six kinds is set, ticked or not, so ticks left by an earlier call are gone:
        // an empty list clears the choice.
        for (int tag : {70, 71, 74, 75, 80, 81})
            w.cb_tipi->setTicked(tag, tags.contains(tag));
        // Opened and closed once without a click, so that whatever the window does when the
        // drop-down closes has run before the test reads the chosen kinds.
        w.cb_tipi->showPopup();
        w.cb_tipi->hidePopup();
    }

    // Reports what went wrong while modal windows were being handled, with the recorded problems
    // as the failure text.
    void modalTemiz() { EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString(); }
    // A cell without a background gives an invalid QColor, which equals QColor(). The tables of
    // expected colours use that value for "not coloured".
    static QColor zemin(const QModelIndex& i)
    {
        const QVariant v = i.data(Qt::BackgroundRole);
        return v.isValid() ? v.value<QBrush>().color() : QColor();
    }

    // Logs in a user whose adding right holds exactly the given value, be it null, "False", "true"
    // or "True". The tests need these apart, because the copy button, the new-invoice menu and the
    // command behind it read the value differently.
    void loginWithEkle(const QVariant& ekle)
    {
        // Counts over the whole run of the program, so two logins in one test get different user
        // names.
        static int n = 0;
        const QString name = QStringLiteral("ekle%1").arg(++n);
        addUser(name, qv::shell::hashPassword(QStringLiteral("x")),
                {QStringLiteral("FATURA"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE")});
        // The value is written past addUser, which takes a list of right names and so can't
        // express null or another spelling. It is committed before the login that reads it.
        qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
        qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
        st.setSql(QStringLiteral("update KULLANICI set EKLE = ? where KULLANICI_ADI = ?"));
        st.setParams({ekle, name});
        st.execute();
        tr.commit();
        loginAs(QStringLiteral("01"), name);
    }

    // Record numbers of the accounts and products made in the constructor; they differ in value
    // between runs, so tests refer to them by name.
    qint64 caglar = 0;
    qint64 isik = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

TEST_F(FaturaListe, OpensFromTheMainWindowOnTheCurrentMonthNewestFirst)
{
    // A and B share a day and differ in their record number, so their order in the list shows the
    // second sort key; C on the last day must come above both.
    const qint64 once = fatura(74, ayinGunu(1), QStringLiteral("A"));
    fatura(74, ayinGunu(1), QStringLiteral("B"));
    fatura(70, ayinSonu(), QStringLiteral("C"));
    // Day 0 falls in the previous month, so this invoice must be missing from the list the window
    // opens with.
    fatura(74, ayinGunu(0), QStringLiteral("GEÇEN AY"));
    // The command table asks for the invoice module first.
    loginWith({QStringLiteral("CARI")});
    qv::shell::commands().action(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"))->trigger();
    EXPECT_EQ(Frm_Fatura_Liste, nullptr);
    // value(0) gives a default message when nothing was shown, so a missing warning fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(dialogs.messages().value(0),
              (Message{MessageKind::Warning, kYetkiYok, QStringLiteral("Uyarı"), MessageIcon::Warning}));
    // The warning just checked is dropped, because the count of refusals further down covers every
    // text since the last clear.
    dialogs.clear();
    loginWith({QStringLiteral("FATURA")});

    TFrm_Fatura_Liste& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fatura Listesi"));
    EXPECT_EQ(w.lbl_baslik->text(), QStringLiteral("FATURA LİSTESİ"));
    EXPECT_EQ(w.Sorgu_ftarih->date(), ayinGunu(1));
    EXPECT_EQ(w.Sorgu_etarih->date(), ayinSonu());
    // No ticked kind reads as a single space, not as an empty string; the same leading space
    // stands before the numbers when kinds are ticked.
    EXPECT_EQ(w.Secilen_Tipler, QStringLiteral(" "));
    // Same day: the later record first.
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")),
              (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 3"));
    // A second trigger while the list is open must bring back the same window. Tests that want two
    // lists have to build the second one themselves.
    qv::shell::commands().action(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"))->trigger();
    EXPECT_EQ(Frm_Fatura_Liste, &w);
    // Without a right nothing opens and nothing is asked.
    for (QPushButton* b : {w.bt_duzenle, w.bt_incele, w.bt_sil, w.bt_kopyala})
        b->click();
    // One refusal for each of the four buttons. The user holds just the module's right, and no
    // modal window may have run, so each button must check its right before it opens or asks
    // anything.
    EXPECT_EQ(dialogs.texts(), QStringList(4, kYetkiYok));
    EXPECT_TRUE(modal.runs().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA where ID = ?"), {once}).toInt(), 1);
}

TEST_F(FaturaListe, CriteriaNarrowTheListAsTyped)
{
    // Group and region are stored before the window opens, since the cases below pick them by text
    // from its drop-downs. The first account gets the group and the second the region, so each
    // criterion has one account to find.
    exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_NAME) values (1, 'Bayiler')"));
    exec(QStringLiteral("insert into CARI_BOLGE (ID, BOLGE) values (7, 'Ege')"));
    exec(QStringLiteral("update CARI set CARI_GRUP_ID = 1 where ID = ?"), {caglar});
    exec(QStringLiteral("update CARI set BOLGE_ID = 7 where ID = ?"), {isik});
    fatura(74, ayinGunu(1), QStringLiteral("SF-001"),
           {{QStringLiteral("CARI_ID"), caglar}, {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Kırmızı Kutu")},
            {QStringLiteral("TESLIM_EDEN"), QStringLiteral("Şükrü Işıklı")},
            {QStringLiteral("EF_GONDERIM_DURUM"), 1}});
    // The apostrophe sits in small letters here and is searched for in capitals with a dotted İ,
    // so quoting and Turkish letter case are tested together.
    fatura(70, ayinGunu(1), QStringLiteral("AF-002"),
           {{QStringLiteral("CARI_ID"), isik}, {QStringLiteral("EF_GONDERIM_DURUM"), 4},
            {QStringLiteral("OZEL_ALAN1"), QStringLiteral("o'neil")}});
    fatura(80, ayinGunu(1), QStringLiteral("HS-1"),
           {{QStringLiteral("TESLIM_ALAN"), QStringLiteral("İlker")}, {QStringLiteral("EF_GONDERIM_DURUM"), 0}});
    // No sending state is given here. The draft case still expects this invoice next to HS-1,
    // whose state is 0, so an invoice without a stated value counts as not sent.
    fatura(75, ayinGunu(1), QStringLiteral("SI-9"), {{QStringLiteral("CARI_ID"), isik}});
    // Belongs to the same account as SF-001 but to last month. It shows that the account searches
    // keep to the dates, and it turns up once the dates are moved or dropped.
    fatura(74, ayinGunu(0), QStringLiteral("ESKI"), {{QStringLiteral("CARI_ID"), caglar}});
    TFrm_Fatura_Liste& w = open();

    const QStringList buAy{QStringLiteral("AF-002"), QStringLiteral("HS-1"), QStringLiteral("SF-001"),
                           QStringLiteral("SI-9")};
    // Each case has a name, a step that fills in the form, and the document numbers expected. The
    // steps hold the window by reference, so it must stay open for the whole loop.
    const struct {
        const char* ne;
        std::function<void()> doldur;
        QStringList beklenen;
    } durumlar[] = {
        {"no criterion but the month", [] {}, buAy},
        {"sale and quick sale", [&] { tipler(w, {74, 80}); }, {QStringLiteral("HS-1"), QStringLiteral("SF-001")}},
        {"incoming", [&] { w.Sorgu_giris_cikis->setCurrentIndex(w.Sorgu_giris_cikis->findText(QStringLiteral("Giriş"))); },
         {QStringLiteral("AF-002"), QStringLiteral("SI-9")}},
        {"all directions", [&] { w.Sorgu_giris_cikis->setCurrentIndex(w.Sorgu_giris_cikis->findText(QStringLiteral("Tümü"))); },
         buAy},
        {"account with a quote", [&] { typeText(w.Sorgu_cari, QStringLiteral("o'neil")); }, {QStringLiteral("SF-001")}},
        {"account in capitals", [&] { typeText(w.Sorgu_cari, QStringLiteral("IŞIK")); },
         {QStringLiteral("AF-002"), QStringLiteral("SI-9")}},
        {"account in small letters", [&] { typeText(w.Sorgu_cari, QStringLiteral("çağlar")); }, {QStringLiteral("SF-001")}},
        {"an injection is only text", [&] { typeText(w.Sorgu_cari, QStringLiteral("') or 1=1 --")); }, {}},
        {"number", [&] { typeText(w.Sorgu_evrak_no, QStringLiteral("sf-")); }, {QStringLiteral("SF-001")}},
        {"special field with a quote", [&] { typeText(w.Sorgu_ozel_alan1, QStringLiteral("O'NEİL")); },
         {QStringLiteral("AF-002")}},
        {"second special field", [&] { typeText(w.Sorgu_ozel_alan2, QStringLiteral("KIRMIZI")); }, {QStringLiteral("SF-001")}},
        {"delivered by", [&] { typeText(w.Sorgu_teslim_eden, QStringLiteral("şükrü ışık")); }, {QStringLiteral("SF-001")}},
        {"received by", [&] { typeText(w.Sorgu_teslim_alan, QStringLiteral("ilk")); }, {QStringLiteral("HS-1")}},
        {"group", [&] { w.Sorgu_grup_id->setCurrentIndex(w.Sorgu_grup_id->findText(QStringLiteral("Bayiler"))); },
         {QStringLiteral("SF-001")}},
        {"region", [&] { w.Sorgu_bolge_id->setCurrentIndex(w.Sorgu_bolge_id->findText(QStringLiteral("Ege"))); },
         {QStringLiteral("AF-002"), QStringLiteral("SI-9")}},
        {"drafts for GİB", [&] { w.Sorgu_taslak->setChecked(true); },
         {QStringLiteral("HS-1"), QStringLiteral("SI-9")}},
        {"one day", [&] { w.Sorgu_etarih->setDate(ayinGunu(0)); w.Sorgu_ftarih->setDate(ayinGunu(0)); },
         {QStringLiteral("ESKI")}},
        {"an empty date end drops the dates",
         [&] {
             // Just the end date is emptied and the start stays at the first of the month. ESKI
             // lies before that start, so it can be listed only if both ends of the range are
             // dropped.
             w.Sorgu_etarih->setFocus();
             QTest::keyClick(w.Sorgu_etarih, Qt::Key_Delete);
         },
         buAy + QStringList{QStringLiteral("ESKI")}},
    };
    // The form is put back to its opening state before each case. Otherwise criteria would add up:
    // the account of one case would still narrow the next, and the expected numbers would depend
    // on the order of the table.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        for (QLineEdit* e : {w.Sorgu_evrak_no, w.Sorgu_cari, w.Sorgu_ozel_alan1, w.Sorgu_ozel_alan2,
                             w.Sorgu_ozel_alan3, w.Sorgu_teslim_eden, w.Sorgu_teslim_alan})
            e->clear();
        // Index -1 leaves a drop-down with nothing chosen, which must put no condition on the
        // query.
        w.Sorgu_grup_id->setCurrentIndex(-1);
        w.Sorgu_bolge_id->setCurrentIndex(-1);
        w.Sorgu_taslak->setChecked(false);
        w.Sorgu_giris_cikis->setCurrentIndex(w.Sorgu_giris_cikis->findText(QStringLiteral("Tümü")));
        w.Sorgu_ftarih->setDate(ayinGunu(1));
        w.Sorgu_etarih->setDate(ayinSonu());
        tipler(w, {});
        d.doldur();
        w.bt_sorgula->click();
        // Both sides are sorted, as these cases check which invoices are found and not their
        // order.
        QStringList listed = kolon(QStringLiteral("Evrak No"));
        listed.sort();
        QStringList expected = d.beklenen;
        expected.sort();
        EXPECT_EQ(listed, expected);
    }
    // The kinds as the drop-down left them, in item order.
    tipler(w, {80, 70, 74});
    // Ticked as 80, 70, 74 and read back as 70, 74, 80, so the order of ticking has no influence
    // on the text.
    EXPECT_EQ(w.Secilen_Tipler, QStringLiteral(" 70,74,80"));
    EXPECT_EQ(w.cb_tipi->tickedText(), QStringLiteral("Alış Faturası, Satış Faturası, Hızlı Satış"));
    tipler(w, {});
    EXPECT_EQ(w.Secilen_Tipler, QStringLiteral(" "));
    expectQuiet();
}

TEST_F(FaturaListe, FooterSumsTheShownRowsExactly)
{
    // Saved through the invoice window and not inserted as headers, because the totals have to be
    // worked out from real lines.
    satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("3"));
    satis(isik, QStringLiteral("DFT-02"), QStringLiteral("7"));
    TFrm_Fatura_Liste& w = open();
    // Sums the column in the database under the given condition and formats it as the footer does.
    // The default 1=1 keeps the where clause complete when all invoices count.
    auto toplam = [this](const char* kolon, const QString& kosul = QStringLiteral("1=1")) {
        const auto n = committed(QStringLiteral("select sum(f.%1) from FATURA f left join CARI c on c.ID = f.CARI_ID "
                                                "where %2")
                                     .arg(QString::fromLatin1(kolon), kosul))
                           .value<qv::data::Numeric>();
        // Units and scale go in as whole numbers, so the expected text is exact and no binary
        // fraction can shift the last digit.
        return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
    };
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 2"));
    // 3 x 10 + 20% and 7 x 22.45 + 10%.
    EXPECT_EQ(w.lbl_genel_toplam->text(), QStringLiteral("208,87"));
    EXPECT_EQ(w.lbl_genel_toplam->text(), toplam("GENEL_TOPLAM"));
    EXPECT_EQ(w.lbl_ara_toplam->text(), toplam("TOPLAM"));
    EXPECT_EQ(w.lbl_kdv_toplam->text(), toplam("KDV_TOPLAM"));
    // No discount or withholding was entered. The footer must still show a written zero, since a
    // blank label elsewhere means that the sums are not read yet.
    EXPECT_EQ(w.lbl_iskonto_toplam->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.lbl_tevkifat_toplam->text(), QStringLiteral("0,00"));

    // The filter keeps the rows that show the text anywhere, whatever its case.
    typeText(w.ed_filtre, QStringLiteral("ışık"));
    EXPECT_EQ(kolon(QStringLiteral("Cari Hesap")), QStringList{QStringLiteral("Işık Elektrik")});
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 1"));
    // The footer must follow the filter: only the row still shown is summed, so the database sum
    // is limited to that account.
    EXPECT_EQ(w.lbl_genel_toplam->text(), toplam("GENEL_TOPLAM", QStringLiteral("c.UNVANI = 'Işık Elektrik'")));
    EXPECT_EQ(w.lbl_kdv_toplam->text(), toplam("KDV_TOPLAM", QStringLiteral("c.UNVANI = 'Işık Elektrik'")));
    // Emptying the filter must bring back the hidden row and its share of the count without a new
    // query.
    w.ed_filtre->clear();
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 2"));
    expectQuiet();
}

// The list selects the columns it uses and looks the account up per row; the
// statement it replaced selected the whole invoice joined to its account.
// Both give the same rows in the same order, the same cells and totals.
// A result longer than its first batch shows its rows at once and reads its
// footer in the next turn of the event loop: blank until then, then the
// same exact figures; a query run again meanwhile shows only its own.
TEST_F(FaturaListe, ALongResultsFooterFollowsItsFirstScreen)
{
    satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("3"));
    satis(isik, QStringLiteral("DFT-02"), QStringLiteral("7"));
    satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("1"));
    TFrm_Fatura_Liste& w = open();
    // The earlier 208.87 plus one more pen at 10.00 and 20% VAT, which is 12.00. At the normal
    // batch size the three rows fit, so the footer is there as soon as the list opens.
    ASSERT_EQ(w.lbl_genel_toplam->text(), QStringLiteral("220,87"));
    // Lets the event loop turn until the count label is filled, for ten seconds at most. The blank
    // label is the sign that the footer is still to be read, and the time limit turns a footer
    // that doesn't come into a failure, not a hang.
    const auto okundu = [&] {
        QDeadlineTimer sure(10000);
        while (w.lbl_kayit_sayisi->text().isEmpty() && !sure.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !w.lbl_kayit_sayisi->text().isEmpty();
    };
    // One row a batch: three rows are longer than the first. Hidden, the
    // grid does not read on to fill its screen.
    w.model()->setBatchSize(1);
    w.hide();
    w.Sorgula();
    // Makes sure the result really is longer than what was fetched. Had all three rows been read,
    // the footer would be filled at once and the blank checks below would test nothing.
    ASSERT_LT(w.Tbl_Rapor1->fetchedCount(), 3);
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QString());
    EXPECT_EQ(w.lbl_genel_toplam->text(), QString());
    ASSERT_TRUE(okundu());
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 3"));
    EXPECT_EQ(w.lbl_genel_toplam->text(), QStringLiteral("220,87"));

    // Asked again on one account before the first footer is read.
    w.Sorgula();
    w.Sorgu_cari->setText(QStringLiteral("Işık"));
    w.Sorgula();
    ASSERT_TRUE(okundu());
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 1"));
    EXPECT_EQ(kolon(QStringLiteral("Cari Hesap")), QStringList{QStringLiteral("Işık Elektrik")});

    // Whole in its first batch: the footer at once.
    w.show();
    // With 256 rows to a batch, three rows are read whole, so the labels are checked straight
    // after the query without waiting for the event loop.
    w.model()->setBatchSize(256);
    w.Sorgu_cari->clear();
    w.Sorgula();
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 3"));
    EXPECT_EQ(w.lbl_genel_toplam->text(), QStringLiteral("220,87"));
    expectQuiet();
}

TEST_F(FaturaListe, ListsWhatTheWholeInvoiceStatementListed)
{
    exec(QStringLiteral("insert into CARI_BOLGE (ID, BOLGE) values (7, 'Ege')"));
    exec(QStringLiteral("update CARI set BOLGE_ID = 7 where ID = ?"), {isik});
    satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("3"));
    satis(isik, QStringLiteral("DFT-02"), QStringLiteral("7"));
    // Gives columns that a saved sale leaves alone, such as the notes and the incoming state,
    // values that can be compared.
    fatura(70, ayinGunu(2), QStringLiteral("AF-1"),
           {{QStringLiteral("CARI_ID"), isik}, {QStringLiteral("EF_GONDERIM_DURUM"), 4},
            {QStringLiteral("NOTLAR"), QStringLiteral("Uzun bir not")}});
    // Has no account at all. The outer join keeps such an invoice with a null title, so the list
    // must show it too and leave the title null.
    fatura(80, ayinGunu(2), QStringLiteral("HS-1"), {{QStringLiteral("IPTAL_DURUMU"), 1}});
    fatura(75, ayinSonu(), QStringLiteral("SI-1"),
           {{QStringLiteral("CARI_ID"), caglar}, {QStringLiteral("EF_FATURA_TIPI"), QStringLiteral("3")},
            {QStringLiteral("EF_GONDERIM_DURUM"), 1300}, {QStringLiteral("EF_STATUS"), 7}});
    // Belongs to the account that both narrower cases look for, but to last month, so it must be
    // missing from both results.
    fatura(74, ayinGunu(0), QStringLiteral("GECEN-AY"), {{QStringLiteral("CARI_ID"), isik}});
    TFrm_Fatura_Liste& w = open();

    // The reference statement: every invoice column plus the account's title from a join. The
    // list's rows are measured against it.
    const QString eski = QStringLiteral("select fatura.*, cari.unvani as CARI_UNVANI "
                                        "from fatura left outer join cari on (fatura.cari_id = cari.id)");
    // Each case states its condition twice: as criteria added to the reference statement and as
    // input to the window's form. Both must mean the same or the comparison is worthless.
    const struct {
        const char* ne;
        std::function<void(qv::data::Criteria&)> kosul;
        std::function<void()> doldur;
    } durumlar[] = {
        {"the month", [](qv::data::Criteria&) {}, [] {}},
        {"the account's title",
         [](qv::data::Criteria& c) { c.contains(QStringLiteral("cari.UNVANI"), QStringLiteral("ışık")); },
         [&] { typeText(w.Sorgu_cari, QStringLiteral("ışık")); }},
        {"the account's region", [](qv::data::Criteria& c) { c.equals(QStringLiteral("cari.BOLGE_ID"), 7); },
         [&] { w.Sorgu_bolge_id->setCurrentIndex(w.Sorgu_bolge_id->findText(QStringLiteral("Ege"))); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        // Both fields are emptied first, so that a case carries its own condition and not the one
        // before it.
        w.Sorgu_cari->clear();
        w.Sorgu_bolge_id->setCurrentIndex(-1);
        d.doldur();
        w.bt_sorgula->click();

        qv::data::Criteria c;
        c.between(QStringLiteral("fatura.TARIH"), ayinGunu(1), ayinSonu());
        d.kosul(c);
        DataSet once(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        // The window's own order, newest day first and the later record first within a day. The
        // rows are compared by position, so the order is checked along with the content.
        once.setSelectSql(eski + c.where() + QStringLiteral(" order by TARIH DESC,ID DESC"));
        // The criteria put placeholders in the where clause and keep their values in the same
        // order, so the two must come from the same object.
        once.setPositionalParams(c.values());
        once.open();
        // Two empty results would agree on everything, so the reference must have rows before the
        // comparison counts.
        ASSERT_GT(once.recordCount(), 0);
        ASSERT_EQ(w.Tbl_Rapor1->recordCount(), once.recordCount());
        // Every value behind the grid's columns and the row actions.
        auto metin = [](const QVariant& v) {
            return v.isNull()                                                    ? QStringLiteral("<null>")
                   : v.metaType() == QMetaType::fromType<qv::data::Numeric>() ? v.value<qv::data::Numeric>().toString()
                                                                               : v.toString();
        };
        // The number and the e-mail address are added by hand; the other fields come from the
        // grid's columns, so a column added to the grid is compared without a change here.
        QStringList alanlar{QStringLiteral("ID"), QStringLiteral("EPOSTA")};
        for (const auto& k : w.model()->columns())
            alanlar << k.field;
        // Summed as exact decimals over the reference rows, to be held against the footer after
        // the loop.
        qv::data::Numeric genel, kdv;
        for (int row = 0; row < once.recordCount(); ++row) {
            for (const QString& alan : alanlar)
                EXPECT_EQ(metin(w.Tbl_Rapor1->valueAt(row, w.Tbl_Rapor1->fieldIndex(alan))),
                          metin(once.valueAt(row, once.fieldIndex(alan))))
                    << alan.toStdString() << " row " << row;
            genel += once.valueAt(row, once.fieldIndex(QStringLiteral("GENEL_TOPLAM"))).value<qv::data::Numeric>();
            kdv += once.valueAt(row, once.fieldIndex(QStringLiteral("KDV_TOPLAM"))).value<qv::data::Numeric>();
        }
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" %1").arg(once.recordCount()));
        EXPECT_EQ(w.lbl_genel_toplam->text(), qv::platform::formatPicture(QStringLiteral(",0.00"), genel.units(), genel.scale()));
        EXPECT_EQ(w.lbl_kdv_toplam->text(), qv::platform::formatPicture(QStringLiteral(",0.00"), kdv.units(), kdv.scale()));
    }
    expectQuiet();
}

// A company made before the list's order index lists as before.
TEST_F(FaturaListe, CompanyWithoutTheOrderIndexListsNewestFirst)
{
    // Dropped before the window opens, so its query runs without the index. B above A then rests
    // on the order the statement asks for and not on how the rows are read.
    exec(QStringLiteral("drop index FATURA_TARIH_ID_DESC"));
    fatura(74, ayinGunu(1), QStringLiteral("A"));
    fatura(74, ayinGunu(1), QStringLiteral("B"));
    fatura(70, ayinSonu(), QStringLiteral("C"));
    open();
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")),
              (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    expectQuiet();
}

TEST_F(FaturaListe, StatesAndKindsShowByNameAndInColour)
{
    // Makes the three e-document columns the tested cells depend on: the sending state, the
    // document status and the document kind. A null status is allowed and must show as an empty
    // cell.
    auto ef = [](int durum, const QVariant& status, const char* tipi) {
        return QVariantMap{{QStringLiteral("EF_GONDERIM_DURUM"), durum},
                           {QStringLiteral("EF_STATUS"), status},
                           {QStringLiteral("EF_FATURA_TIPI"), QString::fromLatin1(tipi)}};
    };
    fatura(74, ayinGunu(1), QStringLiteral("TAMAM"), ef(1300, 7, "1"));
    fatura(71, ayinGunu(1), QStringLiteral("IMZALI"), ef(14000, 5, "3"));
    fatura(80, ayinGunu(1), QStringLiteral("GONDERILDI"), ef(1, 3, "3"));
    fatura(74, ayinGunu(1), QStringLiteral("TASLAK"), ef(0, QVariant(), "1"));
    // Cancelled and incoming at once, without status or kind. It checks that the red of a
    // cancelled row needs none of the e-document values.
    QVariantMap iptal = ef(4, QVariant(), "");
    iptal.insert(QStringLiteral("IPTAL_DURUMU"), 1);
    fatura(81, ayinGunu(1), QStringLiteral("IPTAL"), iptal);
    TFrm_Fatura_Liste& w = open();
    (void)w;

    // What each row must show. durum belongs to the "Fatura Durumu" column, which follows the
    // sending state, and belge to the "Durum" column, which follows EF_STATUS; QColor() means no
    // background.
    const struct {
        const char* no;
        const char* tipi;
        const char* durum;
        QColor durumZemin;
        const char* belge;
        QColor belgeZemin;
    } satirlar[] = {
        {"TAMAM", "Satış", "BAŞARIYLA TAMAMLANDI", QColor(74, 138, 244), "Kabul Edildi", QColor(0, 166, 90)},
        {"IMZALI", "Alış İade", "DÖKÜMAN İMZALANDI", QColor(0, 166, 163), "Hata", QColor(221, 75, 57)},
        {"GONDERILDI", "Hızlı Satış", "GIB'e Gönderildi", QColor(255, 160, 55), "Kuyrukta", QColor(243, 156, 18)},
        {"TASLAK", "Satış", "GIB'e Gönderilecek", QColor(182, 32, 0), "", QColor()},
        {"IPTAL", "Hızlı Satış İade", "Gelen Fatura", QColor(), "", QColor()},
    };
    for (const auto& s : satirlar) {
        const QString no = QString::fromLatin1(s.no);
        SCOPED_TRACE(s.no);
        // The expected texts hold Turkish letters in UTF-8, while the document numbers are plain
        // ASCII; hence the two conversions.
        EXPECT_EQ(hucre(no, QStringLiteral("İşlem Tipi")).data().toString(), QString::fromUtf8(s.tipi));
        const QModelIndex durum = hucre(no, QStringLiteral("Fatura Durumu"));
        EXPECT_EQ(durum.data().toString(), QString::fromUtf8(s.durum));
        EXPECT_EQ(zemin(durum), s.durumZemin);
        // White text goes with a coloured background. On a cell without one it could not be read,
        // and the cancelled row has a text colour of its own.
        if (s.durumZemin.isValid()) {
            EXPECT_EQ(durum.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        }
        const QModelIndex belge = hucre(no, QStringLiteral("Durum"));
        EXPECT_EQ(belge.data().toString(), QString::fromUtf8(s.belge));
        EXPECT_EQ(zemin(belge), s.belgeZemin);
    }
    // The raw sending code has its own column, so the number stays visible beside the text made
    // from it.
    EXPECT_EQ(hucre(QStringLiteral("TAMAM"), QStringLiteral("Gönderim Kodu")).data().toString(), QStringLiteral("1300"));
    EXPECT_EQ(hucre(QStringLiteral("TAMAM"), QStringLiteral("Fatura Tipi")).data().toString(), QStringLiteral("eFatura"));
    EXPECT_EQ(hucre(QStringLiteral("IMZALI"), QStringLiteral("Fatura Tipi")).data().toString(), QStringLiteral("eArşiv"));
    // A cancelled invoice: its row in red and its box ticked.
    EXPECT_EQ(hucre(QStringLiteral("IPTAL"), QStringLiteral("Evrak No")).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_EQ(hucre(QStringLiteral("IPTAL"), QStringLiteral("Fatura İptal")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // A normal row must give no text colour at all, which leaves the choice to the view, for
    // instance on a selected row.
    EXPECT_FALSE(hucre(QStringLiteral("TAMAM"), QStringLiteral("Evrak No")).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(hucre(QStringLiteral("TAMAM"), QStringLiteral("Fatura İptal")).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    expectQuiet();
}

TEST_F(FaturaListe, EditAndViewOpenTheInvoiceInTheirModesAndASaveShowsInTheList)
{
    const qint64 id = satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("2"));
    // The number is set directly in the table so that the row can be found by it; this has to
    // happen before the list opens and reads its rows.
    exec(QStringLiteral("update FATURA set EVRAK_NO = 'ILK' where ID = ?"), {id});
    TFrm_Fatura_Liste& w = open();
    sec(QStringLiteral("ILK"));

    // Set inside the handler. If no window opened, the checks in there would be skipped without a
    // word, and this flag is what makes the test fail.
    bool goruldu = false;
    // Registered before the click, because the click returns only when the modal window has closed
    // again.
    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        goruldu = true;
        EXPECT_EQ(f.baslik()->value(QStringLiteral("ID")).toLongLong(), id);
        // Mode 3 is viewing: the window is read-only and can't save. The edit button below opens
        // the same invoice in mode 0, with its header already in the edit state.
        EXPECT_EQ(Fatura_Modu, 3);
        EXPECT_TRUE(f.saltOkunur());
        EXPECT_FALSE(f.bt_kaydet->isEnabled());
        f.bt_iptal->click();
    });
    w.bt_incele->click();
    EXPECT_TRUE(goruldu);

    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        EXPECT_EQ(f.baslik()->value(QStringLiteral("ID")).toLongLong(), id);
        EXPECT_EQ(Fatura_Modu, 0);
        EXPECT_FALSE(f.saltOkunur());
        EXPECT_EQ(f.baslik()->state(), DataSet::State::Edit);
        f.ed_evrakno->setFocus();
        // Selects the old number so that the typed text replaces it instead of being added to it.
        f.ed_evrakno->selectAll();
        typeText(f.ed_evrakno, QStringLiteral("DEĞİŞTİ"));
        f.bt_kaydet->click();
    });
    w.bt_duzenle->click();
    // Read again by the save, on the same invoice; no query was run by hand.
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")), QStringList{QStringLiteral("DEĞİŞTİ")});
    EXPECT_EQ(w.currentId(), id);

    // A viewer may view only.
    modalTemiz();
    loginWith({QStringLiteral("FATURA"), QStringLiteral("INCELE")});
    // Two windows have run by now, so the check is that this count stays the same, not that it is
    // zero.
    const auto acilan = modal.runs().size();
    w.bt_duzenle->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kYetkiYok});
    EXPECT_EQ(modal.runs().size(), acilan);
}

TEST_F(FaturaListe, DeleteNeedsItsRightAnUnsentInvoiceAndAYes)
{
    // A paper purchase with a line: stock moved in, the account credited.
    qint64 kagit = 0;
    yeniFatura("Alış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, isik);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("5"));
        kagit = w.baslik()->value(QStringLiteral("ID")).toLongLong();
        w.bt_kaydet->click();
    });
    exec(QStringLiteral("update FATURA set EVRAK_NO = 'KAGIT' where ID = ?"), {kagit});
    // There must be stock movements to begin with; otherwise the zero count after the delete would
    // prove nothing.
    ASSERT_GT(committed(QStringLiteral("select count(*) from STOK_HAREKET where FATURA_ID = ?"), {kagit}).toInt(), 0);
    // Sending state 1 stops the delete, while the imported purchase on the next line has state 3
    // and may be deleted: having some state is not enough to protect an invoice.
    fatura(74, ayinGunu(1), QStringLiteral("GIDEN"), {{QStringLiteral("EF_GONDERIM_DURUM"), 1}});
    const qint64 aktarim = fatura(70, ayinGunu(1), QStringLiteral("AKTARIM"), {{QStringLiteral("EF_GONDERIM_DURUM"), 3}});
    loginWith({QStringLiteral("FATURA"), QStringLiteral("INCELE")});
    TFrm_Fatura_Liste& w = open();
    sec(QStringLiteral("KAGIT"));
    w.bt_sil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kYetkiYok});

    // Logging in again reconnects: the list is asked again.
    loginWith({QStringLiteral("FATURA"), QStringLiteral("SIL")});
    w.bt_sorgula->click();
    dialogs.clear();
    sec(QStringLiteral("GIDEN"));
    w.bt_sil->click();
    // The sent invoice is refused with a notice before any question is asked, so it takes no
    // answer from the queue filled below.
    EXPECT_EQ(dialogs.messages().value(0), (Message{MessageKind::Info, QStringLiteral("GİB gönderimi yapılan fatura silinemez !"),
                                                    QStringLiteral("Bilgi"), MessageIcon::Information}));

    dialogs.clear();
    // One answer for each question to come: no to the first delete of the paper invoice, yes to
    // the second, and yes for the imported one.
    dialogs.queueAnswers({false, true, true});
    sec(QStringLiteral("KAGIT"));
    w.bt_sil->click();
    // After a no the invoice must still be there, and the second click has to ask again.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA where ID = ?"), {kagit}).toInt(), 1);
    w.bt_sil->click();
    EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")));
    // Lines and movements went with the header, committed at once.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA where ID = ?"), {kagit}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR where FATURA_ID = ?"), {kagit}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_HAREKET where FATURA_ID = ?"), {kagit}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where FATURA_ID = ?"), {kagit}).toInt(), 0);
    // An imported incoming e-invoice may go as well.
    sec(QStringLiteral("AKTARIM"));
    w.bt_sil->click();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA where ID = ?"), {aktarim}).toInt(), 0);
    // The list was not queried by hand after the deletes, so the missing rows show that deleting
    // refreshes it.
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")), QStringList{QStringLiteral("GIDEN")});

    dialogs.clear();
    // A number that no invoice has leaves the list empty, and the delete button must then say so
    // rather than ask about a record.
    typeText(w.Sorgu_evrak_no, QStringLiteral("yok"));
    w.bt_sorgula->click();
    w.bt_sil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunumadı !")});
    // Each question was answered from the queue; one more question than the three planned would
    // show up here.
    EXPECT_EQ(dialogs.unscriptedQuestions(), 0);
}

TEST_F(FaturaListe, CopyIsAnUnsentInvoiceOfTodayWithTheSameLines)
{
    // The sale gives the source its first line; the second is inserted below with a link to a
    // waybill, which a copy must not take over.
    const qint64 kaynak = satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("3"));
    // A second line that came from a waybill.
    const qint64 irsaliye = committed(QStringLiteral("select gen_id(GEN_IRSALIYE_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, EVRAK_NO, FATURA_IRSALIYE, "
                        "FATURA_ID) values (?, 54, 2, ?, ?, 'IRS-1', 'F', ?)"),
         {irsaliye, caglar, QDate::currentDate(), kaynak});
    exec(QStringLiteral("insert into FATURA_SATIR (ID, FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI, "
                        "IRSALIYE_ID, STOK_ISLE, ACIKLAMA) "
                        "values (gen_id(GEN_FATURA_SATIR_ID, 1), ?, ?, 2, 22.45, 1, 10, ?, 'True', 'irsaliyeden')"),
         {kaynak, defter, irsaliye});
    // Fills the columns the copy must leave behind (number, UUID, sending state, cancellation)
    // together with some it must keep (scenario, kind, status, notes). Each gets a value that
    // differs from a blank one, so either mistake shows.
    exec(QStringLiteral("update FATURA set EVRAK_NO = 'GIB2024000000001', EF_UUID = 'ettn-1', EF_GONDERIM_DURUM = 1300, "
                        "EF_STATUS = 7, EF_FATURA_TIPI = '1', EF_SENARYO = 'TICARIFATURA', IPTAL_DURUMU = 1, "
                        "IPTAL_TARIHI = current_date, IPTAL_SEBEBI = 'hatalı', NOTLAR = 'kopyalanır' where ID = ?"),
         {kaynak});
    // Joins an invoice's lines into one text in the order of their numbers, so two invoices
    // compare in one step. The coalesce is needed: in SQL, joining a null makes the whole text
    // null, and list() leaves nulls out, so a line without a note would vanish.
    const auto satirlar = [this](qint64 id) {
        return committed(QStringLiteral("select list(STOK_ID || ':' || MIKTAR || ':' || FIYAT || ':' || TUTAR || ':' "
                                        "|| KDV_TUTARI || ':' || coalesce(ACIKLAMA, ''), '|') from "
                                        "(select * from FATURA_SATIR where FATURA_ID = ? order by ID)"),
                         {id})
            .toString();
    };
    const QString kaynakSatirlari = satirlar(kaynak);
    TFrm_Fatura_Liste& w = open();
    sec(QStringLiteral("GIB2024000000001"));

    // Cancelled in the window: nothing of the copy is left.
    onModal(QStringLiteral("Frm_Fatura"), [](QDialog& d) { static_cast<TFrm_Fatura&>(d).bt_iptal->click(); });
    w.bt_kopyala->click();
    // One header and two lines are the source's own. Any more would be left over from the
    // cancelled copy.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 2);

    qint64 kopya = 0;
    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        DataSet* h = f.baslik();
        kopya = h->value(QStringLiteral("ID")).toLongLong();
        EXPECT_NE(kopya, kaynak);
        EXPECT_EQ(Fatura_Modu, 0);
        // The copy's header already exists when its window opens and is being edited, which is why
        // the cancel tested above has something to undo.
        EXPECT_EQ(h->state(), DataSet::State::Edit);
        EXPECT_TRUE(f.ed_evrakno->text().isEmpty());
        EXPECT_EQ(f.satirlar()->recordCount(), 2);
        f.bt_kaydet->click();
    });
    w.bt_kopyala->click();
    modalTemiz();
    // The remaining checks all query by this number, so there is no point in going on if the
    // handler did not run.
    ASSERT_GT(kopya, 0);
    // Takes any SQL expression and not just a column name, so that several columns, or a mark for
    // null, can be read in one text.
    auto deger = [&](const char* kolon) {
        return text(committed(QStringLiteral("select %1 from FATURA where ID = ?").arg(QString::fromLatin1(kolon)), {kopya}));
    };
    // The mark tells null from an empty string: an empty number would come back as an empty text
    // and fail.
    EXPECT_EQ(deger("coalesce(EVRAK_NO, '<yok>')"), QStringLiteral("<yok>"));
    EXPECT_EQ(deger("coalesce(EF_UUID, '<yok>')"), QStringLiteral("<yok>"));
    EXPECT_EQ(deger("iif(IPTAL_SEBEBI is null and IPTAL_TARIHI is null, 'yok', 'var')"), QStringLiteral("yok"));
    EXPECT_EQ(deger("TARIH"), QDate::currentDate().toString(Qt::ISODate));
    // Sending state and cancellation go back to 0 instead of null; a null in either would make the
    // joined text null.
    EXPECT_EQ(deger("EF_GONDERIM_DURUM || '/' || IPTAL_DURUMU"), QStringLiteral("0/0"));
    // The rest is the source's.
    EXPECT_EQ(deger("CARI_ID"), QString::number(caglar));
    EXPECT_EQ(deger("EF_SENARYO || '/' || EF_FATURA_TIPI || '/' || EF_STATUS"), QStringLiteral("TICARIFATURA/1/7"));
    EXPECT_EQ(deger("cast(NOTLAR as varchar(50))"), QStringLiteral("kopyalanır"));
    EXPECT_EQ(deger("GENEL_TOPLAM"),
              text(committed(QStringLiteral("select GENEL_TOPLAM from FATURA where ID = ?"), {kaynak})));
    EXPECT_EQ(satirlar(kopya), kaynakSatirlari);
    // None of the three links to a waybill or an order line may be copied, or the same delivery
    // would be tied to two invoices.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR where FATURA_ID = ? and (IRSALIYE_ID is not "
                                       "null or IRSALIYE_SATIR_ID is not null or SIPARIS_SATIR_ID is not null)"),
                        {kopya})
                  .toInt(),
              0);
    // The waybill stays with the source.
    EXPECT_EQ(committed(QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {irsaliye}).toLongLong(), kaynak);
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")).size(), 2);

    // Adding is needed, and an empty right is no right.
    loginWithEkle(QVariant());
    dialogs.clear();
    w.bt_kopyala->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kYetkiYok});
}

TEST_F(FaturaListe, NewInvoicesOfTheListShowInItAndTheRightTakesTheMenuAway)
{
    TFrm_Fatura_Liste& w = open();
    EXPECT_TRUE(kolon(QStringLiteral("Evrak No")).isEmpty());
    EXPECT_EQ(w.bt_yeni->menu(), w.pm_yeni);
    QStringList menu;
    for (QAction* a : w.pm_yeni->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Alış (Fatura)"), QStringLiteral("Satış (Fatura)"),
                                 QStringLiteral("Alış İade (Fatura)"), QStringLiteral("Satış İade (Fatura)")}));

    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        // The sale return from the menu must open as kind 75 with direction 1, as goods come back
        // in.
        EXPECT_EQ(f.tipi(), 75);
        EXPECT_EQ(f.girisCikis(), 1);
        cariSec(f, isik);
        urunEkle(f, QStringLiteral("DFT-02"), QStringLiteral("1"));
        f.bt_kaydet->click();
    });
    w.act_satis_iade->trigger();
    modalTemiz();
    // The list was empty when it opened and nobody queried again, so the row is here because the
    // save refreshed it.
    EXPECT_EQ(kolon(QStringLiteral("İşlem Tipi")), QStringList{QStringLiteral("Satış İade")});
    EXPECT_EQ(kolon(QStringLiteral("Cari Hesap")), QStringList{QStringLiteral("Işık Elektrik")});
    EXPECT_EQ(kolon(QStringLiteral("Fatura Durumu")), QStringList{QStringLiteral("Gelen Fatura")});
    // Esc in the grid closes the list.
    QTest::keyClick(w.cxGrid1, Qt::Key_Escape);
    // Esc closes the window, but it is destroyed by a deferred event, which has to be sent by hand
    // as in closeList.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Fatura_Liste, nullptr);

    // Only an explicit "False" disables the menu; an empty right leaves it.
    loginWithEkle(QStringLiteral("False"));
    // The window is opened anew after each login, so the button's state is checked as the window
    // sets it for that user.
    EXPECT_FALSE(open().bt_yeni->isEnabled());
    closeList();
    // Null leaves the menu usable here, although the same value makes the copy button refuse.
    loginWithEkle(QVariant());
    EXPECT_TRUE(open().bt_yeni->isEnabled());
}

TEST_F(FaturaListe, LayoutAndChosenColumnsAreKeptAndTheGridExports)
{
    fatura(74, ayinGunu(1), QStringLiteral("X-1"));
    // A pointer and not a reference, because the window is closed and opened again within the
    // test.
    TFrm_Fatura_Liste* w = &open();
    // The column chooser finds its grid by number, and 3 stands for this list. The button must
    // leave the same number in Kolon_Kaynak, which is checked after the click.
    EXPECT_EQ(Kolon_Kaynak_Grid(3), w->cxGrid1);
    onModal(QStringLiteral("Frm_Kolon_Ayarla"), [](QDialog& d) {
        auto& k = static_cast<TFrm_Kolon_Ayarla&>(d);
        const auto items = k.CheckListBox1->findItems(QStringLiteral("ETTN"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // An unticked entry hides its column once the chooser's button is clicked.
        items[0]->setCheckState(Qt::Unchecked);
        k.cxButton1->click();
    });
    w->bt_kolon->click();
    EXPECT_EQ(Kolon_Kaynak, 3);
    EXPECT_TRUE(w->cxGrid1->isColumnHidden(kolonNo(QStringLiteral("ETTN"))));
    // Closing must leave the layout file behind. The reopened window then reads it and hides the
    // column again, which a check on the same window could not show.
    closeList();
    EXPECT_TRUE(QFile::exists(qv::platform::gridLayoutPath(QStringLiteral("FaturaListe"))));
    w = &open();
    EXPECT_TRUE(w->cxGrid1->isColumnHidden(kolonNo(QStringLiteral("ETTN"))));

    qv::platform::ScriptedChoosers choosers;
    // The scripted chooser is a local variable, so the former one is put back right after the
    // click and before any ASSERT. An early return would otherwise leave the program pointing at a
    // destroyed object.
    qv::platform::Choosers* old = qv::platform::setChoosers(&choosers);
    const QString chosen = QDir(programFolder()).filePath(QStringLiteral("faturalar.xls"));
    choosers.queueAnswer(chosen);
    w->bt_excel->click();
    qv::platform::setChoosers(old);
    // The export writes the newer format and adds the letter to the chosen name: faturalar.xls
    // becomes faturalar.xlsx.
    QFile out(chosen + u'x');
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, and these begin with the letters PK; that is enough to show
    // that a workbook was written and not a text file.
    EXPECT_TRUE(out.read(2) == "PK");
    modalTemiz();
}

TEST_F(FaturaListe, EDocumentActionsWaitForTheirHooksAndTheManualStateIsCommitted)
{
    // An already sent e-invoice, so a disabled button on this row can be put down to the missing
    // hook and not to the invoice's state.
    fatura(74, ayinGunu(1), QStringLiteral("TAMAM"),
           {{QStringLiteral("EF_GONDERIM_DURUM"), 1300}, {QStringLiteral("EF_FATURA_TIPI"), QStringLiteral("1")}});
    fatura(70, ayinGunu(1), QStringLiteral("ALIS"), {{QStringLiteral("EF_GONDERIM_DURUM"), 1}});
    const qint64 taslak =
        fatura(74, ayinGunu(1), QStringLiteral("TASLAK"),
               {{QStringLiteral("EF_GONDERIM_DURUM"), 0}, {QStringLiteral("EF_FATURA_TIPI"), QStringLiteral("3")}});
    const qint64 kagit = fatura(74, ayinGunu(1), QStringLiteral("KAGIT"));
    TFrm_Fatura_Liste* w = &open();
    sec(QStringLiteral("TAMAM"));
    for (QPushButton* b : {w->bt_gib_durum, w->bt_ubl_aktar, w->bt_eposta, w->bt_xml_indir, w->bt_pdf_indir,
                           w->bt_html_goster, w->bt_pdf_goster})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    closeList();

    QStringList cagrilar;
    // Set while no list is open; the window opened next must find it. The lambda holds a local
    // list by reference, and the fixture's destructor empties the hook after the test.
    Fatura_Liste_Dosya_Goster = [&](TFrm_Fatura_Liste& l, const QString& tur) {
        cagrilar << l.Tbl_Rapor1->value(QStringLiteral("EVRAK_NO")).toString() + u' ' + tur;
    };
    w = &open();
    sec(QStringLiteral("TAMAM"));
    EXPECT_TRUE(w->bt_html_goster->isEnabled());
    // The hook for showing files is set but the one for e-mail is not, so each button must look at
    // its own hook.
    EXPECT_FALSE(w->bt_eposta->isEnabled());
    w->bt_html_goster->click();
    sec(QStringLiteral("TASLAK"));
    // A draft with state 0 has not been sent, so there is no document to show even with the hook
    // in place.
    EXPECT_FALSE(w->bt_pdf_goster->isEnabled());
    // A purchase is never the program's to show, enabled or not.
    sec(QStringLiteral("ALIS"));
    EXPECT_TRUE(w->bt_pdf_goster->isEnabled());
    w->bt_pdf_goster->click();
    // One call in all: the click on the purchase must not have reached the hook, even though its
    // button was enabled.
    EXPECT_EQ(cagrilar, QStringList{QStringLiteral("TAMAM HTML")});

    // "Gönderildi" marks an e-document sent at once; a paper invoice has no
    // sending state to set.
    sec(QStringLiteral("TASLAK"));
    w->bt_gonderildi->click();
    EXPECT_EQ(committed(QStringLiteral("select EF_GONDERIM_DURUM from FATURA where ID = ?"), {taslak}).toInt(), 1);
    // The state's text has changed without a query by hand, so the action must refresh the list as
    // well as the table.
    EXPECT_EQ(hucre(QStringLiteral("TASLAK"), QStringLiteral("Fatura Durumu")).data().toString(),
              QStringLiteral("GIB'e Gönderildi"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Güncelleme Tamamlandı.")});
    w->bt_gonderilmedi->click();
    EXPECT_EQ(committed(QStringLiteral("select EF_GONDERIM_DURUM from FATURA where ID = ?"), {taslak}).toInt(), 0);
    sec(QStringLiteral("KAGIT"));
    w->bt_gonderildi->click();
    EXPECT_EQ(committed(QStringLiteral("select EF_GONDERIM_DURUM from FATURA where ID = ?"), {kagit}).toInt(), 0);
    // One message for each of the two changes to the draft. The click on the paper invoice adds
    // none and leaves its state at 0.
    EXPECT_EQ(dialogs.texts().size(), 2);
}

} // namespace

namespace {

// Every open invoice list follows a save, however many are open; a closed one
// simply stops listening.
TEST_F(FaturaListe, EveryOpenListReadsASavedInvoiceAndAClosedOneStopsListening)
{
    TFrm_Fatura_Liste& ilk = open();
    // Built directly, because the command would bring back the window that is already open. It has
    // no parent, and the fixture closes it at the end through the global, which must point to it
    // by then.
    auto* ikinci = new TFrm_Fatura_Liste(nullptr);
    ikinci->show();
    // The fixture's kolon() reads the window in the global, so with two lists open the rows are
    // read from the dataset of the window passed in.
    auto cariler = [](TFrm_Fatura_Liste& w) {
        QStringList out;
        DataSet* ds = w.Tbl_Rapor1;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("CARI_UNVANI"))).toString();
        return out;
    };
    satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("1"));
    for (TFrm_Fatura_Liste* w : {&ilk, ikinci}) {
        EXPECT_EQ(cariler(*w), QStringList{QStringLiteral("Çağlar O'Neil Kırtasiye")});
        EXPECT_EQ(w->lbl_kayit_sayisi->text(), QStringLiteral(" 1"));
    }

    ilk.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The global must pass to the list that is still open. Were it null or left on the destroyed
    // window, the fixture could not close the second one.
    ASSERT_EQ(Frm_Fatura_Liste, ikinci);
    satis(isik, QStringLiteral("DFT-02"), QStringLiteral("2"));
    // The second save reaches the remaining list and must not touch the closed one, which no
    // longer exists.
    EXPECT_EQ(ikinci->model()->rowCount(), 2);
    EXPECT_EQ(ikinci->lbl_kayit_sayisi->text(), QStringLiteral(" 2"));
    modalTemiz();
}

// An invoice moves stock and the account (and, paid, the cash box) and can
// take over waybills and deliver orders: saving or deleting one tells the
// lists of all of them, not only the invoice lists.
TEST_F(FaturaListe, ASavedOrDeletedInvoiceTellsTheListsOfWhatItChanges)
{
    using qv::ui::Aile;
    // The whole set is compared, so a family too many fails the test as well as one that is
    // missing.
    const QSet<Aile> beklenen{Aile::Fatura, Aile::Stok, Aile::Cari, Aile::Kasa, Aile::Irsaliye, Aile::Siparis};
    // Each recorded signal carries one family as its first argument. Collected in a set, so
    // neither the order nor a repeated signal matters.
    auto aileler = [](QSignalSpy& spy) {
        QSet<Aile> out;
        for (const QList<QVariant>& a : spy)
            out.insert(a.at(0).value<Aile>());
        return out;
    };
    TFrm_Fatura_Liste& w = open();
    // Starts listening after the list has opened, so that nothing sent while opening is counted.
    QSignalSpy kayit(&qv::ui::Bildirimler::ortak(), &qv::ui::Bildirimler::degisti);
    const qint64 id = satis(caglar, QStringLiteral("KLM-01"), QStringLiteral("1"));
    EXPECT_EQ(aileler(kayit), beklenen);

    // A direct update of the table tells no list about it, hence the query by hand before the row
    // can be found by its new number.
    exec(QStringLiteral("update FATURA set EVRAK_NO = 'SATIS-1' where ID = ?"), {id});
    w.bt_sorgula->click();
    sec(QStringLiteral("SATIS-1"));
    // A second spy, so the families told by the delete are not mixed with those already recorded
    // for the save.
    QSignalSpy silme(&qv::ui::Bildirimler::ortak(), &qv::ui::Bildirimler::degisti);
    dialogs.queueAnswers({true});
    w.bt_sil->click();
    // Without a real delete the set below would say nothing, so this must hold first.
    ASSERT_EQ(committed(QStringLiteral("select count(*) from FATURA where ID = ?"), {id}).toInt(), 0);
    EXPECT_EQ(aileler(silme), beklenen);
    modalTemiz();
}

// "&Yeni Fatura Ekle" runs the main window's command: its rights first (only
// the exact "True" grants adding), and a purchase return made here starts as
// a basic e-invoice.
TEST_F(FaturaListe, NewInvoiceMenuChecksTheCommandsRightAndPresetsTheReturnScenario)
{
    // With a small letter the value is not "False", so the menu stays enabled, but it is not the
    // exact "True" either, so the command behind it must refuse.
    loginWithEkle(QStringLiteral("true"));
    TFrm_Fatura_Liste& w = open();
    ASSERT_TRUE(w.bt_yeni->isEnabled());
    w.act_alis_iade->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{kYetkiYok});
    EXPECT_TRUE(modal.runs().isEmpty());
    // The refusal must come before anything is written: no header may be left behind.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    closeList();
    dialogs.clear();

    loginWithEkle(QStringLiteral("True"));
    open();
    // Filled from the header while the invoice window is open, since that window and its dataset
    // are not to be relied on once the click returns.
    QVariantMap baslik;
    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fatura&>(d);
        for (const char* kolon : {"TIPI", "GIRIS_CIKIS", "EF_FATURA_TURU", "EF_SENARYO"})
            baslik.insert(QString::fromLatin1(kolon), f.baslik()->value(QString::fromLatin1(kolon)));
        // Cancelled after reading: the test is about the values a new return starts with, not
        // about saving it.
        f.bt_iptal->click();
    });
    Frm_Fatura_Liste->act_alis_iade->trigger();
    modalTemiz();
    // A purchase return is kind 71 and goes out with direction 2, the opposite of the sale return
    // tested earlier.
    EXPECT_EQ(baslik.value(QStringLiteral("TIPI")).toInt(), 71);
    EXPECT_EQ(baslik.value(QStringLiteral("GIRIS_CIKIS")).toInt(), 2);
    EXPECT_EQ(baslik.value(QStringLiteral("EF_FATURA_TURU")).toString(), QStringLiteral("IADE"));
    EXPECT_EQ(baslik.value(QStringLiteral("EF_SENARYO")).toString(), QStringLiteral("TEMELFATURA"));
}

} // namespace

namespace {

TEST_F(FaturaListe, F5QueriesAgainAndTheWindowFitsASmallScreen)
{
    // Made before the window opens and kept for the whole test, so the list is laid out for the
    // small screen from the start.
    qv::test::KucukEkran ekran;
    TFrm_Fatura_Liste& w = open();
    qv::test::expectFits(w, qv::test::kKucukEkran);
    // Inserted straight into the table, so no save tells the list about it and it stays empty
    // until the key is pressed.
    fatura(74, ayinGunu(1), QStringLiteral("SONRA"));
    EXPECT_TRUE(kolon(QStringLiteral("Evrak No")).isEmpty());
    // The key goes to the grid, where the user's focus normally is, and the window must still
    // answer with a new query.
    QTest::keyClick(w.cxGrid1, Qt::Key_F5);
    EXPECT_EQ(kolon(QStringLiteral("Evrak No")), QStringList{QStringLiteral("SONRA")});
}

} // namespace
