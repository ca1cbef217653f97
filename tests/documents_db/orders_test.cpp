// Order delivery state kept from the invoice, waybill and receipt lines that
// deliver order lines.

#include "tests/documents_db/company.h"

#include "data/dberror.h"

using namespace qv::test;
using qv::data::DataSet;
using qv::data::Numeric;

namespace {

struct LineState {
    Numeric delivered;
    Numeric pending;
    int statu;
};

void expectState(const LineState& s, const char* delivered, const char* pending, int statu)
{
    EXPECT_EQ(s.delivered, num(delivered));
    EXPECT_EQ(s.pending, num(pending));
    EXPECT_EQ(s.statu, statu);
}

class Orders : public Company {
protected:
    Orders()
    {
        customer = addAccount(QStringLiteral("ALFA LTD"));
        a = addProduct(QStringLiteral("A"), 20);
        b = addProduct(QStringLiteral("B"), 10);
        order = newDocument(Doc::Siparis, 100, customer);
        lineA = addLine(Doc::Siparis, a, "10", "5");
        lineB = addLine(Doc::Siparis, b, "4", "7");
        commit();
    }

    LineState stateOf(int line)
    {
        return {sum(QStringLiteral("select TESLIM_MIKTARI from SIPARIS_SATIR where ID = ?"), {line}),
                sum(QStringLiteral("select BEKLEYEN_MIKTAR from SIPARIS_SATIR where ID = ?"), {line}),
                scalar(QStringLiteral("select STATU from SIPARIS_SATIR where ID = ?"), {line}).toInt()};
    }
    int orderColumn(const char* column)
    {
        return scalar(QStringLiteral("select %1 from SIPARIS where ID = ?").arg(QLatin1String(column)), {order})
            .toInt();
    }

