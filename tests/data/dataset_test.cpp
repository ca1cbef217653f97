/*
 * Runs DataSet against a Firebird test database that holds a header table, BELGE, and its lines,
 * BELGE_SATIR. The cases share one fixture: a database, a transaction and two sets joined as
 * master and detail, so that posting a line makes the header read its total again. A typical case
 * opens a set, appends a row, assigns fields and posts, then compares what the set shows with a
 * worked figure, with a plain statement, or with what a second transaction can see. That second
 * transaction sees rows once they are committed, which is why commitRetaining stands before many
 * of the final counts.
 */
#include "data/dataset.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/sqlcore.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <tuple>

using namespace qv::data;

namespace {

// Gives every case its own database, one transaction and the header and lines sets wired together.
// Since both sets work in the same transaction, a line can refer to a header that is posted but
// not yet committed.
class DataSetTest : public ::testing::Test {
protected:
    // Sets up statements and links but opens nothing. The cases call open themselves, which leaves
    // them room to change a select, a master or a mode first.
    DataSetTest() : tdb(qv::test::layerTemplate()), tr(&tdb.db()), header(&tdb.db(), &tr), lines(&tdb.db(), &tr)
    {
        header.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
        header.setInsertSql(QStringLiteral(
            "insert into BELGE (ID, ACIKLAMA, TARIH, SAAT, ZAMAN, NOTLAR, RESIM, ORAN) "
            "values (:ID, :ACIKLAMA, :TARIH, :SAAT, :ZAMAN, :NOTLAR, :RESIM, :ORAN)"));
        // Writes three columns, so an edit of SAAT, ZAMAN, RESIM or ORAN on an existing row would
        // not reach the table through this set. TOPLAM is missing from both the insert and the
        // update because the database computes it; the set learns it by reading the row back.
        header.setUpdateSql(QStringLiteral(
            "update BELGE set ACIKLAMA = :ACIKLAMA, TARIH = :TARIH, NOTLAR = :NOTLAR where ID = :OLD_ID"));
        header.setDeleteSql(QStringLiteral("delete from BELGE where ID = :OLD_ID"));
        header.setRefreshSql(QStringLiteral("select * from BELGE where ID = :ID"));
        header.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BELGE_ID"));

        // The :id parameter is filled from the master's current row once setMaster links the two
        // sets. It matches the master's ID field although the case of the letters differs.
        lines.setSelectSql(QStringLiteral("select * from BELGE_SATIR where BELGE_ID = :id order by ID"));
        lines.setInsertSql(QStringLiteral(
            "insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR, FIYAT) values (:ID, :BELGE_ID, :MIKTAR, :FIYAT)"));
        lines.setUpdateSql(QStringLiteral("update BELGE_SATIR set MIKTAR = :MIKTAR, FIYAT = :FIYAT where ID = :OLD_ID"));
        lines.setDeleteSql(QStringLiteral("delete from BELGE_SATIR where ID = :OLD_ID"));
        lines.setRefreshSql(QStringLiteral("select * from BELGE_SATIR where ID = :ID"));
        lines.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BELGE_SATIR_ID"));
        lines.setMaster(&header);
        // Without this the header would go on showing the total it had before the line was posted,
        // as the trigger changes BELGE in the database and not in the header set.
        lines.setRefreshMasterOnPost(true);
    }

    // Posts a header and returns its key. The set stays on the new row, so lines added next belong
    // to it; the key is read after the post, when it is settled whether it was drawn beforehand or
    // by the insert itself.
    qint64 newHeader(const QString& text)
    {
        header.append();
        header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(text);
        header.post();
        return header.fieldByName(QStringLiteral("ID")).asInteger();
    }

    // Posts a line under the header's current row. Quantity and price go in as text, to take the
    // same conversion as typed input, where a decimal comma and a decimal point both count: "1,5"
    // and "10.25" are each used below. BELGE_ID comes from the header set even in the case that
    // gives lines another master.
    void addLine(const char* qty, const char* price)
    {
        lines.append();
        lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(header.value(QStringLiteral("ID")));
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(QString::fromLatin1(qty));
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(QString::fromLatin1(price));
        lines.post();
    }

    // A header row with a value of every kind the layer reads and writes.
    void typeEveryKind()
    {
        header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(turkish);
        header.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 12, 13));
        header.fieldByName(QStringLiteral("SAAT")).setValue(QTime(14, 7, 33));
        header.fieldByName(QStringLiteral("ZAMAN")).setValue(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 120)));
        header.fieldByName(QStringLiteral("NOTLAR")).setValue(turkish.repeated(5000));
        header.fieldByName(QStringLiteral("RESIM")).setValue(picture);
        header.fieldByName(QStringLiteral("ORAN")).setValue(QStringLiteral("0,125"));
    }
    // Twelve letters, of which several (ğ, ş, ı and İ among them) are missing from Latin-1, so a
    // wrong code page on the way in or out changes the text. Repeated 5000 times it makes a note
    // of 60,000 characters.
    const QString turkish = QStringLiteral("ğüşıöçĞÜŞİÖÇ");
    // The length is given because the first byte is zero: taken as a C string the array would be
    // empty. The seven bytes are three escapes and the four letters; J is no hexadecimal digit, so
    // it ends the last escape.
    const QByteArray picture{"\x00\xff\xd8JPEG", 7};

    // Counts in a transaction of its own, so the result covers committed rows and leaves out what
    // tr has posted since its last commit. Cases use it both ways, to show that rows are still
    // private and that they have arrived.
    qlonglong count(const QString& table)
    {
        Transaction other(&tdb.db());
        return selectValue(&tdb.db(), &other, QStringLiteral("select count(*) from ") + table).toLongLong();
    }

    // The order of these four matters. Members are built from top to bottom and each of the later
    // ones is handed the address of an earlier one; at the end they go in reverse, the sets before
    // their transaction and the transaction before the database.
    qv::test::TestDatabase tdb;
    Transaction tr;
    DataSet header;
    DataSet lines;
};

// Generators stand outside transactions and do not take a value back. If the first header gets 1,
// the cancelled row uses up 2 and the next header gets 3, leaving a gap that is expected.
TEST_F(DataSetTest, CancelledNewRowStillConsumesItsGeneratorValue)
{
    header.open();
    const qint64 first = newHeader(QStringLiteral("bir"));
    header.append();
    // Reading the key of the unposted row is what makes sure it has been drawn; a row cancelled
    // without its key being asked for need not use one up.
    const qint64 cancelled = header.fieldByName(QStringLiteral("ID")).asInteger();
    header.cancel();
    EXPECT_EQ(header.state(), DataSet::State::Browse);
    EXPECT_EQ(header.recordCount(), 1);
    const qint64 next = newHeader(QStringLiteral("iki"));
    EXPECT_EQ(cancelled, first + 1);
    EXPECT_EQ(next, first + 2);
}

