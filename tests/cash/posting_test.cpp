// What the database posts for cash and bank vouchers: the cash, bank and
// account ledger rows of each kind, kept in step with every change of the
// voucher, removed with it, and the balances kept from them.

#include "data/dberror.h"
#include "tests/documents_db/company.h"

#include <QTime>

using namespace qv::test;
using qv::data::DbError;
using qv::data::Numeric;

namespace {

// Shares one customer, two cash boxes and two bank accounts among the tests. The helpers write
// only voucher rows, to KASA_FIS and BANKA_FIS. What the tests then find in KASA_HAREKET,
// BANKA_HAREKET and CARI_HAREKET was put there by the database itself, so a failed count points at
// the posting rules and not at the test's own inserts.
class Posting : public Company {
protected:
    Posting()
    {
        customer = addAccount(QStringLiteral("ALFA LTD"));
        boxA = addCashBox(QStringLiteral("MERKEZ"));
        boxB = addCashBox(QStringLiteral("ŞUBE"));
        bankA = addBank(QStringLiteral("GARANTİ"));
        bankB = addBank(QStringLiteral("ZİRAAT"));
    }

    // Commits the new account at once, so a test starts with its bank cards already stored. The
    // one name fills both the code and the name column.
    int addBank(const QString& name)
    {
        const int id = scalar(QStringLiteral("insert into BANKA (BANKA_KODU, BANKA_ADI) values (?, ?) returning ID"),
                              {name, name})
                           .toInt();
        commit();
        return id;
    }

    // A voucher as its window leaves it: every column it writes, posted.
    int cashVoucher(int kind, const QVariant& box, const QVariant& account, const char* amount,
                    const QVariant& creditorBox = {})
    {
        // GIRIS_CIKIS follows from the parity of the kind: 90 % 2 + 1 gives 1 (in) and 91 % 2 + 1
        // gives 2 (out). A transfer, 98, has no single direction and stores null. Nothing is
        // committed here; a test that needs the voucher in a finished transaction commits it
        // itself.
        return scalar(QStringLiteral("insert into KASA_FIS (KASA_ID, TARIH, SAAT, EVRAK_NO, ACIKLAMA, TIPI, "
                                     "GIRIS_CIKIS, TUTAR, CARI_ID, VADE_TARIHI, ISLEM_SEKLI, VIRMAN_KASA_ID, "
                                     "OZEL_ALAN1) values (?, ?, ?, 'K-1', 'AÇIKLAMA', ?, ?, ?, ?, ?, 'NAKİT', ?, 'Ö1') "
                                     "returning ID"),
                      {box, QDate(2024, 5, 2), QTime(9, 15), kind, kind == 98 ? QVariant() : QVariant(kind % 2 + 1),
                       QString::fromLatin1(amount), account, QDate(2024, 6, 1), creditorBox})
            .toInt();
    }

    // Inserts the voucher with its common columns, then sets each extra column with an update of
    // its own. The ledger rows of a voucher with extras are therefore the result of an insert
    // followed by updates, and both paths have to post correctly. The keys of `more` are spliced
    // into the SQL text and must be column names of BANKA_FIS; the values are bound.
    int bankVoucher(int kind, const QVariant& bank, const char* amount, const QVariantMap& more = {})
    {
        const int id = scalar(QStringLiteral("insert into BANKA_FIS (BANKA_ID, TARIH, SAAT, EVRAK_NO, ACIKLAMA, TIPI, "
                                             "TUTAR, HAVALE_EFT) values (?, ?, ?, 'B-1', 'AÇIKLAMA', ?, ?, 'EFT') "
                                             "returning ID"),
                              {bank, QDate(2024, 5, 3), QTime(11, 0), kind, QString::fromLatin1(amount)})
                           .toInt();
        for (auto it = more.begin(); it != more.end(); ++it)
            exec(QStringLiteral("update BANKA_FIS set %1 = ? where ID = ?").arg(it.key()), {it.value(), id});
        return id;
    }

