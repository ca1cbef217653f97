/*
 * Checks the account, bank and cash reports, the balance lists and the average due date worksheet
 * against figures worked out by hand. The fixture's constructor copies the report templates and
 * writes a small ledger of account movements; tests add bank, cash or further account rows where
 * they need them. Most tests then run a menu command with a callback that fills its window, and
 * compare the result's rows and the text of the saved PDF with that ledger. A handler for a modal
 * window has to be queued before the command that opens it, since that command returns only once
 * the window is closed. The dialog messages gather within a test, so a check of their exact list
 * clears them first.
 */
#include "tests/cash/raporfixture.h"

#include "accounts/bakiye_listeleri.h"
#include "accounts/banka_rapor.h"
#include "accounts/cari_rapor.h"
#include "accounts/kasa_rapor.h"
#include "accounts/ortalama_vade.h"
#include "data/dataset.h"
#include "platform/widgets.h"
#include "report/preview.h"
#include "shell/commands.h"
#include "tests/report/raporcalistir.h"
#include "tests/support/tarihkutusu.h"
#include "tests/support/tiplistesi.h"
#include "ui/tipkutusu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <tuple>

namespace {

// The average due date: the figures of the worksheet as the calculator
// gives them.
TEST(OrtalamaVade, WeightedDaysSharesAndDiscountedAmounts)
{
    // A fixed reference day, so the expected dates do not move with the clock.
    const QDate t(2025, 3, 1);
    struct Satir {
        // A null date stands for an item whose due date was not filled in.
        QDate vade;
        std::optional<double> tutar;
        // Days from the reference day to the due date, negative when it is past, and empty when
        // there is no due date.
        std::optional<int> gun;
        // The item's share of the average: its days times its amount over the sum of the dated
        // amounts. For 30 days and 1000 of 4000 in all that is 7.5.
        double valor;
        // The amount less interest for valor days at the monthly rate, a month taken as 30 days:
        // 1000 - 1000 * 3 * 7.5 / 3000 = 992.5. Without a rate, or at a rate of 0, it is expected
        // to be 0, not the full amount.
        double valorTutar;
    };
    struct Durum {
        const char* ad;
        std::optional<double> faiz;
        QList<Satir> satirlar;
        double gun;
        QDate tarih;
    };
    // The first case by hand: (30 * 1000 + 60 * 3000) / 4000 = 52.5 days, and the date takes the
    // whole days only, 52. The undated 5000 in the fourth case is kept out of the divisor as well,
    // or the average would be 30 * 1000 / 6000 = 5 instead of 30. In the fifth, -0.75 gives the
    // reference day itself; rounding down would give the day before.
    const Durum durumlar[] = {
        {"two items at a monthly 3 %",
         3,
         {{t.addDays(30), 1000, 30, 7.5, 992.5}, {t.addDays(60), 3000, 60, 45, 2865}},
         52.5,
         t.addDays(52)},
        {"no rate: no discounted amounts",
         std::nullopt,
         {{t.addDays(30), 1000, 30, 7.5, 0}, {t.addDays(60), 3000, 60, 45, 0}},
         52.5,
         t.addDays(52)},
        {"a past due date lowers the average",
         0,
         {{t.addDays(-10), 1000, -10, -5, 0}, {t.addDays(20), 1000, 20, 10, 0}},
         5,
         t.addDays(5)},
        {"an item without a due date is left out, not due on day zero",
         3,
         {{QDate(), 5000, std::nullopt, 0, 5000}, {t.addDays(30), 1000, 30, 30, 970}},
         30,
         t.addDays(30)},
        {"an average below a whole day is cut toward zero",
         0,
         {{t.addDays(-1), 300, -1, -0.75, 0}, {t, 100, 0, 0, 0}},
         -0.75,
         t},
        {"nothing to weigh", 0, {{t, 100, 0, 0, 0}}, 0, t},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QList<VadeKalemi> kalemler;
        // The last three values are what the calculator works out, so they start empty or at zero
        // and are read back from the same list below.
        for (const Satir& s : d.satirlar)
            kalemler.append({s.vade, s.tutar, std::nullopt, 0, 0});
        // The call returns the average and its date, and writes the days, share and discounted
        // amount into the items of kalemler.
        const OrtalamaVade o = ortalamaVadeHesapla(kalemler, t, d.faiz);
        EXPECT_DOUBLE_EQ(o.gun, d.gun);
        EXPECT_EQ(o.tarih, d.tarih);
        for (int i = 0; i < d.satirlar.size(); ++i) {
            EXPECT_EQ(kalemler[i].gun, d.satirlar[i].gun) << i;
            // The shares come from a division, so they are compared within a small tolerance and
            // not to the last bit.
            EXPECT_NEAR(kalemler[i].valor, d.satirlar[i].valor, 1e-9) << i;
            EXPECT_NEAR(kalemler[i].valorTutar, d.satirlar[i].valorTutar, 1e-9) << i;
        }
    }
}

// The account, bank and cash report launchers, the balance lists and what
// they print, over movements of February to April 2025.
class Raporlar : public qv::test::RaporFixture {
protected:
    Raporlar()
    {
        // The templates are copied into the program folder's Rapor directory, from where the
        // tests' build finds them as test data, before a report is run.
        sablonlar({}, {"Rp1", "Rp2", "Rp3", "Rp4", "Rp5", "Rp6", "Rp7", "Rp8", "Rp90", "Rp91", "Rp92", "Rp131", "Rp132",
                       "Rp133", "Rp134", "Rp135", "Rp136"});
        // Two accounts with one title, told apart only by code: a report that grouped by title
        // alone would merge them, which the by-title case below would show.
        c1 = addAccount(QStringLiteral("C1"), QStringLiteral("Aynı Ünvan Ltd."));
        c2 = addAccount(QStringLiteral("C2"), QStringLiteral("Aynı Ünvan Ltd."));
        // Account A1: 700 before March, 500 debit and 200 credit in March,
        // 50 in April.
        cari(a, "2025-02-10", 1, "ŞUBAT-1", "1000", "0");
        cari(a, "2025-02-20", 3, "ŞUBAT-2", "0", "300");
        cari(a, "2025-03-05", 1, "MART-1", "500", "0");
        cari(a, "2025-03-15", 4, "MART-2", "0", "200");
        cari(a, "2025-04-02", 1, "NİSAN-1", "50", "0");
        cari(c1, "2025-03-10", 1, "C1-MART", "70", "0");
        // C2 moves before March and C1 does not, so a March statement must open C2 with a
        // carry-over of -40 and C1 without one.
        cari(c2, "2025-02-01", 2, "C2-ŞUBAT", "0", "40");
        cari(c2, "2025-03-12", 1, "C2-MART", "90", "0");
    }

    // Adds one account movement. The date is ISO text, and exactly one of borc and alacak is meant
    // to be other than "0".
    void cari(qint64 id, const char* tarih, int tipi, const char* evrak, const char* borc, const char* alacak)
    {
        // BORC_ALACAK is taken from the text of borc: exactly "0" makes the row a credit (2),
        // anything else a debit (1). A debit of "0.00" would therefore be marked 1 even on a
        // credit row.
        exec(QStringLiteral("insert into CARI_HAREKET (ID, CARI_ID, TARIH, TIPI, EVRAK_NO, BORC, ALACAK, BORC_ALACAK) "
                            "values (gen_id(GEN_CARI_HAREKET_ID, 1), ?, ?, ?, ?, ?, ?, ?)"),
             {id, QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate), tipi, QString::fromUtf8(evrak),
              QString::fromLatin1(borc), QString::fromLatin1(alacak), QString::fromLatin1(borc) == QStringLiteral("0") ? 2 : 1});
    }

    // A result's rows, each its columns' texts joined by blanks.
    static QStringList satirlar(qv::data::DataSet* d, const QStringList& kolonlar)
    {
        // Empty fields still take their place between the blanks. A row of C1 without month, year
        // and date reads "C1   5.0000 0.0000 5.0000 ", with three blanks after the code and one at
        // the end, and the expected texts must keep them.
        QStringList out;
        for (int i = 0; i < d->recordCount(); ++i) {
            QStringList s;
            for (const QString& k : kolonlar)
                s << text(d->valueAt(i, d->fieldIndex(k)));
            out << s.join(u' ');
        }
        return out;
    }

