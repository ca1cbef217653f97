// What the database does with cheque and note payrolls: each kind's state,
// links and ledger rows on the card it names, what a deleted line or payroll
// gives back, the payroll totals, and the balances kept from the rows.

#include "data/dberror.h"
#include "tests/documents_db/company.h"
#include "tests/documents_db/kept.h"

using namespace qv::test;
using qv::data::Numeric;

namespace {

// Works on the tables without any window. The helpers insert cards, payrolls and lines in the
// shape the windows leave them, and the tests then read the states, links, ledger rows and totals
// that the database derived from them.
class CekSenet : public Company {
protected:
    CekSenet()
    {
        customer = addAccount(QStringLiteral("ALFA LTD"));
        supplier = addAccount(QStringLiteral("BETA AŞ"));
        other = addAccount(QStringLiteral("GAMA"));
        bankA = scalar(QStringLiteral("insert into BANKA (BANKA_ADI) values ('GARANTİ') returning ID")).toInt();
        bankB = scalar(QStringLiteral("insert into BANKA (BANKA_ADI) values ('ZİRAAT') returning ID")).toInt();
        commit();
    }

    // A card as the card window leaves it in a payroll.
    int card(int tip, const char* amount, const QVariant& due = QDate(2024, 7, 1))
    {
        // Indexed by TIP, so kinds 1 and 2 start in state 1, kind 3 in 3 and kind 4 in 4; entry 0
        // is a filler. In the insert, gen_id with a step of 0 reads the generator without
        // advancing it.
        const int initial[] = {0, 1, 1, 3, 4};
        // each under a number of its own, as the database requires
        return scalar(QStringLiteral("insert into CEKSENET (TIP, DURUM, TUTAR, VADE, PORTFOYNO, BANKA_ID) "
                                     "values (?, ?, ?, ?, 'P' || gen_id(GEN_CEKSENET_ID, 0), ?) returning ID"),
                      {tip, initial[tip], QString::fromLatin1(amount), due, bankB})
            .toInt();
    }

    // An opening card in `state` with the three links chosen, as its window saves it.
    int openingCard(int tip, int state, const char* amount = "100")
    {
        // Kinds 1 and 2 were received from an account, while 3 and 4 have none and store null. The
        // state and each link are written twice, to the DEVIR columns and to the current ones, so
        // the opening values are still there when later lines have changed the card and are
        // deleted again.
        const QVariant cari = tip <= 2 ? QVariant(customer) : QVariant();
        return scalar(QStringLiteral("insert into CEKSENET (TIP, DEVIR, DEVIRDURUM, DURUM, TUTAR, VADE, BANKA_ID, "
                                     "DEVIR_B_CARI_ID, DEVIR_I_CARI_ID, DEVIR_I_BANKA_ID, B_CARI_ID, I_CARI_ID, "
                                     "I_BANKA_ID) values (?, 1, ?, ?, ?, '2024-07-01', ?, ?, ?, ?, ?, ?, ?) "
                                     "returning ID"),
                      {tip, state, state, QString::fromLatin1(amount), bankB, cari, supplier, bankA, cari,
                       supplier, bankA})
            .toInt();
    }

    // A party left out is an empty QVariant and is stored as null. The number is derived from the
    // kind, such as B-141, which lets the tests find it again in the ledger rows. The rate of 36.5
    // percent a year comes to 0.1 percent a day over 365 days.
    int payroll(int tur, const QVariant& cari = {}, const QVariant& bank = {}, const QDate& date = QDate(2024, 5, 1))
    {
        return scalar(QStringLiteral("insert into CSBORDRO (TUR, TARIH, BORDRONO, CARI_ID, BANKA_ID, VADE_ORANI) "
                                     "values (?, ?, ?, ?, ?, 36.5) returning ID"),
                      {tur, date, QStringLiteral("B-%1").arg(tur), cari, bank})
            .toInt();
    }

    // A line as the windows write it: only the pair.
    int line(int bordro, int kart)
    {
        return scalar(QStringLiteral("insert into CSBORDRODETAY (BORDRO_ID, CEKSENET_ID) values (?, ?) returning ID"),
                      {bordro, kart})
            .toInt();
    }