    // Counts the ledger rows matching a condition. The condition is read as UTF-8 because some
    // hold Turkish literals such as 'NAKİT', which would not match if taken as Latin-1. Both texts
    // go into one arg() call, so a percent sign in either is not taken for another placeholder.
    qint64 rows(const char* table, const char* where, const QVariantList& params)
    {
        return count(QStringLiteral("select count(*) from %1 where %2").arg(QLatin1String(table), QString::fromUtf8(where)),
                     params);
    }
    // Money in less money out, summed from the movements. A box without movements gives zero and
    // not null, thanks to the coalesce.
    Numeric cashOf(int box)
    {
        return sum(QStringLiteral("select coalesce(sum(GELIR_TUTAR - GIDER_TUTAR), 0) from KASA_HAREKET "
                                  "where KASA_ID = ?"),
                   {box});
    }
    // Debit less credit: positive when more came into the bank account than left it.
    Numeric bankOf(int bank)
    {
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from BANKA_HAREKET where BANKA_ID = ?"),
                   {bank});
    }
    // Debit less credit: positive when the account owes, negative after a collection that has
    // nothing to set off.
    Numeric accountOf(int cari)
    {
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from CARI_HAREKET where CARI_ID = ?"),
                   {cari});
    }
    // The same figures as the lists read them, from the kept balances.
    Numeric keptAccount(int cari)
    {
        // Reads CARI_BAKIYE and not the movements, so comparing it with accountOf shows whether
        // the stored balance kept up. An account without a balance row reads as zero.
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from CARI_BAKIYE where CARI_ID = ?"),
                   {cari});
    }
    Numeric keptBank(int bank)
    {
        return sum(QStringLiteral("select coalesce(sum(BORC - ALACAK), 0) from BANKA_BAKIYE where BANKA_ID = ?"),
                   {bank});
    }

    int customer = 0;
    int boxA = 0;
    int boxB = 0;
    int bankA = 0;
    int bankB = 0;
};

// kind → its one cash row and, for 90 and 91, its account row
TEST_F(Posting, CashKindsPostTheirLedgerRows)
{
    struct Case {
        int kind;
        int direction;    // of the cash row
        int accountSide;  // 0: no account row
    };
    // Even kinds bring cash in, odd ones take it out. Only 90 and 91 reach the account, on the
    // side opposite to the cash: 90 puts 100 in the box and credits the customer with 100.
    const Case cases[] = {{90, 1, 2}, {91, 2, 1}, {92, 1, 0}, {93, 2, 0},
                          {94, 1, 0}, {95, 2, 0}, {96, 1, 0}, {97, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The customer is given for all eight kinds, so a missing account row in 92 to 97 comes
        // from the kind and not from an empty CARI_ID.
        const int id = cashVoucher(c.kind, boxA, customer, "100");
        // Counted by voucher alone first: the detailed match below would still find its one row if
        // a second, wrong one had been posted beside it.
        ASSERT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ?", {id}), 1);
        EXPECT_EQ(rows("KASA_HAREKET",
                       "KASA_FIS_ID = ? and ISLEM_YERI = 14 and KASA_ID = ? and TIPI = ? and GIRIS_CIKIS = ? "
                       "and TUTAR = 100 and GELIR_TUTAR = ? and GIDER_TUTAR = ? and CARI_ID = ? "
                       "and TARIH = '2024-05-02' and SAAT = '09:15' and EVRAK_NO = 'K-1' and ACIKLAMA = 'AÇIKLAMA' "
                       "and VADE_TARIHI = '2024-06-01' and ISLEM_SEKLI = 'NAKİT' and OZEL_ALAN1 = 'Ö1'",
                       {id, boxA, c.kind, c.direction, c.direction == 1 ? 100 : 0, c.direction == 2 ? 100 : 0,
                        customer}),
                  1);
        EXPECT_EQ(rows("CARI_HAREKET", "KASA_FIS_ID = ?", {id}), c.accountSide ? 1 : 0);
        // For kinds without an account row the side is 0 and the expected count is 0.
        EXPECT_EQ(rows("CARI_HAREKET",
                           "KASA_FIS_ID = ? and ISLEM_YERI = 3 and CARI_ID = ? and TIPI = ? and BORC_ALACAK = ? "
                           "and BORC = ? and ALACAK = ? and VADE_TARIHI = '2024-06-01' and EVRAK_NO = 'K-1'",
                           {id, customer, c.kind, c.accountSide, c.accountSide == 1 ? 100 : 0,
                            c.accountSide == 2 ? 100 : 0}),
                  c.accountSide ? 1 : 0);
    }
    // a collection lowers what the account owes, a payment raises it
    EXPECT_EQ(accountOf(customer), num("0"));
    // The vouchers of the loop add up: four kinds bring in 100 each and four take out 100 each.
    EXPECT_EQ(cashOf(boxA), num("0"));
}

TEST_F(Posting, CashTransferMovesBetweenTwoBoxesOnly)
{
    // KASA_ID names the box that receives and VIRMAN_KASA_ID the one that gives, so box A ends at
    // 250 and box B at -250.
    const int id = cashVoucher(98, boxA, {}, "250", boxB);
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ?", {id}), 2);
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ? and KASA_ID = ? and GIRIS_CIKIS = 1 and GELIR_TUTAR = 250 "
                                   "and GIDER_TUTAR = 0 and TIPI = 98 and ISLEM_YERI = 14", {id, boxA}), 1);
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ? and KASA_ID = ? and GIRIS_CIKIS = 2 and GIDER_TUTAR = 250 "
                                   "and GELIR_TUTAR = 0 and TIPI = 98 and ISLEM_YERI = 14", {id, boxB}), 1);
    EXPECT_EQ(rows("CARI_HAREKET", "KASA_FIS_ID = ?", {id}), 0);
    EXPECT_EQ(cashOf(boxA), num("250"));
    EXPECT_EQ(cashOf(boxB), num("-250"));

    // Caught by hand, since the wording the user sees is checked as well as the refusal.
    try {
        cashVoucher(98, boxA, {}, "10", boxA);
        FAIL() << "a transfer from a box to itself was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Borçlu ve Alacaklı Kasa Aynı Olamaz !"))) << e.what();
    }
    // The rule has to hold for a change as well as for a new voucher. The refused update must
    // leave the giving row with box B, still at -250.
    EXPECT_THROW(exec(QStringLiteral("update KASA_FIS set VIRMAN_KASA_ID = ? where ID = ?"), {boxA, id}), DbError);
    EXPECT_EQ(cashOf(boxB), num("-250"));
}

