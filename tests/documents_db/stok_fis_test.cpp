// Stock vouchers and warehouse transfers: the movements their lines book,
// kept in step with every change of line or header, and the kept balances.

#include "tests/documents_db/company.h"

using namespace qv::test;
using qv::data::Numeric;

namespace {

// The tests write only vouchers and their lines. The rows in STOK_HAREKET and STOK_BAKIYE have to
// come from the database itself, and they are what the tests read back.
class StockVouchers : public Company {
protected:
    StockVouchers()
    {
        product = addProduct(QStringLiteral("P1"), 20);
        main = addWarehouse(QStringLiteral("MERKEZ"));
        branch = addWarehouse(QStringLiteral("ŞUBE"));
        customer = addAccount(QStringLiteral("ALFA LTD"));
    }

    // A header as the new-voucher commands post it, in the document transaction.
    int voucher(int kind, const QVariant& direction, const QVariant& depo, const QVariant& target = {})
    {
        // The ID is drawn before the insert so that the caller can attach lines to the voucher and
        // search its movements by it.
        const int id = scalar(QStringLiteral("select gen_id(GEN_STOK_FIS_ID, 1) from RDB$DATABASE")).toInt();
        // The date, time and number are fixed because the first test looks for the same date and
        // number in the movements. A null target is what every kind but the transfer passes.
        exec(QStringLiteral("insert into STOK_FIS (ID, TIPI, GIRIS_CIKIS, TARIH, SAAT, EVRAK_NO, DEPO_ID, "
                            "TRANSFER_DEPO_ID) values (?, ?, ?, '2026-03-01', '10:15', 'E-1', ?, ?)"),
             {id, kind, direction, depo, target});
        return id;
    }
    // Gives the line no amount, direction or warehouse: those in the movement must be derived from
    // quantity, price and header.
    int line(int fis, const char* qty, const char* price = "2.5")
    {
        const int id = scalar(QStringLiteral("select gen_id(GEN_STOK_FIS_SATIR_ID, 1) from RDB$DATABASE")).toInt();
        exec(QStringLiteral("insert into STOK_FIS_SATIR (ID, FIS_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, ?, ?, ?)"),
             {id, fis, product, QString::fromLatin1(qty), QString::fromLatin1(price)});
        return id;
    }
    // On hand from the kept balances, per warehouse or in all of them.
    Numeric kept(const QVariant& depo = {})
    {
        // A default QVariant is invalid and means all warehouses, while a warehouse ID makes a
        // valid one and narrows the sum.
        if (depo.isValid())
            return sum(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ? and DEPO_ID = ?"),
                       {product, depo});
        return sum(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ?"), {product});
    }
    // On hand worked out afresh from the movements, without touching STOK_BAKIYE. Comparing it
    // with kept() shows whether the balances have drifted from the rows they summarise.
    Numeric ledger()
    {
        return sum(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), {product});
    }
    // Counts movements, not lines: a voucher of kinds 1 to 9 has one per line, a complete transfer
    // has two. STOK_REF holds the voucher's ID.
    qint64 rows(int fis)
    {
        return count(QStringLiteral("select count(*) from STOK_HAREKET where STOK_REF = ?"), {fis});
    }

    int product = 0;
    int main = 0;
    int branch = 0;
    int customer = 0;
};

// The stored direction and the booked one differ for kinds 3 and 4: kind 3 is stored as 2 but must
// book an entry, kind 4 is stored as 1 but must book an exit.
TEST_F(StockVouchers, EachKindBooksItsDirectionWhateverTheVoucherStored)
{
    // The directions the windows store (a count surplus 2, a shortage 1)
    // beside what the kind means for the stock.
    const struct {
        int kind;
        int stored;
        // 1 when the kind brings stock in, 0 when it takes stock out. It selects the expected
        // GIRIS_CIKIS, 1 or 2, and which of GIRIS and CIKIS holds the quantity.
        int in;
    } cases[] = {{1, 1, 1}, {2, 2, 0}, {3, 2, 1}, {4, 1, 0}, {5, 2, 0},
                 {6, 2, 0}, {7, 1, 1}, {8, 1, 1}, {9, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int fis = voucher(c.kind, c.stored, main);
        const int satir = line(fis, "3", "2.5");
        // Everything is matched in one query, so a single wrong column gives a count of 0. For
        // kind 4 the row must have GIRIS_CIKIS 2, GIRIS 0 and CIKIS 3, with TUTAR 3 x 2.5 = 7.5.
        EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where STOK_FIS_SATIR_ID = ? and STOK_REF = ? "
                                       "and STOK_FIS_ID = ? and ISLEM_YERI = '1' and TIPI = ? and DEPO_ID = ? "
                                       "and GIRIS_CIKIS = ? and GIRIS = ? and CIKIS = ? and TUTAR = 7.5 "
                                       "and TARIH = '2026-03-01' and EVRAK_NO = 'E-1'"),
                        {satir, fis, fis, c.kind, main, c.in ? 1 : 2, c.in ? 3 : 0, c.in ? 0 : 3}),
                  1);
    }
    // In: 1, 3, 7, 8, 9; out: 2, 4, 5, 6.
    EXPECT_EQ(ledger(), num("3"));
    // The vouchers add up over the loop: five entries and four exits of 3 leave 15 - 12 = 3, in
    // the movements and in the balances alike.
    EXPECT_EQ(kept(), ledger());
    // Nine lines of 7.5 each; the amount is positive for exits too.
    EXPECT_EQ(sum(QStringLiteral("select sum(TUTAR) from STOK_FIS_SATIR")), num("67.5"));
}

