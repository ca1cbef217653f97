// The cheque and note reports: the aging and rediscount figures, the state
// and kind choices on them, what each kind prints against the cards and
// payrolls the database holds, and the values the last two kinds insist on.

#include "tests/cash/raporfixture.h"

#include "accounts/cs_rapor.h"
#include "data/statement.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using qv::data::Numeric;

// Cards of 2025 taken in, endorsed and given, valued on 1 March 2025:
//   K1 customer cheque 10000 due 9 June (100 days on), in the portfolio
//   K2 customer cheque  2500 due 20 February (9 days past), endorsed to B1
//   K3 customer note    4000 due 30 March (29 days on), in the portfolio
//   K4 own cheque       1500 due 31 March (30 days on), given to B1
//   K5 customer note     700 without a due date, an opening card
//   K6 customer cheque  3000 due 1 July (122 days on), in the portfolio
class CsRaporlar : public qv::test::RaporFixture {
protected:
    // The cards are stored before the payrolls because a line needs both keys. K2 enters with BG-1
    // and only then leaves with BC-1, so the endorsement is its last movement. No state or amount
    // is written after that: the tests expect K2 in state 2 and BG-1 at 15500 (10000 + 2500 +
    // 3000) purely as a result of these lines.
    CsRaporlar()
    {
        sablonlar(QStringLiteral("CekSenet"), {"Rp110", "Rp111", "Rp112", "Rp113", "Rp114", "Rp115", "Rp116", "Rp117",
                                               "Rp118"});
        const qint64 k1 = kart("K1", 1, "10000", QDate(2025, 6, 9));
        const qint64 k2 = kart("K2", 1, "2500", QDate(2025, 2, 20));
        const qint64 k3 = kart("K3", 2, "4000", QDate(2025, 3, 30));
        const qint64 k4 = kart("K4", 3, "1500", QDate(2025, 3, 31));
        kart("K5", 2, "700", QVariant(QMetaType::fromType<QDate>()), a);
        const qint64 k6 = kart("K6", 1, "3000", QDate(2025, 7, 1));
        const qint64 cekGiris = bordro(141, "BG-1", a, QDate(2025, 2, 1));
        satir(cekGiris, k1);
        satir(cekGiris, k2);
        satir(cekGiris, k6);
        satir(bordro(142, "BG-2", a, QDate(2025, 2, 5)), k3);
        const qint64 ciro = bordro(143, "BC-1", b, QDate(2025, 2, 10));
        satir(ciro, k2);
        satir(ciro, k4);
    }

    // A card as its window saves it; an opening card when `devirCari` is given.
    qint64 kart(const char* portfoy, int tip, const char* tutar, const QVariant& vade, const QVariant& devirCari = {})
    {
        // The first state by kind: customer cheques and notes (1, 2) start in state 1, own cheques
        // in 3, own notes in 4. Index 0 only fills the place, and `tip` has to stay within 1 to 4
        // because nothing checks it here.
        const int ilk[] = {0, 1, 1, 3, 4};
        // An omitted argument is an invalid QVariant, while an account key is a valid one. The
        // test is for validity, not null: the typed empty date K5 passes as `vade` is valid too,
        // and is bound as a null date.
        const bool devir = devirCari.isValid();
        // An opening card gets its account at once, in both account columns, since no payroll will
        // give it one. For the others both stay null, DEVIRDURUM as well, and the account comes
        // from their payroll. The amount travels as text, so no binary fraction can creep in.
        return committed(QStringLiteral("insert into CEKSENET (PORTFOYNO, SERINO, TIP, DURUM, TUTAR, VADE, BORCLU, "
                                        "BANKAADI, DEVIR, DEVIRDURUM, DEVIR_B_CARI_ID, B_CARI_ID) "
                                        "values (?, ?, ?, ?, ?, ?, ?, 'GARANTİ', ?, ?, ?, ?) returning ID"),
                         {QString::fromLatin1(portfoy), QStringLiteral("S-") + QString::fromLatin1(portfoy), tip,
                          ilk[tip], QString::fromLatin1(tutar), vade,
                          QStringLiteral("BORÇLU ") + QString::fromLatin1(portfoy), devir ? 1 : 0,
                          devir ? QVariant(ilk[tip]) : QVariant(), devirCari, devirCari})
            .toLongLong();
    }
    // No total is written: the payroll's TUTAR is left for its lines to bring about, and the
    // reports are later held to that column.
    qint64 bordro(int tur, const char* no, qint64 cari, const QDate& tarih)
    {
        return committed(QStringLiteral("insert into CSBORDRO (TUR, TARIH, BORDRONO, CARI_ID) values (?, ?, ?, ?) "
                                        "returning ID"),
                         {tur, tarih, QString::fromLatin1(no), cari})
            .toLongLong();
    }
    void satir(qint64 bordroId, qint64 kartId)
    {
        exec(QStringLiteral("insert into CSBORDRODETAY (BORDRO_ID, CEKSENET_ID) values (?, ?)"), {bordroId, kartId});
    }

