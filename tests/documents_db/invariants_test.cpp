// A randomized batch of documents, posted the way the windows post them,
// must leave ledgers that add up to the documents; a rollback must leave
// nothing, and deleting the headers must leave no orphan.

#include "data/statement.h"
#include "tests/documents_db/company.h"

#include <QHash>

#include <random>

using namespace qv::test;
using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// Amounts kept as units of 1/10000, the columns' scale.
qint64 units(const Numeric& n)
{
    // Rescaling first puts values of different scales on one footing, so 2.5 becomes 25000 and the
    // tallies below compare as plain integers, with no floating point rounding.
    return n.rescaled(4).units();
}

// Adds two measures to the Company fixture: a ledger sum in the same integer units as the test's
// own tallies, and one row count to compare before and after a rollback or a delete.
class Invariants : public Company {
protected:
    qint64 ledgerSum(const QString& sql, const QVariantList& params = {})
    {
        return units(sum(sql, params));
    }
    // Adds up the row counts of the documents, their lines, the payments and the movement tables.
    // Table names cannot be bound as SQL parameters, so they are put into the text. A new table
    // that documents post to must be added here, or rows left in it go unnoticed.
    qint64 allRows()
    {
        qint64 n = 0;
        for (const char* t : {"FATURA", "FATURA_SATIR", "IRSALIYE", "IRSALIYE_SATIR", "FIS", "FIS_SATIR",
                              "KAPALI_FATURA", "STOK_HAREKET", "CARI_HAREKET", "KASA_HAREKET", "KASA_FIS"})
            n += count(QStringLiteral("select count(*) from %1").arg(QLatin1String(t)));
        return n;
    }
};