    qint64 c1 = 0;
    qint64 c2 = 0;
    const QDate mart1{2025, 3, 1};
    const QDate mart31{2025, 3, 31};
};

TEST_F(Raporlar, AccountStatementCarriesTheSumsBeforeTheStartAndARunningBalance)
{
    // The checks below address the columns by position: 2 is the description, 3 the document
    // number, 5 the credit and 6 the running balance.
    const QStringList kolonlar{QStringLiteral("KODU"), QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"),
                               QStringLiteral("EVRAK_NO"), QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                               QStringLiteral("BAKIYE")};
    // Shared by the runs below. The fixture clears and refills it only when the report's result is
    // open, so a run that opened none would leave the rows of the run before.
    QList<QStringList> rows;
    struct Donem {
        const char* ad;
        QDate bas;
        QList<QStringList> beklenen;
    };
    // The balance runs within an account and starts anew at the next. A1 opens March with 1000 -
    // 300 = 700, then 700 + 500 = 1200 and 1200 - 200 = 1000. From 10 March the 500 of the 5th
    // joins the carry-over, 1500 - 300 = 1200, while C1's movement on the 10th itself stays a row:
    // the start day belongs to the period. An account with nothing before the start gets no
    // carry-over row.
    const QList<Donem> donemler{
        {"March, by code",
         mart1,
         {{"A1", "2025-03-01", "DEVİR", "", "1000", "300", "700"},
          {"A1", "2025-03-05", "", "MART-1", "500", "0", "1200"},
          {"A1", "2025-03-15", "", "MART-2", "0", "200", "1000"},
          {"C1", "2025-03-10", "", "C1-MART", "70", "0", "70"},
          {"C2", "2025-03-01", "DEVİR", "", "0", "40", "-40"},
          {"C2", "2025-03-12", "", "C2-MART", "90", "0", "50"}}},
        {"a start within a month adds that month's days before it to the carry-over",
         QDate(2025, 3, 10),
         {{"A1", "2025-03-10", "DEVİR", "", "1500", "300", "1200"},
          {"A1", "2025-03-15", "", "MART-2", "0", "200", "1000"},
          {"C1", "2025-03-10", "", "C1-MART", "70", "0", "70"},
          {"C2", "2025-03-10", "DEVİR", "", "0", "40", "-40"},
          {"C2", "2025-03-12", "", "C2-MART", "90", "0", "50"}}},
    };
    for (const Donem& d : donemler) {
        SCOPED_TRACE(d.ad);
        const QString t = rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                EXPECT_EQ(r.windowTitle(), QStringLiteral("Cari Sorgula"));
                // Cari_Rapor_Acik is 1 while the window is open; the end of the test checks that
                // it has gone back to 0.
                EXPECT_EQ(Cari_Rapor_Acik, 1);
                EXPECT_EQ(r.Sorgu_sayfa_atla->isChecked(), false);
                tarihler(r, d.bas, mart31);
            },
            &rows, kolonlar);
        // Stops here on a wrong count, as the loop below indexes both lists together.
        ASSERT_EQ(rows.size(), d.beklenen.size());
        // The text is cut at the first dot, so "1000.0000" is compared as "1000"; a date such as
        // "2025-03-01" has no dot and is compared whole.
        for (int i = 0; i < rows.size(); ++i)
            for (int k = 0; k < kolonlar.size(); ++k)
                EXPECT_EQ(rows[i][k].section(u'.', 0, 0), d.beklenen[i][k]) << i << " " << k;
        // The printed text is checked for the March period only; the other period is compared by
        // its rows.
        if (d.bas != mart1)
            continue;
        for (const QString& s : {QStringLiteral("DEVİR"), QStringLiteral("01.03.2025 - 31.03.2025"),
                                 QStringLiteral("MART-1"), money("1200"), money("700")})
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        // Dated 2 April, two days after the end of the period.
        EXPECT_FALSE(t.contains(QStringLiteral("NİSAN-1")));
    }
    {
        SCOPED_TRACE("the same period typed into the empty date boxes");
        const QString t = rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                // One date is typed with dots and the other as eight bare digits; both must show
                // as dd.MM.yyyy and be held as real dates, not just as text.
                EXPECT_EQ(qv::test::tarihYaz(r.Sorgu_ftarih, "01.03.2025", r.Sorgu_etarih), QStringLiteral("01.03.2025"));
                EXPECT_EQ(qv::test::tarihYaz(r.Sorgu_etarih, "31032025", r.Sorgu_UNVANI), QStringLiteral("31.03.2025"));
                EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_ftarih), QVariant(mart1));
                EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_etarih), QVariant(mart31));
            },
            &rows, kolonlar);
        // The same six rows as the March period whose dates were set by the program.
        EXPECT_EQ(rows.size(), 6);
        EXPECT_TRUE(t.contains(QStringLiteral("01.03.2025 - 31.03.2025"))) << t.toStdString();
    }
    {
        SCOPED_TRACE("a kind ticked narrows the period, never the carry-over");
        rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                tarihler(r, mart1, mart31);
                // Lower case on purpose: the search must find "Akdeniz Gıda" whatever the case.
                r.Sorgu_UNVANI->setText(QStringLiteral("akdeniz"));
                tikla(r.cb_tipi, {1});
                // A ticked kind is written after a blank. With nothing ticked the text is a single
                // blank, as the kind list test further down checks.
                EXPECT_EQ(r.Secilen_Tipler, QStringLiteral(" 1"));
            },
            &rows, kolonlar);
        // The carry-over and MART-1. MART-2 is of kind 4 and drops out, which also leaves out its
        // 200 of credit.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].mid(2, 3), (QStringList{"DEVİR", "", num("1000.0000")}));
        // The credit of 300 comes from ŞUBAT-2, a movement of kind 3. It is still counted, so the
        // ticked kind was not applied to the sums before the start.
        EXPECT_EQ(rows[0][5], num("300.0000"));
        EXPECT_EQ(rows[1][3], QStringLiteral("MART-1"));
    }
    {
        SCOPED_TRACE("one date alone: no carry-over and no date condition");
        rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1); }, &rows, kolonlar);
        // Every movement of the ledger, five of A1, one of C1 and two of C2, February and April
        // included, although the start box holds 1 March.
        EXPECT_EQ(rows.size(), 8);
        for (const QStringList& s : rows)
            EXPECT_NE(s[2], QStringLiteral("DEVİR"));
    }
    {
        SCOPED_TRACE("by title: two accounts of one title stay apart");
        rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                // The entry is looked up by its data value, so the test does not depend on the
                // order of the box's items.
                r.Sorgu_SIRALA->setCurrentIndex(r.Sorgu_SIRALA->findData(2));
                r.Sorgu_UNVANI->setText(QStringLiteral("aynı"));
            },
            &rows, kolonlar);
        QStringList kodlar;
        for (const QStringList& s : rows)
            kodlar << s[0];
        // C2 has the earliest movement of the three, on 1 February. Rows sorted by title and date
        // alone would come as C2, C1, C2 and break the running balance of C2.
        EXPECT_EQ(kodlar, (QStringList{"C1", "C2", "C2"}));
    }
    {
        SCOPED_TRACE("the year's statement ends on the kept balance the account list shows");
        rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                // A period that covers the whole ledger, so the last running balance must be the
                // account's full balance: 1000 - 300 + 500 - 200 + 50 = 1050.
                tarihler(r, QDate(2025, 1, 1), QDate(2025, 12, 31));
                r.Sorgu_UNVANI->setText(QStringLiteral("Akdeniz"));
            },
            &rows, kolonlar);
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(rows.first()[2], QString()) << "no movement before the year, no carry-over";
        // The two figures come by different ways, one run up row by row from the movements and one
        // summed from the kept balances in CARI_BAKIYE. They are compared as full text, decimals
        // included.
        EXPECT_EQ(rows.last()[6],
                  text(committed(QStringLiteral("select sum(BORC - ALACAK) from CARI_BAKIYE where CARI_ID = ?"), {a})));
    }
    // Both globals must be back at 0 once the windows are closed, so that nothing of this run
    // reaches the next launch.
    EXPECT_EQ(Cari_Rapor_Acik, 0);
    EXPECT_EQ(Cari_Rapor_Turu, 0);
}