// kind → its bank row, and the account or cash row some kinds post besides
TEST_F(Posting, BankKindsPostTheirLedgerRows)
{
    struct Case {
        int kind;
        int side;         // of the bank row
        int accountSide;  // 0: no account row
        int cashDir;      // 0: no cash row
    };
    // Where an account or cash row exists, it takes the side opposite to the bank row. Kind 1310
    // takes 80 out of the bank and puts 80 into the box; 1311 does the reverse.
    const Case cases[] = {{131, 1, 0, 0}, {132, 2, 0, 0}, {133, 1, 2, 0}, {134, 2, 1, 0},
                          {135, 1, 0, 0}, {136, 2, 0, 0}, {137, 1, 0, 0}, {138, 2, 0, 0},
                          {1310, 2, 0, 1}, {1311, 1, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Account and box are both filled in for each kind, so the extra rows depend on the kind
        // alone. The bank row still carries both IDs.
        const int id = bankVoucher(c.kind, bankA, "80",
                                   {{QStringLiteral("CARI_ID"), customer}, {QStringLiteral("KASA_ID"), boxA}});
        ASSERT_EQ(rows("BANKA_HAREKET", "BANKA_FIS_ID = ?", {id}), 1);
        EXPECT_EQ(rows("BANKA_HAREKET",
                       "BANKA_FIS_ID = ? and ISLEM_YERI = 1 and BANKA_ID = ? and TIPI = ? and BORC_ALACAK = ? "
                       "and TUTAR = 80 and BORC = ? and ALACAK = ? and CARI_ID = ? and KASA_ID = ? "
                       "and HAVALE_EFT = 'EFT' and EVRAK_NO = 'B-1' and TARIH = '2024-05-03'",
                       {id, bankA, c.kind, c.side, c.side == 1 ? 80 : 0, c.side == 2 ? 80 : 0, customer, boxA}),
                  1);
        EXPECT_EQ(rows("CARI_HAREKET", "BANKA_FIS_ID = ?", {id}), c.accountSide ? 1 : 0);
        EXPECT_EQ(rows("CARI_HAREKET", "BANKA_FIS_ID = ? and ISLEM_YERI = 13 and CARI_ID = ? and TIPI = ? "
                                           "and BORC_ALACAK = ? and BORC = ? and ALACAK = ?",
                           {id, customer, c.kind, c.accountSide, c.accountSide == 1 ? 80 : 0,
                            c.accountSide == 2 ? 80 : 0}),
                  c.accountSide ? 1 : 0);
        // A cash row posted by a bank voucher is tied to it through BANKA_FIS_ID, leaves
        // KASA_FIS_ID null and carries ISLEM_YERI 13, where a cash voucher's row has 14.
        EXPECT_EQ(rows("KASA_HAREKET", "BANKA_FIS_ID = ?", {id}), c.cashDir ? 1 : 0);
        EXPECT_EQ(rows("KASA_HAREKET", "BANKA_FIS_ID = ? and ISLEM_YERI = 13 and KASA_ID = ? and TIPI = ? "
                                           "and GIRIS_CIKIS = ? and GELIR_TUTAR = ? and GIDER_TUTAR = ? "
                                           "and KASA_FIS_ID is null",
                           {id, boxA, c.kind, c.cashDir, c.cashDir == 1 ? 80 : 0, c.cashDir == 2 ? 80 : 0}),
                  c.cashDir ? 1 : 0);
    }
    // Five kinds debit the bank with 80 and five credit it, which cancels to zero; the two cash
    // rows and the two account rows cancel likewise.
    EXPECT_EQ(bankOf(bankA), num("0"));
    EXPECT_EQ(cashOf(boxA), num("0"));
    EXPECT_EQ(accountOf(customer), num("0"));
}

TEST_F(Posting, BankTransferDebitsOneAccountAndCreditsTheOther)
{
    const int id = bankVoucher(139, bankA, "500", {{QStringLiteral("VIRMAN_BANKA_ID"), bankB}});
    EXPECT_EQ(rows("BANKA_HAREKET", "BANKA_FIS_ID = ?", {id}), 2);
    EXPECT_EQ(bankOf(bankA), num("500"));
    EXPECT_EQ(bankOf(bankB), num("-500"));
    EXPECT_EQ(rows("BANKA_HAREKET", "BANKA_FIS_ID = ? and ISLEM_YERI = 1 and TIPI = 139 and BORC_ALACAK = 1 "
                                    "and BANKA_ID = ?", {id, bankA}), 1);

    // Inserted without a second bank, which posts only the row of bank A. The refused update must
    // not add another.
    const int same = bankVoucher(139, bankA, "5");
    EXPECT_THROW(exec(QStringLiteral("update BANKA_FIS set VIRMAN_BANKA_ID = ? where ID = ?"), {bankA, same}),
                 DbError);
    EXPECT_EQ(rows("BANKA_HAREKET", "BANKA_FIS_ID = ?", {same}), 1);
}

TEST_F(Posting, AChangedVoucherResyncsItsRowsAndADeletedOneRemovesThem)
{
    const int kf = cashVoucher(90, boxA, customer, "100");
    // The ledger row's ID is noted before the change, to tell an update in place from a delete and
    // a fresh insert.
    const QVariant cashRow = scalar(QStringLiteral("select ID from KASA_HAREKET where KASA_FIS_ID = ?"), {kf});
    exec(QStringLiteral("update KASA_FIS set TUTAR = 40, KASA_ID = ?, EVRAK_NO = 'K-2' where ID = ?"), {boxB, kf});
    // the same row, changed in place
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ? and ID = ? and KASA_ID = ? and GELIR_TUTAR = 40 "
                                   "and EVRAK_NO = 'K-2'", {kf, cashRow, boxB}), 1);
    EXPECT_EQ(cashOf(boxA), num("0"));
    EXPECT_EQ(accountOf(customer), num("-40"));
    // no account any more: no account row; no box: no cash row
    exec(QStringLiteral("update KASA_FIS set CARI_ID = null, KASA_ID = null where ID = ?"), {kf});
    EXPECT_EQ(rows("CARI_HAREKET", "KASA_FIS_ID = ?", {kf}), 0);
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ?", {kf}), 0);

    // Turning a transfer into a one-box kind must drop the second row, or box B would stay at -30.
    const int transfer = cashVoucher(98, boxA, {}, "30", boxB);
    exec(QStringLiteral("update KASA_FIS set TIPI = 92, GIRIS_CIKIS = 1, VIRMAN_KASA_ID = null where ID = ?"),
         {transfer});
    EXPECT_EQ(rows("KASA_HAREKET", "KASA_FIS_ID = ?", {transfer}), 1);
    EXPECT_EQ(cashOf(boxB), num("0"));

    const int withdrawal = bankVoucher(1310, bankA, "70", {{QStringLiteral("KASA_ID"), boxB}});
    bankVoucher(133, bankA, "20", {{QStringLiteral("CARI_ID"), customer}});
    // Moves the withdrawal to the other bank and raises it to 75. Bank A keeps only the collection
    // of 20, and the cash row in box B follows to 75.
    exec(QStringLiteral("update BANKA_FIS set TUTAR = 75, BANKA_ID = ? where ID = ?"), {bankB, withdrawal});
    EXPECT_EQ(bankOf(bankA), num("20"));
    EXPECT_EQ(bankOf(bankB), num("-75"));
    EXPECT_EQ(cashOf(boxB), num("75"));

    for (const char* table : {"KASA_FIS", "BANKA_FIS"})
        exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    for (const char* ledger : {"KASA_HAREKET", "BANKA_HAREKET", "CARI_HAREKET"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(ledger))), 0) << ledger;
    // The kept balances must return to zero along with the emptied ledgers.
    EXPECT_EQ(keptAccount(customer), num("0"));
    EXPECT_EQ(keptBank(bankA), num("0"));
}