// A select that gives one row at most opens in one trip; no row reads as an
// empty set and more rows than promised still read through a cursor.
TEST_F(DataSetTest, ASingleRowSelectOpensWithItsRowNoneOrEvenSeveral)
{
    header.open();
    const qint64 first = newHeader(QStringLiteral("bir"));
    newHeader(QStringLiteral("iki"));
    qv::data::DataSet one(&tdb.db(), &tr);
    one.setSingleRow(true);
    one.setSelectSql(QStringLiteral("select * from BELGE where ACIKLAMA = :P1 rows 1"));
    // Both tuples must have the same type for the braced list to be deduced, hence qint64(0)
    // beside first, which is a qint64. The set is closed before each new parameter, so the second
    // pass runs the select again and does not show the row of the first.
    for (const auto& [text, rows, id] : {std::tuple{"bir", 1, first}, std::tuple{"yok", 0, qint64(0)}}) {
        SCOPED_TRACE(text);
        one.close();
        one.setParam(QStringLiteral("P1"), QString::fromLatin1(text));
        one.open();
        EXPECT_EQ(one.recordCount(), rows);
        EXPECT_EQ(one.isEmpty(), rows == 0);
        if (rows) {
            EXPECT_EQ(one.fieldByName(QStringLiteral("ID")).asInteger(), id);
        }
    }
    // The promise of a single row is broken on purpose: this select has no row limit and finds
    // both headers. The set must then give them all, in order, and stand on the first.
    qv::data::DataSet several(&tdb.db(), &tr);
    several.setSingleRow(true);
    several.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
    several.open();
    EXPECT_EQ(several.recordCount(), 2);
    EXPECT_EQ(several.fieldByName(QStringLiteral("ID")).asInteger(), first);
}

// Follows the total through two posts and a delete: 2 x 10.25 = 20.50 and 1.5 x 4 = 6.00 make
// 26.50, written as the unscaled number 2650 with scale 2. Removing the first line leaves 6.00, so
// a delete has to refresh the master as a post does.
TEST_F(DataSetTest, PostingALineReReadsTheMastersComputedTotal)
{
    header.open();
    newHeader(QStringLiteral("fatura"));
    lines.open();
    QSignalSpy headerRows(&header, &DataSet::rowChanged);
    addLine("2", "10.25");
    addLine("1,5", "4");
    // The header total is the trigger's, read back without an explicit refresh.
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2650, 2));
    // At least one notice for each of the two lines. More are allowed, since the number of signals
    // a refresh sends is not what is being fixed here.
    EXPECT_GE(headerRows.count(), 2);
    // The line shows what its own trigger computed.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(600, 2));

    lines.first();
    lines.remove();
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(600, 2));
}

// The line's post refreshes the header while it is in Edit. Columns nobody has touched, such as
// TOPLAM, take the database's value; ACIKLAMA keeps the typed text, which would be lost if the
// whole row were replaced.
TEST_F(DataSetTest, RefreshOfAMasterBeingEditedKeepsWhatWasTyped)
{
    header.open();
    newHeader(QStringLiteral("ilk"));
    lines.open();
    header.edit();
    header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yazılan"));
    addLine("3", "1");
    EXPECT_EQ(header.state(), DataSet::State::Edit);
    EXPECT_EQ(header.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("yazılan"));
    // TOPLAM is compared with a scale of 0 here and a scale of 2 elsewhere, so equality of Numeric
    // has to go by value: 3 and 3.00 are the same.
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(3, 0));
    header.post();
    // Built before the commit and still expected to see the committed text, so a Transaction must
    // either begin at its first use or read what others commit meanwhile.
    Transaction other(&tdb.db());
    tr.commitRetaining();
    EXPECT_EQ(selectValue(&tdb.db(), &other, QStringLiteral("select ACIKLAMA from BELGE")).toString(),
              QStringLiteral("yazılan"));
}

// The first commitRetaining sets the point that rollbackRetaining goes back to. The second header
// and its two lines are posted after that point and vanish together, while the first header stays.
TEST_F(DataSetTest, RollbackRetainingRemovesAPrePostedHeaderAndItsLines)
{
    header.open();
    newHeader(QStringLiteral("kalıcı"));
    tr.commitRetaining();

    newHeader(QStringLiteral("vazgeçilen"));
    lines.open();
    addLine("1", "5");
    addLine("2", "5");
    EXPECT_EQ(count(QStringLiteral("BELGE")), 1); // not visible outside before a commit
    tr.rollbackRetaining();
    // The rollback undoes rows in the database, not those the set already holds, so the header is
    // read again before its rows are counted.
    header.fullRefresh();
    EXPECT_EQ(header.recordCount(), 1);
    EXPECT_EQ(header.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("kalıcı"));
    tr.commitRetaining();
    EXPECT_EQ(count(QStringLiteral("BELGE")), 1);
    EXPECT_EQ(count(QStringLiteral("BELGE_SATIR")), 0);
}

// Moving the header runs the lines' select again with the new key. Posting header "b" moves there
// too, which empties the detail; first goes back to the two lines of "a", and last shows the
// single line priced 3.
TEST_F(DataSetTest, DetailFollowsItsMastersRow)
{
    header.open();
    newHeader(QStringLiteral("a"));
    lines.open();
    addLine("1", "1");
    addLine("1", "2");
    newHeader(QStringLiteral("b"));
    EXPECT_TRUE(lines.isEmpty());
    addLine("1", "3");
    header.first();
    EXPECT_EQ(lines.recordCount(), 2);
    header.last();
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("FIYAT")).asNumeric(), Numeric(3, 0));
}

// Pins down the cursor rules that callers lean on: record numbers start at 0, and stepping past
// the end sets eof but leaves the cursor on the last row, so after three rows recNo is 2.
TEST_F(DataSetTest, NavigationAndLocateFollowTheDelphiRules)
{
    header.open();
    EXPECT_TRUE(header.eof());
    EXPECT_TRUE(header.isEmpty());
    for (const char* t : {"Çay", "çay", "ıhlamur"})
        newHeader(QString::fromUtf8(t));
    header.fullRefresh();
    int seen = 0;
    for (header.first(); !header.eof(); header.next())
        ++seen;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(header.recNo(), 2);

    // The match respects case: row 0 holds "Çay" and is passed over for "çay" in row 1. The field
    // name does not, as the lowercase "aciklama" below finds its column.
    EXPECT_TRUE(header.locate(QStringLiteral("ACIKLAMA"), QStringLiteral("çay")));
    EXPECT_EQ(header.recNo(), 1);
    EXPECT_FALSE(header.locate(QStringLiteral("ACIKLAMA"), QStringLiteral("ÇAY")));
    EXPECT_EQ(header.recNo(), 1); // a failed locate stays put
    EXPECT_TRUE(header.locate(QStringLiteral("aciklama"), QStringLiteral("ıhl"), LocateOption::PartialKey));
    EXPECT_EQ(header.recNo(), 2);
    // A value that cannot be turned into the field's type counts as not found and must not throw.
    EXPECT_FALSE(header.locate(QStringLiteral("ID"), QStringLiteral("not a number")));
}