    // Gives the state, the account the card came from, the account it went to and the bank it lies
    // with, in that order, so that a test can compare all four at once.
    QVariantList cardState(int kart)
    {
        return {scalar(QStringLiteral("select DURUM from CEKSENET where ID = ?"), {kart}),
                scalar(QStringLiteral("select B_CARI_ID from CEKSENET where ID = ?"), {kart}),
                scalar(QStringLiteral("select I_CARI_ID from CEKSENET where ID = ?"), {kart}),
                scalar(QStringLiteral("select I_BANKA_ID from CEKSENET where ID = ?"), {kart})};
    }
    int state(int kart) { return scalar(QStringLiteral("select DURUM from CEKSENET where ID = ?"), {kart}).toInt(); }

    // Debit minus credit, summed from the ledger rows themselves: positive when the account owes.
    // An account without rows gives 0 through coalesce instead of null.
    Numeric accountOf(int cari)
    {
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from CARI_HAREKET where CARI_ID = ?"),
                   {cari});
    }
    // The bank's counterpart of accountOf, where money collected into the account counts as
    // positive.
    Numeric bankOf(int bank)
    {
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from BANKA_HAREKET where BANKA_ID = ?"),
                   {bank});
    }
    // Compares the stored balances with the ledger rows; each mismatch is a line of text, so a
    // failure prints which accounts or banks differ.
    void expectKeptAgree()
    {
        EXPECT_TRUE(accountMismatches(db(), tr).isEmpty()) << accountMismatches(db(), tr).join(u'\n').toStdString();
        EXPECT_TRUE(bankMismatches(db(), tr).isEmpty()) << bankMismatches(db(), tr).join(u'\n').toStdString();
    }

    int customer = 0;
    int supplier = 0;
    int other = 0;
    int bankA = 0;
    int bankB = 0;
};