TEST_F(Posting, ABoxOrBankWithMovementsCannotBeDeleted)
{
    const int kf = cashVoucher(92, boxA, {}, "10");
    const int bf = bankVoucher(131, bankA, "10");
    // One deposit gives both bank B and box B a movement, so neither can be deleted although no
    // cash voucher names that box.
    const int deposit = bankVoucher(1311, bankB, "10", {{QStringLiteral("KASA_ID"), boxB}});
    commit();
    for (const auto& [table, id] : {std::pair{"KASA", boxA}, {"BANKA", bankA}, {"KASA", boxB}, {"BANKA", bankB}}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(exec(QStringLiteral("delete from %1 where ID = ?").arg(QLatin1String(table)), {id}), DbError);
    }
    // once the vouchers are gone, so are their movements, and the cards may go
    exec(QStringLiteral("delete from KASA_FIS where ID = ?"), {kf});
    // The vouchers go first, because a card is refused while movements point at it.
    exec(QStringLiteral("delete from BANKA_FIS where ID in (?, ?)"), {bf, deposit});
    for (const auto& [table, id] : {std::pair{"KASA", boxA}, {"BANKA", bankA}, {"KASA", boxB}, {"BANKA", bankB}})
        exec(QStringLiteral("delete from %1 where ID = ?").arg(QLatin1String(table)), {id});
    commit();
}

