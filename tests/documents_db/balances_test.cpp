// The kept balances (stock on hand per product and warehouse, account debit
// and credit) must equal the ledgers' sums whatever the documents do to the
// ledgers, as the posting transaction sees them and after it commits, and two
// transactions writing one balance at once must neither wait nor fail.

#include "data/statement.h"
#include "tests/documents_db/company.h"
#include "tests/documents_db/kept.h"

#include <random>

using namespace qv::test;
using qv::data::Numeric;

namespace {

class Balances : public Company {
protected:
    // One turn of the background fold, in a transaction of its own.
    void fold()
    {
        qv::data::TransactionOptions snapshot;
        snapshot.isolation = qv::data::TransactionOptions::Isolation::Concurrency;
        qv::data::Transaction own(&db(), snapshot);
        qv::data::selectValue(&db(), &own, QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(0)"));
        own.commit();
    }
    // What the check would mend, as at a company open (its mends undone).
    int mends()
    {
        qv::data::TransactionOptions snapshot;
        snapshot.isolation = qv::data::TransactionOptions::Isolation::Concurrency;
        qv::data::Transaction own(&db(), snapshot);
        const int n =
            qv::data::selectValue(&db(), &own, QStringLiteral("select count(*) from SP_BAKIYE_DENETLE")).toInt();
        own.rollback();
        return n;
    }
    void expectBalancesMatch()
    {
        EXPECT_EQ(stockMismatches(db(), tr), QStringList());
        EXPECT_EQ(monthlyMismatches(db(), tr), QStringList());
        EXPECT_EQ(monthlyStockMismatches(db(), tr), QStringList());
        EXPECT_EQ(pricedMonthlyMismatches(db(), tr), QStringList());
        EXPECT_EQ(accountMismatches(db(), tr), QStringList());
        EXPECT_EQ(accountMonthlyMismatches(db(), tr), QStringList());
        EXPECT_EQ(viewMismatches(db(), tr), QStringList());
    }
};

TEST_F(Balances, KeptBalancesFollowRandomDocumentsEditsDeletesAndCancellations)
{
    std::mt19937 rnd(20261214);
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    QList<int> accounts, products, warehouses{m_depo};
    for (int i = 0; i < 3; ++i)
        accounts << addAccount(QStringLiteral("HESAP %1").arg(i));
    for (int i = 0; i < 4; ++i)
        products << addProduct(QStringLiteral("U%1").arg(i), i % 2 ? 10 : 20);
    warehouses << addWarehouse(QStringLiteral("ŞUBE DEPO"));
    const int box = addCashBox(QStringLiteral("KASA"));

    const int invoiceKinds[] = {70, 71, 72, 73, 74, 75};
    const int receiptKinds[] = {161, 162, 163, 164};
    const int waybillKinds[] = {50, 51, 54, 55};
    const char* qtys[] = {"1", "2.5", "3", "0.125", "12"};
    const char* prices[] = {"9.99", "12.3456", "100", "0.05", "250"};
    const char* lineTables[] = {"FATURA_SATIR", "IRSALIYE_SATIR", "FIS_SATIR"};
    const char* headerTables[] = {"FATURA", "IRSALIYE", "FIS"};

    for (int batch = 0; batch < 6; ++batch) {
        SCOPED_TRACE(batch);
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            const int family = pick(3);
            const Doc doc = family == 0 ? Doc::Fatura : family == 1 ? Doc::Irsaliye : Doc::Fis;
            const int kind = doc == Doc::Fatura   ? invoiceKinds[pick(6)]
                             : doc == Doc::Fis    ? receiptKinds[pick(4)]
                                                  : waybillKinds[pick(4)];
            QVariantMap head{{QStringLiteral("STOK_ISLE"), chance(85) ? "True" : "False"}};
            // dated over two years, so the kept monthly sums meet every month
            const auto someDay = [&] { return QDate(2024 + pick(2), 1 + pick(12), 1 + pick(28)); };
            head.insert(QStringLiteral("TARIH"), someDay());
            if (doc != Doc::Irsaliye) {
                head.insert(QStringLiteral("CARI_ISLE"), chance(85) ? "True" : "False");
                if (chance(25)) {
                    head.insert(doc == Doc::Fatura ? QStringLiteral("KAPALI_FATURA") : QStringLiteral("KAPALI_FIS"),
                                "True");
                    head.insert(QStringLiteral("KASA_ID"), box);
                }
            }
            newDocument(doc, kind, accounts[pick(accounts.size())], head);
            for (int l = 1 + pick(4); l > 0; --l) {
                addLine(doc, products[pick(products.size())], qtys[pick(5)], prices[pick(5)]);
                // the line as the grid edits it afterwards: quantity, product or warehouse
                switch (pick(5)) {
                case 0:
                    editLine(doc, {{QStringLiteral("MIKTAR"), QString::fromLatin1(qtys[pick(5)])}});
                    break;
                case 1:
                    editLine(doc, {{QStringLiteral("STOK_ID"), products[pick(products.size())]}});
                    break;
                case 2:
                    editLine(doc, {{QStringLiteral("DEPO_ID"), warehouses[pick(warehouses.size())]}});
                    break;
                default:
                    break;
                }
            }
            if (doc != Doc::Irsaliye && chance(30))
                handshake(doc, {{QStringLiteral("ALT_ISK_ORAN"), QStringLiteral("5")}});
            if (doc == Doc::Fatura && chance(20))
                editHeader(doc, {{QStringLiteral("CARI_ID"), accounts[pick(accounts.size())]}});
            if (chance(20))
                editHeader(doc, {{QStringLiteral("TARIH"), someDay()}});
        }

        // deletes of lines and documents, and cancellations, as the lists and the e-document service do them
        auto deleteOne = [&](const char* table) {
            const QString t = QLatin1String(table);
            const qint64 rows = count(QStringLiteral("select count(*) from %1").arg(t));
            if (rows > 0)
                exec(QStringLiteral("delete from %1 where ID = (select first 1 skip ? ID from %1 order by ID)").arg(t),
                     {pick(int(rows))});
        };
        for (int k = 0; k < 3; ++k)
            deleteOne(lineTables[pick(3)]);
        if (chance(60))
            deleteOne(headerTables[pick(3)]);
        const qint64 invoices = count(QStringLiteral("select count(*) from FATURA where IPTAL_DURUMU is distinct from 1"));
        if (invoices > 0)
            exec(QStringLiteral("update FATURA set IPTAL_DURUMU = 1, CARI_ISLE = 'False', STOK_ISLE = 'False' "
                                "where ID = (select first 1 skip ? ID from FATURA "
                                "where IPTAL_DURUMU is distinct from 1 order by ID)"),
                 {pick(int(invoices))});

        // as the poster sees it, and after it ends the batch
        expectBalancesMatch();
        if (batch % 3 == 2)
            tr.rollbackRetaining();
        else
            commit();
        expectBalancesMatch();
    }
    ASSERT_GT(count(QStringLiteral("select count(*) from STOK_HAREKET")), 0);
    ASSERT_GT(count(QStringLiteral("select count(*) from CARI_HAREKET")), 0);