// kind → the card's state and links after one line, and its ledger rows.
// The card starts as an opening card in a state the kind's picker offers,
// received from `customer`, handed to `supplier`, deposited with `bankA` and
// drawn on `bankB`; payrolls with a party name `other` or `bankB`.
TEST_F(CekSenet, EveryPayrollKindGivesItsStateLinksAndLedgerRows)
{
    // None comes first and so has the value 0, which lets the checks below use a Party as a
    // condition.
    enum Party { None, Customer, Supplier, Other, BankA, BankB };
    struct Case {
        int tur;
        int tip;
        int from;       // opening state; 0: a new card of the payroll
        int state;
        // In the order of B_CARI_ID, I_CARI_ID and I_BANKA_ID.
        Party b, i, ib; // links after the line
        // The account that gets a ledger row, or None. Side 1 puts the amount in BORC, side 2 in
        // ALACAK.
        Party account;
        int accountSide;
        // Read the same way for the bank ledger. Kind 1411 posts to the bank the card was
        // deposited with, kind 1429 to the bank it is drawn on.
        Party bank;
        int bankSide;
    };
    // Take the first 143 row: a cheque in state 1 goes to state 2, its holder changes from
    // `supplier` to `other`, the customer and bank links stay, and `other` is debited 100. In the
    // 1414 row the payroll names nobody, so the 100 credited goes to the supplier found on the
    // card.
    const Case cases[] = {
        {141, 1, 0, 1, Other, None, None, Other, 2, None, 0},
        {142, 2, 0, 1, Other, None, None, Other, 2, None, 0},
        {143, 1, 1, 2, Customer, Other, BankA, Other, 1, None, 0},
        {143, 3, 0, 3, None, Other, None, Other, 1, None, 0},
        {144, 2, 14, 2, Customer, Other, BankA, Other, 1, None, 0},
        {144, 4, 0, 4, None, Other, None, Other, 1, None, 0},
        {145, 1, 1, 5, Customer, Supplier, BankB, None, 0, None, 0},
        {146, 2, 15, 5, Customer, Supplier, BankB, None, 0, None, 0},
        {147, 1, 1, 6, Customer, Supplier, BankB, None, 0, None, 0},
        {148, 2, 1, 6, Customer, Supplier, BankB, None, 0, None, 0},
        {149, 1, 12, 9, Customer, Supplier, BankA, Customer, 1, None, 0},
        {1410, 1, 1, 10, Customer, Supplier, BankA, None, 0, None, 0},
        {1411, 1, 5, 11, Customer, Supplier, BankA, None, 0, BankA, 1},
        {1412, 1, 1, 12, Customer, Supplier, BankA, None, 0, None, 0},
        {1413, 1, 5, 13, Customer, Supplier, BankA, None, 0, None, 0},
        {1414, 1, 2, 14, Customer, Supplier, BankA, Supplier, 2, None, 0},
        {1415, 1, 6, 15, Customer, Supplier, BankA, None, 0, None, 0},
        {1416, 1, 2, 16, Customer, Supplier, BankA, Supplier, 2, None, 0},
        {1417, 1, 13, 17, Customer, Supplier, BankA, None, 0, None, 0},
        {1418, 2, 17, 9, Customer, Supplier, BankA, Customer, 1, None, 0},
        {1419, 2, 1, 10, Customer, Supplier, BankA, None, 0, None, 0},
        {1420, 2, 5, 11, Customer, Supplier, BankA, None, 0, BankA, 1},
        {1421, 2, 1, 18, Customer, Supplier, BankA, None, 0, None, 0},
        {1422, 2, 6, 19, Customer, Supplier, BankA, None, 0, None, 0},
        {1423, 2, 2, 14, Customer, Supplier, BankA, Supplier, 2, None, 0},
        {1424, 2, 5, 15, Customer, Supplier, BankA, None, 0, None, 0},
        {1425, 2, 2, 20, Customer, Supplier, BankA, Supplier, 2, None, 0},
        {1426, 2, 19, 17, Customer, Supplier, BankA, None, 0, None, 0},
        {1427, 3, 3, 9, None, Supplier, BankA, Supplier, 2, None, 0},
        {1428, 3, 3, 21, None, Supplier, BankA, None, 0, None, 0},
        {1429, 3, 3, 24, None, Supplier, BankA, None, 0, BankB, 2},
        {1430, 4, 4, 9, None, Supplier, BankA, Supplier, 2, None, 0},
        {1431, 4, 22, 21, None, Supplier, BankA, None, 0, None, 0},
        {1432, 4, 4, 22, None, Supplier, BankA, None, 0, None, 0},
        {1433, 4, 22, 23, None, Supplier, BankA, None, 0, None, 0},
    };
    // Turns a name from the table into the id the fixture got from the database. None falls
    // through to an empty QVariant, which stands for a null link.
    const auto id = [&](Party p) -> QVariant {
        switch (p) {
        case Customer: return customer;
        case Supplier: return supplier;
        case Other: return other;
        case BankA: return bankA;
        case BankB: return bankB;
        case None: break;
        }
        return {};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on kind %2").arg(c.tur).arg(c.tip).toStdString());
        const int kart = c.from ? openingCard(c.tip, c.from) : card(c.tip, "100");
        // The codes are compared as plain numbers, so 1410 to 1433 lie above 148 and their
        // payrolls name neither an account nor a bank.
        const bool hasAccount = c.tur <= 144;
        const bool hasBank = c.tur >= 145 && c.tur <= 148;
        // The payroll's parties differ from the ones on an opening card, `other` against
        // `supplier` and `bankB` against `bankA`, so the result shows which of the two was used.
        const int b = payroll(c.tur, hasAccount ? QVariant(other) : QVariant(), hasBank ? QVariant(bankB) : QVariant());
        const int s = line(b, kart);

        EXPECT_EQ(cardState(kart), (QVariantList{c.state, id(c.b), id(c.i), id(c.ib)}));
        // The line was inserted with nothing but its two ids, so the kind, date, number and
        // parties found here were filled in by the database. "is not distinct from" lets null
        // match null, where "=" would find no row.
        EXPECT_EQ(count(QStringLiteral("select count(*) from CSBORDRODETAY where ID = ? and TUR = ? and CS_TIP = ? "
                                       "and TARIH = '2024-05-01' and BORDRONO = ? and CARI_ID is not distinct from ? "
                                       "and BANKA_ID is not distinct from ?"),
                        {s, c.tur, c.tip, QStringLiteral("B-%1").arg(c.tur), hasAccount ? QVariant(other) : QVariant(),
                         hasBank ? QVariant(bankB) : QVariant()}),
                  1);
        // The first count takes every account row of the line, the second just those with all the
        // right values. Together they rule out both a wrong row and an extra one. For None the
        // second compares with null, which matches nothing, giving 0.
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where CS_SATIR_ID = ?"), {s}),
                  c.account ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where CS_SATIR_ID = ? and CARI_ID = ? "
                                       "and ISLEM_YERI = 14 and TIPI = ? and BORC_ALACAK = ? and BORC = ? "
                                       "and ALACAK = ? and CS_ID = ? and CS_KART_ID = ? and TARIH = '2024-05-01' "
                                       "and VADE_TARIHI = '2024-07-01' and EVRAK_NO = ?"),
                        {s, id(c.account), c.tur, c.accountSide, c.accountSide == 1 ? 100 : 0,
                         c.accountSide == 2 ? 100 : 0, b, kart, QStringLiteral("B-%1").arg(c.tur)}),
                  c.account ? 1 : 0);
        // The same pair of counts for the bank ledger.
        EXPECT_EQ(count(QStringLiteral("select count(*) from BANKA_HAREKET where CS_SATIR_ID = ?"), {s}),
                  c.bank ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from BANKA_HAREKET where CS_SATIR_ID = ? and BANKA_ID = ? "
                                       "and ISLEM_YERI = 14 and TIPI = ? and BORC_ALACAK = ? and BORC = ? "
                                       "and ALACAK = ? and CS_ID = ? and CS_KART_ID = ? and TARIH = '2024-05-01'"),
                        {s, id(c.bank), c.tur, c.bankSide, c.bankSide == 1 ? 100 : 0, c.bankSide == 2 ? 100 : 0, b,
                         kart}),
                  c.bank ? 1 : 0);

        // the payroll gone, the card is its opening self again with no rows
        exec(QStringLiteral("delete from CSBORDRO where ID = ?"), {b});
        // An opening card returns to the state it was opened in, a new one to the state card()
        // gives its kind.
        EXPECT_EQ(state(kart), c.from ? c.from : (c.tip == 3 ? 3 : c.tip == 4 ? 4 : 1));
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where CS_KART_ID = ?"), {kart}), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from BANKA_HAREKET where CS_KART_ID = ?"), {kart}), 0);
    }
    expectKeptAgree();
}

