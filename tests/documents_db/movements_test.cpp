// Stock, account and cash movements the documents post, and what deleting,
// cancelling and rolling back do to them.

#include "data/statement.h"
#include "tests/documents_db/company.h"

using namespace qv::test;
using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// Each test starts with one account, one product and one cash box, posts documents through the
// Company helpers and reads the ledgers back by SQL. The product is added with 0, so the expected
// totals are plain quantity times price: 2 at 10 gives 20.
class Movements : public Company {
protected:
    Movements()
    {
        customer = addAccount(QStringLiteral("ALFA LTD"));
        product = addProduct(QStringLiteral("P1"), 0);
        cash = addCashBox(QStringLiteral("MERKEZ KASA"));
    }

    // Goods in minus goods out, so a product that has only been sold shows a negative figure. When
    // the product has no rows SQL's sum is null, and the tests still compare the result with 0.
    Numeric onHand(int stok)
    {
        return sum(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), {stok});
    }
    // Read through the stored procedure, not summed from CARI_HAREKET here, so the tests check the
    // procedure as well. A positive figure means the account owes.
    Numeric balance(int cari)
    {
        return sum(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {cari});
    }
    // Income minus expense of one box. The box filter matters because a split payment puts money
    // into two boxes at once.
    Numeric cashOf(int kasa)
    {
        return sum(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?"),
                   {kasa});
    }
    // Records one payment of an invoice. Account, date and direction are copied from the invoice
    // row by the select, so the invoice must already exist in this transaction, otherwise nothing
    // is inserted. The placeholders bind in textual order: kind, box, the amount twice, then the
    // invoice. The amount travels as text, so 4.99 never passes through a binary double. A payment
    // on account passes a null box.
    void pay(int fatura, int kind, const QVariant& kasa, const char* amount)
    {
        exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, CARI_ID, TARIH, GIRIS_CIKIS, "
                            "TUTAR, TUTAR_GELIR) select ID, ?, ?, CARI_ID, TARIH, GIRIS_CIKIS, ?, ? from FATURA "
                            "where ID = ?"),
             {kind, kasa, QString::fromLatin1(amount), QString::fromLatin1(amount), fatura});
    }
    // Adds up every row that should not outlive its header: movements, vouchers, document lines,
    // payments and return links. Headers themselves are not counted, so 0 means that no dependent
    // row is left in these tables. RDB$DATABASE is Firebird's one-row table, which makes the outer
    // select return a single sum.
    qint64 derivedRows()
    {
        return count(QStringLiteral(
            "select (select count(*) from STOK_HAREKET) + (select count(*) from CARI_HAREKET) "
            "+ (select count(*) from KASA_HAREKET) + (select count(*) from KASA_FIS) "
            "+ (select count(*) from FATURA_SATIR) + (select count(*) from IRSALIYE_SATIR) "
            "+ (select count(*) from FIS_SATIR) + (select count(*) from SIPARIS_SATIR) "
            "+ (select count(*) from KAPALI_FATURA) + (select count(*) from IADE_FATURA) from RDB$DATABASE"));
    }

    int customer = 0;
    int product = 0;
    int cash = 0;
};