    // The money text of a sum the database gives.
    QString toplam(const QString& sql, const QVariantList& params = {})
    {
        // The sum is put through the same money() as the literal amounts, so it can be searched
        // for in a page's text. The buffer qPrintable makes lives only until the end of this
        // statement, so the pointer must not be kept.
        const QVariant v = committed(sql, params);
        return money(qPrintable(text(v)));
    }

    // Runs one report of the cheque and note menu and returns its printed text; `doldur` sets the
    // criteria window first. With `satirlar` the rows come back too, each holding the `kolonlar`
    // in the order given. The callback is a template argument so that both bare lambdas and the
    // std::function members of the case tables fit.
    template <class F>
    QString cs(const char* komut, F doldur, QList<QStringList>* satirlar = nullptr, const QStringList& kolonlar = {},
               bool onizleme = true)
    {
        return rapor<TFrm_Cs_Rapor>("CekSenetRapor", komut, "Frm_Cs_Rapor", std::function<void(TFrm_Cs_Rapor&)>(doldur),
                                    satirlar, kolonlar, onizleme);
    }

    // The kind is looked up by the value stored with the item, not by its position, as the window
    // offers fewer kinds for some reports. A kind that is not offered gives -1, which leaves the
    // box without a choice.
    static void secTip(TFrm_Cs_Rapor& r, int tip) { r.Sorgu_TIPI->setCurrentIndex(r.Sorgu_TIPI->findData(tip)); }

    // The window proposes today, so each test that counts days sets this date instead; otherwise
    // the expected days would change with every run.
    const QDate mart1{2025, 3, 1};
};