// Endorsed, returned, endorsed again: the lines go latest first, each leaving
// the card as the line before it left it. A line, or a payroll, that a later
// line follows on the paper stays with the rule's own message, whatever
// deletes it; later is by line, as the card's state follows them (here the
// return's payroll was made before the endorsement's, its line after).
TEST_F(CekSenet, LinesGoLatestFirstAndOneALaterLineFollowsIsRefused)
{
    const int kart = card(1, "250");
    line(payroll(141, customer), kart);
    const int backPayroll = payroll(1414);
    const int endorsePayroll = payroll(143, supplier);
    const int endorse = line(endorsePayroll, kart);
    const int back = line(backPayroll, kart);
    const int again = line(payroll(143, other), kart);
    EXPECT_EQ(cardState(kart), (QVariantList{2, customer, other, QVariant()}));
    // The supplier was debited 250 by the endorsement and credited 250 by the return, while the
    // second endorsement debits `other`.
    EXPECT_EQ(accountOf(supplier), num("0"));
    EXPECT_EQ(accountOf(other), num("250"));

    // Runs a delete that has to fail, and checks that the error is a rule's refusal with the given
    // text and that the card and its number of ledger rows are as before.
    const auto refused = [&](const QString& sql, int id, const QString& message) {
        SCOPED_TRACE(sql.toStdString());
        const QVariantList before = cardState(kart);
        const QString rows = QStringLiteral("select count(*) from CARI_HAREKET where CS_KART_ID = ?");
        const qint64 rowsBefore = count(rows, {kart});
        try {
            // A statement without a placeholder is run with no values, and the id passed for it is
            // ignored.
            exec(sql, sql.contains(u'?') ? QVariantList{id} : QVariantList{});
            ADD_FAILURE() << "deleted";
        } catch (const qv::data::DbError& e) {
            EXPECT_TRUE(e.isRuleRefusal());
            EXPECT_EQ(e.userMessage(), message);
        }
        // The test goes on in the same transaction after each refusal, so the failed delete must
        // leave the earlier work untouched.
        EXPECT_EQ(cardState(kart), before);
        EXPECT_EQ(count(rows, {kart}), rowsBefore);
    };
    const QString lineMessage = QStringLiteral("Çek/Senet işlem görmüş silinemez !");
    const QString payrollMessage = QStringLiteral("Bordro içinde işlem gören çek/senet var !");
    refused(QStringLiteral("delete from CSBORDRODETAY where ID = ?"), back, lineMessage);
    refused(QStringLiteral("delete from CSBORDRO where ID = ?"), endorsePayroll, payrollMessage);

    exec(QStringLiteral("delete from CSBORDRODETAY where ID = ?"), {again});
    // With the last endorsement gone the card is in the returned state 14 again, and the supplier
    // is back in the link that `other` had taken over.
    EXPECT_EQ(cardState(kart), (QVariantList{14, customer, supplier, QVariant()}));
    EXPECT_EQ(accountOf(other), num("0"));
    // the return's payroll is the earlier, its line the later
    refused(QStringLiteral("delete from CSBORDRODETAY where ID = ?"), endorse, lineMessage);
    refused(QStringLiteral("delete from CSBORDRO where ID = ?"), endorsePayroll, payrollMessage);
    // A delete of all payrolls at once is no way around the rule, since the endorsement's line
    // still has the return after it.
    refused(QStringLiteral("delete from CSBORDRO"), 0, payrollMessage);

    exec(QStringLiteral("delete from CSBORDRODETAY where ID = ?"), {back});
    EXPECT_EQ(cardState(kart), (QVariantList{2, customer, supplier, QVariant()}));
    // Without the return's credit the supplier owes the 250 of the endorsement again.
    EXPECT_EQ(accountOf(supplier), num("250"));
    exec(QStringLiteral("delete from CSBORDRODETAY where ID = ?"), {endorse});
    EXPECT_EQ(cardState(kart), (QVariantList{1, customer, QVariant(), QVariant()}));
    EXPECT_EQ(accountOf(supplier), num("0"));
    // Just the first line is left and nothing follows it, so the statement refused above now
    // succeeds. The card was not an opening one, so it loses its customer link as well.
    exec(QStringLiteral("delete from CSBORDRO"));
    EXPECT_EQ(cardState(kart), (QVariantList{1, QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(accountOf(customer), num("0"));
    commit();
    expectKeptAgree();
}

TEST_F(CekSenet, PayrollTotalsFollowTheLinesAndTheirCards)
{
    // The days of each card are counted from this date.
    const int b = payroll(141, customer, {}, QDate(2024, 1, 1));
    const int k1 = card(1, "100", QDate(2024, 1, 31)); // 30 days
    const int k2 = card(1, "300", QDate(2024, 3, 1));  // 60 days
    const int k3 = card(2, "50", QVariant());           // a note without a due date weighs nothing
    line(b, k1);
    const int s2 = line(b, k2);
    line(b, k3);
    // Gives the amount, the number of cards, the average days, the average due date and the
    // interest. The undated note adds its 50 to the amount and one to the count but stays out of
    // the average, whose divisor is 400. The average due date is the payroll's date plus 53 days,
    // 23 February. Sums are compared as text, which also fixes their four decimals.
    const auto totals = [&] {
        return QVariantList{sum(QStringLiteral("select TUTAR from CSBORDRO where ID = ?"), {b}).toString(),
                            scalar(QStringLiteral("select CS_SAYI from CSBORDRO where ID = ?"), {b}),
                            scalar(QStringLiteral("select ORT_GUN from CSBORDRO where ID = ?"), {b}),
                            scalar(QStringLiteral("select ORT_VADE from CSBORDRO where ID = ?"), {b}),
                            sum(QStringLiteral("select VADE_FARKI from CSBORDRO where ID = ?"), {b}).toString()};
    };
    // (100*30 + 300*60) / 400 = 52.5 → 53 days; 450 * 36.5% * 53 / 365 = 23.85
    EXPECT_EQ(totals(), (QVariantList{QStringLiteral("450.0000"), 3, 53, QDate(2024, 2, 23), QStringLiteral("23.8500")}));

    // the card's amount changes: the totals and its ledger row follow
    exec(QStringLiteral("update CEKSENET set TUTAR = 100 where ID = ?"), {k2});
    // The new sum is 100 + 100 + 50.
    EXPECT_EQ(sum(QStringLiteral("select TUTAR from CSBORDRO where ID = ?"), {b}), num("250"));
    EXPECT_EQ(sum(QStringLiteral("select ALACAK from CARI_HAREKET where CS_SATIR_ID = ?"), {s2}), num("100"));
    // the header's date and number reach its lines and their rows
    exec(QStringLiteral("update CSBORDRO set TARIH = '2024-01-11', BORDRONO = 'YENİ' where ID = ?"), {b});
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where CS_ID = ? and TARIH = '2024-01-11' "
                                   "and EVRAK_NO = 'YENİ'"),
                    {b}),
              3);
    // Ten days later the dated cards have 20 and 50 days left, and both now weigh 100: (100*20 +
    // 100*50) / 200 = 35.
    EXPECT_EQ(scalar(QStringLiteral("select ORT_GUN from CSBORDRO where ID = ?"), {b}).toInt(), 35);

    exec(QStringLiteral("delete from CSBORDRODETAY where BORDRO_ID = ?"), {b});
    // A payroll without lines goes back to zeros and a null average date instead of keeping its
    // last totals.
    EXPECT_EQ(totals(), (QVariantList{QStringLiteral("0.0000"), 0, 0, QVariant(), QStringLiteral("0.0000")}));
    EXPECT_EQ(accountOf(customer), num("0"));
}