TEST_F(Raporlar, EveryAccountReportKindPrintsItsTotalsFromTheLedger)
{
    struct Durum {
        const char* komut;
        std::function<void(TFrm_Cari_Rapor&)> doldur;
        QStringList beklenen;
        QStringList olmayan;
    };
    // The sums by hand: March debits are 500 + 70 + 90 = 660 and credits 200. Between 0 and 1000
    // only C1 with 70 and C2 with 50 remain, 120 together. In the last case February gives 1000,
    // 340 and 660, and March 660, 200 and 460, so the text 660 stands for two different figures.
    // The code "1" is searched within codes and finds A1, B1 and C1, but not C2.
    const QList<Durum> durumlar{
        {"Cari Hesap Listesi",
         [](TFrm_Cari_Rapor& r) { r.Sorgu_KODU->setText(QStringLiteral("1")); },
         {"Akdeniz Gıda", "Başak Ticaret", "Aynı Ünvan Ltd.", "Toplam: 3"},
         {}},
        {"Cari Hareket Listesi",
         [&](TFrm_Cari_Rapor& r) { tarihler(r, mart1, mart31); },
         {"MART-1", "C2-MART", "Toplam: 4", money("660"), money("200")},
         {"ŞUBAT-1", "NİSAN-1"}},
        {"Bakiye Listesi",
         [](TFrm_Cari_Rapor& r) {
             // Both ends are left out of the range, so Başak at exactly 0 is not listed; A1 at
             // 1050 lies above it.
             r.Sorgu_fbakiye->setText(QStringLiteral("0"));
             r.Sorgu_ebakiye->setText(QStringLiteral("1000"));
         },
         {"C1", "C2", "Toplam: 2", money("120")},
         {"Akdeniz", "Başak"}},
        {"Bakiye Listesi",
         [](TFrm_Cari_Rapor& r) { r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(3)); },
         {"Başak Ticaret", "Toplam: 1"},
         {"Akdeniz"}},
        {"Bakiye Listesi",
         [&](TFrm_Cari_Rapor& r) {
             // With dates the balance is that of the period alone, without what came before: A1
             // has 500 - 200 = 300, C1 70 and C2 90, together 460. C2 would count as 50 if
             // February were included.
             tarihler(r, mart1, mart31);
             r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(2));
         },
         {"Akdeniz Gıda", "Toplam: 3", money("300"), money("460")},
         {"Başak"}},
        {"Cari Mutabakat Mektubu",
         [](TFrm_Cari_Rapor& r) {
             // This report opens with its first date already set to today, unlike the statement,
             // whose date boxes start empty.
             EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_ftarih).toDate(), QDate::currentDate());
             // The value 2 keeps the accounts with a debit balance, so Başak at zero gets no
             // letter.
             r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(2));
         },
         {"MUTABAKAT MEKTUBU", "Sayın Akdeniz Gıda", money("1050"), "Sayın Aynı Ünvan Ltd."},
         {"Başak"}},
        {"Cari Hesap Ekstresi(Stoklu)",
         [&](TFrm_Cari_Rapor& r) { tarihler(r, mart1, mart31); },
         {"DEVİR", "MART-2", "C1-MART"},
         {}},
        {"Cari Hesap Özeti",
         [](TFrm_Cari_Rapor&) {},
         // An account without movements is listed at zero.
         {"Aylık Toplamlar", money("1000"), money("340"), money("660"), money("460"), "Başak Ticaret"},
         {}},
    };
    // Several entries share a command and differ only in their criteria, so the trace names the
    // command but not which of its cases failed.
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.komut);
        const QString t = rapor<TFrm_Cari_Rapor>("CariRapor", d.komut, "Frm_Cari_Rapor", d.doldur);
        // An empty text means that no preview came; the dialogs are printed with the failure
        // because a refusal would be found there.
        ASSERT_FALSE(t.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        for (const QString& s : d.beklenen)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : d.olmayan)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
    {
        SCOPED_TRACE("no voucher: nothing printed");
        // The ledger holds no voucher, so the last argument says that no preview is to come, and
        // the report must answer with a message instead.
        EXPECT_TRUE(rapor<TFrm_Cari_Rapor>("CariRapor", "Cari Fiş Listesi", "Frm_Cari_Rapor", [](TFrm_Cari_Rapor&) {},
                                           nullptr, {}, false)
                        .isEmpty());
        // Guards constLast below, which must not be called on an empty list.
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().constLast().text, QStringLiteral("Kayıt bulunamadı."));
        EXPECT_EQ(dialogs.messages().constLast().caption, QStringLiteral("Uyarı"));
    }
}

// The monthly summary without a date reads the kept months: after a
// month's last movement is deleted, a movement moves to another month, one
// has no date and one no account, before and after the fold, its rows are
// the ledger's.
TEST_F(Raporlar, TheMonthlySummaryOfTheKeptMonthsIsTheLedgers)
{
    // Takes away A1's last movement of March. The month must fall back to 500 debit and no credit,
    // and its last date from the 15th to the 5th.
    exec(QStringLiteral("delete from CARI_HAREKET where EVRAK_NO = 'MART-2'"));
    committed(QStringLiteral("select 1 from rdb$database"));
    // Moves C2's only March movement to April: the March row has to vanish, not stay behind at
    // zero, and an April row has to appear.
    exec(QStringLiteral("update CARI_HAREKET set TARIH = '2025-04-12' where EVRAK_NO = 'C2-MART'"));
    // A movement without a date has no month to belong to. It is expected as a row of its own with
    // empty month and year, ahead of the dated ones.
    exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, BORC, ALACAK) values (?, null, 5, 0)"), {c1});
    // A movement without an account appears in no account's rows but still counts in the month
    // totals: April has 50 + 90 = 140 debit, 7 credit, 133 balance. With a title searched it drops
    // out, and April is 90.
    exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, BORC, ALACAK) values (null, '2025-04-20', 0, 7)"));
    committed(QStringLiteral("select 1 from rdb$database"));

    const QStringList hesapKolonlari{"KODU", "AY_DEGER", "YIL_DEGER", "TBORC", "TALACAK", "BAKIYE", "TARIH"};
    const QStringList ayKolonlari{"AY_DEGER", "YIL_DEGER", "TBORC", "TALACAK", "BAKIYE"};
    // Used by both cases below, as searching the shared title leaves exactly the rows of C1 and
    // C2.
    const QStringList c1c2{"C1   5.0000 0.0000 5.0000 ", "C1 3 2025 70.0000 0.0000 70.0000 2025-03-10",
                           "C2 2 2025 0.0000 40.0000 -40.0000 2025-02-01", "C2 4 2025 90.0000 0.0000 90.0000 2025-04-12"};
    const struct {
        const char* unvan;
        QStringList hesaplar;
        QStringList aylar;
    } durumlar[] = {
        {"",
         QStringList{"A1 2 2025 1000.0000 300.0000 700.0000 2025-02-20", "A1 3 2025 500.0000 0.0000 500.0000 2025-03-05",
                     "A1 4 2025 50.0000 0.0000 50.0000 2025-04-02"}
             + c1c2 + QStringList{"B1   0.0000 0.0000 0.0000 "},
         {"  5.0000 0.0000 5.0000", "2 2025 1000.0000 340.0000 660.0000", "3 2025 570.0000 0.0000 570.0000",
          "4 2025 140.0000 7.0000 133.0000"}},
        {"Aynı",
         c1c2,
         {"  5.0000 0.0000 5.0000", "2 2025 0.0000 40.0000 -40.0000", "3 2025 70.0000 0.0000 70.0000",
          "4 2025 90.0000 0.0000 90.0000"}},
    };
    // The same expectations hold in both rounds: folding the kept rows may change how they are
    // stored, but not what the report says.
    for (const bool katlanmis : {false, true}) {
        if (katlanmis) {
            foldKeptRows();
            // After the fold an account and month must have a single row, with none left that
            // counts a deletion in SILINEN. A result of 0 means that no pair breaks this.
            EXPECT_EQ(committed(QStringLiteral("select count(*) from (select CARI_ID, AY from CARI_AYLIK_TOPLAM "
                                               "group by 1, 2 having count(*) > 1 or max(SILINEN) > 0)"))
                          .toInt(),
                      0);
        }
        for (const auto& d : durumlar) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(d.unvan)).arg(katlanmis).toStdString());
            QStringList hesaplar, aylar;
            // Called directly and not through the fixture's rapor, which reads Tbl_Rapor1 only;
            // here the month totals in Tbl_Rapor3 are needed as well.
            qv::test::raporCalistir<TFrm_Cari_Rapor>(
                modal, QDir(programFolder()).filePath(QStringLiteral("rapor.pdf")), "CariRapor", "Cari Hesap Özeti",
                "Frm_Cari_Rapor", [&](TFrm_Cari_Rapor& r) { r.Sorgu_UNVANI->setText(QString::fromUtf8(d.unvan)); },
                true, [&](TFrm_Cari_Rapor& r) {
                    // the preview closes the monthly totals: opened again as it opens them
                    r.sorguyuAc();
                    hesaplar = satirlar(r.Tbl_Rapor1, hesapKolonlari);
                    aylar = satirlar(r.Tbl_Rapor3, ayKolonlari);
                });
            // Joined into one text, so a failure shows the whole list at once, including a missing
            // or extra row.
            EXPECT_EQ(hesaplar.join(u'|'), d.hesaplar.join(u'|'));
            EXPECT_EQ(aylar.join(u'|'), d.aylar.join(u'|'));
        }
    }
}