TEST_F(Posting, KeptBalancesEqualTheLedgersSums)
{
    cashVoucher(90, boxA, customer, "100");
    const int pay = cashVoucher(91, boxA, customer, "35.5");
    bankVoucher(133, bankA, "100", {{QStringLiteral("CARI_ID"), customer}});
    bankVoucher(132, bankA, "30");
    const int out = bankVoucher(134, bankA, "12.25", {{QStringLiteral("CARI_ID"), customer}});
    commit();
    // Changed after a commit, so the kept balances have to follow corrections made in a later
    // transaction too.
    exec(QStringLiteral("update KASA_FIS set TUTAR = 36 where ID = ?"), {pay});
    exec(QStringLiteral("delete from BANKA_FIS where ID = ?"), {out});
    commit();

    // -100 from the collection, +36 from the corrected payment and -100 from the bank collection
    // give -164; the deleted 12.25 leaves no trace. The bank holds 100 - 30 = 70.
    EXPECT_EQ(accountOf(customer), num("-164"));
    EXPECT_EQ(keptAccount(customer), accountOf(customer));
    EXPECT_EQ(bankOf(bankA), num("70"));
    EXPECT_EQ(keptBank(bankA), bankOf(bankA));
}

TEST_F(Posting, VouchersOfPaidDocumentsAreNotPostedTwice)
{
    const int product = addProduct(QStringLiteral("P1"), 0);
    newDocument(Doc::Fatura, 74, customer,
                                {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")}, {QStringLiteral("KASA_ID"), boxA}});
    addLine(Doc::Fatura, product, "2", "50");
    commit();
    // The paid invoice of 2 x 50 brings 100 into the box through a single cash row. No row has
    // ISLEM_YERI 14, the value cash vouchers post with, so the payment is not counted a second
    // time as a voucher.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_HAREKET")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_HAREKET where ISLEM_YERI = 14")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where ISLEM_YERI = 3")), 1);
    EXPECT_EQ(cashOf(boxA), num("100"));
}

} // namespace