// A customer's cheque taken in, deposited with the bank for collection and
// collected there; a note the same way; each step posts exactly its rows and
// the balances follow, and deleting the payrolls backwards undoes each step.
TEST_F(CekSenet, ACollectionThroughTheBankPostsEachStepsRowsAndUndoesBackwards)
{
    // The first three fields describe the payroll to make, the others what must hold once its line
    // is in. Balances and row counts are those reached so far, not the change made by the step.
    struct Step {
        int tur;
        QVariant cari, bank;
        int state;
        const char* customerBalance;
        const char* bankBalance;
        qint64 accountRows, bankRows;
    };
    for (const int tip : {1, 2}) {
        SCOPED_TRACE(tip);
        const int kart = card(tip, "1000");
        // Taking the paper in credits the customer, hence -1000. The deposit changes the state
        // alone. The collection debits bankA although its payroll names no bank, because the
        // deposit has linked the card to it.
        const Step steps[] = {
            {tip == 1 ? 141 : 142, customer, {}, 1, "-1000", "0", 1, 0},
            {tip == 1 ? 145 : 146, {}, bankA, 5, "-1000", "0", 1, 0},
            {tip == 1 ? 1411 : 1420, {}, {}, 11, "-1000", "1000", 1, 1},
        };
        QList<int> payrolls;
        for (const Step& st : steps) {
            SCOPED_TRACE(st.tur);
            payrolls << payroll(st.tur, st.cari, st.bank);
            line(payrolls.last(), kart);
            commit();
            EXPECT_EQ(state(kart), st.state);
            EXPECT_EQ(accountOf(customer), num(st.customerBalance));
            EXPECT_EQ(bankOf(bankA), num(st.bankBalance));
            EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where CS_KART_ID = ?"), {kart}),
                      st.accountRows);
            EXPECT_EQ(count(QStringLiteral("select count(*) from BANKA_HAREKET where CS_KART_ID = ?"), {kart}),
                      st.bankRows);
            expectKeptAgree();
        }
        // The payrolls have to go last first, since one whose line is followed by a later line
        // cannot be deleted. After step i is undone the values of step i - 1 must hold again.
        for (int i = 2; i >= 0; --i) {
            exec(QStringLiteral("delete from CSBORDRO where ID = ?"), {payrolls[i]});
            commit();
            // Before the first step a new card of either kind is in state 1 and both balances are
            // 0, which is also where the pass for the second kind has to begin.
            EXPECT_EQ(state(kart), i ? steps[i - 1].state : 1);
            EXPECT_EQ(accountOf(customer), num(i ? steps[i - 1].customerBalance : "0"));
            EXPECT_EQ(bankOf(bankA), num(i ? steps[i - 1].bankBalance : "0"));
            expectKeptAgree();
        }
    }
}

} // namespace