TEST_F(Raporlar, BankReportsCarryOverAndListAccountsWithoutMovementsAtZero)
{
    // The document number is also stored in OZEL_ALAN2, so that a search in the second free field
    // can be checked by the document it finds.
    auto banka = [this](qint64 id, const char* tarih, int tipi, const char* evrak, const char* borc, const char* alacak) {
        exec(QStringLiteral("insert into BANKA_HAREKET (ID, BANKA_ID, TARIH, TIPI, EVRAK_NO, BORC, ALACAK, OZEL_ALAN2) "
                            "values (gen_id(GEN_BANKA_HAREKET_ID, 1), ?, ?, ?, ?, ?, ?, ?)"),
             {id, QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate), tipi, QString::fromUtf8(evrak),
              num(borc), num(alacak), QString::fromUtf8(evrak)});
    };
    banka(bankaA, "2025-02-10", 133, "B-ŞUBAT", "1000", "0");
    banka(bankaA, "2025-03-15", 134, "B-MART", "0", "200");
    // The two movements of bankaB cancel out at 100 - 100, which leaves it with movements but a
    // zero balance.
    banka(bankaB, "2025-03-20", 131, "Z-MART-1", "100", "0");
    banka(bankaB, "2025-03-21", 132, "Z-MART-2", "0", "100");
    const QStringList kolonlar{QStringLiteral("BANKA_ADI"), QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"),
                               QStringLiteral("EVRAK_NO"), QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                               QStringLiteral("BAKIYE")};
    QList<QStringList> rows;
    const QString t = rapor<TFrm_Banka_Rapor>(
        "BankaRapor", "Banka Hesap Ekstresi", "Frm_Banka_Rapor",
        [&](TFrm_Banka_Rapor& r) {
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Banka Sorgula"));
            tarihler(r, mart1, mart31);
            r.Sorgu_banka->setText(QStringLiteral("garanti"));
            // Only the credit of March is of kind 134. The carry-over comes from a movement of
            // kind 133 and must be there all the same.
            tikla(r.cb_tipi, {134});
        },
        &rows, kolonlar);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].mid(1, 2), (QStringList{"2025-03-01", "DEVİR"}));
    // Debit, credit and balance of the carry-over row: the 1000 of February.
    EXPECT_EQ(rows[0].mid(4), (QStringList{num("1000.0000"), num("0.0000"), num("1000.0000")}));
    // The balance goes on from the carry-over: 1000 - 200 = 800.
    EXPECT_EQ(rows[1].mid(3), (QStringList{"B-MART", num("0.0000"), num("200.0000"), num("800.0000")}));
    EXPECT_TRUE(t.contains(money("800"))) << t.toStdString();

    rapor<TFrm_Banka_Rapor>("BankaRapor", "Banka Hesap Ekstresi", "Frm_Banka_Rapor",
                            [&](TFrm_Banka_Rapor& r) { r.Sorgu_ozel_alan2->setText(QStringLiteral("Z-MART-2")); }, &rows,
                            kolonlar);
    // Stops on a wrong count before the row is indexed.
    ASSERT_EQ(rows.size(), 1) << "no dates: no carry-over; the second free field filters";
    EXPECT_EQ(rows[0][3], QStringLiteral("Z-MART-2"));

    struct Durum {
        const char* komut;
        std::function<void(TFrm_Banka_Rapor&)> doldur;
        QStringList beklenen;
        QStringList olmayan;
    };
    // Over all dates the debits are 1000 + 100 = 1100 and the credits 200 + 100 = 300, which
    // leaves 800. In the monthly summary March has 100 debit and 300 credit, hence -200.
    const QList<Durum> durumlar{
        {"Banka Hesap Listesi", [](TFrm_Banka_Rapor&) {}, {"GARANTİ", "ZİRAAT", "111", "222"}, {}},
        {"Banka Fiş Raporu", [](TFrm_Banka_Rapor&) {}, {}, {}},
        {"Banka Hareket Raporu",
         [&](TFrm_Banka_Rapor& r) { tikla(r.cb_tipi, {131, 132}); },
         {"Z-MART-1", "Z-MART-2", "Toplam: 2"},
         {"B-MART"}},
        {"Banka Bakiye Raporu",
         [&](TFrm_Banka_Rapor& r) {
             // bankaB has no movement in February, yet it must be listed with a zero balance. Data
             // value 3 keeps the zero balances, so bankaA with its 1000 is left out.
             tarihler(r, QDate(2025, 2, 1), QDate(2025, 2, 28));
             r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(3));
         },
         {"ZİRAAT", "Toplam: 1"},
         {"GARANTİ"}},
        {"Banka Bakiye Raporu", [](TFrm_Banka_Rapor&) {}, {"Toplam: 2", money("1100"), money("300"), money("800")}, {}},
        {"Banka Hesap Özeti",
         [](TFrm_Banka_Rapor&) {},
         {"Aylık Toplamlar", money("1000"), money("100"), money("-200")},
         {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.komut);
        // The one command of the table that finds nothing here. It is told apart by its name,
        // since its empty list of expected texts alone would let any outcome pass.
        const bool bos = QString::fromUtf8(d.komut) == QStringLiteral("Banka Fiş Raporu");
        const QString t = rapor<TFrm_Banka_Rapor>("BankaRapor", d.komut, "Frm_Banka_Rapor", d.doldur, nullptr, {}, !bos);
        if (bos) {
            EXPECT_TRUE(t.isEmpty()) << "no voucher: nothing printed";
            continue;
        }
        ASSERT_FALSE(t.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        for (const QString& s : d.beklenen)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : d.olmayan)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
    // Checked after many launches of the same window, so a single one that failed to reset it
    // would show.
    EXPECT_EQ(Banka_Rapor_Acik, 0);
}