TEST_F(CsRaporlar, AgingPutsEachPaperInItsPeriodAndFiltersByStateAndKind)
{
    // The order matters below: column 0 is the key of the comparison and column 4 the account by
    // which the rows are ordered.
    const QStringList kolonlar{QStringLiteral("PORTFOYNO"), QStringLiteral("GUN"), QStringLiteral("ARALIK"),
                               QStringLiteral("TUR"), QStringLiteral("CS_CARIADI")};
    QList<QStringList> rows;
    const QString t = cs(
        "Çek/Senet Yaşlandırma",
        [&](TFrm_Cs_Rapor& r) {
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Çek/Senet Sorgula"));
            // The proposals are checked before anything is changed: today's date, periods of 30
            // days and every kind.
            EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_ftarih).toDate(), QDate::currentDate());
            EXPECT_EQ(r.Sorgu_YAS->text(), QStringLiteral("30"));
            EXPECT_EQ(r.Sorgu_TIPI->currentText(), QStringLiteral("Tümü"));
            EXPECT_FALSE(r.Sorgu_FVADE->isVisibleTo(&r)) << "only the aging page shows";
            qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1);
        },
        &rows, kolonlar);
    // Ordered by account: a customer's paper under the account it came
    // from, endorsed or not, an own paper under the one it went to.
    QHash<QString, QStringList> byCard;
    for (const QStringList& s : rows)
        byCard.insert(s[0], s.mid(1));
    // With 30-day periods a paper due on or after the date falls in period days / 30 + 1: 29 days
    // give 1, 30 give 2, 100 give 4 and 122 give 5. K2, nine days past, goes to period 0, and K5
    // without a due date has neither days nor period.
    const QHash<QString, QStringList> beklenen{
        {"K1", {"100", "4", "1", "Akdeniz Gıda"}},  {"K2", {"-9", "0", "2", "Akdeniz Gıda"}},
        {"K3", {"29", "1", "1", "Akdeniz Gıda"}},   {"K4", {"30", "2", "3", "Başak Ticaret"}},
        {"K5", {"", "", "1", "Akdeniz Gıda"}},      {"K6", {"122", "5", "1", "Akdeniz Gıda"}},
    };
    EXPECT_EQ(byCard, beklenen);
    // The hash would swallow a card listed twice, so the number of rows is checked apart from it.
    // It also has to hold before first() and last() may be called.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first()[4], QStringLiteral("Akdeniz Gıda"));
    EXPECT_EQ(rows.last()[4], QStringLiteral("Başak Ticaret"));
    // Each period's sum on the page, and all of them the portfolio's total.
    for (const char* s : {"2500", "4000", "1500", "10000", "3000", "700", "21700"})
        EXPECT_TRUE(t.contains(money(s))) << s << "\n" << t.toStdString();
    // Ties the literal total to the stored cards: 10000 + 2500 + 4000 + 1500 + 700 + 3000.
    EXPECT_EQ(money("21700"), toplam(QStringLiteral("select sum(TUTAR) from CEKSENET")));
    EXPECT_TRUE(t.contains(QStringLiteral("01.03.2025"))) << t.toStdString();

    // `durumlar` are the states ticked and `tip` the kind, where an empty list or 0 leaves that
    // criterion as the window proposes it. `kartlar` is compared in order.
    struct Secim {
        const char* ad;
        QList<int> durumlar;
        int tip;
        QStringList kartlar;
    };
    // Within one account the undated paper comes first and the rest by due date: K5, then K3 (30
    // March), K1 (9 June) and K6 (1 July). K2 stands before K4 because Akdeniz sorts before Başak.
    const Secim secimler[] = {
        {"in the portfolio", {1}, 0, {"K5", "K3", "K1", "K6"}},
        {"endorsed or own", {2, 3}, 0, {"K2", "K4"}},
        {"customer notes in the portfolio", {1}, 2, {"K5", "K3"}},
        {"own cheques", {}, 3, {"K4"}},
    };
    for (const Secim& s : secimler) {
        SCOPED_TRACE(s.ad);
        // The same `rows` is handed in each round, so the comparison relies on the run replacing
        // its contents and not adding to them.
        cs(
            "Çek/Senet Yaşlandırma",
            [&](TFrm_Cs_Rapor& r) {
                qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1);
                tikla(r.cb_durum, s.durumlar);
                if (s.tip)
                    secTip(r, s.tip);
            },
            &rows, kolonlar);
        QStringList kartlar;
        for (const QStringList& row : rows)
            kartlar << row[0];
        EXPECT_EQ(kartlar, s.kartlar);
    }
    // The global report kind has to be back at 0 after the five runs, so that none of them leaves
    // its choice behind.
    EXPECT_EQ(Cs_Rapor_Turu, 0);
}