    // a fold leaves one row per key once its writers have committed
    fold();
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select STOK_ID, DEPO_ID from STOK_BAKIYE "
                                   "group by 1, 2 having count(*) > 1)")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select STOK_ID, DEPO_ID, AY from STOK_AYLIK_TOPLAM "
                                   "group by 1, 2, 3 having count(*) > 1)")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select STOK_ID, AY from STOK_AYLIK_FIYATLI "
                                   "group by 1, 2 having count(*) > 1)")),
              0);
    // and a month that lost rows has its last date again
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select CARI_ID, AY from CARI_AYLIK_TOPLAM "
                                   "group by 1, 2 having count(*) > 1 or max(SILINEN) > 0)")),
              0);
    ASSERT_GT(count(QStringLiteral("select count(distinct DEPO_ID) from STOK_AYLIK_TOPLAM")), 1);
    ASSERT_GT(count(QStringLiteral("select count(distinct AY) from STOK_AYLIK_TOPLAM")), 1);
    expectBalancesMatch();
    // the check, as at a company open, finds nothing to mend
    EXPECT_EQ(mends(), 0);

    exec(QStringLiteral("delete from FATURA"));
    exec(QStringLiteral("delete from FIS"));
    exec(QStringLiteral("delete from IRSALIYE"));
    commit();
    fold();
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_BAKIYE where MIKTAR <> 0")), 0);
    EXPECT_EQ(monthlyMismatches(db(), tr), QStringList());
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_AYLIK_TOPLAM")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_AYLIK_FIYATLI")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_AYLIK_TOPLAM")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_BAKIYE where BORC <> 0 or ALACAK <> 0")), 0);
}