    int customer = 0, a = 0, b = 0, order = 0, lineA = 0, lineB = 0;
};

TEST_F(Orders, DeliveredPartlyThenFully)
{
    // a waybill delivers part of one line
    newDocument(Doc::Irsaliye, 54, customer);
    addLine(Doc::Irsaliye, a, "6", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    {
        SCOPED_TRACE("waybill");
        expectState(stateOf(lineA), "6", "4", 1);
        expectState(stateOf(lineB), "0", "4", 1);
    }
    // once anything is delivered the order's account is locked; it is not closed yet
    EXPECT_EQ(orderColumn("STATU_SATIR"), 2);
    EXPECT_EQ(orderColumn("KAPANDI"), 1);

    // an invoice and a receipt deliver the rest
    newDocument(Doc::Fatura, 74, customer);
    const int invLine = addLine(Doc::Fatura, a, "4", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    newDocument(Doc::Fis, 162, customer);
    addLine(Doc::Fis, b, "4", "7", {{QStringLiteral("SIPARIS_SATIR_ID"), lineB}});
    commit();
    {
        SCOPED_TRACE("all delivered");
        expectState(stateOf(lineA), "10", "0", 2);
        expectState(stateOf(lineB), "4", "0", 2);
    }
    EXPECT_EQ(orderColumn("KAPANDI"), 2);

    // deleting a delivering line gives the quantity back to the order
    DataSet& il = lines(Doc::Fatura);
    ASSERT_TRUE(il.locate(QStringLiteral("ID"), invLine));
    il.remove();
    {
        SCOPED_TRACE("invoice line deleted");
        expectState(stateOf(lineA), "6", "4", 1);
    }
    EXPECT_EQ(orderColumn("KAPANDI"), 1);
}

TEST_F(Orders, ACancelledInvoiceAndAWaybillCopyDeliverNothing)
{
    const int irs = newDocument(Doc::Irsaliye, 54, customer);
    const int irsLine = addLine(Doc::Irsaliye, a, "3", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    // the invoice that takes the waybill over carries the link too: it delivers nothing more
    const int fat = newDocument(Doc::Fatura, 74, customer);
    addLine(Doc::Fatura, a, "3", "5",
            {{QStringLiteral("IRSALIYE_ID"), irs}, {QStringLiteral("IRSALIYE_SATIR_ID"), irsLine},
             {QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    addLine(Doc::Fatura, b, "4", "7", {{QStringLiteral("SIPARIS_SATIR_ID"), lineB}});
    expectState(stateOf(lineA), "3", "7", 1);
    expectState(stateOf(lineB), "4", "0", 2);

    exec(QStringLiteral("update FATURA set IPTAL_DURUMU = 1, CARI_ISLE = 'False', STOK_ISLE = 'False' where ID = ?"),
         {fat});
    expectState(stateOf(lineB), "0", "4", 1);
    EXPECT_EQ(orderColumn("KAPANDI"), 1);
}

TEST_F(Orders, StatesSetOnTheOrderItself)
{
    // the approval state is repeated on every line (pending lines need both 1)
    editHeader(Doc::Siparis, {{QStringLiteral("STATU"), 2}});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SIPARIS_SATIR where STATU_SIPARIS = 2")), 2);

    // a line the user closes by hand stays closed; a changed quantity reopens it
    DataSet& l = lines(Doc::Siparis);
    ASSERT_TRUE(l.locate(QStringLiteral("ID"), lineB));
    editLine(Doc::Siparis, {{QStringLiteral("STATU"), 2}});
    EXPECT_EQ(stateOf(lineB).statu, 2);
    editLine(Doc::Siparis, {{QStringLiteral("MIKTAR"), 5}});
    expectState(stateOf(lineB), "0", "5", 1);

    // "returned" typed on the header is kept; the delivered quantity is the database's alone
    editHeader(Doc::Siparis, {{QStringLiteral("KAPANDI"), 3}});
    editLine(Doc::Siparis, {{QStringLiteral("TESLIM_MIKTARI"), 5}});
    expectState(stateOf(lineB), "0", "5", 1);
    EXPECT_EQ(orderColumn("KAPANDI"), 3);
}

} // namespace

namespace {

TEST_F(Orders, AHandClosedLineStaysClosedOverDeliveries)
{
    DataSet& l = lines(Doc::Siparis);
    ASSERT_TRUE(l.locate(QStringLiteral("ID"), lineA));
    editLine(Doc::Siparis, {{QStringLiteral("STATU"), 2}});
    commit();

    // a partial delivery after the hand closure keeps it closed; its pending quantity still shows
    newDocument(Doc::Fis, 162, customer);
    const int fisLine = addLine(Doc::Fis, a, "3", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    expectState(stateOf(lineA), "3", "7", 2);
    DataSet& fl = lines(Doc::Fis);
    ASSERT_TRUE(fl.locate(QStringLiteral("ID"), fisLine));
    fl.remove();
    expectState(stateOf(lineA), "0", "10", 2);

    // a line closed only by its deliveries opens again when one goes
    newDocument(Doc::Irsaliye, 54, customer);
    const int irsLine = addLine(Doc::Irsaliye, b, "4", "7", {{QStringLiteral("SIPARIS_SATIR_ID"), lineB}});
    expectState(stateOf(lineB), "4", "0", 2);
    DataSet& il = lines(Doc::Irsaliye);
    ASSERT_TRUE(il.locate(QStringLiteral("ID"), irsLine));
    il.remove();
    expectState(stateOf(lineB), "0", "4", 1);
}

TEST_F(Orders, ADeletedOrderLeavesItsDeliveriesUnlinked)
{
    newDocument(Doc::Irsaliye, 54, customer);
    addLine(Doc::Irsaliye, a, "2", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), lineA}});
    newDocument(Doc::Fatura, 74, customer);
    addLine(Doc::Fatura, b, "1", "7", {{QStringLiteral("SIPARIS_SATIR_ID"), lineB}});
    newDocument(Doc::Fis, 162, customer);
    addLine(Doc::Fis, b, "1", "7", {{QStringLiteral("SIPARIS_SATIR_ID"), lineB}});
    commit();

    exec(QStringLiteral("delete from SIPARIS where ID = ?"), {order});
    commit();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SIPARIS_SATIR")), 0);
    for (const char* table : {"IRSALIYE_SATIR", "FATURA_SATIR", "FIS_SATIR"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where SIPARIS_SATIR_ID is not null")
                            .arg(QLatin1String(table))),
                  0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 1);
    }
}

TEST_F(Orders, AWaybillIsInvoicedOnce)
{
    const int irs = newDocument(Doc::Irsaliye, 54, customer);
    addLine(Doc::Irsaliye, a, "2", "5");
    const int first = newDocument(Doc::Fatura, 74, customer);
    const int second = newDocument(Doc::Fatura, 74, customer);
    exec(QStringLiteral("update IRSALIYE set FATURA_ID = ? where ID = ?"), {first, irs});
    try {
        exec(QStringLiteral("update IRSALIYE set FATURA_ID = ? where ID = ?"), {second, irs});
        ADD_FAILURE() << "a second invoice took the waybill";
    } catch (const qv::data::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("İrsaliye faturalandırılmış !"))) << e.message().toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {irs}).toInt(), first);

    // let go by the first invoice, it may be invoiced again
    exec(QStringLiteral("update IRSALIYE set FATURA_ID = null where ID = ?"), {irs});
    exec(QStringLiteral("update IRSALIYE set FATURA_ID = ? where ID = ?"), {second, irs});
    EXPECT_EQ(scalar(QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {irs}).toInt(), second);
}

} // namespace