// The aging and rediscount give their rows in their reports' order without
// sorting them: namesake accounts (in the same and another case), papers
// named by their debtor (no account, an account without a name, an own
// paper not given to anyone, no debtor at all) before, among, equal to and
// after the accounts' names, undated papers and equal due dates all come as
// the database's own sort of every paper would put them.
TEST_F(CsRaporlar, AgingAndRediscountComeInTheirReportsOrder)
{
    // Shares its name with account `a` but has another key, so the papers of both must mix by due
    // date and not stay grouped by account.
    const qint64 esAd = addAccount(QStringLiteral("A3"), QStringLiteral("Akdeniz Gıda"));
    const qint64 kucuk = addAccount(QStringLiteral("A4"), QStringLiteral("akdeniz gıda"));
    const qint64 zeytin = addAccount(QStringLiteral("A5"), QStringLiteral("Zeytin A.Ş."));
    const qint64 adsiz = addAccount(QStringLiteral("A6"), QStringLiteral("Adsız"));
    // The account is added with a name that is then taken away, which leaves a paper that has an
    // account but must still be named by its debtor.
    exec(QStringLiteral("update CARI set UNVANI = null where ID = ?"), {adsiz});
    const QVariant yok;
    const QVariant tarihsiz(QMetaType::fromType<QDate>());
    // Hides the fixture's kart() within this test. It writes both account columns directly and
    // needs no payroll, so each paper can have just the mix of debtor and accounts its case calls
    // for.
    const auto kart = [&](const char* portfoy, int tip, const QVariant& vade, const QVariant& borclu,
                          const QVariant& bCari, const QVariant& iCari) {
        exec(QStringLiteral("insert into CEKSENET (PORTFOYNO, TIP, DURUM, TUTAR, VADE, BORCLU, B_CARI_ID, I_CARI_ID) "
                            "values (?, ?, 1, 100, ?, ?, ?, ?)"),
             {QString::fromLatin1(portfoy), tip, vade, borclu, bCari, iCari});
    };
    // Y1 to Y8 are to be listed under their debtor. Y3 has none and so no name at all; Y6 is an
    // own paper whose B_CARI_ID is set but which went to no one, so it counts as Ayhan's and not
    // as account `a`'s.
    kart("Y1", 1, QDate(2025, 4, 1), QStringLiteral("Akdeniz Gıda"), yok, yok);
    kart("Y2", 2, QDate(2025, 5, 1), QStringLiteral("Ayhan"), yok, yok);
    kart("Y3", 1, QDate(2025, 5, 1), yok, yok, yok);
    kart("Y4", 1, QDate(2025, 4, 2), QStringLiteral("Çınar"), adsiz, yok);
    kart("Y5", 1, tarihsiz, QStringLiteral("Zzz"), yok, yok);
    kart("Y6", 3, tarihsiz, QStringLiteral("Ayhan"), a, yok);
    kart("Y7", 1, QDate(2025, 3, 30), QStringLiteral("Akdeniz Gıda"), yok, yok);
    kart("Y8", 2, QDate(2025, 3, 30), QStringLiteral("akdeniz gıda"), yok, yok);
    kart("N1", 1, QDate(2025, 3, 15), yok, esAd, yok);
    kart("N2", 2, tarihsiz, yok, kucuk, yok);
    // An own note is listed under the account it went to, so this one belongs with Zeytin although
    // both its debtor and its B_CARI_ID point to Akdeniz Gıda.
    kart("N3", 4, QDate(2025, 3, 15), QStringLiteral("Akdeniz Gıda"), a, zeytin);

    // The reference order: the database sorts all papers itself by the given columns. CEKSENET is
    // joined only to name each row by its portfolio number.
    const auto sirasi = [&](const QString& siralama) {
        QStringList out;
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(QStringLiteral("select c.PORTFOYNO from CS_KART_HESAP k join CEKSENET c on (c.ID = k.ID) order by ")
                  + siralama);
        for (st.execute(); !st.eof(); st.next())
            out << st.field(0).asString();
        return out;
    };
    // The rediscount stops with a message when the rate is empty, so one is typed in; its size has
    // no bearing on the order. The numbers are joined into one string so that a mismatch shows
    // both sequences whole.
    const auto raporSirasi = [&](const char* komut) {
        QList<QStringList> rows;
        cs(
            komut,
            [&](TFrm_Cs_Rapor& r) {
                qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1);
                r.Sorgu_FAIZ_ORAN->setText(QStringLiteral("36"));
            },
            &rows, {QStringLiteral("PORTFOYNO")});
        QStringList out;
        for (const QStringList& row : rows)
            out << row[0];
        return out.join(u' ').toStdString();
    };
    // The name is compared by Turkish rules, then the due date, and the key settles what is still
    // equal, so exactly one order is right.
    const QStringList yas = sirasi(QStringLiteral("k.CS_CARIADI collate pxw_turk, k.VADE, k.ID"));
    // The fixture's six cards and the eleven above. Y5 ends the list because its debtor Zzz sorts
    // even after Zeytin A.Ş.
    ASSERT_EQ(yas.size(), 17);
    EXPECT_EQ(yas.first(), QStringLiteral("Y3")) << "no name comes first";
    EXPECT_EQ(yas.last(), QStringLiteral("Y5"));
    EXPECT_EQ(raporSirasi("Çek/Senet Yaşlandırma"), yas.join(u' ').toStdString());
    // Here names play no part: the undated papers lead, and equal dates, such as K3, Y7 and Y8 on
    // 30 March, are settled by the key.
    EXPECT_EQ(raporSirasi("Çek/Senet Reeskont Raporu"), sirasi(QStringLiteral("k.VADE, k.ID")).join(u' ').toStdString());
}