TEST_F(Movements, DirectionFollowsWhatTheKindMeans)
{
    // The expected direction is written out per kind because the numbers follow no simple pattern:
    // 70 is in, 71 and 72 are out, 73 is in again.
    const struct {
        Doc doc;
        int kind;
        int in; // 1 goods in, 0 out
        // ISLEM_YERI expected on the stock row, compared as text. The account rows checked further
        // down use other values, 2 for invoices and 16 for receipts.
        const char* source;
    } cases[] = {
        {Doc::Fatura, 70, 1, "3"},  {Doc::Fatura, 71, 0, "3"},  {Doc::Fatura, 72, 0, "3"},
        {Doc::Fatura, 73, 1, "3"},  {Doc::Fatura, 74, 0, "3"},  {Doc::Fatura, 75, 1, "3"},
        {Doc::Fatura, 80, 0, "3"},  {Doc::Fatura, 81, 1, "3"},  {Doc::Fis, 161, 1, "16"},
        {Doc::Fis, 162, 0, "16"},   {Doc::Fis, 163, 0, "16"},   {Doc::Fis, 164, 1, "16"},
        {Doc::Irsaliye, 50, 1, "2"}, {Doc::Irsaliye, 51, 0, "2"}, {Doc::Irsaliye, 54, 0, "2"},
        {Doc::Irsaliye, 55, 1, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // a header direction that contradicts the kind must not mislead the ledgers
        const int id = newDocument(c.doc, c.kind, customer, {{QStringLiteral("GIRIS_CIKIS"), c.in ? 2 : 1}});
        // Quantity 2 at price 10 fixes the numbers checked below: 2 in the stock row and 20 in the
        // account row.
        addLine(c.doc, product, "2", "10");
        // Each document type has its own reference column in STOK_HAREKET. A column name cannot be
        // a bound parameter, so it is put into the SQL text, while the id and kind stay bound.
        const QString link = c.doc == Doc::Fatura ? QStringLiteral("FATURA_REF")
                             : c.doc == Doc::Fis  ? QStringLiteral("FIS_REF")
                                                  : QStringLiteral("IRSALIYE_REF");
        const QString where = QStringLiteral(" from STOK_HAREKET where %1 = ? and TIPI = ?").arg(link);
        // Both sides are checked: kind 70 must give GIRIS 2 and CIKIS 0, kind 71 the reverse.
        // Filtering on TIPI as well means that a row posted under another kind is not found.
        EXPECT_EQ(sum(QStringLiteral("select GIRIS") + where, {id, c.kind}), num(c.in ? "2" : "0"));
        EXPECT_EQ(sum(QStringLiteral("select CIKIS") + where, {id, c.kind}), num(c.in ? "0" : "2"));
        EXPECT_EQ(scalar(QStringLiteral("select ISLEM_YERI") + where, {id, c.kind}).toString(),
                  QString::fromLatin1(c.source));
        // The account checks below cover invoices and receipts only. A waybill moves stock, and
        // its account is charged once it goes into an invoice.
        if (c.doc == Doc::Irsaliye)
            continue;
        // goods out: the account owes (debit); goods in: it is owed (credit)
        const QString acc = c.doc == Doc::Fatura
                                ? QStringLiteral(" from CARI_HAREKET where FATURA_ID = ? and ISLEM_YERI = 2")
                                : QStringLiteral(" from CARI_HAREKET where FIS_ID = ? and ISLEM_YERI = 16");
        // The count comes first because the selects after it read one value each and would not
        // reveal a second account row for the same document.
        EXPECT_EQ(count(QStringLiteral("select count(*)") + acc, {id}), 1);
        EXPECT_EQ(sum(QStringLiteral("select BORC") + acc, {id}), num(c.in ? "0" : "20"));
        EXPECT_EQ(sum(QStringLiteral("select ALACAK") + acc, {id}), num(c.in ? "20" : "0"));
        EXPECT_EQ(scalar(QStringLiteral("select TIPI") + acc, {id}).toInt(), c.kind);
    }
    // Runs after the loop so it covers the rows of all the cases. A null on either side makes a
    // difference such as GIRIS - CIKIS null, and SQL's sum skips nulls, so such a row would
    // silently drop out of the stock figure.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET where BORC is null or ALACAK is null")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET where GIRIS is null or CIKIS is null")), 0);
}

TEST_F(Movements, FlagsDecideWhatIsPosted)
{
    // Both header flags are off before the line is added, so neither ledger may get a row even
    // though the document has a product and an account.
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("STOK_ISLE"), QStringLiteral("False")},
                                           {QStringLiteral("CARI_ISLE"), QStringLiteral("False")}});
    addLine(Doc::Fatura, product, "5", "1");
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET")), 0);

    // ticking them later (the window also ticks every line) posts what the document holds
    editHeader(Doc::Fatura, {{QStringLiteral("STOK_ISLE"), QStringLiteral("True")},
                            {QStringLiteral("CARI_ISLE"), QStringLiteral("True")}});
    // The account follows the header flag alone and is charged at once, 5 x 1 = 5. Stock also
    // needs the line's own flag, which is not yet "True", so it stays at 0 until the line is
    // edited.
    EXPECT_EQ(onHand(product), num("0"));
    EXPECT_EQ(balance(customer), num("5"));
    editLine(Doc::Fatura, {{QStringLiteral("STOK_ISLE"), QStringLiteral("True")}});
    EXPECT_EQ(onHand(product), num("-5"));

    // a line of its own "False" stays out of stock under a "True" header
    addLine(Doc::Fatura, product, "3", "1", {{QStringLiteral("STOK_ISLE"), QStringLiteral("False")}});
    EXPECT_EQ(onHand(product), num("-5"));
    // The line kept out of stock still counts in the document total: 5 + 3 = 8.
    EXPECT_EQ(balance(customer), num("8"));
    // anything but the exact text "True" is no
    editHeader(Doc::Fatura, {{QStringLiteral("STOK_ISLE"), QStringLiteral("true")}});
    // The lower-case text also withdraws what was already posted: the stock goes from -5 back to 0
    // and does not merely stop changing.
    EXPECT_EQ(onHand(product), num("0"));
}