// The values are read through a second set, so they come from the database and not from the row
// buffer in which header still holds what was typed.
TEST_F(DataSetTest, ValuesOfEveryKindRoundTrip)
{
    header.open();
    header.append();
    typeEveryKind();
    header.post();
    tr.commitRetaining();

    DataSet again(&tdb.db(), &tr);
    again.setSelectSql(QStringLiteral("select * from BELGE"));
    again.open();
    EXPECT_EQ(again.fieldByName(QStringLiteral("ACIKLAMA")).asString(), turkish);
    EXPECT_EQ(again.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2026, 12, 13));
    EXPECT_EQ(again.fieldByName(QStringLiteral("SAAT")).asTime(), QTime(14, 7, 33));
    EXPECT_EQ(again.fieldByName(QStringLiteral("ZAMAN")).asDateTime(),
              QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 120)));
    EXPECT_EQ(again.fieldByName(QStringLiteral("NOTLAR")).asString(), turkish.repeated(5000));
    EXPECT_EQ(again.fieldByName(QStringLiteral("RESIM")).asBytes(), picture);
    // 0.125 is an exact binary fraction, which leaves no rounding to hide a misread decimal comma
    // in "0,125".
    EXPECT_DOUBLE_EQ(again.fieldByName(QStringLiteral("ORAN")).asDouble(), 0.125);
    EXPECT_EQ(again.fieldByName(QStringLiteral("TOPLAM")).asString(), QStringLiteral("0"));
}

// A row keyed, inserted and read back by one statement reads as the three
// statements read it: every kind of value, the trigger's figures, a joined
// column, the master's total; a refused row stays to be mended, and a pair
// of statements that cannot be put together still posts.
TEST_F(DataSetTest, AnInsertInOneTripReadsAsTheThreeTripsRead)
{
    // With this on, append leaves the key empty and the insert draws it, so ID is null until the
    // post. The flag is set on each set separately; lines gets its own further down.
    header.setInsertInOneTrip(true);
    header.open();
    header.append();
    EXPECT_TRUE(header.fieldByName(QStringLiteral("ID")).isNull());
    typeEveryKind();
    header.post();
    const qint64 id = header.fieldByName(QStringLiteral("ID")).asInteger();
    // gen_id with a step of 0 reads the generator without moving it on. That it equals the new key
    // shows that the post drew one value and no more.
    EXPECT_EQ(id, selectValue(&tdb.db(), &tr, QStringLiteral("select gen_id(GEN_BELGE_ID, 0) from rdb$database")).toLongLong());
    EXPECT_EQ(header.fieldByName(QStringLiteral("ACIKLAMA")).asString(), turkish);
    EXPECT_EQ(header.fieldByName(QStringLiteral("ZAMAN")).asDateTime(), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 120)));
    EXPECT_EQ(header.fieldByName(QStringLiteral("NOTLAR")).asString(), turkish.repeated(5000));
    EXPECT_EQ(header.fieldByName(QStringLiteral("RESIM")).asBytes(), picture);
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asString(), QStringLiteral("0"));
    // A key typed in is the row's own.
    header.append();
    header.fieldByName(QStringLiteral("ID")).setValue(id + 100);
    header.post();
    EXPECT_EQ(header.fieldByName(QStringLiteral("ID")).asInteger(), id + 100);
    // Back to the first header, whose text is the Turkish one. The lines added next take their
    // BELGE_ID and their joined column from this row, not from the empty header posted just
    // before.
    header.moveTo(0);

    // Lines read back with a column of another table, the master's total after each.
    lines.setRefreshSql(QStringLiteral("select BELGE_SATIR.*, BELGE.ACIKLAMA as BELGE_ACIKLAMA from BELGE_SATIR "
                                       "join BELGE on BELGE.ID = BELGE_SATIR.BELGE_ID where BELGE_SATIR.ID = :ID"));
    lines.setSelectSql(QStringLiteral("select BELGE_SATIR.*, BELGE.ACIKLAMA as BELGE_ACIKLAMA from BELGE_SATIR "
                                      "join BELGE on BELGE.ID = BELGE_SATIR.BELGE_ID where BELGE_ID = :id order by BELGE_SATIR.ID"));
    lines.setInsertInOneTrip(true);
    lines.open();
    addLine("2", "10.25");
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(2050, 2));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("BELGE_ACIKLAMA")).asString(), turkish);
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2050, 2));
    const qint64 first = lines.fieldByName(QStringLiteral("ID")).asInteger();
    EXPECT_GT(first, 0);

    // Refused by the table: the row stays as typed, without a key, and posts once mended.
    lines.append();
    // No header has this key: the two posted above are id and id + 100, and the foreign key
    // refuses anything else. FIYAT is left unset, which does not matter for the refusal.
    lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(999);
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(QStringLiteral("3"));
    EXPECT_THROW(lines.post(), DbError);
    EXPECT_EQ(lines.state(), DataSet::State::Insert);
    EXPECT_TRUE(lines.fieldByName(QStringLiteral("ID")).isNull());
    lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(id);
    lines.fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("4"));
    lines.post();
    // 3 x 4 = 12.00, and with the first line's 20.50 the header comes to 32.50.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(1200, 2));
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(3250, 2));
    const qint64 second = lines.fieldByName(QStringLiteral("ID")).asInteger();
    // Greater, not first + 1: the refused insert may have used up a generator value, since a
    // failed statement does not give it back.
    EXPECT_GT(second, first);
    EXPECT_EQ(count(QStringLiteral("BELGE_SATIR")), 0); // not committed yet
    tr.commitRetaining();
    EXPECT_EQ(count(QStringLiteral("BELGE_SATIR")), 2);

    // Without a statement to read the row back there is nothing to put
    // together: the key is drawn at once and the row posts as before.
    lines.setRefreshSql(QString());
    lines.append();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("ID")).asInteger(), second + 1);
    lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(id);
    // No price is set, so the line adds nothing and the header's total stays at 32.50.
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(QStringLiteral("1"));
    lines.post();
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(3250, 2));
    tr.commitRetaining();
    EXPECT_EQ(count(QStringLiteral("BELGE_SATIR")), 3);
}