TEST_F(Balances, TwoWritersOfOneBalanceNeitherWaitNorFail)
{
    const int product = addProduct(QStringLiteral("EKMEK"), 1);
    const int account = addAccount(QStringLiteral("PERAKENDE"));
    const QString stockIn = QStringLiteral(
        "insert into STOK_HAREKET (STOK_ID, DEPO_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, ?, 1, ?, '2024-05-01')");
    const QString debit = QStringLiteral("insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR) values (?, 1, ?)");
    auto onHand = [&] {
        return sum(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ?"), {product});
    };

    exec(stockIn, {product, m_depo, QStringLiteral("5")});
    exec(debit, {account, QStringLiteral("50")});
    commit();
    // this transaction writes rows of its own for the keys ...
    exec(stockIn, {product, m_depo, QStringLiteral("2")});
    exec(debit, {account, QStringLiteral("20")});

    // ... while another copy posts to the same keys
    qv::data::Transaction other(&db());
    qv::data::Statement st(&db(), &other);
    st.setSql(stockIn);
    st.setParams({product, m_depo, QStringLiteral("3")});
    EXPECT_NO_THROW(st.execute());
    st.setSql(debit);
    st.setParams({account, QStringLiteral("30")});
    EXPECT_NO_THROW(st.execute());
    EXPECT_EQ(qv::data::selectValue(&db(), &other,
                                    QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"),
                                    {account})
                  .value<Numeric>(),
              num("80"));
    other.commit();
    commit();
    EXPECT_EQ(onHand(), num("10"));
    EXPECT_EQ(sum(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {account}), num("100"));
    expectBalancesMatch();

    // a fold gathers every committed row of a key into one, beside the row
    // of a transaction still posting
    exec(stockIn, {product, m_depo, QStringLiteral("1")});
    fold();
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_BAKIYE where STOK_ID = ?"), {product}), 2);
    EXPECT_EQ(onHand(), num("11"));
    commit();
    fold();
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_BAKIYE where STOK_ID = ?"), {product}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_AYLIK where STOK_ID = ?"), {product}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_BAKIYE where CARI_ID = ?"), {account}), 1);
    EXPECT_EQ(onHand(), num("11"));
    EXPECT_EQ(sum(QStringLiteral("select sum(G5) from STOK_AYLIK where STOK_ID = ? and YIL = 2024"), {product}),
              num("11"));
    expectBalancesMatch();
}

// An account row edited inside its month, as a voucher or a document's
// total moves it: the month keeps its figures and its last date (read from
// the ledger while a day was taken out, then by the fold), and an edit taken
// back leaves no row of the transaction behind.
TEST_F(Balances, AnAccountRowEditedInsideItsMonthKeepsTheMonth)
{
    const struct {
        const char* name;
        QStringList edits; // param: the account
        qint64 ownRows;    // the transaction's rows of the month afterwards
    } cases[] = {
        {"the amount", {"update CARI_HAREKET set BORC = 25 where CARI_ID = ? and TARIH = '2024-05-10'"}, 1},
        {"the month's last day to an earlier one",
         {"update CARI_HAREKET set TARIH = '2024-05-05' where CARI_ID = ? and TARIH = '2024-05-20'"}, 1},
        {"a day to a later one, the month's last",
         {"update CARI_HAREKET set TARIH = '2024-05-31' where CARI_ID = ? and TARIH = '2024-05-03'"}, 1},
        {"day and amount at once",
         {"update CARI_HAREKET set TARIH = '2024-05-15', BORC = 40 where CARI_ID = ? and TARIH = '2024-05-10'"}, 1},
        {"an amount taken back",
         {"update CARI_HAREKET set BORC = 99 where CARI_ID = ? and TARIH = '2024-05-10'",
          "update CARI_HAREKET set BORC = 10 where CARI_ID = ? and TARIH = '2024-05-10'"},
         0},
        {"a row of this transaction moved twice",
         {"insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR, TARIH) values (?, 2, 7, '2024-05-12')",
          "update CARI_HAREKET set TARIH = '2024-05-30', ALACAK = 8 where CARI_ID = ? and TARIH = '2024-05-12'",
          "update CARI_HAREKET set TARIH = '2024-05-02' where CARI_ID = ? and TARIH = '2024-05-30'"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int account = addAccount(QString::fromLatin1(c.name));
        for (const char* posted : {"2024-05-03", "2024-05-10", "2024-05-20"})
            exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR, TARIH) values (?, 1, ?, ?)"),
                 {account, QString::fromLatin1(posted).right(2), QString::fromLatin1(posted)});
        commit();
        for (const QString& e : c.edits)
            exec(e, {account});
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_AYLIK_TOPLAM "
                                       "where CARI_ID = ? and TX_NO = current_transaction"),
                        {account}),
                  c.ownRows);
        expectBalancesMatch();
        commit();
        expectBalancesMatch();
        fold();
        EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_AYLIK_TOPLAM where CARI_ID = ? and SILINEN = 0"),
                        {account}),
                  1);
        expectBalancesMatch();
    }
    EXPECT_EQ(mends(), 0);
}

} // namespace