// The press and release that open a report's kind list tick nothing,
// whatever item the list put under the pointer, and the report lists every
// kind; a click of its own on an item ticks it and the report lists that
// kind alone.
TEST_F(Raporlar, TheClickThatOpensAKindListTicksNothing)
{
    // Two different kinds on one account, so that a report narrowed to a single kind can be told
    // from one that lists them all.
    for (auto [tipi, borc, alacak] : {std::tuple{131, "100", "0"}, {134, "0", "40"}})
        exec(QStringLiteral("insert into BANKA_HAREKET (ID, BANKA_ID, TARIH, TIPI, EVRAK_NO, BORC, ALACAK) "
                            "values (gen_id(GEN_BANKA_HAREKET_ID, 1), ?, '2025-03-10', ?, 'B', ?, ?)"),
             {bankaA, tipi, num(borc), num(alacak)});
    // The ledger of the constructor uses kinds 1 to 4 only, so kind 90 has to be added for the
    // account report to find it.
    cari(a, "2025-03-20", 90, "TAHSİLAT", "0", "25");

    // Runs the same two steps for either window class. W appears in no parameter and cannot be
    // deduced, which is why the calls at the end name it through operator().
    const auto dene = [&]<class W>(const char* alan, const char* komut, const char* pencere, int kod, const char* adi) {
        SCOPED_TRACE(komut);
        // The kinds found in the result, each once. TIPI is the only column asked for, so it is
        // the first field of a row.
        const auto tipler = [](const QList<QStringList>& rows) {
            QSet<QString> out;
            for (const QStringList& r : rows)
                out << r.value(0);
            return out;
        };
        QList<QStringList> rows;
        rapor<W>(alan, komut, pencere, [&](W& r) {
            const int satir = qv::test::tipSatiri(r.cb_tipi, kod);
            // A negative row means that the list has no item of this kind. The assertion leaves
            // only this callback, not the test.
            ASSERT_GE(satir, 0);
            EXPECT_EQ(r.cb_tipi->itemText(satir), QString::fromUtf8(adi));
            // Opens the list with the press and lets go over the item of this kind, the case in
            // which the opening click could tick it by mistake.
            qv::test::acarakBirak(r.cb_tipi, satir);
            EXPECT_TRUE(r.cb_tipi->view()->isVisible()) << "the list stays open";
            EXPECT_EQ(r.cb_tipi->tickedTags(), QList<int>{});
            qv::test::listeyiKapat(r.cb_tipi);
            // With nothing ticked the box reads "Tümü" and the chosen kinds are a single blank,
            // which the report takes as no condition on the kind.
            EXPECT_EQ(r.cb_tipi->shownText(), QStringLiteral("Tümü"));
            EXPECT_EQ(r.Secilen_Tipler, QStringLiteral(" "));
        }, &rows, {QStringLiteral("TIPI")});
        // More than one kind shows that no condition was applied; the next line makes sure that
        // the kind used for the second run is among them, so that narrowing to it means something.
        EXPECT_GT(tipler(rows).size(), 1) << "every kind is listed";
        EXPECT_TRUE(tipler(rows).contains(QString::number(kod)));

        rapor<W>(alan, komut, pencere, [&](W& r) {
            const int satir = qv::test::tipSatiri(r.cb_tipi, kod);
            qv::test::acarakBirak(r.cb_tipi, satir);
            // The list is already open, so this is a click of its own and must tick the item.
            qv::test::ogeyeTikla(r.cb_tipi, satir);
            EXPECT_EQ(r.cb_tipi->tickedTags(), QList<int>{kod});
            qv::test::listeyiKapat(r.cb_tipi);
            EXPECT_EQ(r.cb_tipi->shownText(), QString::fromUtf8(adi));
        }, &rows, {QStringLiteral("TIPI")});
        // Equal sets: the kind must be there and no other beside it.
        EXPECT_EQ(tipler(rows), QSet<QString>{QString::number(kod)});
    };
    dene.operator()<TFrm_Banka_Rapor>("BankaRapor", "Banka Hareket Raporu", "Frm_Banka_Rapor", 131, "Diğer Borç İşlemi");
    dene.operator()<TFrm_Cari_Rapor>("CariRapor", "Cari Hareket Listesi", "Frm_Cari_Rapor", 90, "Cariden Tahsilat");
}

// The monthly summary lists every bank account, one that did not move (in
// the period) once at zero; the months of all accounts are those that moved.
TEST_F(Raporlar, TheBankMonthlySummaryListsEveryAccount)
{
    // A third bank account that never gets a movement.
    const qint64 bankaC = committed(QStringLiteral("insert into BANKA (BANKA_KODU, BANKA_ADI, HESAP_NO) "
                                                   "values ('V', 'VAKIF', '333') returning ID"))
                              .toLongLong();
    // The expected lists put V after Z, which is the order of the IDs and not of the codes. If the
    // new account did not have the highest ID, those lists would be wrong, so this is checked
    // first.
    ASSERT_GT(bankaC, bankaB);
    // March over both accounts: 100 debit and 200 + 30 = 230 credit, a balance of -130.
    for (const auto& [id, tarih, borc, alacak] :
         {std::tuple{bankaA, QDate(2025, 2, 10), "1000", "0"}, std::tuple{bankaA, QDate(2025, 3, 15), "0", "200"},
          std::tuple{bankaB, QDate(2025, 3, 20), "100", "30"}})
        exec(QStringLiteral("insert into BANKA_HAREKET (ID, BANKA_ID, TARIH, TIPI, BORC, ALACAK) "
                            "values (gen_id(GEN_BANKA_HAREKET_ID, 1), ?, ?, 133, ?, ?)"),
             {id, tarih, num(borc), num(alacak)});
    const struct {
        const char* ad;
        // A null date leaves its box empty, so the first and the last case run without a period.
        QDate ftarih, etarih;
        const char* banka;
        QStringList hesaplar; // code, month, year, debit, credit, balance
        // Months over all the accounts listed. An account at zero has no month and adds no row
        // here, so the search for VAKIF expects an empty list.
        QStringList aylar;
    } durumlar[] = {
        {"no dates",
         {},
         {},
         "",
         {"G 2 2025 1000.0000 0.0000 1000.0000", "G 3 2025 0.0000 200.0000 -200.0000",
          "Z 3 2025 100.0000 30.0000 70.0000", "V   0.0000 0.0000 0.0000"},
         {"2 2025 1000.0000 0.0000 1000.0000", "3 2025 100.0000 230.0000 -130.0000"}},
        {"February",
         QDate(2025, 2, 1),
         QDate(2025, 2, 28),
         "",
         {"G 2 2025 1000.0000 0.0000 1000.0000", "Z   0.0000 0.0000 0.0000", "V   0.0000 0.0000 0.0000"},
         {"2 2025 1000.0000 0.0000 1000.0000"}},
        {"a name", {}, {}, "vakıf", {"V   0.0000 0.0000 0.0000"}, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The window is driven by hand, without menu command or preview. The kind is set before
        // the window is made, the criteria are filled in after FormShow, and the results are read
        // after sorguyuAc and before FormClose.
        Banka_Rapor_Turu = 6;
        TFrm_Banka_Rapor r;
        r.FormShow();
        tarihler(r, d.ftarih, d.etarih);
        r.Sorgu_banka->setText(QString::fromUtf8(d.banka));
        r.sorguyuAc();
        EXPECT_EQ(satirlar(r.Tbl_Rapor1, {"BANKA_KODU", "AY_DEGER", "YIL_DEGER", "TBORC", "TALACAK", "BAKIYE"}),
                  d.hesaplar);
        EXPECT_EQ(satirlar(r.Tbl_Rapor3, {"AY_DEGER", "YIL_DEGER", "TBORC", "TALACAK", "BAKIYE"}), d.aylar);
        r.FormClose();
    }
}

TEST_F(Raporlar, CashReportsAndTheCashBalanceListAgreeWithTheCashLedger)
{
    // yon 1 is money in and is stored as kind 92, yon 2 is money out and stored as kind 93. The
    // amount is always given as positive; the direction alone decides its sign in the balance.
    auto kasa = [this](qint64 id, const char* tarih, const char* saat, int yon, const char* evrak, const char* tutar) {
        exec(QStringLiteral("insert into KASA_HAREKET (KASA_ID, TARIH, SAAT, TIPI, GIRIS_CIKIS, EVRAK_NO, TUTAR, "
                            "ISLEM_SEKLI) values (?, ?, ?, ?, ?, ?, ?, 'NAKİT')"),
             {id, QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate),
              QTime::fromString(QString::fromLatin1(saat)), yon == 1 ? 92 : 93, yon, QString::fromUtf8(evrak),
              num(tutar)});
    };
    kasa(kasaA, "2025-02-10", "12:00:00", 1, "K-ŞUBAT", "500");
    // Written before the movement of 09:00 on the same day, so that an order by entry and an order
    // by time give different rows.
    kasa(kasaA, "2025-03-03", "16:00:00", 2, "K-MART-2", "120");
    kasa(kasaA, "2025-03-03", "09:00:00", 1, "K-MART-1", "30");
    // The kept balances follow the ledger.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GELIR_TUTAR) - sum(GIDER_TUTAR) from KASA_BAKIYE where KASA_ID = ?"),
                             {kasaA})),
              num("410.0000"));

    const QStringList kolonlar{QStringLiteral("KASA"), QStringLiteral("TARIH"), QStringLiteral("EVRAK_NO"),
                               QStringLiteral("GELIR_TUTAR"), QStringLiteral("GIDER_TUTAR"), QStringLiteral("BAKIYE")};
    QList<QStringList> rows;
    const QString t = rapor<TFrm_Kasa_Rapor>(
        "KasaRapor", "Kasa Ekstresi", "Frm_Kasa_Rapor", [&](TFrm_Kasa_Rapor& r) { tarihler(r, mart1, mart31); }, &rows,
        kolonlar);
    ASSERT_EQ(rows.size(), 3);
    // The cash statement puts DEVİR into the document number column, where the account and bank
    // statements use the description.
    EXPECT_EQ(rows[0], (QStringList{"MERKEZ KASA", "2025-03-01", "DEVİR", num("500.0000"), num("0.0000"), num("500.0000")}));
    EXPECT_EQ(rows[1][2], QStringLiteral("K-MART-1")) << "by time within a day";
    // The balance by hand: 500 carried over, 530 after the 30 that came in, and 410 after the 120
    // that went out.
    EXPECT_EQ(rows[2].mid(2), (QStringList{"K-MART-2", num("0.0000"), num("120.0000"), num("410.0000")}));
    EXPECT_TRUE(t.contains(money("410"))) << t.toStdString();

    rapor<TFrm_Kasa_Rapor>("KasaRapor", "Kasa Ekstresi", "Frm_Kasa_Rapor",
                           [&](TFrm_Kasa_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_etarih, mart31); }, &rows,
                           kolonlar);
    // Three rows as before, but for another reason: February's movement now stands in place of the
    // carry-over. The count alone could not tell the two apart, so the next line looks at the
    // first row.
    EXPECT_EQ(rows.size(), 3) << "one date: no carry-over, every movement";
    EXPECT_EQ(rows[0][2], QStringLiteral("K-ŞUBAT"));

    // The cash balance report does use a date given alone: up to 28 February the main box holds
    // 500, without the March movements that bring it to 410.
    QString b = rapor<TFrm_Kasa_Rapor>("KasaRapor", "Kasa Bakiye", "Frm_Kasa_Rapor", [](TFrm_Kasa_Rapor& r) {
        qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 2, 28));
    });
    EXPECT_TRUE(b.contains(QStringLiteral("MERKEZ KASA")) && b.contains(QStringLiteral("ŞUBE KASA"))) << b.toStdString();
    EXPECT_TRUE(b.contains(money("500"))) << b.toStdString();
    b = rapor<TFrm_Kasa_Rapor>("KasaRapor", "Kasa Bakiye", "Frm_Kasa_Rapor", [](TFrm_Kasa_Rapor& r) {
        r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(3));
    });
    EXPECT_TRUE(b.contains(QStringLiteral("ŞUBE KASA")) && !b.contains(QStringLiteral("MERKEZ"))) << b.toStdString();
    b = rapor<TFrm_Kasa_Rapor>("KasaRapor", "Kasa Hareket", "Frm_Kasa_Rapor", [&](TFrm_Kasa_Rapor& r) {
        tarihler(r, mart1, mart31);
        // Kind 93 is the money going out, so of the two movements of 3 March only the later one
        // stays.
        tikla(r.cb_tipi, {93});
    });
    EXPECT_TRUE(b.contains(QStringLiteral("K-MART-2")) && !b.contains(QStringLiteral("K-MART-1"))) << b.toStdString();

    // The balance list opens filled and on top, boxes without movements at
    // zero; its levels as their captions say.
    qv::shell::commands().action(QStringLiteral("Kasa"), QStringLiteral("Kasa Bakiye Listesi"))->trigger();
    // The command leaves its window in this global. It is not modal, so the test goes on with it
    // directly and no handler is queued.
    ASSERT_NE(Frm_Kasa_Bakiye, nullptr);
    TFrm_Kasa_Bakiye* w = Frm_Kasa_Bakiye;
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The rows as name=balance, read anew at each call, so it can be used again after every
    // search.
    auto liste = [w] {
        QStringList out;
        for (int i = 0; i < w->liste()->recordCount(); ++i)
            out << text(w->liste()->valueAt(i, w->liste()->fieldIndex(QStringLiteral("KASA")))) + u'='
                       + text(w->liste()->valueAt(i, w->liste()->fieldIndex(QStringLiteral("BAKIYE"))));
        return out;
    };
    EXPECT_EQ(liste(), (QStringList{"MERKEZ KASA=410.0000", "ŞUBE KASA=0.0000"}));
    // Here 1 keeps balances above zero, 3 those at zero, and 2 neither of the two, so with no box
    // below zero it finds nothing. The values are particular to this window: in the account
    // balance list 1 keeps the negative balances.
    for (const auto& [seviye, beklenen] : {std::pair{1, QStringList{"MERKEZ KASA=410.0000"}},
                                           std::pair{2, QStringList{}},
                                           std::pair{3, QStringList{"ŞUBE KASA=0.0000"}}}) {
        // Choosing the level only sets the criterion; the button reads the list again.
        w->Sorgu_diger->setCurrentIndex(w->Sorgu_diger->findData(seviye));
        w->cxButton1->click();
        EXPECT_EQ(liste(), beklenen) << seviye;
    }
    w->close();
}