// A line posted in one trip reads its header's row again in the same
// statement (a till's scan waits on one trip, not two): the total the
// trigger computed shows, what is typed into the header is kept, and a
// header read in another transaction is read on its own as before.
TEST_F(DataSetTest, ALineInOneTripBringsItsHeaderBackInTheSameStatement)
{
    header.open();
    const qint64 id = newHeader(QStringLiteral("bir"));
    lines.setInsertInOneTrip(true);
    lines.open();
    QStringList ran;
    // Calls made with rows already fetched are left out, so one statement is not counted again as
    // its rows arrive. The hook captures ran by reference and is set through a free function, not
    // on this set, so it has to be removed before ran goes out of scope.
    setFetchHook([&](Transaction*, const QString& sql, int fetched) {
        if (fetched == 0)
            ran << sql;
    });
    // Clears the list first, so that statements run between two steps, such as the opening of
    // apart, are not charged to the step being measured. The texts stay in ran afterwards for the
    // failure message.
    const auto statements = [&](auto step) {
        ran.clear();
        step();
        return ran.size();
    };

    // Browsing the header.
    EXPECT_EQ(statements([&] { addLine("2", "10.25"); }), 1) << ran.join(u'\n').toStdString();
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2050, 2));
    EXPECT_EQ(header.state(), DataSet::State::Browse);

    // Editing it: the figure follows, the typed text stays typed.
    header.edit();
    header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yazılan"));
    // 1 x 3 joins the 20.50 to make 23.50. The header is in Edit, so a single statement must bring
    // the new total without touching the typed text.
    EXPECT_EQ(statements([&] { addLine("1", "3"); }), 1) << ran.join(u'\n').toStdString();
    EXPECT_EQ(header.state(), DataSet::State::Edit);
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2350, 2));
    EXPECT_EQ(header.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("yazılan"));
    header.post();
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2350, 2));

    // A header of another transaction is not the line's to read.
    Transaction other(&tdb.db());
    // Committed so that the set opened in the other transaction can find this header at all.
    tr.commitRetaining();
    DataSet apart(&tdb.db(), &other);
    apart.setSelectSql(QStringLiteral("select * from BELGE where ID = :ID"));
    apart.setRefreshSql(QStringLiteral("select * from BELGE where ID = :ID"));
    apart.setParam(QStringLiteral("ID"), id);
    apart.open();
    lines.setMaster(&apart);
    // Two statements: the line's, then the header read by itself in its own transaction. That
    // second read cannot see the line yet, so the total stays at 23.50 until tr commits and apart
    // refreshes, when it becomes 24.50.
    EXPECT_EQ(statements([&] { addLine("1", "1"); }), 2) << ran.join(u'\n').toStdString();
    setFetchHook({});
    EXPECT_EQ(apart.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2350, 2));
    tr.commitRetaining();
    apart.refresh();
    EXPECT_EQ(apart.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2450, 2));
}

// A new row is keyed, inserted and read back by one statement, its key
// drawn there unless something asked for it before the post; a row the
// database refuses reads as it did through the three statements and stays
// as typed, to be mended and posted.
TEST_F(DataSetTest, ANewRowPostsAsOneStatementAndIsRefusedAsBefore)
{
    tdb.db().executeImmediate(QStringLiteral("create exception E_SATIR 'Miktar sıfır olamaz.'"));
    // The exception must exist before the trigger that names it. A null MIKTAR makes the
    // comparison unknown, not true, so a line without a quantity passes this trigger.
    tdb.db().executeImmediate(QStringLiteral("create trigger BELGE_SATIR_SIFIR for BELGE_SATIR before insert as "
                                             "begin if (new.MIKTAR = 0) then exception E_SATIR; end"));
    header.open();
    const qint64 id = newHeader(QStringLiteral("bir"));
    lines.open();
    // Reads the last value drawn without drawing another, so it can be called between steps
    // without upsetting the keys being compared.
    const auto generator = [&] {
        return selectValue(&tdb.db(), &tr, QStringLiteral("select gen_id(GEN_BELGE_SATIR_ID, 0) from rdb$database"))
            .toLongLong();
    };

    // One statement a line (the master's own refresh apart).
    QStringList ran;
    setFetchHook([&](Transaction*, const QString& sql, int fetched) {
        // The header's own statements name BELGE but not BELGE_SATIR, so this test leaves out a
        // separate refresh of the master.
        if (fetched == 0 && sql.contains(QStringLiteral("BELGE_SATIR")))
            ran << sql;
    });
    addLine("2", "10.25");
    setFetchHook({});
    EXPECT_EQ(ran.size(), 1) << ran.join(u'\n').toStdString();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("ID")).asInteger(), generator());
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(2050, 2));
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2050, 2));

    // A key asked for before the post is the key the row is saved with.
    lines.append();
    const qint64 asked = lines.fieldByName(QStringLiteral("ID")).asInteger();
    EXPECT_EQ(asked, generator());
    // Reads the same row by position, which must show the key drawn through the field and not the
    // empty value the row was appended with.
    EXPECT_EQ(lines.valueAt(lines.recNo(), lines.fieldIndex(QStringLiteral("ID"))).toLongLong(), asked);
    lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(id);
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    lines.post();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("ID")).asInteger(), asked);
    // Still the key that was asked for: the insert used it and did not draw a second one.
    EXPECT_EQ(generator(), asked);

    // The same refusals through the three statements, for their messages.
    DataSet apart(&tdb.db(), &tr);
    // No line has the key 0, so the set opens empty and serves for inserting alone. It is given no
    // refresh statement, and without one the insert cannot be joined with reading the row back.
    apart.setSelectSql(QStringLiteral("select * from BELGE_SATIR where ID = 0"));
    apart.setInsertSql(QStringLiteral(
        "insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR, FIYAT) values (:ID, :BELGE_ID, :MIKTAR, :FIYAT)"));
    apart.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BELGE_SATIR_ID"));
    apart.open();
    // Returns the text meant for the user, or an empty string if the post went through, which then
    // fails against the expected message. After a refusal the set is left in Insert with its row,
    // so the caller has to cancel it or mend it.
    const auto refusal = [](DataSet& ds, const QVariant& belge, const QString& qty, const QString& price) {
        ds.append();
        ds.fieldByName(QStringLiteral("BELGE_ID")).setValue(belge);
        ds.fieldByName(QStringLiteral("MIKTAR")).setValue(qty);
        ds.fieldByName(QStringLiteral("FIYAT")).setValue(price);
        try {
            ds.post();
        } catch (const DbError& e) {
            return e.userMessage();
        }
        return QString();
    };
    struct Case {
        const char* name;
        QVariant belge;
        QString qty;
        QString price;
        QString shown;
    };
    // One case for each source of refusal: the foreign key, a required column left null, an
    // exception raised by the trigger, and arithmetic overflow. In the last, the quantity times
    // the price is about 10 to the 23rd.
    const Case cases[] = {
        {"a missing header", 999, QStringLiteral("3"), QStringLiteral("1"),
         QStringLiteral("BELGE_SATIR kaydının bağlandığı kayıt (BELGE_ID = 999) bulunamadı; silinmiş ya da hiç "
                        "kaydedilmemiş olabilir. Alanı listeden var olan bir kayıtla doldurup yeniden deneyiniz.")},
        {"no header", QVariant(), QStringLiteral("3"), QStringLiteral("1"),
         QStringLiteral("BELGE_SATIR kaydında BELGE_ID alanı boş bırakılamaz. Alanı doldurup yeniden deneyiniz.")},
        {"the table's trigger's exception", id, QStringLiteral("0"), QStringLiteral("1"),
         QStringLiteral("Miktar sıfır olamaz.")},
        {"an amount over the column", id, QStringLiteral("999999999999.999"), QStringLiteral("99999999999.9999"),
         QStringLiteral("Girilen ya da hesaplanan bir değer (miktar, fiyat, tutar ya da toplam) alanın alabileceği "
                        "en büyük değeri aşıyor. Miktar, fiyat ve oranları kontrol edip düzeltiniz.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the append, so the check further down can show that the refused row is
        // still among the rows of the set, one more than before.
        const int rows = lines.fetchedCount();
        EXPECT_EQ(refusal(lines, c.belge, c.qty, c.price), c.shown);
        EXPECT_EQ(refusal(apart, c.belge, c.qty, c.price), c.shown);
        // apart is cleared after each case, while the row in lines is kept to be mended. Left in
        // Insert, apart would carry a refused row into the next case.
        apart.cancel();
        // Nothing typed is lost; mended, the row posts.
        EXPECT_EQ(lines.state(), DataSet::State::Insert);
        EXPECT_EQ(lines.fetchedCount(), rows + 1);
        EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("MIKTAR")).asDouble(), c.qty.toDouble());
        EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("FIYAT")).asDouble(), c.price.toDouble());
        // All three values are replaced, whichever was at fault, so every case ends in the same
        // line: 2 x 1 = 2.00.
        lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(id);
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(QStringLiteral("2"));
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("1"));
        lines.post();
        EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(200, 2));
    }
    // 20.50 from the first line, nothing from the line without a price, and four mended lines of
    // 2.00 make 28.50. The count of 6 below is made up the same way: 1 + 1 + 4.
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2050 + 4 * 200, 2));
    tr.commitRetaining();
    EXPECT_EQ(count(QStringLiteral("BELGE_SATIR")), 6);
}