TEST_F(Movements, ACancelledInvoicePostsNothing)
{
    const int box = addCashBox(QStringLiteral("K2"));
    // A paid sale writes to all the ledgers at once, stock, account and cash, so the cancellation
    // below has something to remove from each: 4 pieces and 4 x 25 = 100 in the box.
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")},
                                           {QStringLiteral("KASA_ID"), box}});
    addLine(Doc::Fatura, product, "4", "25");
    commit();
    EXPECT_EQ(onHand(product), num("-4"));
    EXPECT_EQ(cashOf(box), num("100"));

    // the e-document cancellation of a committed invoice takes its movements away
    editHeader(Doc::Fatura, {{QStringLiteral("IPTAL_DURUMU"), 1},
                            {QStringLiteral("CARI_ISLE"), QStringLiteral("False")},
                            {QStringLiteral("STOK_ISLE"), QStringLiteral("False")}});
    commit();
    EXPECT_EQ(onHand(product), num("0"));
    EXPECT_EQ(balance(customer), num("0"));
    EXPECT_EQ(cashOf(box), num("0"));
    // The zero balance above proves little by itself, because a paid invoice is level on the
    // account anyway. Counting the rows shows that they are gone and not merely offsetting each
    // other.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_FIS")), 0);

    // and one that arrives cancelled never posts
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("IPTAL_DURUMU"), 1},
                                           {QStringLiteral("CARI_ISLE"), QStringLiteral("False")},
                                           {QStringLiteral("STOK_ISLE"), QStringLiteral("False")}});
    // The line is added after the header was saved as cancelled, so this covers the line's own
    // posting path and not only the header's.
    addLine(Doc::Fatura, product, "1", "1");
    EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CARI_HAREKET")), 0);
}