TEST_F(CsRaporlar, RediscountIsTheInnerDiscountOfEachPaperOnTheValuationDate)
{
    exec(QStringLiteral("update TANIMLAR set FAIZ_ORAN = 36"));
    // The statement above changes only the table. The data set already open keeps its old row
    // until it is reopened, and the window takes the rate it proposes from there.
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    const QStringList kolonlar{QStringLiteral("PORTFOYNO"), QStringLiteral("GUN"), QStringLiteral("REESKONT"),
                               QStringLiteral("NET_DEGER")};
    QList<QStringList> rows;
    // tutar * 36 * gün / (360 * 100 + 36 * gün), to the kuruş.
    const QString t = cs(
        "Çek/Senet Reeskont Raporu",
        [&](TFrm_Cs_Rapor& r) {
            EXPECT_EQ(r.Sorgu_FAIZ_ORAN->text(), QStringLiteral("36,00"));
            EXPECT_EQ(r.Sorgu_YIL_GUN->text(), QStringLiteral("360"));
            qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1);
        },
        &rows, kolonlar);
    // An inner discount is the interest on the net value, not on the face: 3887.27 at 36 % for 29
    // days of a 360-day year yields the 112.73 taken off K3's 4000. The discount is rounded to the
    // kuruş first and the net is what remains, so the two always add up to the amount. Days do not
    // go below 0 here, whereas the aging shows K2 at -9.
    const QList<QStringList> beklenen{
        {"K5", "0", "0.00", "700.0000"},         // no due date: nothing to discount
        {"K2", "0", "0.00", "2500.0000"},        // past due
        {"K3", "29", "112.73", "3887.2700"},     // 4000 * 1044 / 37044
        {"K4", "30", "43.69", "1456.3100"},      // 1500 * 1080 / 37080
        {"K1", "100", "909.09", "9090.9100"},    // 10000 * 3600 / 39600
        {"K6", "122", "326.20", "2673.8000"},    // 3000 * 4392 / 40392
    };
    EXPECT_EQ(rows, beklenen);
    // The totals add the rounded figures: 112.73 + 43.69 + 909.09 + 326.20 = 1391.71, and 21700
    // less that is 20308.29.
    for (const char* s : {"1391.71", "20308.29", "21700"})
        EXPECT_TRUE(t.contains(money(s))) << s << "\n" << t.toStdString();

    // Another rate, year and due range than proposed, customer cheques only.
    cs(
        "Çek/Senet Reeskont Raporu",
        [&](TFrm_Cs_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, mart1);
            r.Sorgu_FAIZ_ORAN->setText(QStringLiteral("18,5"));
            r.Sorgu_YIL_GUN->setText(QStringLiteral("365"));
            // The range is what keeps K2 out: it is a customer cheque as well, but was due on 20
            // February.
            qv::platform::setOptionalDate(r.Sorgu_FVADE, QDate(2025, 3, 1));
            qv::platform::setOptionalDate(r.Sorgu_EVADE, QDate(2025, 12, 31));
            secTip(r, 1);
        },
        &rows, kolonlar);
    // 10000 * 18.5 * 100 / (36500 + 1850) = 482.399; 3000 * 18.5 * 122 / (36500 + 2257) = 174.704
    EXPECT_EQ(rows, (QList<QStringList>{{"K1", "100", "482.40", "9517.6000"}, {"K6", "122", "174.70", "2825.3000"}}));
}