// Covers both ways text reaches the database. A field refuses the character when it is assigned,
// before any post; a bare Statement refuses it at execute, as setParams stands outside the try
// block and must not throw.
TEST_F(DataSetTest, TextWin1254CannotHoldIsRefusedAndNothingIsWritten)
{
    header.open();
    header.append();
    EXPECT_THROW(header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Ruble ₽")), DbError);
    header.cancel();
    Statement st(&tdb.db(), &tr);
    st.setSql(QStringLiteral("insert into AD (ID, ADI) values (1, ?)"));
    st.setParams({QStringLiteral("日本")});
    try {
        st.execute();
        FAIL() << "an unrepresentable character was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("WIN1254")));
    }
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select count(*) from AD")).toInt(), 0);
}

// A set that may not be changed answers with Abort, not DbError, so callers can tell a refusal
// from a database failure. Assigning a field is refused as well, since it would otherwise be a way
// into editing without calling edit.
TEST_F(DataSetTest, ViewOnlyDataSetRefusesEditsSilently)
{
    header.open();
    newHeader(QStringLiteral("salt okunur"));
    header.setCanModify(false);
    EXPECT_THROW(header.edit(), qv::platform::Abort);
    EXPECT_THROW(header.append(), qv::platform::Abort);
    EXPECT_THROW(header.remove(), qv::platform::Abort);
    EXPECT_THROW(header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("x")), qv::platform::Abort);
    header.setCanModify(true);
    // Editing works again once it is allowed, so the four refusals above have left no half-begun
    // change behind.
    header.edit();
    header.cancel();
}

TEST_F(DataSetTest, FailedPostKeepsTheRowInEditAndTheErrorIsTheServers)
{
    // The lines stand alone here. The select is replaced as well, because the fixture's has an :id
    // parameter that takes its value from a master.
    lines.setMaster(nullptr);
    lines.setSelectSql(QStringLiteral("select * from BELGE_SATIR order by ID"));
    lines.open();
    lines.append();
    lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(999);
    try {
        lines.post();
        FAIL() << "a line without its header was accepted";
    } catch (const DbError& e) {
        // The server's own text has to come through in message, so the check looks for the words
        // FOREIGN KEY and ignores case.
        EXPECT_TRUE(e.isConstraintViolation()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive));
    }
    EXPECT_EQ(lines.state(), DataSet::State::Insert);
    lines.cancel();
    EXPECT_EQ(lines.recordCount(), 0);
}

// A plain commit ends the transaction and its open cursors, unlike commitRetaining. The set has
// read fewer than 50 rows by then, so the remaining ones have to be secured by the set itself or
// the list would end early.
TEST_F(DataSetTest, HardCommitKeepsEveryRowOfAnOpenCursor)
{
    Statement st(&tdb.db(), &tr);
    st.setSql(QStringLiteral("insert into AD (ID, ADI) values (?, ?)"));
    for (int i = 1; i <= 50; ++i) {
        st.setParams({i, QStringLiteral("ad %1").arg(i)});
        st.execute();
    }
    tr.commitRetaining();
    DataSet ads(&tdb.db(), &tr);
    ads.setSelectSql(QStringLiteral("select * from AD order by ID"));
    ads.open();
    // Guards the case itself: if open had read all the rows, the commit would have nothing left to
    // endanger.
    EXPECT_LT(ads.fetchedCount(), 50);
    tr.commit();
    EXPECT_EQ(ads.recordCount(), 50);
    ads.last();
    EXPECT_EQ(ads.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("ad 50"));
}