TEST_F(Movements, AWaybillTakenIntoAnInvoiceMovesTheStockOnce)
{
    const int irs = newDocument(Doc::Irsaliye, 54, customer);
    const int irsLine = addLine(Doc::Irsaliye, product, "6", "5");
    commit();
    EXPECT_EQ(onHand(product), num("-6"));

    // the invoice window's transfer: mark the waybill, copy its line
    const int fat = newDocument(Doc::Fatura, 74, customer);
    // The link is written straight to the waybill row: FATURA_ID names the invoice and 'F' marks
    // it as taken. Deleting the invoice must undo both, back to null and 'I'.
    exec(QStringLiteral("update IRSALIYE set FATURA_ID = ?, FATURA_IRSALIYE = 'F' where ID = ?"), {fat, irs});
    // The references to the waybill and its line keep these 6 pieces from leaving the stock a
    // second time. They still count in the invoice amount.
    addLine(Doc::Fatura, product, "6", "5",
            {{QStringLiteral("IRSALIYE_ID"), irs}, {QStringLiteral("IRSALIYE_SATIR_ID"), irsLine},
             {QStringLiteral("TIPI"), 54}});
    // This line has no waybill behind it, so it moves stock itself: -6 - 1 = -7. The account is
    // charged for both lines, 7 x 5 = 35.
    addLine(Doc::Fatura, product, "1", "5");
    commit();
    EXPECT_EQ(onHand(product), num("-7"));
    // the waybill's movement now names the invoice it went into
    EXPECT_EQ(scalar(QStringLiteral("select FATURA_REF from STOK_HAREKET where IRSALIYE_REF = ?"), {irs}).toInt(), fat);
    // the account is charged by the invoice only
    EXPECT_EQ(balance(customer), num("35"));

    // deleting the invoice gives the waybill back to the pending list
    header(Doc::Fatura).remove();
    commit();
    EXPECT_EQ(scalar(QStringLiteral("select FATURA_IRSALIYE from IRSALIYE where ID = ?"), {irs}).toString(),
              QStringLiteral("I"));
    EXPECT_TRUE(scalar(QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {irs}).isNull());
    // Only the invoice's own piece returns to stock, -7 to -6. The waybill's movement stays and
    // merely loses its reference to the invoice.
    EXPECT_EQ(onHand(product), num("-6"));
    EXPECT_TRUE(scalar(QStringLiteral("select FATURA_REF from STOK_HAREKET where IRSALIYE_REF = ?"), {irs}).isNull());
}