// Each case spoils a single value and expects one warning, no query run, nothing printed, and the
// focus on the box to be filled in.
TEST_F(CsRaporlar, AgingAndRediscountRefuseToRunWithoutTheirValues)
{
    // `boz` spoils the value, `mesaj` is the warning expected and `odak` the object name of the
    // box that must end up with the focus.
    struct Durum {
        const char* komut;
        std::function<void(TFrm_Cs_Rapor&)> boz;
        const char* mesaj;
        const char* odak;
    };
    const QList<Durum> durumlar{
        {"Çek/Senet Yaşlandırma", [](TFrm_Cs_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, {}); },
         "Yaşlandırma Başlangıç Tarihi Seçiniz !", "Sorgu_ftarih"},
        {"Çek/Senet Yaşlandırma", [](TFrm_Cs_Rapor& r) { r.Sorgu_YAS->clear(); }, "Gün Aralığı Seçiniz !", "Sorgu_YAS"},
        {"Çek/Senet Yaşlandırma", [](TFrm_Cs_Rapor& r) { r.Sorgu_YAS->setText(QStringLiteral("0")); },
         "Gün Aralığı Seçiniz !", "Sorgu_YAS"},
        {"Çek/Senet Reeskont Raporu", [](TFrm_Cs_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, {}); },
         "Değerleme Tarihi Seçiniz !", "Sorgu_ftarih"},
        {"Çek/Senet Reeskont Raporu", [](TFrm_Cs_Rapor& r) { r.Sorgu_FAIZ_ORAN->clear(); }, "Faiz Oranı Seçiniz !",
         "Sorgu_FAIZ_ORAN"},
        {"Çek/Senet Reeskont Raporu", [](TFrm_Cs_Rapor& r) { r.Sorgu_YIL_GUN->setText(QStringLiteral("0")); },
         "Gün Aralığı Seçiniz !", "Sorgu_YIL_GUN"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.mesaj);
        // The messages pile up over the rounds, so each round counts from where the last one
        // stopped.
        const int once = int(dialogs.messages().size());
        QString odak;
        // Called directly and not through cs(), because the window has to be looked at after the
        // refused run, which the last callback does.
        EXPECT_TRUE(qv::test::raporCalistir<TFrm_Cs_Rapor>(
                        modal, QDir(programFolder()).filePath(QStringLiteral("rapor.pdf")), "CekSenetRapor", d.komut,
                        "Frm_Cs_Rapor",
                        [&](TFrm_Cs_Rapor& r) {
                            // A valid rate goes in first and `boz` runs after it. The other way
                            // round, the case with the empty rate would be filled in again and the
                            // remaining cases could stop at the rate instead of their own value.
                            r.Sorgu_FAIZ_ORAN->setText(QStringLiteral("20"));
                            d.boz(r);
                        },
                        false,
                        [&](TFrm_Cs_Rapor& r) {
                            EXPECT_FALSE(r.Tbl_Rapor1->isActive()) << "nothing ran";
                            // A date box gives its focus to its own line editor.
                            QWidget* w = r.focusWidget();
                            // Climbs from the widget with the focus to the nearest one named as a
                            // criterion. If there is none, `odak` stays empty and the comparison
                            // below fails.
                            while (w && !w->objectName().startsWith(QStringLiteral("Sorgu_")))
                                w = w->parentWidget();
                            if (w)
                                odak = w->objectName();
                        })
                        .isEmpty());
        // Exactly one new message; this must hold before the last one is read.
        ASSERT_EQ(dialogs.messages().size(), once + 1);
        EXPECT_EQ(dialogs.messages().constLast().text, QString::fromUtf8(d.mesaj));
        EXPECT_EQ(dialogs.messages().constLast().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(odak, QString::fromLatin1(d.odak));
    }
}