TEST_F(StockVouchers, HeaderAndLineChangesRebookTheirRows)
{
    const int fis = voucher(1, 1, main);
    line(fis, "2");
    const int second = line(fis, "5");
    // Only the header is updated, yet the movements of both lines must take over the new values.
    exec(QStringLiteral("update STOK_FIS set TARIH = '2026-04-02', SAAT = '08:00', EVRAK_NO = 'E-2', DEPO_ID = ?, "
                        "CARI_ID = ?, OZEL_ALAN1 = 'X' where ID = ?"),
         {branch, customer, fis});
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where STOK_REF = ? and TARIH = '2026-04-02' "
                                   "and SAAT = '08:00' and EVRAK_NO = 'E-2' and DEPO_ID = ? and CARI_ID = ? "
                                   "and OZEL_ALAN1 = 'X'"),
                    {fis, branch, customer}),
              2);
    // Changing the warehouse has to take 2 + 5 = 7 off the old balance as well as add it to the
    // new one.
    EXPECT_EQ(kept(main), Numeric());
    EXPECT_EQ(kept(branch), num("7"));

    exec(QStringLiteral("update STOK_FIS_SATIR set MIKTAR = 1, ACIKLAMA = 'iade' where ID = ?"), {second});
    EXPECT_EQ(sum(QStringLiteral("select GIRIS from STOK_HAREKET where STOK_FIS_SATIR_ID = ? and ACIKLAMA = 'iade'"),
                  {second}),
              num("1"));
    exec(QStringLiteral("delete from STOK_FIS_SATIR where ID = ?"), {second});
    EXPECT_EQ(rows(fis), 1);

    // A voucher emptied of its account leaves its rows without one.
    exec(QStringLiteral("update STOK_FIS set CARI_ID = null where ID = ?"), {fis});
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where STOK_REF = ? and CARI_ID is null"), {fis}),
              1);
    // After the second line is gone only the first one's 2 remains, and the balance must have
    // followed each of the changes above.
    EXPECT_EQ(kept(), ledger());
    EXPECT_EQ(kept(), num("2"));
}

TEST_F(StockVouchers, RolledBackOrDeletedVoucherLeavesNothing)
{
    int fis = voucher(8, 1, main);
    line(fis, "4");
    line(fis, "6");
    // Undoes the posts but keeps the transaction usable, so the checks and the second half of the
    // test can go on with it.
    tr.rollbackRetaining();
    for (const char* table : {"STOK_FIS", "STOK_FIS_SATIR", "STOK_HAREKET", "STOK_BAKIYE"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0) << table;

    fis = voucher(8, 1, main);
    line(fis, "4");
    commit();
    // Deletes the header alone, after a commit; the lines and their movements must go with it.
    exec(QStringLiteral("delete from STOK_FIS where ID = ?"), {fis});
    for (const char* table : {"STOK_FIS_SATIR", "STOK_HAREKET"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0) << table;
    // Checks the sum and not the number of rows in STOK_BAKIYE, so a balance row left at zero
    // would be accepted.
    EXPECT_EQ(kept(), Numeric());
}

TEST_F(StockVouchers, TransferMovesBetweenWarehousesOnly)
{
    line(voucher(8, 1, main), "10");
    // A transfer has no direction of its own: DEPO_ID is the warehouse that gives and
    // TRANSFER_DEPO_ID the one that receives.
    const int transfer = voucher(10, QVariant(), main, branch);
    const int satir = line(transfer, "4");
    // One line must book a pair, 4 out of the first warehouse and 4 into the second. Both rows
    // carry the same line ID, so they are told apart by warehouse and direction.
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where STOK_FIS_SATIR_ID = ? and TIPI = 10 and ("
                                   "(DEPO_ID = ? and GIRIS_CIKIS = 2 and CIKIS = 4 and GIRIS = 0) or "
                                   "(DEPO_ID = ? and GIRIS_CIKIS = 1 and GIRIS = 4 and CIKIS = 0))"),
                    {satir, main, branch}),
              2);
    EXPECT_EQ(kept(main), num("6"));
    EXPECT_EQ(kept(branch), num("4"));
    EXPECT_EQ(kept(), num("10"));
    EXPECT_EQ(ledger(), num("10"));

    // Without both warehouses, or with one twice, nothing is booked, never a
    // row under no warehouse; choosing them books the lines.
    for (const auto& [cikis, giris] : {std::pair{QVariant(), QVariant(branch)}, std::pair{QVariant(main), QVariant()},
                                       std::pair{QVariant(main), QVariant(main)}}) {
        exec(QStringLiteral("update STOK_FIS set DEPO_ID = ?, TRANSFER_DEPO_ID = ? where ID = ?"),
             {cikis, giris, transfer});
        EXPECT_EQ(rows(transfer), 0);
        // The 4 that had left must be back, 6 + 4 = 10, and stay so through each incomplete
        // choice.
        EXPECT_EQ(kept(main), num("10"));
    }
    // With the warehouses swapped, main gets 10 + 4 = 14 and the branch, which had nothing, goes
    // to -4. A negative balance is booked, and the total stays 10.
    exec(QStringLiteral("update STOK_FIS set DEPO_ID = ?, TRANSFER_DEPO_ID = ? where ID = ?"), {branch, main, transfer});
    EXPECT_EQ(rows(transfer), 2);
    EXPECT_EQ(kept(main), num("14"));
    EXPECT_EQ(kept(branch), num("-4"));
    EXPECT_EQ(kept(), num("10"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where DEPO_ID is null")), 0);
}

} // namespace