TEST_F(Movements, PaidInvoicesAndReceiptsPostCashAndLeaveTheAccountLevel)
{
    // Payment here is a header flag plus a box, with no payment rows. The sale debits 3 x 40 = 120
    // and its payment credits the same amount, so the account ends level while the box gains 120.
    const int fat = newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")},
                                                            {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fatura, product, "3", "40");
    commit();
    EXPECT_EQ(cashOf(cash), num("120"));
    EXPECT_EQ(balance(customer), num("0"));
    // the read-only voucher the cash lists show for it
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_FIS where FATURA_ID = ? and ISLEM_YERI = 2 "
                                   "and TIPI = 90 and TUTAR = 120"),
                    {fat}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_HAREKET where ISLEM_YERI = 2")), 1);

    // no longer paid: the window empties the box too; the sale stays on the account
    editHeader(Doc::Fatura, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("False")},
                            {QStringLiteral("KASA_ID"), QVariant()}});
    // Only the payment side is withdrawn, cash movement and voucher alike. The sale's debit stays,
    // so the balance rises from 0 to 120.
    EXPECT_EQ(cashOf(cash), num("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_FIS")), 0);
    EXPECT_EQ(balance(customer), num("120"));

    // a paid purchase pays out of the box
    newDocument(Doc::Fatura, 70, customer, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")},
                                           {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fatura, product, "1", "50");
    // The box starts from 0 again and pays out 50. The purchase and its payment offset each other
    // on the account, which stays at the 120 left from the unpaid sale.
    EXPECT_EQ(cashOf(cash), num("-50"));
    EXPECT_EQ(balance(customer), num("120"));

    // a paid receipt: cash movement of source 16, voucher 2
    const int fis = newDocument(Doc::Fis, 162, customer, {{QStringLiteral("KAPALI_FIS"), QStringLiteral("True")},
                                                          {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fis, product, "2", "15");
    // The receipt brings in 2 x 15 = 30, so the box goes from -50 to -20. Being paid, it leaves
    // the balance unchanged.
    EXPECT_EQ(cashOf(cash), num("-20"));
    EXPECT_EQ(balance(customer), num("120"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_HAREKET where ISLEM_YERI = 16 and FIS_ID = ?"), {fis}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_FIS where ISLEM_YERI = 2 and FIS_ID = ?"), {fis}), 1);
}

TEST_F(Movements, QuickSalePaymentsMoveMoneyIntoTheirBoxes)
{
    const int walkIn = addAccount(QStringLiteral("PERAKENDE MÜŞTERİ"));
    const int pos = addCashBox(QStringLiteral("POS"));
    // Despite the 20 given here, the quick sale's total below must equal the line price, 9.99,
    // with nothing added on top. Both the payments and the balance rely on that.
    const int item = addProduct(QStringLiteral("P2"), 20, {{QStringLiteral("HIZLI_SATIS_KDV_DURUM"), 2}});

    // split: cash and card
    const int sale = newDocument(Doc::Fatura, 80, walkIn, {{QStringLiteral("ISLEM_YERI"), 2},
                                                          {QStringLiteral("FIS_NO"), QStringLiteral("000001")}});
    addLine(Doc::Fatura, item, "1", "9.99");
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("9.99"));
    // The two payments together make 5 + 4.99 = 9.99, exactly the sale, which is why the account
    // ends at 0. Each payment gets its own voucher, hence the count of 2 below.
    pay(sale, 1, cash, "5");
    pay(sale, 2, pos, "4.99");
    commit();
    EXPECT_EQ(cashOf(cash), num("5"));
    EXPECT_EQ(cashOf(pos), num("4.99"));
    EXPECT_EQ(balance(walkIn), num("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KASA_FIS where FATURA_ID = ? and ISLEM_YERI = 2"), {sale}), 2);
    // The sale was given only a FIS_NO, and that number has to show up as the document number of
    // its stock row.
    EXPECT_EQ(scalar(QStringLiteral("select EVRAK_NO from STOK_HAREKET where FATURA_REF = ?"), {sale}).toString(),
              QStringLiteral("000001"));

    // on account: no money moves, the customer owes the sale
    const int credit = newDocument(Doc::Fatura, 80, walkIn);
    addLine(Doc::Fatura, item, "2", "9.99");
    // Kind 3 with no box leaves the debt open, 2 x 9.99 = 19.98, and the cash box keeps its 5.
    pay(credit, 3, QVariant(), "19.98");
    EXPECT_EQ(cashOf(cash), num("5"));
    EXPECT_EQ(balance(walkIn), num("19.98"));

    // a till return pays the money back
    const int back = newDocument(Doc::Fatura, 81, walkIn);
    addLine(Doc::Fatura, item, "1", "9.99");
    pay(back, 1, cash, "9.99");
    // The amount is passed as a positive number but leaves the box, because the document is a
    // return: 5 - 9.99 = -4.99. Stock over the three documents is -1 - 2 + 1 = -2.
    EXPECT_EQ(cashOf(cash), num("-4.99"));
    EXPECT_EQ(balance(walkIn), num("19.98"));
    EXPECT_EQ(onHand(item), num("-2"));
}