// Amounts are typed as the window shows them: "1.000" is a thousand and
// "1.000,00" too, never one nor no bound at all; a text that is no number
// is refused, naming the field, and runs nothing.
TEST_F(Raporlar, TheBalanceRangeReadsAmountsAsTheyAreTyped)
{
    // A1 1050, C1 70, C2 50, Başak 0; the ends are left out.
    const struct {
        const char* fbakiye;
        const char* ebakiye;
        QStringList beklenen;
        QStringList olmayan;
    } durumlar[] = {
        {"0", "1.000,00", {"C1", "C2", "Toplam: 2"}, {"Akdeniz", "Başak"}},
        {"0", "1.000", {"C1", "C2", "Toplam: 2"}, {"Akdeniz", "Başak"}},
        {"60", "1.100", {"Akdeniz", "C1", "Toplam: 2"}, {"Başak"}},
        {"-1", "60,5", {"C2", "Başak", "Toplam: 2"}, {"Akdeniz"}},
        {"0", "1050.5", {"Akdeniz", "C1", "C2", "Toplam: 3"}, {"Başak"}},
    };
    // "1.000" read as one would lose both C1 and C2, and read as no bound would let Akdeniz in. In
    // "1050.5" the dot is a decimal point, so the range reaches just past 1050 and takes Akdeniz
    // in, while "60,5" lies between C2 with 50 and C1 with 70.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.fbakiye) + " - " + d.ebakiye);
        const QString t = rapor<TFrm_Cari_Rapor>("CariRapor", "Bakiye Listesi", "Frm_Cari_Rapor", [&](TFrm_Cari_Rapor& r) {
            r.Sorgu_fbakiye->setText(QString::fromUtf8(d.fbakiye));
            r.Sorgu_ebakiye->setText(QString::fromUtf8(d.ebakiye));
        });
        ASSERT_FALSE(t.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        for (const QString& s : d.beklenen)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : d.olmayan)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
    // Cleared so that the list below holds the refusal alone.
    dialogs.clear();
    EXPECT_TRUE(rapor<TFrm_Cari_Rapor>(
                    "CariRapor", "Bakiye Listesi", "Frm_Cari_Rapor",
                    [](TFrm_Cari_Rapor& r) {
                        r.Sorgu_fbakiye->setText(QStringLiteral("0"));
                        // Two dots with a single digit after the last one fit neither thousands
                        // nor decimals, so no number can be read.
                        r.Sorgu_ebakiye->setText(QStringLiteral("1.000.0"));
                    },
                    nullptr, {}, false)
                    .isEmpty());
    // The refusal must be the only message and carry the field's caption and the text as typed.
    // The run above already showed that no preview came.
    EXPECT_EQ(dialogs.texts(), QStringList{qv::platform::typedNumberRefusal(QStringLiteral("Bakiye Aralık"),
                                                                             QStringLiteral("1.000.0"))});
}