// An invoice posted line by line, as the window posts it (lines put in,
// edited and taken out again, months apart), leaves every kept stock row
// exactly as a whole repost of the document writes it; a line put in and
// taken out again in the same transaction leaves none of its kept rows.
TEST_F(Balances, AnInvoicePostedLineByLineKeepsWhatAWholeRepostWrites)
{
    const int account = addAccount(QStringLiteral("ALICI"));
    const int sold = addProduct(QStringLiteral("P1"), 20);
    const int bought = addProduct(QStringLiteral("P2"), 10);
    const int passing = addProduct(QStringLiteral("P3"), 20);
    commit();
    const QString kept = QStringLiteral(
        "select (select list(STOK_ID || ':' || DEPO_ID || ':' || MIKTAR || ':' || GIRIS || ':' || CIKIS || ':' || SAYI)"
        "          from (select * from STOK_BAKIYE order by STOK_ID, DEPO_ID, TX_NO)) || ' / '"
        "    || (select list(STOK_ID || ':' || YIL || ':' || G3 || ':' || C3 || ':' || G9 || ':' || C9)"
        "          from (select * from STOK_AYLIK order by STOK_ID, YIL, TX_NO)) || ' / '"
        "    || (select list(STOK_ID || ':' || DEPO_ID || ':' || AY || ':' || GIRIS || ':' || CIKIS || ':' || GIRIS_TUTAR"
        "                    || ':' || CIKIS_TUTAR || ':' || SAYI)"
        "          from (select * from STOK_AYLIK_TOPLAM order by STOK_ID, DEPO_ID, AY, TX_NO)) from RDB$DATABASE");

    const int sale = newDocument(Doc::Fatura, 74, account, {{QStringLiteral("TARIH"), QDate(2026, 3, 10)}});
    addLine(Doc::Fatura, sold, "2", "10");
    addLine(Doc::Fatura, passing, "5", "1");
    addLine(Doc::Fatura, sold, "1.5", "12.5");
    editLine(Doc::Fatura, {{QStringLiteral("MIKTAR"), QStringLiteral("4")}});
    const int purchase = newDocument(Doc::Fatura, 70, account, {{QStringLiteral("TARIH"), QDate(2026, 9, 1)}});
    addLine(Doc::Fatura, bought, "3", "7");
    addLine(Doc::Fatura, sold, "1", "8");
    ASSERT_TRUE(lines(Doc::Fatura).locate(QStringLiteral("STOK_ID"), bought));
    editLine(Doc::Fatura, {{QStringLiteral("MIKTAR"), QStringLiteral("6")}});

    // the passing product's line goes again: nothing of it is kept
    exec(QStringLiteral("delete from FATURA_SATIR where STOK_ID = ?"), {passing});
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_BAKIYE where STOK_ID = ?"), {passing}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_AYLIK_TOPLAM where STOK_ID = ?"), {passing}), 0);

    const QString byLines = scalar(kept).toString();
    ASSERT_FALSE(byLines.isEmpty());
    expectBalancesMatch();
    for (const int id : {sale, purchase}) {
        exec(QStringLiteral("update FATURA set STOK_ISLE = 'False' where ID = ?"), {id});
        exec(QStringLiteral("update FATURA set STOK_ISLE = 'True' where ID = ?"), {id});
    }
    EXPECT_EQ(scalar(kept).toString().toStdString(), byLines.toStdString());
    expectBalancesMatch();
}