// A line's post (a till's scan) moves only the total of a quick sale or of an
// unpaid invoice, and its account row follows by the amount alone: it is what
// posting the whole header again writes, a sale's debit and a purchase's or
// return's credit alike.
TEST_F(Movements, ALinesPostLeavesAnUnpaidDocumentsAccountRowAsAWholePostingWritesIt)
{
    const int walkIn = addAccount(QStringLiteral("PERAKENDE MÜŞTERİ"));
    const int item = addProduct(QStringLiteral("P3"), 20, {{QStringLiteral("HIZLI_SATIS_KDV_DURUM"), 2},
                                                          {QStringLiteral("SATIS_KDV_DURUM"), 2},
                                                          {QStringLiteral("ALIS_KDV_DURUM"), 2}});
    // Packs the row count and the compared columns into one string, so two postings can be
    // compared in a single check. In SQL, joining a null makes the whole text null, so the columns
    // that may be null are wrapped in coalesce.
    const QString row = QStringLiteral(
        "select count(*) || '|' || list(CARI_ID || '|' || TIPI || '|' || BORC_ALACAK || '|' || TUTAR || '|' || BORC "
        "|| '|' || ALACAK || '|' || TARIH || '|' || coalesce(EVRAK_NO, '') || '|' || coalesce(VADE_TARIHI, '')) "
        "from CARI_HAREKET where FATURA_ID = ? and ISLEM_YERI = 2");
    // Two kinds that debit the account, 80 and 74, and two that credit it, 81 and 70.
    for (const int kind : {80, 81, 74, 70}) {
        SCOPED_TRACE(kind);
        const int sale = newDocument(Doc::Fatura, kind, walkIn, {{QStringLiteral("ISLEM_YERI"), 2},
                                                                {QStringLiteral("FIS_NO"), QStringLiteral("000009")}});
        addLine(Doc::Fatura, item, "1", "9.99");
        addLine(Doc::Fatura, product, "2", "3.5");
        // Insert, edit and delete of a line are all exercised. The total runs 9.99 + 2 x 3.5 =
        // 16.99, then 9.99 + 3 x 3.5 = 20.49, then 20.50 with the 0.01 line, and back to 20.49
        // once that line is removed.
        editLine(Doc::Fatura, {{QStringLiteral("MIKTAR"), QStringLiteral("3")}});
        addLine(Doc::Fatura, item, "1", "0.01");
        lines(Doc::Fatura).remove();
        const QString scanned = scalar(row, {sale}).toString();
        // Without these two checks a missing row could pass, since two empty strings also compare
        // equal. The amount is matched with four decimals, as the database prints it.
        EXPECT_TRUE(scanned.startsWith(QStringLiteral("1|"))) << scanned.toStdString();
        EXPECT_TRUE(scanned.contains(QStringLiteral("|20.4900|"))) << scanned.toStdString();
        // Posts the whole account side again from the header. The text taken before the call must
        // come out unchanged, so the repost may neither add a second row nor alter the first.
        exec(QStringLiteral("execute procedure SP_FATURA_CARI_KASA(?)"), {sale});
        EXPECT_EQ(scalar(row, {sale}).toString().toStdString(), scanned.toStdString());
    }
    // Two debits and two credits of 20.49 cancel out over the four documents.
    EXPECT_EQ(balance(walkIn), num("0"));
}