TEST_F(Invariants, RandomDocumentsLeaveLedgersThatAddUp)
{
    // The fixed seed gives the same batch on each run, so a failure can be repeated. The standard
    // fixes the output of mt19937 but not that of its distributions, which is why pick uses a
    // plain remainder. Adding or dropping a draw changes all documents after it.
    std::mt19937 rnd(20240501);
    // Gives 0 to n - 1, so n must be above zero. chance(30) is true for draws 0 to 29.
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    QList<int> accounts, products, boxes;
    for (int i = 0; i < 4; ++i)
        accounts << addAccount(QStringLiteral("HESAP %1").arg(i));
    const int rates[] = {0, 1, 10, 20, 18};
    for (int i = 0; i < 5; ++i)
        products << addProduct(QStringLiteral("U%1").arg(i), rates[i],
                               {{QStringLiteral("SATIS_KDV_DURUM"), 1 + i % 2},
                                {QStringLiteral("HIZLI_SATIS_KDV_DURUM"), 2}});
    for (int i = 0; i < 2; ++i)
        boxes << addCashBox(QStringLiteral("KASA %1").arg(i));

    const int invoiceKinds[] = {70, 71, 72, 73, 74, 75, 80, 81};
    const int receiptKinds[] = {161, 162, 163, 164};
    const int waybillKinds[] = {50, 51, 54, 55};
    // Some products of these do not fit four decimals: 0.125 at 9.99 is 1.24875. Rounding
    // therefore gets exercised too.
    const char* qtys[] = {"1", "2.5", "3", "0.125", "12"};
    const char* prices[] = {"9.99", "12.3456", "100", "0.05", "250", "33.33"};
    const char* discounts[] = {"0", "5", "12.5"};

    QHash<int, qint64> stock;   // product -> quantity in minus out, in units
    QHash<int, qint64> balance; // account -> debit minus credit
    QHash<int, qint64> money;   // box -> income minus expense

    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        const int family = pick(3);
        const Doc doc = family == 0 ? Doc::Fatura : family == 1 ? Doc::Fis : Doc::Irsaliye;
        const int kind = doc == Doc::Fatura ? invoiceKinds[pick(8)]
                         : doc == Doc::Fis  ? receiptKinds[pick(4)]
                                            : waybillKinds[pick(4)];
        // One sign serves all three tallies. With goods out it is +1: stock falls, the account's
        // debit rises and the box takes money in. With goods in, all three turn round.
        const int sign = presetDirection(kind) == 2 ? 1 : -1; // goods out: +1
        const int account = accounts[pick(accounts.size())];
        const bool stockFlag = chance(80);
        const bool accountFlag = chance(80);
        const bool quick = kind == 80 || kind == 81;
        // Quick sales are left out because they get payment rows of their own further down. For
        // them and for waybills the && stops before chance(30), so no number is drawn.
        const bool closed = !quick && doc != Doc::Irsaliye && chance(30);
        const int box = boxes[pick(boxes.size())];

        QVariantMap head{{QStringLiteral("STOK_ISLE"), stockFlag ? "True" : "False"}};
        if (doc != Doc::Irsaliye)
            head.insert(QStringLiteral("CARI_ISLE"), accountFlag ? "True" : "False");
        if (closed) {
            head.insert(doc == Doc::Fatura ? QStringLiteral("KAPALI_FATURA") : QStringLiteral("KAPALI_FIS"), "True");
            head.insert(QStringLiteral("KASA_ID"), box);
        }
        const int id = newDocument(doc, kind, account, head);

        const int lineCount = 1 + pick(6);
        for (int l = 0; l < lineCount; ++l) {
            const int product = products[pick(products.size())];
            const char* qty = qtys[pick(5)];
            QVariantMap more;
            if (doc != Doc::Irsaliye)
                more.insert(QStringLiteral("ISKONTO_ORANI"), QString::fromLatin1(discounts[pick(3)]));
            if (doc == Doc::Fatura && !quick)
                more.insert(QStringLiteral("KDV_DURUM"), 1 + pick(2));
            // The line has its own switch beside the header's. Stock is expected to move only when
            // both are on; a line of 2.5 going out then takes 25000 units off the tally.
            const bool lineFlag = chance(90);
            if (!lineFlag)
                more.insert(QStringLiteral("STOK_ISLE"), "False");
            addLine(doc, product, qty, prices[pick(6)], more);
            if (stockFlag && lineFlag)
                stock[product] -= sign * units(num(qty));
        }
        // some documents get a discount, a discount amount or a rounding afterwards
        if (doc != Doc::Irsaliye && chance(40)) {
            // Exactly one change is made, after the lines are in: a rate of 3, an amount of 3, or
            // a rounding of -0.37. The totals must be read after this step.
            const int what = pick(3);
            handshake(doc, {{what == 0   ? QStringLiteral("ALT_ISK_ORAN")
                             : what == 1 ? QStringLiteral("ALT_ISK_TUTAR")
                                         : QStringLiteral("YUVARLA"),
                             what == 2 ? QStringLiteral("-0.37") : QStringLiteral("3")}});
        }

        DataSet& h = header(doc);
        if (doc == Doc::Irsaliye) {
            // a waybill's total is its lines' amounts
            EXPECT_EQ(units(h.fieldByName(QStringLiteral("TOPLAM_TUTAR")).asNumeric()),
                      ledgerSum(QStringLiteral("select sum(TUTAR) from IRSALIYE_SATIR where IRSALIYE_ID = ?"), {id}));
            // Waybills touch neither account nor box here, and their stock was tallied in the line
            // loop. This also skips the commit draw below.
            continue;
        }
        const qint64 total = units(h.fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric());
        // the header is the sum of its lines, and its figures agree with one another
        const QString lineTable = doc == Doc::Fatura ? QStringLiteral("FATURA_SATIR") : QStringLiteral("FIS_SATIR");
        const QString link = doc == Doc::Fatura ? QStringLiteral("FATURA_ID") : QStringLiteral("FIS_ID");
        // For invoices the tax is added and the withheld part taken off; for receipts %1 is empty
        // and the bases alone must give the total.
        EXPECT_EQ(total, ledgerSum(QStringLiteral("select sum(MATRAH%1) from %2 where %3 = ?")
                                       .arg(doc == Doc::Fatura ? QStringLiteral(" + KDV_TUTARI - TEVKIFAT_TUTAR")
                                                               : QString(),
                                            lineTable, link),
                                   {id}));
        EXPECT_EQ(units(h.fieldByName(QStringLiteral("TOPLAM")).asNumeric())
                      - units(h.fieldByName(QStringLiteral("ISKONTO_TOPLAM")).asNumeric()),
                  doc == Doc::Fatura ? units(h.fieldByName(QStringLiteral("MATRAH")).asNumeric()) : total);

        if (accountFlag)
            balance[account] += sign * total;
        // A closed document is paid in full at once. The box moves even when the account switch is
        // off; when it is on, the payment cancels the debit, so the account ends unchanged.
        if (closed) {
            money[box] += sign * total;
            if (accountFlag)
                balance[account] -= sign * total;
        }
        if (quick) {
            // paid in up to three parts: cash, card, the rest on account
            qint64 left = total;
            for (int part = 1; part <= 3 && left != 0; ++part) {
                // Parts one and two take all, a half or a third of what is left, cut to whole
                // units; part three takes the remainder, so nothing is lost. From 100001, a half
                // is 50000, then a third of 50001 is 16667, and 33334 remains.
                const qint64 amount = part == 3 ? left : left / (1 + pick(3));
                const int payBox = boxes[part - 1 < boxes.size() ? part - 1 : 0];
                exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, CARI_ID, TARIH, "
                                    "GIRIS_CIKIS, TUTAR) values (?, ?, ?, ?, ?, ?, ?)"),
                     {id, part, part == 3 ? QVariant() : QVariant(payBox), account, QDate(2024, 5, 1),
                      presetDirection(kind), QVariant::fromValue(Numeric(amount, 4))});
                // The third part is written with a null box and stays owed, so neither tally
                // moves.
                if (part != 3) {
                    money[payBox] += sign * amount;
                    if (accountFlag)
                        balance[account] -= sign * amount;
                }
                left -= amount;
            }
        }
        // Documents thus share a transaction with earlier ones about as often as not.
        if (chance(50))
            commit();
    }
    commit();

    // seen from another transaction, after the commit
    for (int p : products)
        EXPECT_EQ(ledgerSum(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), {p}),
                  stock.value(p))
            << "product " << p;
    // An account that was never drawn has no entry in the hash, and value() then expects zero.
    for (int a : accounts)
        EXPECT_EQ(ledgerSum(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {a}),
                  balance.value(a))
            << "account " << a;
    for (int b : boxes)
        EXPECT_EQ(ledgerSum(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?"),
                            {b}),
                  money.value(b))
            << "box " << b;
    // In SQL a difference with a null is null and sum() skips it, so a null side could hide a
    // movement from a total.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where BORC is null or ALACAK is null")), 0);
    // every document posts at most one account movement of its own
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select FATURA_ID from CARI_HAREKET where ISLEM_YERI = 2 "
                                   "group by FATURA_ID having count(*) > 1)")),
              0);

    // work that is rolled back leaves nothing behind
    const qint64 before = allRows();
    const int sale = newDocument(Doc::Fatura, 80, accounts[0], {{QStringLiteral("KAPALI_FATURA"), "True"}});
    addLine(Doc::Fatura, products[0], "2", "10");
    exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, TUTAR) values (?, 1, ?, 20)"),
         {sale, boxes[0]});
    newDocument(Doc::Fis, 162, accounts[1], {{QStringLiteral("KAPALI_FIS"), "True"}, {QStringLiteral("KASA_ID"), boxes[1]}});
    addLine(Doc::Fis, products[1], "1", "5");
    // Proves that the sale and the receipt did write rows; otherwise the equality after the
    // rollback would hold for nothing.
    ASSERT_GT(allRows(), before);
    tr.rollbackRetaining();
    EXPECT_EQ(allRows(), before);

    // deleting every header leaves no line and no movement
    exec(QStringLiteral("delete from FATURA"));
    exec(QStringLiteral("delete from FIS"));
    exec(QStringLiteral("delete from IRSALIYE"));
    commit();
    // Just the three header tables were deleted from, so the database itself has to clear the
    // lines, payments and movements.
    EXPECT_EQ(allRows(), 0);
}

} // namespace
