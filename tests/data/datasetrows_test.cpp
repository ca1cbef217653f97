#include "data/datasetrows.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace qv::data;

namespace {

FieldDef def(FieldDef::Kind kind, int length = 0, int scale = 0)
{
    FieldDef f;
    f.kind = kind;
    f.length = length;
    f.scale = scale;
    return f;
}

// Same value and same type: what a caller reads must be what was stored.
void expectSame(const QVariant& got, const QVariant& want, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(got.isValid(), want.isValid());
    if (!want.isValid())
        return;
    EXPECT_EQ(got.metaType(), want.metaType());
    if (want.metaType() == QMetaType::fromType<Numeric>()) {
        EXPECT_EQ(got.value<Numeric>().units(), want.value<Numeric>().units());
        EXPECT_EQ(got.value<Numeric>().scale(), want.value<Numeric>().scale());
    } else {
        EXPECT_EQ(got, want);
    }
}

QVariant num(qint64 units, int scale)
{
    return QVariant::fromValue(Numeric(units, scale));
}

} // namespace

// Every kind keeps its values exactly, NULL included; a value the column's
// native form cannot hold (another scale, out of width, a character outside
// the code page, an invalid date) still comes back as it went in.
TEST(DataSetRowsTest, ValuesOfEveryKindComeBackAsStored)
{
    struct Case {
        const char* name;
        FieldDef field;
        QVariantList values;
        bool staysCompact;
    };
    const QDateTime stamp(QDate(2026, 2, 28), QTime(23, 59, 59, 120));
    const QList<Case> cases = {
        {"smallint", def(FieldDef::Kind::Integer, 2), {qlonglong(-32768), qlonglong(32767), QVariant()}, true},
        {"integer", def(FieldDef::Kind::Integer, 4), {qlonglong(2147483647), qlonglong(-1), QVariant()}, true},
        {"integer over its width", def(FieldDef::Kind::Integer, 4), {qlonglong(1), qlonglong(1) << 40}, false},
        {"bigint", def(FieldDef::Kind::Integer, 8), {std::numeric_limits<qlonglong>::min(), qlonglong(0)}, true},
        {"numeric(18,4)", def(FieldDef::Kind::Numeric, 8, 4), {num(-12345, 4), num(0, 4), QVariant()}, true},
        {"numeric(9,2)", def(FieldDef::Kind::Numeric, 4, 2), {num(99999999, 2), num(-5, 2)}, true},
        {"numeric of another scale", def(FieldDef::Kind::Numeric, 8, 2), {num(150, 2), num(1505, 3)}, false},
        {"double", def(FieldDef::Kind::Float, 8), {0.125, -1e300, QVariant()}, true},
        {"text", def(FieldDef::Kind::Text, 100),
         {QStringLiteral("ğüşıöçĞÜŞİÖÇ €"), QString(QStringLiteral("")), QVariant(), QStringLiteral("a")}, true},
        {"text outside the code page", def(FieldDef::Kind::Text, 100),
         {QStringLiteral("Ω\u2603"), QStringLiteral("Şeker")}, true},
        {"text blob", def(FieldDef::Kind::TextBlob, 8), {QStringLiteral("İ").repeated(70000), QVariant()}, true},
        {"octets", def(FieldDef::Kind::Bytes, 8), {QByteArray("\x00\xff\x01", 3), QByteArray()}, true},
        {"binary blob", def(FieldDef::Kind::BinaryBlob, 8), {QByteArray(200000, '\xd8'), QVariant()}, true},
        {"date", def(FieldDef::Kind::Date, 4), {QDate(2026, 12, 13), QDate(1, 1, 1), QVariant()}, true},
        {"invalid date", def(FieldDef::Kind::Date, 4), {QDate(2026, 1, 1), QVariant(QDate())}, false},
        {"time", def(FieldDef::Kind::Time, 4), {QTime(0, 0), QTime(23, 59, 59, 999), QVariant()}, true},
        {"timestamp", def(FieldDef::Kind::Timestamp, 8),
         {stamp, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant()}, true},
        {"boolean", def(FieldDef::Kind::Boolean, 1), {true, false, QVariant()}, true},
        {"a type the column does not describe", def(FieldDef::Kind::Integer, 4),
         {qlonglong(7), QStringLiteral("7")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSetRows rows;
        rows.reset({c.field, def(FieldDef::Kind::Integer, 4)});
        for (int i = 0; i < c.values.size(); ++i)
            rows.append({c.values[i], qlonglong(i)});
        EXPECT_EQ(rows.isCompact(0), c.staysCompact);
        ASSERT_EQ(rows.size(), c.values.size());
        for (int i = 0; i < c.values.size(); ++i) {
            expectSame(rows.value(i, 0), c.values[i], "value");
            expectSame(rows.row(i).value(0), c.values[i], "row");
            expectSame(rows.value(i, 1), qlonglong(i), "neighbour column");
        }
        EXPECT_FALSE(rows.value(c.values.size(), 0).isValid());
        EXPECT_FALSE(rows.value(0, 2).isValid());
    }
}

// A number found in the rows' own form is the row a comparison of values
// finds: the first equal one from where the search starts, past NULLs and
// rows of another value; a column or a value not in that form is left to
// the comparison of values.
TEST(DataSetRowsTest, ANumberIsFoundInTheColumnsOwnForm)
{
    DataSetRows rows;
    rows.reset({def(FieldDef::Kind::Integer, 4), def(FieldDef::Kind::Numeric, 8, 2), def(FieldDef::Kind::Integer, 4)});
    for (int i = 0; i < 3000; ++i)
        rows.append({i % 5 ? QVariant(qlonglong(i % 1000)) : QVariant(), num(i * 25, 2),
                     i == 1 ? QVariant(QStringLiteral("7")) : QVariant(qlonglong(i))});
    struct Case {
        const char* name;
        int column;
        QVariant value;
        int from;
        int want;
    };
    const QList<Case> cases = {
        {"first of three", 0, qlonglong(999), 0, 999},
        {"the next one from a later row", 0, qlonglong(999), 1000, 1999},
        {"the last one", 0, qlonglong(999), 2000, 2999},
        {"none after the last", 0, qlonglong(999), 3000, -1},
        {"a value only NULL rows would have", 0, qlonglong(0), 0, -1},
        {"beyond every value", 0, qlonglong(1) << 31, 0, DataSetRows::kNotNative},
        {"numeric of the column's scale", 1, num(74975, 2), 0, 2999},
        {"numeric of another scale", 1, num(749750, 3), 0, DataSetRows::kNotNative},
        {"an integer where a numeric is kept", 1, qlonglong(25), 0, DataSetRows::kNotNative},
        {"a column kept as values", 2, qlonglong(7), 0, DataSetRows::kNotNative},
        {"no such column", 3, qlonglong(7), 0, DataSetRows::kNotNative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows.findNumber(c.column, c.value, c.from), c.want);
        if (c.want >= 0)
            expectSame(rows.value(c.want, c.column), c.value, "found");
    }
}

// Rows inserted, replaced and erased at the start, the middle and the end
// match a plain list of rows put through the same steps; a text many rows
// share changes only in the row it was changed in.
TEST(DataSetRowsTest, EditsAtTheEndsAndTheMiddleKeepEveryOtherRow)
{
    DataSetRows rows;
    rows.reset({def(FieldDef::Kind::Integer, 4), def(FieldDef::Kind::Text, 30), def(FieldDef::Kind::Numeric, 8, 2)});
    QList<DataSetRows::Row> want;
    const QStringList groups = {QStringLiteral("GIDA"), QStringLiteral("İÇECEK"), QStringLiteral("TEMİZLİK")};
    for (int i = 0; i < 5000; ++i) {
        const DataSetRows::Row r{qlonglong(i), groups[i % 3], i % 7 ? num(i * 25, 2) : QVariant()};
        rows.append(r);
        want.append(r);
    }
    const auto step = [&](const char* what, auto&& onRows, auto&& onWant) {
        SCOPED_TRACE(what);
        onRows();
        onWant();
        ASSERT_EQ(rows.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            for (int c = 0; c < 3; ++c)
                expectSame(rows.value(i, c), want[i].value(c), "cell");
    };
    const DataSetRows::Row fresh{qlonglong(-1), QStringLiteral("YENİ"), QVariant()};
    // Around the edges of a 64-row word of NULL flags, too.
    for (const int at : {0, 63, 64, 2500, int(want.size()) - 1, int(want.size())}) {
        step("insert", [&] { rows.insert(at, fresh); }, [&] { want.insert(at, fresh); });
        step("erase", [&] { rows.erase(at); }, [&] { want.remove(at); });
    }
    for (const int at : {0, 1, 2501, 4999}) {
        DataSetRows::Row changed = want[at];
        changed[1] = QStringLiteral("GIDA DIŞI");
        changed[2] = QVariant();
        step("shared text changed", [&] { rows.set(at, changed); }, [&] { want[at] = changed; });
    }
    // A text column's places in its pool start a byte wide: a pool grown past
    // one byte's reach, then two bytes', widens every row's.
    for (const int length : {200, 40000}) {
        DataSetRows::Row changed = want[2500];
        changed[1] = QString(length, QChar(u'ş'));
        step("long text", [&] { rows.set(2500, changed); }, [&] { want[2500] = changed; });
    }
    step("erase the last", [&] { rows.erase(rows.size() - 1); }, [&] { want.removeLast(); });
    step("erase the first", [&] { rows.erase(0); }, [&] { want.removeFirst(); });
    // Numbers start narrow: a late wide value widens the column's earlier rows.
    const DataSetRows::Row wide{qlonglong(std::numeric_limits<qint32>::min()), QStringLiteral("GIDA"),
                                num(std::numeric_limits<qint64>::max(), 2)};
    step("wide numbers", [&] { rows.set(10, wide); }, [&] { want[10] = wide; });
    EXPECT_TRUE(rows.isCompact(0) && rows.isCompact(2));
    // A value of a foreign form in the middle turns that column loose, the
    // rows still as they were.
    step("foreign value", [&] { rows.set(100, {qlonglong(100), QStringLiteral("x"), num(1, 3)}); },
         [&] { want[100] = {qlonglong(100), QStringLiteral("x"), num(1, 3)}; });
    EXPECT_TRUE(rows.isCompact(1));
    EXPECT_FALSE(rows.isCompact(2));

    rows.clear();
    EXPECT_EQ(rows.size(), 0);
    rows.append({qlonglong(1), QStringLiteral("GIDA"), num(5, 2)});
    EXPECT_TRUE(rows.isCompact(2)); // the next result starts native again
    expectSame(rows.value(0, 2), num(5, 2), "after clear");
}

// A list fetched to its end keeps the cells of columns that are mostly 0,
// NULL or one text for the other rows alone: every value still reads back,
// a number is still found, and edits afterwards (a value in a row that had
// none, rows inserted and erased around the 64-row words) match a plain
// list of rows put through the same steps.
TEST(DataSetRowsTest, MostlyEmptyColumnsSqueezedKeepEveryRowThroughLaterEdits)
{
    DataSetRows rows;
    rows.reset({def(FieldDef::Kind::Integer, 4), def(FieldDef::Kind::Numeric, 8, 3), def(FieldDef::Kind::Text, 30),
                def(FieldDef::Kind::Integer, 8)});
    QList<DataSetRows::Row> want;
    for (int i = 0; i < 1000; ++i) {
        const DataSetRows::Row r{qlonglong(i),
                                 i % 9 == 0 ? num(qint64(i) * 1000 + 1, 3) : i % 9 == 1 ? QVariant() : num(0, 3),
                                 i % 13 == 5 ? QVariant(QStringLiteral("İADE %1").arg(i)) : QVariant(QString()),
                                 i == 700 ? QVariant(qlonglong(1) << 40) : QVariant(qlonglong(0))};
        rows.append(r);
        want.append(r);
    }
    const auto same = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(rows.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            for (int c = 0; c < 4; ++c)
                expectSame(rows.value(i, c), want[i].value(c), "cell");
    };
    rows.squeeze();
    same("squeezed");
    EXPECT_EQ(rows.findNumber(1, num(0, 3), 1), 2);
    EXPECT_EQ(rows.findNumber(1, num(999001, 3), 0), 999);
    EXPECT_EQ(rows.findNumber(3, qlonglong(1) << 40, 0), 700);
    EXPECT_EQ(rows.findNumber(3, qlonglong(0), 700), 701);
    EXPECT_EQ(rows.findNumber(1, num(5, 3), 0), -1);

    const DataSetRows::Row filled{qlonglong(-1), num(-7, 3), QStringLiteral("YENİ"), qlonglong(-3)};
    for (const int at : {0, 63, 64, 500, int(want.size()) - 1, int(want.size())}) {
        rows.insert(at, filled);
        want.insert(at, filled);
        rows.squeeze();
        same("inserted");
        rows.erase(at == int(want.size()) - 1 ? at : at + 1);
        want.remove(at == int(want.size()) - 1 ? at : at + 1);
        rows.squeeze();
        same("erased");
    }
    for (const int at : {2, 64, 777}) {
        rows.set(at, filled);
        want[at] = filled;
        same("a value where there was none");
        rows.squeeze();
        same("squeezed again");
    }
    rows.append(filled);
    want.append(filled);
    same("appended");
}

// Through a dataset on a real database: rows sharing a text, one of them
// edited and posted, another deleted, one inserted in the middle and one
// re-read by key; the others keep their values.
TEST(DataSetRowsTest, ADataSetsEditOfASharedTextChangesOnlyItsRow)
{
    qv::test::TestDatabase tdb(qv::test::layerTemplate());
    Transaction tr(&tdb.db());
    {
        Statement st(&tdb.db(), &tr);
        st.setSql(QStringLiteral("insert into AD (ID, ADI) values (?, ?)"));
        for (int i = 1; i <= 6; ++i) {
            st.setParams({i, i % 2 ? QStringLiteral("ŞUBE") : QStringLiteral("MERKEZ")});
            st.execute();
        }
    }
    DataSet ds(&tdb.db(), &tr);
    ds.setSelectSql(QStringLiteral("select ID, ADI from AD order by ID"));
    setTableStatements(ds, QStringLiteral("AD"), {QStringLiteral("ADI")});
    ds.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_AD_ID"));
    ds.open();
    const auto names = [&] {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, 1).toString();
        return out;
    };

    ASSERT_TRUE(ds.moveTo(2));
    ds.edit();
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ŞUBE 2"));
    ds.post();
    EXPECT_EQ(names(), (QStringList{"ŞUBE", "MERKEZ", "ŞUBE 2", "MERKEZ", "ŞUBE", "MERKEZ"}));

    ds.last();
    ds.remove();
    ds.first();
    ds.remove();
    ASSERT_TRUE(ds.moveTo(2));
    ds.insert();
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("DEPO"));
    ds.post();
    EXPECT_EQ(names(), (QStringList{"MERKEZ", "ŞUBE 2", "DEPO", "MERKEZ", "ŞUBE"}));

    {
        Statement st(&tdb.db(), &tr);
        st.setSql(QStringLiteral("update AD set ADI = ? where ID = 4"));
        st.setParams({QStringLiteral("MERKEZ (ESKİ)")});
        st.execute();
    }
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 4));
    ds.refresh();
    EXPECT_EQ(names(), (QStringList{"MERKEZ", "ŞUBE 2", "DEPO", "MERKEZ (ESKİ)", "ŞUBE"}));
    EXPECT_EQ(ds.valueAt(0, 0).metaType(), QMetaType::fromType<qlonglong>());
}