// The worksheet's amounts typed into its cells as the user types them.
TEST_F(Raporlar, TheAverageDueDateReadsTypedAmounts)
{
    const QDate bugun = QDate::currentDate();
    // Typed into the cell's own editor and committed, as leaving the cell does.
    auto yaz = [](QTableWidget* grid, int satir, const QString& metin) {
        // Column 1 holds the amount; 0 is the due date and 2 the days.
        const QModelIndex i = grid->model()->index(satir, 1);
        QAbstractItemDelegate* d = grid->itemDelegateForIndex(i);
        // The editor is held here and deleted when the lambda ends. It goes before its parent, the
        // viewport, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(d->createEditor(grid->viewport(), QStyleOptionViewItem(), i));
        auto* e = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(e, nullptr);
        d->setEditorData(e, i);
        // Emptied first, so that the typed text replaces the cell's old amount instead of being
        // added to it.
        e->clear();
        QTest::keyClicks(e, metin);
        // Hands the text over to the grid. A text that is no number is refused at this step and
        // the cell keeps its old value, as the check further down shows.
        d->setModelData(e, grid->model(), i);
    };
    const struct {
        const char* birinci;
        const char* ikinci;
    } durumlar[] = {{"1.000", "3000"}, {"1.000,00", "3.000,00"}, {"1000", "3.000"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.birinci) + " / " + d.ikinci);
        // Set at the end of the handler. Without it the test would pass unnoticed if the window
        // never opened and none of the checks in the handler ran.
        bool goruldu = false;
        // Queued first, because Ortalama_Vade_Ac below does not return until this handler has
        // closed the window.
        modal.queue(QStringLiteral("Frm_Ortalama_Vade"), [&](QDialog& pencere) {
            auto& w = static_cast<TFrm_Ortalama_Vade&>(pencere);
            // Adds one row per click, the two rows filled in next.
            w.bt_ekle->click();
            w.bt_ekle->click();
            w.cxGrid1->item(0, 0)->setData(Qt::EditRole, bugun.addDays(30));
            w.cxGrid1->item(1, 0)->setData(Qt::EditRole, bugun.addDays(60));
            yaz(w.cxGrid1, 0, QString::fromUtf8(d.birinci));
            yaz(w.cxGrid1, 1, QString::fromUtf8(d.ikinci));
            w.bt_hesapla->click();
            // (30 * 1000 + 60 * 3000) / 4000 = 52.5, shown with a decimal comma and two places. It
            // is the same in all three cases, which differ only in how the amounts are typed.
            EXPECT_EQ(w.ed_ort_gun->text(), QStringLiteral("52,50"));
            EXPECT_EQ(w.ed_ort_tarih->text(), bugun.addDays(52).toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

            // A cell or a rate that is no number is refused, naming it.
            yaz(w.cxGrid1, 1, QStringLiteral("3.000,0.0"));
            EXPECT_EQ(dialogs.texts(), QStringList{qv::platform::typedNumberRefusal(QStringLiteral("Tutar"),
                                                                                     QStringLiteral("3.000,0.0"))});
            // Whichever way it was typed, the amount is shown as "3.000,00", and the refused text
            // has not replaced it.
            EXPECT_EQ(w.cxGrid1->item(1, 1)->text(), QStringLiteral("3.000,00")) << "the cell keeps its amount";
            // Each refusal is checked as the whole list of messages, so the one before it has to
            // be cleared.
            dialogs.clear();
            w.ed_faiz->setText(QStringLiteral("%3"));
            w.bt_hesapla->click();
            EXPECT_EQ(dialogs.texts(), QStringList{qv::platform::typedNumberRefusal(QStringLiteral("Aylık Faiz Oranı %"),
                                                                                     QStringLiteral("%3"), false)});
            dialogs.clear();
            // Closes the modal window, which lets the call that opened it return.
            w.reject();
            goruldu = true;
        });
        Ortalama_Vade_Ac();
        EXPECT_TRUE(goruldu);
    }
}