// Every kind is held to sums read from the tables, so a join that drops or doubles a paper shows
// up as a wrong total.
TEST_F(CsRaporlar, EveryListKindPrintsTheTotalsTheDatabaseHolds)
{
    const QString hepsi = toplam(QStringLiteral("select sum(TUTAR) from CEKSENET"));
    // K1, K3, K5 and K6, 17700 in all; K2 has left by endorsement and K4 was never in the
    // portfolio.
    const QString portfoyde = toplam(QStringLiteral("select sum(TUTAR) from CEKSENET where DURUM = 1"));
    // 23500, more than the cards' 21700: K2 counts in both BG-1 and BC-1, while K5 is on no
    // payroll.
    const QString bordrolar = toplam(QStringLiteral("select sum(TUTAR) from CSBORDRO"));
    // The texts are searched for anywhere in the print, so an entry in `olmayan` must not turn up
    // even as part of another text.
    struct Durum {
        const char* komut;
        std::function<void(TFrm_Cs_Rapor&)> doldur;
        QStringList beklenen;
        QStringList olmayan;
    };
    const QList<Durum> durumlar{
        {"Çek/Senet Listesi", [](TFrm_Cs_Rapor&) {},
         {"ÇEK/SENET LİSTESİ", "Toplam: 6", hepsi, "K5", "Ciro Edildi", "Kendi Çekimiz", "Başak Ticaret"},
         {}},
        {"Çek/Senet Listesi",
         [](TFrm_Cs_Rapor& r) {
             // Each criterion drops something: the state K2 and K4, the due range K6 (1 July) and
             // the undated K5. K1 and K3 remain, 14000. The account is found by part of its name
             // in lower case.
             tikla(r.cb_durum, {1});
             qv::platform::setOptionalDate(r.Sorgu_FVADE, QDate(2025, 3, 1));
             qv::platform::setOptionalDate(r.Sorgu_EVADE, QDate(2025, 6, 30));
             r.Sorgu_CIRO_EDEN->setText(QStringLiteral("akdeniz"));
         },
         {"Toplam: 2", "K1", "K3", money("14000")},
         {"K5", "K6", "K2"}},
        {"Çek/Senet Listesi",
         [](TFrm_Cs_Rapor& r) {
             // One end of a range alone is no condition.
             qv::platform::setOptionalDate(r.Sorgu_FVADE, QDate(2025, 6, 1));
             // The lone ends would be noticed if they counted: K2 and K4 are both due before 1
             // June, and both serials lie beyond S-K1, so neither would be left.
             r.Sorgu_ESERINO->setText(QStringLiteral("S-K1"));
             r.Sorgu_CIRO_EDILEN->setText(QStringLiteral("başak"));
         },
         {"Toplam: 2", "K2", "K4", money("4000")},
         {"K1"}},
        {"Çek/Senet Listesi (Ayrıntılı)", [](TFrm_Cs_Rapor&) {},
         {"Durumlara Göre Toplamlar", "Portföyde", portfoyde, "Ciro Edildi", money("2500"), hepsi},
         {}},
        {"Çek/Senet Durum Listesi", [](TFrm_Cs_Rapor&) {},
         {"Portföyde", "Ara Toplam: 4", portfoyde, "Kendi Çekimiz", hepsi},
         {}},
        {"Çek/Senet Ciro Listesi", [](TFrm_Cs_Rapor&) {},
         {"Toplam: 4", portfoyde},
         {"K2", "K4"}},
        {"Çek/Senet Ciro Listesi",
         [](TFrm_Cs_Rapor& r) {
             // This list holds only papers still in the portfolio, so own cheques and notes are
             // not offered as kinds.
             EXPECT_EQ(r.Sorgu_TIPI->count(), 3) << "customer papers and all";
             secTip(r, 1);
         },
         {"Toplam: 2", "K1", "K6", money("13000")},
         {"K3", "K5"}},
        {"Çek/Senet Durum Toplam", [](TFrm_Cs_Rapor&) {},
         {"Portföyde", "Müşteri Çeki", money("13000"), "Müşteri Senedi", money("4700"), hepsi},
         {}},
        {"Bordro Dökümü", [](TFrm_Cs_Rapor&) {},
         {"BG-1", "BG-2", "BC-1", "ÇEK GİRİŞ", "ÇEK ÇIKIŞ (CARİ HESAP)", "Toplam: 3", bordrolar},
         {}},
        {"Bordro Dökümü",
         [](TFrm_Cs_Rapor& r) {
             tikla(r.cb_bordro_turu, {141, 142});
             // Matched against the payroll's account: the debtors of the cards read "BORÇLU K1"
             // and so on, and contain no "akdeniz".
             r.Sorgu_BORCLU->setText(QStringLiteral("akdeniz"));
         },
         {"BG-1", "BG-2", "Toplam: 2", money("19500")},
         {"BC-1"}},
        {"Bordro Dökümü (Ayrıntılı)",
         [](TFrm_Cs_Rapor& r) {
             // Both ends count, as BG-1 is dated on the first day and BG-2 on the last; BC-1
             // follows on the 10th.
             qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 2, 1));
             qv::platform::setOptionalDate(r.Sorgu_etarih, QDate(2025, 2, 5));
         },
         {"BG-1", "K1", "K2", "K6", "BG-2", "K3", "Toplam: 2", money("19500")},
         {"BC-1", "K4"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.komut);
        const QString t = cs(d.komut, d.doldur);
        // An empty text means nothing was printed; the dialogs shown meanwhile then tell why, and
        // searching the text would only repeat the failure.
        ASSERT_FALSE(t.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        for (const QString& s : d.beklenen)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : d.olmayan)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
    {
        SCOPED_TRACE("no card under the criteria: nothing printed, though the state totals have rows");
        // kart() never fills in a guarantor, so "yok" matches no card. The rows of the state
        // totals must not be enough to print a page by themselves; the user gets the message
        // instead.
        EXPECT_TRUE(cs("Çek/Senet Listesi (Ayrıntılı)", [](TFrm_Cs_Rapor& r) { r.Sorgu_KEFIL->setText(QStringLiteral("yok")); },
                       nullptr, {}, false)
                        .isEmpty());
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().constLast().text, QStringLiteral("Kayıt bulunamadı."));
    }
}

} // namespace