TEST_F(DataSetTest, StatementsDerivedFromTheSelectWriteOnlyTheTablesOwnColumns)
{
    header.open();
    const qint64 id = newHeader(QStringLiteral("başlık"));
    lines.open();
    addLine("2", "3");
    tr.commitRetaining();

    DataSet joined(&tdb.db(), &tr);
    joined.setSelectSql(QStringLiteral(
        "select s.*, b.ACIKLAMA, (select count(*) from BELGE_SATIR) as ADET from BELGE_SATIR s "
        "join BELGE b on b.ID = s.BELGE_ID order by s.ID"));
    // Names the table to write, its key and the columns to leave out; insert, update and delete
    // are then derived from the select. ACIKLAMA comes from the join and ADET from a subquery, so
    // neither may turn up in a write to BELGE_SATIR.
    joined.setUpdateTable(QStringLiteral("BELGE_SATIR"), QStringLiteral("ID"), {QStringLiteral("TUTAR")});
    joined.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BELGE_SATIR_ID"));
    joined.open();
    joined.edit();
    joined.fieldByName(QStringLiteral("MIKTAR")).setValue(5);
    joined.fieldByName(QStringLiteral("TUTAR")).setValue(999); // the trigger's column: never written
    joined.post();
    // 5 x 3 = 15, worked out by the trigger and read back after the post. The 999 typed into TUTAR
    // is gone from the row as well as absent from the table.
    EXPECT_EQ(joined.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(15, 0));
    EXPECT_EQ(joined.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("başlık"));

    joined.append();
    joined.fieldByName(QStringLiteral("BELGE_ID")).setValue(id);
    joined.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    joined.fieldByName(QStringLiteral("FIYAT")).setValue(4);
    joined.post();
    // Removes the row just posted, which needs the key its insert was given. Had the delete missed
    // it, the sum would be 15 + 4 = 19.
    joined.remove();
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select sum(TUTAR) from BELGE_SATIR")).value<Numeric>(),
              Numeric(15, 0));
}

} // namespace

// Keys found elsewhere, read a page at a time: the rows come in the keys'
// order across pages, a key without a row is skipped, a re-read keeps them.
TEST_F(DataSetTest, RowsReadByKeyPagesComeInTheKeysOrder)
{
    header.open();
    QVector<qint64> ids;
    for (int i = 0; i < 7; ++i)
        ids << newHeader(QStringLiteral("belge %1").arg(i));
    // Committed because another transaction deletes one of these headers later and could not see
    // it otherwise.
    tr.commitRetaining();

    DataSet byKey(&tdb.db(), &tr);
    byKey.setSelectSql(QStringLiteral("select ID, ACIKLAMA from BELGE where ID in (?, ?, ?)"));
    // The select has three placeholders, so the keys are read three at a time: 5, 0, -1, then 6,
    // 2, 3, then 1 and -2, by their places in ids. The negative keys have no row, and the last
    // page is one key short of its placeholders.
    const QVector<qint64> wanted{ids[5], ids[0], -1, ids[6], ids[2], ids[3], ids[1], -2};
    byKey.setKeyPages(QStringLiteral("ID"), wanted);
    byKey.open();
    // The first page only, until more is asked for.
    EXPECT_EQ(byKey.fetchedCount(), 2);
    EXPECT_FALSE(byKey.allFetched());
    // Walks the set to its end, which makes it fetch the remaining pages. Checks on a partly read
    // set therefore have to come before the first call.
    auto keys = [&] {
        QVector<qint64> got;
        for (byKey.first(); !byKey.eof(); byKey.next())
            got << byKey.fieldByName(QStringLiteral("ID")).asInteger();
        return got;
    };
    const QVector<qint64> expected{ids[5], ids[0], ids[6], ids[2], ids[3], ids[1]};
    EXPECT_EQ(keys(), expected);
    EXPECT_TRUE(byKey.allFetched());

    Transaction other(&tdb.db());
    Statement del(&tdb.db(), &other);
    del.setSql(QStringLiteral("delete from BELGE where ID = ?"));
    del.setParams({ids[2]});
    del.execute();
    other.commit();
    tr.commitRetaining();
    byKey.fullRefresh();
    EXPECT_EQ(keys(), (QVector<qint64>{ids[5], ids[0], ids[6], ids[3], ids[1]}));

    byKey.close();
    // An empty list of keys must open as an empty set, although the select still has its three
    // placeholders.
    byKey.setKeyPages(QStringLiteral("ID"), {});
    byKey.open();
    EXPECT_TRUE(byKey.isEmpty());

    // A new select is an ordinary one again.
    byKey.setSelectSql(QStringLiteral("select ID from BELGE where ID = ?"));
    byKey.setPositionalParams({ids[4]});
    byKey.open();
    EXPECT_EQ(byKey.recordCount(), 1);
}

// A list's rows go from the fetch straight into the row store: every value
// must read exactly as the statement reads it, whatever its kind, NULLs,
// scales, widths growing between rows and texts of the code page included.
TEST_F(DataSetTest, FetchedRowsReadAsTheStatementReadsThem)
{
    header.open();
    header.append();
    header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("İğneşırı ÇÖÜ"));
    header.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("not ğ"));
    header.fieldByName(QStringLiteral("RESIM")).setValue(QByteArray("\x00\x01", 2));
    header.fieldByName(QStringLiteral("ZAMAN")).setValue(QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
    header.post();
    tr.commitRetaining();

    // One branch of a union, with BELGE holding a single row so that each branch gives one row.
    // The casts are the same in every branch, which keeps the column types equal while the values
    // range from null to the limits.
    const QString row = QStringLiteral(
        "select cast(%1 as numeric(18,4)) N, cast(%2 as bigint) B, cast(%3 as smallint) S, "
        "cast(%4 as varchar(30) character set WIN1254) T, cast(%5 as char(6) character set WIN1254) C, "
        "cast(%6 as varchar(4) character set OCTETS) O, cast(%7 as date) D, cast(%8 as double precision) F, "
        "b.NOTLAR, b.RESIM, b.ZAMAN, b.TOPLAM from BELGE b");
    // The numeric limits are those of a 64-bit integer with four decimals: 9223372036854775807 is
    // stored for 922337203685477.5807. Short values come before long ones, so the store has to
    // cope with columns that grow after the first rows.
    const QString sql =
        row.arg("1.5", "1", "0", "'a'", "'x'", "'ab'", "'2025-01-01'", "0.5") + QStringLiteral(" union all ")
        + row.arg("null", "null", "null", "null", "null", "null", "null", "null") + QStringLiteral(" union all ")
        + row.arg("-922337203685477.5807", "9223372036854775807", "-32768", "'ğüşıöçĞÜŞİÖÇ €'", "'ş '", "''",
                  "'0001-01-01'", "-1e300")
        + QStringLiteral(" union all ")
        + row.arg("0.0001", "-9223372036854775807", "32767", "''", "''", "'abcd'", "'9999-12-31'", "0")
        + QStringLiteral(" union all ")
        + row.arg("922337203685477.5807", "300", "-1", "'a'", "'x'", "'ab'", "'1858-11-17'", "1");

    Statement st(&tdb.db(), &tr);
    st.setSql(sql, false);
    QVector<QVector<QVariant>> want;
    // A null comes out as an invalid QVariant, which is how the comparison below tells it from an
    // empty string or a zero.
    for (st.execute(); !st.eof(); st.next()) {
        QVector<QVariant> values;
        for (int i = 0; i < st.fieldCount(); ++i)
            values << st.field(i).value();
        want << values;
    }
    ASSERT_EQ(want.size(), 5);

    DataSet list(&tdb.db(), &tr);
    list.setSelectSql(sql);
    list.open();
    ASSERT_EQ(list.recordCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < list.fieldCount(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(list.fieldDef(c).name).toStdString());
            const QVariant got = list.valueAt(r, c);
            const QVariant& expected = want[r][c];
            ASSERT_EQ(got.isValid(), expected.isValid());
            if (!expected.isValid())
                continue;
            // Types are compared before texts, because a number and a string can print alike and
            // still behave differently for the caller.
            EXPECT_EQ(got.metaType(), expected.metaType());
            EXPECT_EQ(variantToString(got), variantToString(expected));
        }
    // Fixed-length text without its blanks, Turkish letters as typed.
    list.first();
    // fieldByName reads the current row, hence the call to first; valueAt takes a row number and
    // leaves the cursor where it is. The char(6) value "x" is padded with blanks by the server and
    // must arrive without them.
    EXPECT_EQ(list.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("x"));
    EXPECT_EQ(list.valueAt(2, list.fieldIndex(QStringLiteral("C"))).toString(), QStringLiteral("ş"));
    EXPECT_EQ(list.valueAt(2, list.fieldIndex(QStringLiteral("T"))).toString(), QStringLiteral("ğüşıöçĞÜŞİÖÇ €"));
}