// A line inserted in one post (a scan, a pasted line) writes the stock row a
// whole repost of its document writes: every column, and no row where none
// is due. Inserted by statement: the test helper's line posts the price
// again, which would write the row once more through the edit's path.
TEST_F(Movements, ALineInsertedInOnePostWritesTheStockRowARepostWrites)
{
    const int depo = addWarehouse(QStringLiteral("ARKA DEPO"));
    // One text for all stock rows of an invoice, in line order so that two readings can be
    // compared. '~' stands for null and so stays distinct from an empty text. The outer coalesce
    // turns "no rows" into "0#" instead of null. ID is included, so a repost must also leave the
    // row's ID as it was.
    const QString rows = QStringLiteral(
        "select count(*) || '#' || coalesce(list(STOK_ID || '|' || coalesce(DEPO_ID, '~') || '|' || coalesce(CARI_ID, '~') "
        "|| '|' || coalesce(EVRAK_NO, '~') || '|' || coalesce(TARIH, '~') || '|' || coalesce(SAAT, '~') || '|' || TIPI "
        "|| '|' || GIRIS_CIKIS || '|' || MIKTAR || '|' || GIRIS || '|' || CIKIS || '|' || FIYAT || '|' || TUTAR "
        "|| '|' || GIRIS_TUTAR || '|' || CIKIS_TUTAR || '|' || ISLEM_YERI || '|' || coalesce(OZEL_ALAN1, '~') "
        "|| '|' || coalesce(OZEL_ALAN2, '~') || '|' || coalesce(OZEL_ALAN3, '~') || '|' || coalesce(ACIKLAMA, '~') "
        "|| '|' || coalesce(KULLANICI, '~') || '|' || FATURA_REF || '|' || FATURA_ID || '|' || FATURA_SATIR_ID "
        "|| '|' || coalesce(IRSALIYE_REF, '~') || '|' || coalesce(IRSALIYE_ID, '~') || '|' || coalesce(FIS_REF, '~') "
        "|| '|' || ID, ';'), '') from (select * from STOK_HAREKET where FATURA_ID = ? order by FATURA_SATIR_ID)");
    // OZEL_ALAN2 is left out between two filled neighbours, so a value landing in the wrong column
    // would show in the text.
    const QVariantMap posting{{QStringLiteral("EVRAK_NO"), QString()},
                              {QStringLiteral("FIS_NO"), QStringLiteral("000042")},
                              {QStringLiteral("SAAT"), QTime(14, 5)},
                              {QStringLiteral("OZEL_ALAN1"), QStringLiteral("a1")},
                              {QStringLiteral("OZEL_ALAN3"), QStringLiteral("a3")},
                              {QStringLiteral("KULLANICI"), QStringLiteral("kasa1")}};
    const struct {
        const char* name;
        int kind;
        QVariantMap header;
        // Stock rows expected from the four lines inserted below. Two of them are due when the
        // header allows posting, none when it is cancelled or has stock posting off.
        int rows;
    } cases[] = {
        {"sale", 74, posting, 2},
        {"purchase", 70, {{QStringLiteral("EVRAK_NO"), QStringLiteral("A-7")}}, 2},
        {"cancelled", 74, {{QStringLiteral("IPTAL_DURUMU"), 1}}, 0},
        {"stock not posted", 74, {{QStringLiteral("STOK_ISLE"), QStringLiteral("False")}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = newDocument(Doc::Fatura, c.kind, customer, c.header);
        const QString insert = QStringLiteral(
            "insert into FATURA_SATIR (FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, ISKONTO_ORANI, STOK_ISLE, "
            "ACIKLAMA, KULLANICI) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The two lines that post differ on purpose: one has a warehouse, discount and note but no
        // user, the other only a user. Filled and null columns thus both go through the
        // comparison.
        exec(insert, {id, product, depo, QStringLiteral("3"), QStringLiteral("2.5"), QStringLiteral("10"),
                      QStringLiteral("True"), QStringLiteral("not"), QVariant()});
        exec(insert, {id, product, QVariant(), QStringLiteral("1"), QStringLiteral("7"), QVariant(),
                      QStringLiteral("True"), QVariant(), QStringLiteral("ayse")});
        // a line of its own out of stock, and one without a product
        exec(insert, {id, product, depo, QStringLiteral("2"), QStringLiteral("1"), QVariant(), QStringLiteral("False"),
                      QVariant(), QVariant()});
        exec(insert, {id, QVariant(), depo, QStringLiteral("2"), QStringLiteral("1"), QVariant(),
                      QStringLiteral("True"), QVariant(), QVariant()});
        // Must be read before the procedure runs, since this is what the inserts alone wrote. The
        // prefix check, "2#" or "0#", keeps the comparison from passing when both paths are wrong
        // in the same way about the number of rows.
        const QString inserted = scalar(rows, {id}).toString();
        EXPECT_TRUE(inserted.startsWith(QString::number(c.rows) + u'#')) << inserted.toStdString();
        exec(QStringLiteral("execute procedure SP_FATURA_STOK(?)"), {id});
        EXPECT_EQ(scalar(rows, {id}).toString().toStdString(), inserted.toStdString());
    }
}

TEST_F(Movements, DeletingAHeaderLeavesNoDerivedRow)
{
    const int walkIn = addAccount(QStringLiteral("PERAKENDE"));
    const int sale = newDocument(Doc::Fatura, 80, walkIn);
    addLine(Doc::Fatura, product, "1", "10");
    pay(sale, 1, cash, "10");
    // Adds a return link so that this table too has a row to lose, as derivedRows() counts it.
    exec(QStringLiteral("insert into IADE_FATURA (FATURA_ID, FATURA_NO) values (?, 'X1')"), {sale});
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")},
                                           {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fatura, product, "2", "10");
    newDocument(Doc::Fis, 162, customer, {{QStringLiteral("KAPALI_FIS"), QStringLiteral("True")},
                                         {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fis, product, "1", "1");
    newDocument(Doc::Irsaliye, 50, customer);
    addLine(Doc::Irsaliye, product, "9", "1");
    // An order is here for its lines alone, the only order rows that derivedRows() counts.
    newDocument(Doc::Siparis, 100, customer);
    addLine(Doc::Siparis, product, "9", "1");
    commit();
    // Guards the final check: if nothing had been posted, a count of 0 after the deletes would
    // prove nothing.
    ASSERT_GT(derivedRows(), 0);

    // the lists delete the header only
    for (Doc d : {Doc::Fatura, Doc::Fis, Doc::Irsaliye, Doc::Siparis}) {
        // Removes headers from the top until the set is empty. Lines, payments and movements are
        // not touched here, so they have to disappear as a consequence of the header's delete.
        DataSet& h = header(d);
        h.first();
        while (!h.isEmpty())
            h.remove();
    }
    commit();
    EXPECT_EQ(derivedRows(), 0);
    EXPECT_EQ(balance(customer), num("0"));
}

TEST_F(Movements, ARollbackTakesTheMovementsAwayWithTheRows)
{
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("KAPALI_FATURA"), QStringLiteral("True")},
                                           {QStringLiteral("KASA_ID"), cash}});
    addLine(Doc::Fatura, product, "2", "10");
    // other copies see nothing before the commit
    qv::data::Transaction other(&db());
    // Read through a second transaction on the same database, which must not see the uncommitted
    // stock row.
    EXPECT_EQ(qv::data::selectValue(&db(), &other, QStringLiteral("select count(*) from STOK_HAREKET")).toInt(), 0);
    // The writing transaction does see its own rows, which shows that the 0 above comes from
    // isolation and not from a missing post.
    ASSERT_GT(derivedRows(), 0);
    // A retaining rollback undoes the changes but keeps the transaction usable, so the counts
    // below can run without starting a new one.
    tr.rollbackRetaining();
    EXPECT_EQ(derivedRows(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from FATURA")), 0);
}

TEST_F(Movements, BalanceOfOneAccount)
{
    const int quiet = addAccount(QStringLiteral("HAREKETSİZ"));
    // An account without movements must still give exactly one row, with balance 0, so a caller
    // reading the procedure need not handle an empty result.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {quiet}), 1);
    EXPECT_EQ(balance(quiet), num("0"));
    // Qt treats a null and an empty QString as equal, so either passes here.
    EXPECT_EQ(scalar(QStringLiteral("select BAKIYE_TXT from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {quiet}).toString(),
              QString());

    newDocument(Doc::Fatura, 74, customer);
    addLine(Doc::Fatura, product, "1", "70");
    newDocument(Doc::Fatura, 75, customer);
    addLine(Doc::Fatura, product, "1", "20");
    // The column name is put into the SQL text because it cannot be bound; the account id still
    // is.
    auto row = [&](const char* col) {
        return sum(QStringLiteral("select %1 from SP_CARI_BAKIYE where CARI_KART_ID = ?").arg(QLatin1String(col)),
                   {customer});
    };
    EXPECT_EQ(row("BORC"), num("70"));
    EXPECT_EQ(row("ALACAK"), num("20"));
    // The sale debits 70 and the document of kind 75 credits 20, leaving 70 - 20 = 50 owed, which
    // is the side the text below names.
    EXPECT_EQ(row("BAKIYE"), num("50"));
    EXPECT_EQ(scalar(QStringLiteral("select BAKIYE_TXT from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {customer})
                  .toString(),
              QStringLiteral("BORÇLU"));
}

} // namespace