// Due dates typed into new rows' cells, with or without dots, are the dates
// the worksheet reckons with.
TEST_F(Raporlar, TheAverageDueDateReckonsWithTheDatesTypedIntoItsCells)
{
    const QDate bugun = QDate::currentDate();
    bool goruldu = false;
    modal.queue(QStringLiteral("Frm_Ortalama_Vade"), [&](QDialog& pencere) {
        auto& w = static_cast<TFrm_Ortalama_Vade&>(pencere);
        // One date with dots and one as bare digits. Both lie a known number of days after today,
        // so the expected average does not depend on the day the test runs.
        const struct {
            QString vade;
            const char* tutar;
        } satirlar[] = {{bugun.addDays(30).toString(QStringLiteral("dd.MM.yyyy")), "1000"},
                        {bugun.addDays(60).toString(QStringLiteral("ddMMyyyy")), "3000"}};
        for (int r = 0; r < 2; ++r) {
            QTest::mouseClick(w.bt_ekle, Qt::LeftButton);
            // A new row must leave the cursor in its date cell, because the next line types into
            // the current cell without choosing one.
            ASSERT_EQ(w.cxGrid1->currentColumn(), 0);
            qv::test::hucreyeYaz(w.cxGrid1, satirlar[r].vade);
            w.cxGrid1->setCurrentCell(r, 1);
            qv::test::hucreyeYaz(w.cxGrid1, QString::fromLatin1(satirlar[r].tutar));
        }
        QTest::mouseClick(w.bt_hesapla, Qt::LeftButton);
        // Column 2 shows the days worked out from the typed date; a date misread by day or month
        // would show here before it reaches the average.
        EXPECT_EQ(w.cxGrid1->item(0, 2)->text(), QStringLiteral("30"));
        EXPECT_EQ(w.cxGrid1->item(1, 2)->text(), QStringLiteral("60"));
        EXPECT_EQ(w.ed_ort_gun->text(), QStringLiteral("52,50"));
        EXPECT_EQ(w.ed_ort_tarih->text(), bugun.addDays(52).toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        w.reject();
        goruldu = true;
    });
    Ortalama_Vade_Ac();
    EXPECT_TRUE(goruldu);
}

// A date typed over a filled criterion, chosen whole with Ctrl+A or with a
// mouse drag, is the date the report asks for.
TEST_F(Raporlar, ADateTypedOverAFilledCriterionIsTheOneAsked)
{
    using qv::test::Secim;
    // Tumu chooses the text with Ctrl+A and Surukle with a mouse drag; yazilan is what is then
    // typed over it.
    const struct {
        Secim secim;
        const char* yazilan;
        QDate bas;
    } durumlar[] = {{Secim::Tumu, "01.03.2025", mart1}, {Secim::Tumu, "01032025", mart1},
                    {Secim::Surukle, "10.03.2025", QDate(2025, 3, 10)}};
    QList<QStringList> rows;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yazilan);
        const QString t = rapor<TFrm_Cari_Rapor>(
            "CariRapor", "Cari Hesap Ekstresi", "Frm_Cari_Rapor",
            [&](TFrm_Cari_Rapor& r) {
                // The box is filled with a date later than the end of the period, so if the typing
                // did not replace it the report could not start in March.
                tarihler(r, QDate(2026, 12, 17), mart31);
                // Checked twice, as the text the box shows and as the date the report will read
                // from it.
                EXPECT_EQ(qv::test::ustuneYaz(r.Sorgu_ftarih, d.secim, d.yazilan, r.Sorgu_UNVANI),
                          d.bas.toString(QStringLiteral("dd.MM.yyyy")));
                EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_ftarih), QVariant(d.bas));
            },
            &rows, {QStringLiteral("KODU"), QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA")});
        ASSERT_FALSE(rows.isEmpty());
        // A1 has movements before either start, so the first row is its carry-over, dated with the
        // start of the period. That makes it a direct sign of which date was asked for.
        EXPECT_EQ(rows.first()[0], QStringLiteral("A1"));
        EXPECT_EQ(rows.first()[1].section(u'.', 0, 0), d.bas.toString(Qt::ISODate));
        EXPECT_EQ(rows.first()[2], QStringLiteral("DEVİR"));
        EXPECT_TRUE(t.contains(d.bas.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - 31.03.2025")))
            << t.toStdString();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(Raporlar, TheAccountBalanceListFiltersBySignAndDate)
{
    qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Cari Bakiye Listesi"))->trigger();
    ASSERT_NE(Frm_Cari_Bakiye, nullptr);
    TFrm_Cari_Bakiye* w = Frm_Cari_Bakiye;
    EXPECT_FALSE(w->liste()->isActive()) << "nothing is read at opening";
    auto liste = [w] {
        QStringList out;
        for (int i = 0; i < w->liste()->recordCount(); ++i)
            out << text(w->liste()->valueAt(i, w->liste()->fieldIndex(QStringLiteral("KODU")))) + u'='
                       + text(w->liste()->valueAt(i, w->liste()->fieldIndex(QStringLiteral("BAKIYE"))));
        return out;
    };
    // Data value 3 keeps the zero balances.
    w->Sorgu_diger->setCurrentIndex(w->Sorgu_diger->findData(3));
    w->cxButton1->click();
    EXPECT_EQ(liste(), (QStringList{"B1=0.0000"})) << "no dates: an account without movements is zero";
    w->Sorgu_diger->setCurrentIndex(w->Sorgu_diger->findData(1));
    qv::platform::setOptionalDate(w->Sorgu_ftarih, QDate(2025, 2, 1));
    qv::platform::setOptionalDate(w->Sorgu_etarih, QDate(2025, 2, 28));
    w->cxButton1->click();
    // Data value 1 keeps the balances below zero. In February A1 stands at 700 and C2 at -40, so
    // only C2 is left.
    EXPECT_EQ(liste(), (QStringList{"C2=-40.0000"}));
    // The footer's figures under the same criteria as the rows.
    auto altlar = [w] {
        // Count, debit, credit and balance, in that order, trimmed of the blanks around them.
        QStringList out;
        for (QLabel* l : {w->lbl_kayit_sayisi, w->lbl_borc_toplam, w->lbl_alacak_toplam, w->lbl_bakiye_toplam})
            out << l->text().trimmed();
        return out;
    };
    EXPECT_EQ(altlar().first(), QStringLiteral("1"));
    EXPECT_EQ(altlar().last(), QStringLiteral("-40,00"));
    // Data value 0 sets no condition on the sign; the February dates from the search before are
    // still in their boxes.
    w->Sorgu_diger->setCurrentIndex(w->Sorgu_diger->findData(0));
    w->cxButton1->click();
    // C1 and B1 did not move in February and are missing, although B1 was listed at zero when no
    // dates were given.
    EXPECT_EQ(liste().size(), 2) << "a date range leaves out the accounts without movements in it";
    EXPECT_EQ(liste().first(), QStringLiteral("A1=700.0000"));
    // 1000 debit against 300 + 40 = 340 credit. The balance is 700 - 40 = 660, so negative rows
    // lower the total.
    EXPECT_EQ(altlar(), (QStringList{"2", "1.000,00", "340,00", "660,00"})) << "the footer sums the listed rows";
    w->close();
}

} // namespace

// A statement of many pages: the preview comes with its first page while
// the ledger is still mostly unread, exports and prints the whole, and a
// preview closed before its end stops the reading and ends the snapshot.
TEST_F(Raporlar, ALongStatementShowsItsFirstPageBeforeTheLedgerIsRead)
{
    constexpr int kSatir = 3000;
    // One statement makes all the rows on the server. The date moves on by a day after every ten
    // rows, so 3000 rows take 300 days and end in October 2025, within the year asked for below.
    // The document numbers run from Y00000 to Y02999.
    exec(QStringLiteral("execute block (c integer = ?, n integer = ?) as declare i integer = 0; "
                        "declare d date = '2025-01-01'; begin while (i < n) do begin "
                        "insert into CARI_HAREKET (ID, CARI_ID, TARIH, TIPI, EVRAK_NO, BORC, ALACAK, BORC_ALACAK) "
                        "values (gen_id(GEN_CARI_HAREKET_ID, 1), : c, : d, 1, 'Y' || lpad(: i, 5, '0'), 1, 0, 1); "
                        "i = i + 1; if (mod(i, 10) = 0) then d = d + 1; end end"),
         {int(a), kSatir});
    // The new rows and the five movements A1 already has from the constructor.
    const int hepsi = kSatir + 5;
    // This attachment's reads of records and its running transactions, each
    // asked in a transaction of its own.
    const auto okunan = [this] {
        // Firebird's monitoring tables keep the state of their first reading for the rest of a
        // transaction, so two readings in one transaction would give the same count. Sequential
        // and indexed reads are added up, whichever way the statement is read.
        return committed(QStringLiteral("select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$ATTACHMENTS a "
                                        "join MON$RECORD_STATS r on (r.MON$STAT_ID = a.MON$STAT_ID) "
                                        "where a.MON$ATTACHMENT_ID = current_connection"))
            .toLongLong();
    };
    const auto islemler = [this] {
        return committed(QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = current_connection"))
            .toLongLong();
    };
    const QString pdf = QDir(programFolder()).filePath(QStringLiteral("uzun.pdf"));
    // The first round exports from the unfinished preview and so forces the rest to be read; the
    // second closes it at once.
    for (const bool disari : {true, false}) {
        SCOPED_TRACE(disari ? "exported while laying out" : "closed while laying out");
        modal.queue(QStringLiteral("Frm_Cari_Rapor"), [&](QDialog& d) {
            auto& r = static_cast<TFrm_Cari_Rapor&>(d);
            tarihler(r, QDate(2025, 1, 1), QDate(2025, 12, 31));
            r.Sorgu_UNVANI->setText(QStringLiteral("akdeniz"));
            // Both figures are taken before the report starts, as the marks the later counts are
            // compared with.
            const qint64 acik = islemler();
            const qint64 once = okunan();
            bool gosterildi = false;
            // Queued from within the first handler, before the click on bt_raporla that opens the
            // preview.
            modal.queue(QStringLiteral("frxPreview"), [&](QDialog& pd) {
                gosterildi = true;
                auto& p = static_cast<qv::report::PreviewDialog&>(pd);
                // Fewer than 1502 record reads since the click, for a statement of 3005 rows.
                EXPECT_LT(okunan() - once, hepsi / 2) << "the ledger was read through before the first page";
                EXPECT_FALSE(p.layoutFinished());
                EXPECT_EQ(p.pageCount(), 1);

                // What the window draws (laid out, not shown: nothing more
                // is laid out meanwhile): the counter whole in its label and
                // page 1's rows.
                p.resize(900, 700);
                // The window is not on screen, so its layout has to be activated by hand before
                // the sizes of its children can be trusted.
                p.layout()->activate();
                // The number of pages is not known until the layout has ended, hence the question
                // mark.
                EXPECT_EQ(p.lbl_sayfa->text(), QStringLiteral("Sayfa 1 / ?"));
                // The text must fit the label's inner width, or the counter would be cut off.
                EXPECT_LE(p.lbl_sayfa->fontMetrics().horizontalAdvance(p.lbl_sayfa->text()),
                          p.lbl_sayfa->contentsRect().width());
                QWidget* sayfa = p.findChild<QScrollArea*>(QStringLiteral("scroll"))->widget();
                const QImage resim = sayfa->grab().toImage();
                int koyu = 0;
                // Counts the dark pixels between a tenth and a half of the page's height. An empty
                // page would have next to none there.
                for (int y = resim.height() / 10; y < resim.height() / 2; ++y)
                    for (int x = 0; x < resim.width(); ++x)
                        koyu += qGray(resim.pixel(x, y)) < 100;
                EXPECT_GT(koyu, 2000) << "page 1's rows are not drawn";
                // Drawing the page must not have moved the layout on.
                EXPECT_FALSE(p.layoutFinished());
                if (disari) {
                    EXPECT_TRUE(p.exportTo(qv::report::ExportFormat::Pdf, pdf));
                    const QStringList sayfalar = qv::test::pdfPages(pdf);
                    // Far more than one page for 3005 rows; it also keeps first and last below
                    // from being called on an empty list.
                    ASSERT_GT(sayfalar.size(), 40);
                    EXPECT_TRUE(sayfalar.first().contains(QStringLiteral("Y00000")));
                    // Each page carries its own number and the final total, so the total must be
                    // known by the time the pages are written, though the preview still showed a
                    // question mark.
                    for (int i = 0; i < sayfalar.size(); ++i)
                        EXPECT_TRUE(sayfalar[i].contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(sayfalar.size())))
                            << i;
                    // The count on the last page covers the whole ledger of A1, 3005 rows, so the
                    // export did not stop at what had been laid out.
                    EXPECT_TRUE(sayfalar.last().contains(QStringLiteral("Toplam: %1").arg(hepsi)));
                }
                p.reject();
            });
            // Opens the preview and returns after its handler has closed it.
            r.bt_raporla->click();
            EXPECT_TRUE(gosterildi);
            // Exported, every row was read; closed early, none is read further.
            EXPECT_EQ(r.Tbl_Rapor1->isActive(), disari);
            // As many transactions as before the report: the one it read its snapshot in has
            // ended, after an export as well as after an early close.
            EXPECT_EQ(islemler(), acik);
            r.bt_kapat->click();
        });
        qv::shell::commands().action(QStringLiteral("CariRapor"), QStringLiteral("Cari Hesap Ekstresi"))->trigger();
        // Both queued handlers have been used, so the window and the preview each opened in this
        // round.
        EXPECT_EQ(modal.pendingHandlers(), 0);
    }
}