// Figures filled in by key after the fetch, a key's rows added up, read
// exactly as a subquery's sum in the select reads them: for a screen, for
// larger batches, for a list read through to its end (every key's rows read
// at once), for pages read by key, for keys without a row, and again for a
// row refreshed or posted after its figure changed.
TEST_F(DataSetTest, LookedUpColumnsReadAsTheSubqueryReadsThem)
{
    Statement fill(&tdb.db(), &tr);
    // 7919 and 6000 share no factor, so the remainders run through all 6000 values once: i = 1
    // gives 01919. Ordering by this text is therefore unambiguous and does not follow the order of
    // the keys.
    fill.setSql(QStringLiteral("execute block as declare i integer = 0; begin "
                               "while (i < 6000) do begin "
                               "insert into BELGE (ID, ACIKLAMA) values (gen_id(GEN_BELGE_ID, 1), "
                               "lpad(mod(:i * 7919, 6000), 5, '0')); i = i + 1; end end"),
                false);
    fill.execute();
    // Most headers a line, some two, every seventh none.
    fill.setSql(QStringLiteral("insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR) "
                               "select gen_id(GEN_BELGE_SATIR_ID, 1), ID, mod(ID, 13) * 0.125 from BELGE "
                               "where mod(ID, 7) <> 0"),
                false);
    fill.execute();
    // Adds a line to every third header, with negative or zero amounts. Header 3 now sums to 0.375
    // - 4.5 = -4.125, while header 21, passed over by the first insert, gets its single line here.
    fill.setSql(QStringLiteral("insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR) "
                               "select gen_id(GEN_BELGE_SATIR_ID, 1), ID, -1.5 * mod(ID, 5) from BELGE "
                               "where mod(ID, 3) = 0"),
                false);
    fill.execute();
    tr.commitRetaining();

    const QString rows = QStringLiteral("select b.ID, b.ACIKLAMA, %1 as ADET from BELGE b");
    const QString order = QStringLiteral(" order by b.ACIKLAMA");
    DataSet bySubquery(&tdb.db(), &tr);
    bySubquery.setSelectSql(
        rows.arg(QStringLiteral("(select sum(s.MIKTAR) from BELGE_SATIR s where s.BELGE_ID = b.ID)")) + order);
    bySubquery.open();
    ASSERT_EQ(bySubquery.recordCount(), 6000);
    const int adet = bySubquery.fieldIndex(QStringLiteral("ADET"));
    // Kept by header key and not by row number, because the key pages further down give the rows
    // in another order.
    QHash<qint64, QVariant> want;
    for (int r = 0; r < 6000; ++r)
        want.insert(bySubquery.valueAt(r, 0).toLongLong(), bySubquery.valueAt(r, adet));

    DataSet looked(&tdb.db(), &tr);
    // Names the key column, the column to fill, a statement for a batch of keys, in which %1
    // stands for the list, and one for all the rows. Both return single lines, so the adding up is
    // done by the set.
    looked.setKeyLookup({QStringLiteral("ID"), {QStringLiteral("ADET")},
                         QStringLiteral("select BELGE_ID, MIKTAR from BELGE_SATIR where BELGE_ID in (%1)"),
                         QStringLiteral("select BELGE_ID, MIKTAR from BELGE_SATIR")});
    // Checks the rows held so far, from the given one on. It stops at fetchedCount because
    // recordCount would read the list to its end and spoil the partial steps. A failed ASSERT
    // leaves this lambda and not the whole case.
    auto sameAsSubquery = [&](int from) {
        ASSERT_EQ(looked.fieldDef(adet).kind, bySubquery.fieldDef(adet).kind);
        ASSERT_EQ(looked.fieldDef(adet).scale, bySubquery.fieldDef(adet).scale);
        for (int r = from; r < looked.fetchedCount(); ++r) {
            const QVariant got = looked.valueAt(r, adet);
            const QVariant expected = want.value(looked.valueAt(r, 0).toLongLong());
            ASSERT_EQ(got.isValid(), expected.isValid()) << r;
            if (expected.isValid()) {
                ASSERT_EQ(got.metaType(), expected.metaType()) << r;
                ASSERT_EQ(variantToString(got), variantToString(expected)) << r;
            }
        }
    };
    // The select gives a null in place of the figure. Its cast settles the column's kind and
    // scale, which have to equal those of the subquery's sum.
    looked.setSelectSql(rows.arg(QStringLiteral("cast(null as numeric(18,3))")) + order);
    looked.open();
    looked.fetchMore(40);
    sameAsSubquery(0);
    looked.fetchMore(700);
    sameAsSubquery(41);
    // Asking for the count reads all the remaining rows, which is the step where every key's lines
    // are fetched at once.
    EXPECT_EQ(looked.recordCount(), 6000);
    sameAsSubquery(741);
    // Makes sure that null sums are well represented: 857 keys divide by 7, and 285 of those also
    // divide by 3 and so have a line, which leaves 572 headers without any.
    EXPECT_GT(want.values().count(QVariant()), 500);

    // A page of keys, one of them without lines and one of no header.
    const QVector<qint64> keys{7, 3, 4, -1, 6000};
    looked.setSelectSql(QStringLiteral("select b.ID, b.ACIKLAMA, cast(null as numeric(18,3)) as ADET from BELGE b "
                                       "where b.ID in (?, ?)"));
    looked.setKeyPages(QStringLiteral("ID"), keys);
    looked.open();
    EXPECT_EQ(looked.recordCount(), 4);
    sameAsSubquery(0);

    // The lines of a header changed and another's gone: a refreshed row and a
    // posted one (no refresh statement) read their figures again.
    fill.setSql(QStringLiteral("update BELGE_SATIR set MIKTAR = MIKTAR + 2 where BELGE_ID = 3"), false);
    fill.execute();
    fill.setSql(QStringLiteral("delete from BELGE_SATIR where BELGE_ID = 4"), false);
    fill.execute();
    // The refresh statement does not mention ADET, so a new figure on the refreshed row has to
    // come from a new lookup.
    looked.setRefreshSql(QStringLiteral("select ID, ACIKLAMA from BELGE where ID = :ID"));
    looked.setUpdateSql(QStringLiteral("update BELGE set ACIKLAMA = :ACIKLAMA where ID = :OLD_ID"));
    ASSERT_TRUE(looked.locate(QStringLiteral("ID"), 3));
    looked.refresh();
    // Header 3 has two lines and each grew by 2, so its sum rises by 4.
    EXPECT_EQ(looked.fieldByName(QStringLiteral("ADET")).asNumeric(),
              want.value(3).value<Numeric>() + Numeric::fromInteger(4));
    looked.setRefreshSql(QString());
    ASSERT_TRUE(looked.locate(QStringLiteral("ID"), 4));
    // The row still shows its old sum although its line is already deleted. That makes the null
    // after the post proof of a new lookup.
    ASSERT_FALSE(looked.fieldByName(QStringLiteral("ADET")).isNull());
    looked.edit();
    looked.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yeni"));
    looked.post();
    EXPECT_TRUE(looked.fieldByName(QStringLiteral("ADET")).isNull());
}