namespace {

// This process's resident memory, in KB.
qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

// A large list closed gives its rows' memory back to the system at once,
// not only to the allocator: the resident size falls back near where it was.
TEST(DataSetRowsTest, AClosedDataSetGivesItsRowsMemoryBack)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine, so the resident size cannot fall";
#endif
    qv::test::TestDatabase tdb(qv::test::layerTemplate());
    Transaction tr(&tdb.db());
    DataSet ds(&tdb.db(), &tr);
    // 216,000 rows of a unique text, a number and a date, read from no table.
    ds.setSelectSql(QStringLiteral(
        "with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 59) "
        "select (a.i * 60 + b.i) * 60 + c.i as ID, 'Satır ' || a.i || '-' || b.i || '-' || c.i || ' açıklaması' as ADI, "
        "cast(a.i * 60 + b.i as numeric(15, 2)) as TUTAR, dateadd(c.i day to date '2025-01-01') as TARIH "
        "from n a cross join n b cross join n c"));
    ds.open();
    ds.close();
    const qint64 before = residentKb();
    ASSERT_GT(before, 0);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 216000);
    const qint64 open = residentKb();
    ds.close();
    const qint64 after = residentKb();
    ASSERT_GT(open - before, 6 * 1024) << "the rows were not held in memory";
    EXPECT_LT(after - before, (open - before) / 4) << before << " KB, open " << open << " KB, closed " << after << " KB";
}