// A list whose keys come again further down (a product on several lines),
// read through to its end: a row looked up again before the last row is in
// gives its new figure to its key's later rows, for a key whose rows
// changed, one that lost them all and one that had none when every key's
// rows were read.
TEST_F(DataSetTest, ARowLookedUpAgainMidReadGivesItsFigureToItsKeysLaterRows)
{
    Statement fill(&tdb.db(), &tr);
    fill.setSql(QStringLiteral("execute block as declare i integer = 0; begin "
                               "while (i < 1500) do begin "
                               "insert into BELGE (ID, ACIKLAMA) values (gen_id(GEN_BELGE_ID, 1), 'b'); "
                               "i = i + 1; end end"),
                false);
    fill.execute();
    fill.setSql(QStringLiteral("insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR) "
                               "select gen_id(GEN_BELGE_SATIR_ID, 1), ID, mod(ID, 9) * 0.5 from BELGE "
                               "where mod(ID, 4) <> 0"),
                false);
    fill.execute();
    tr.commitRetaining();
    // These keys are repeated as literals in the three statements below and must be changed
    // together with them. Before the changes, header 5 has one line of 2.5, header 6 one of 3.0,
    // and header 8 none, as it divides by 4.
    const qint64 changed = 5, emptied = 6, added = 8;

    // Every key twice: the whole first copy, then the second.
    const QString rows = QStringLiteral("select b.ID, b.ACIKLAMA, %1 as ADET from BELGE b cross join "
                                        "(select 1 as K from RDB$DATABASE union all select 2 from RDB$DATABASE) c "
                                        "order by c.K, b.ID");
    DataSet looked(&tdb.db(), &tr);
    looked.setKeyLookup({QStringLiteral("ID"), {QStringLiteral("ADET")},
                         QStringLiteral("select BELGE_ID, MIKTAR from BELGE_SATIR where BELGE_ID in (%1)"),
                         QStringLiteral("select BELGE_ID, MIKTAR from BELGE_SATIR")});
    looked.setSelectSql(rows.arg(QStringLiteral("cast(null as numeric(18,3))")));
    looked.setRefreshSql(QStringLiteral("select ID, ACIKLAMA from BELGE where ID = :ID"));
    looked.open();
    // Stops inside the first copy, which is 1500 rows long, yet far enough to have read the three
    // headers in question.
    ASSERT_EQ(looked.fetchMore(1200), 1200);

    // The changes are made in the transaction the list itself reads in, so they are visible to its
    // lookups without a commit.
    fill.setSql(QStringLiteral("update BELGE_SATIR set MIKTAR = MIKTAR + 2 where BELGE_ID = 5"), false);
    fill.execute();
    fill.setSql(QStringLiteral("delete from BELGE_SATIR where BELGE_ID = 6"), false);
    fill.execute();
    fill.setSql(QStringLiteral("insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR) select gen_id(GEN_BELGE_SATIR_ID, 1), "
                               "8, 1.25 from RDB$DATABASE union all select gen_id(GEN_BELGE_SATIR_ID, 1), 8, 2 "
                               "from RDB$DATABASE"),
                false);
    fill.execute();
    const int adet = looked.fieldIndex(QStringLiteral("ADET"));
    for (const qint64 id : {changed, emptied, added}) {
        // The first copy is ordered by ID starting from 1, so key 5 stands in row 4. The check
        // that follows confirms it before the row is refreshed.
        ASSERT_TRUE(looked.moveTo(int(id - 1)));
        ASSERT_EQ(looked.value(0).toLongLong(), id);
        looked.refresh();
    }
    // None of the second copy yet: its rows come with every key's rows held.
    const int before = looked.fetchedCount();
    ASSERT_LT(before, 1500);
    ASSERT_EQ(looked.recordCount(), 3000);

    DataSet bySubquery(&tdb.db(), &tr);
    bySubquery.setSelectSql(
        rows.arg(QStringLiteral("(select sum(s.MIKTAR) from BELGE_SATIR s where s.BELGE_ID = b.ID)")));
    bySubquery.open();
    ASSERT_EQ(bySubquery.recordCount(), 3000);
    // Rows fetched before the change keep what they read, but the three looked up again.
    for (int r = 0; r < 3000; ++r) {
        const qint64 id = looked.valueAt(r, 0).toLongLong();
        // A row read before the change may rightly hold an old figure, so it is passed over. The
        // three refreshed ones and the rows fetched later, the whole second copy among them, must
        // agree with the subquery, which ran after the change.
        if (r < before && id != changed && id != emptied && id != added)
            continue;
        const QVariant got = looked.valueAt(r, adet);
        const QVariant expected = bySubquery.valueAt(r, adet);
        ASSERT_EQ(got.isValid(), expected.isValid()) << r;
        if (expected.isValid()) {
            ASSERT_EQ(variantToString(got), variantToString(expected)) << r;
        }
    }
    // Key 8 comes again in row 1500 + 8 - 1 = 1507, and its two new lines add up to 1.25 + 2 =
    // 3.250. Key 6 lost its line, so its later row holds a null and not a zero.
    EXPECT_EQ(looked.valueAt(1500 + int(added) - 1, adet).value<Numeric>(), Numeric(3250, 3));
    EXPECT_FALSE(looked.valueAt(1500 + int(emptied) - 1, adet).isValid());
}
