/*
 * Runs small reports through the engine and checks the prepared pages. A test loads a template
 * into a Report, binds the tables or data sets it prints from, calls prepare() and compares texts,
 * positions, page counts or error messages. Most work on a MemoryTable; the MasterDetail ones read
 * a Firebird database filled by their fixture. Two of those prepare the same Report again after a
 * variable or a source has changed, and some check that printing leaves the source's cursor or
 * edit state as it was.
 */
#include "data/database.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "report/datasource.h"
#include "report/report.h"
#include "tests/report/fixture.h"
#include "tests/support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace qv::report;
using qv::test::pageTexts;
using qv::test::templateText;

namespace {

// The heights decide where the page breaks: A4 is 297 mm high, and two margins of 10 and a page
// footer of 10 leave 267 for the other bands. Changing a height here moves the break that the
// first test expects.
const QString kGroupedList = templateText(QStringLiteral(R"(
<reportTitle height="15"><text width="190" height="10" size="14">Liste</text></reportTitle>
<pageHeader height="10"><text width="190" height="8">Başlık</text></pageHeader>
<masterData slot="R2" height="10">
  <text width="20" height="8">[Line#]</text>
  <text x="20" width="100" height="8">[R2."AD"]</text>
  <text x="120" width="50" height="8" align="right" numberFormat=",0.00">[R2."TUTAR"]</text>
  <header height="8" repeatOnNewPage="true"><text width="100" height="8">Ad Sütunu</text></header>
  <group field="GRUP">
    <groupHeader height="8"><text width="100" height="8">Grup [R2."GRUP"]</text></groupHeader>
    <groupFooter height="8"><text width="150" height="8" numberFormat=",0.00">[R2."GRUP"] toplamı [SUM(R2."TUTAR")] ([COUNT(R2)])</text></groupFooter>
  </group>
  <footer height="8"><text width="150" height="8" numberFormat=",0.00">Liste toplamı [SUM(R2."TUTAR")]</text></footer>
</masterData>
<summary height="8"><text width="150" height="8" numberFormat=",0.00">Genel [SUM(R2.TUTAR)]</text></summary>
<pageFooter height="10"><text width="190" height="8">Sayfa [Page#] / [TotalPages#] - [SUM(R2."TUTAR")]</text></pageFooter>
)"));

TEST(Layout, GroupsSumsAndPageBreaks)
{
    MemoryTable table;
    qv::test::fillGroups(table, {{QStringLiteral("A"), 10}, {QStringLiteral("B"), 12}, {QStringLiteral("C"), 8}});
    // Row 3 is neither the first nor the last, so the recNo() check at the end tells a restored
    // cursor from one left at either end.
    table.moveTo(3);
    Report r;
    r.loadFromText(kGroupedList);
    // Slot names match without regard to case: the template says R2.
    r.bind(QStringLiteral("r2"), &table);

    const PreparedReport out = r.prepare();
    // Page one: title 15, page header 10, column header 8, group A (8 + 10 rows + 8),
    // group B's header 8 and then eleven rows fill it to 267 mm exactly.
    ASSERT_EQ(out.pages.size(), 2u);
    const QStringList p1 = pageTexts(out.pages[0]);
    const QStringList p2 = pageTexts(out.pages[1]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Liste")));
    EXPECT_FALSE(p2.contains(QStringLiteral("Liste")));
    for (const QStringList& p : {p1, p2}) {
        EXPECT_EQ(p.count(QStringLiteral("Başlık")), 1);
        EXPECT_EQ(p.count(QStringLiteral("Ad Sütunu")), 1);
    }
    // Rows 1 to 10 give 55 x 1,25 = 68,75. Below, rows 11 to 22 give 198 x 1,25 = 247,50 and rows
    // 23 to 30 give 212 x 1,25 = 265,00.
    EXPECT_TRUE(p1.contains(QStringLiteral("A toplamı 68,75 (10)")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Ürün 21")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Ürün 22")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Ürün 22")));
    // The line number runs on over groups and pages. B's total also covers its eleven rows on page
    // one, unlike the sum in the page footer.
    EXPECT_TRUE(p2.contains(QStringLiteral("22")));
    EXPECT_TRUE(p2.contains(QStringLiteral("B toplamı 247,50 (12)")));
    EXPECT_TRUE(p2.contains(QStringLiteral("C toplamı 265,00 (8)")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Liste toplamı 581,25")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Genel 581,25")));
    // The page footer sums the rows of its own page: 1..21 and 22..30.
    EXPECT_TRUE(p1.contains(QStringLiteral("Sayfa 1 / 2 - 288,75"))) << p1.join(u'|').toStdString();
    // 234 x 1,25 = 292,5. This text has no numberFormat, so the last zero is dropped.
    EXPECT_TRUE(p2.contains(QStringLiteral("Sayfa 2 / 2 - 292,5")));

    // Every row once, and nothing but the page footer below the band area.
    QStringList all = p1 + p2;
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(all.count(QStringLiteral("Ürün %1").arg(n)), 1) << n;
    for (const PreparedPage& page : out.pages)
        for (const PreparedItem& item : page.items) {
            if (!item.text.startsWith(QStringLiteral("Sayfa"))) {
                // The band area starts below the top margin of 10, so its lower edge is at 277;
                // 1e-6 allows for rounding in the added heights.
                EXPECT_LE(item.rect.bottom(), 10 + 267 + 1e-6) << item.text.toStdString();
            }
        }

    // The table's own row is where it was.
    EXPECT_EQ(table.recNo(), 3);
    // The CSV rows are the printed bands, page bands left out.
    EXPECT_EQ(out.rows.front(), QStringList{QStringLiteral("Liste")});
    // Rows 0 to 2 are the title, the column header and group A's header, so the first data row has
    // index 3.
    EXPECT_EQ(out.rows[3], (QStringList{QStringLiteral("1"), QStringLiteral("Ürün 1"), QStringLiteral("1,25")}));
}

// Groups that start a page when the report asks so: each after the first.
TEST(Layout, AGroupStartsAPageWhenAsked)
{
    MemoryTable table;
    qv::test::fillGroups(table, {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 2}});
    QString grouped = kGroupedList;
    // replace() changes nothing when the tag is not found, so this text must stay the same as in
    // kGroupedList.
    grouped.replace(QStringLiteral("<group field=\"GRUP\">"),
                    QStringLiteral("<group field=\"GRUP\" pageBreakBefore=\"[Sayfa_Atla]\">"));
    // The three groups take 3 x 36 = 108 mm and would fit on one page, so further pages come from
    // the break alone. With True the first group still shares page one with the title: 3 pages,
    // not 4.
    for (const auto& [atla, sayfa] : {std::pair{"True", 3u}, std::pair{"False", 1u}}) {
        SCOPED_TRACE(atla);
        Report r;
        r.loadFromText(grouped);
        r.bind(QStringLiteral("r2"), &table);
        r.setVariableResolver([atla = QString::fromLatin1(atla)](const QString& name) -> std::optional<QString> {
            if (name == QStringLiteral("Sayfa_Atla"))
                return atla;
            return std::nullopt;
        });
        const PreparedReport out = r.prepare();
        ASSERT_EQ(out.pages.size(), sayfa);
        if (sayfa == 3u) {
            for (int p = 0; p < 3; ++p)
                EXPECT_TRUE(pageTexts(out.pages[size_t(p)]).contains(QStringLiteral("Grup %1").arg(QChar(u'A' + p))));
        }
    }
}

TEST(Layout, ValuesAreFormatted)
{
    MemoryTable t;
    for (const char* f : {"TUTAR", "ADET", "ORAN", "TARIH", "ZAMAN", "BAYRAK", "BOS"})
        t.addField(QString::fromLatin1(f));
    t.open();
    t.append();
    t.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(qv::data::Numeric(-123450, 2)));
    t.setValue(QStringLiteral("ADET"), qint64(1234567));
    t.setValue(QStringLiteral("ORAN"), 0.1);
    t.setValue(QStringLiteral("TARIH"), QDate(2025, 1, 5));
    t.setValue(QStringLiteral("ZAMAN"), QDateTime(QDate(2025, 3, 9), QTime(14, 5, 7)));
    t.setValue(QStringLiteral("BAYRAK"), true);

    Report r;
    // The semicolon parts the positive from the negative form, and the space ending each one is
    // printed too. Comma and point in the pattern stand for grouping and decimals, and the output
    // uses the Turkish signs: 1234567 becomes 1.234.567,00.
    r.setNamedFormat(QStringLiteral("para_ondalik_format"), QStringLiteral(",0.00 ;-,0.00 "));
    r.loadFromText(templateText(QStringLiteral(R"(<masterData slot="R1" height="60">
  <text width="50" height="5">[R1."TUTAR"]|[R1."ADET"]|[R1."ORAN"]|[R1."TARIH"]|[R1."ZAMAN"]|[R1."BAYRAK"]|[R1."BOS"]|</text>
  <text y="5" width="50" height="5" numberFormat="para_ondalik_format">[R1."TUTAR"]|[R1."ADET"]</text>
  <text y="10" width="50" height="5" numberFormat="#,##0.000">[R1."ORAN"]</text>
  <text y="15" width="50" height="5" dateFormat="d MMMM yyyy dddd">[R1."TARIH"]</text>
  <text y="20" width="50" height="5" dateFormat="HH:mm">[R1."ZAMAN"]</text>
</masterData>)")));
    r.bind(QStringLiteral("R1"), &t);
    // Without a format -1234,50 loses its last zero, and BOS, which was given no value, leaves
    // nothing between the last two bars.
    EXPECT_EQ(pageTexts(r.prepare().pages[0]),
              (QStringList{QStringLiteral("-1234,5|1234567|0,1|05.01.2025|09.03.2025 14:05:07|True||"),
                           QStringLiteral("-1.234,50 |1.234.567,00 "), QStringLiteral("0,100"),
                           QStringLiteral("5 Ocak 2025 Pazar"), QStringLiteral("14:05")}));
}

// Fields added and taken away exactly, and texts printed only when a value
// is neither empty nor zero.
TEST(Layout, FieldSumsAndTextsPrintedOnlyForAValue)
{
    MemoryTable t;
    for (const char* f : {"A", "B", "C", "BOS"})
        t.addField(QString::fromLatin1(f));
    t.open();
    // These are unscaled values, and the columns have different scales: 10, 25 and 5 become 1,0,
    // 0,25 and 5, which the sum has to align.
    const qint64 rows[][3] = {{10, 25, 5}, {0, 0, 0}};
    for (const auto& row : rows) {
        t.append();
        t.setValue(QStringLiteral("A"), QVariant::fromValue(qv::data::Numeric(row[0], 1)));
        t.setValue(QStringLiteral("B"), QVariant::fromValue(qv::data::Numeric(row[1], 2)));
        t.setValue(QStringLiteral("C"), qint64(row[2]));
    }
    Report r;
    // BOS is not set in either row: empty plus empty prints as nothing, while A + B - C over zeros
    // prints 0.
    r.loadFromText(templateText(QStringLiteral(R"(<masterData slot="R1" height="10">
  <text width="50" height="5">[R1."A" + R1."B" - R1.C]|[R1.BOS + R1.BOS]|</text>
  <text y="5" width="50" height="5" printIf="[R1.&quot;C&quot;]">var</text>
</masterData>)")));
    r.bind(QStringLiteral("R1"), &t);
    // 1,0 + 0,25 - 5 and 0 + 0 - 0; the second row has no "var".
    EXPECT_EQ(pageTexts(r.prepare().pages[0]),
              (QStringList{QStringLiteral("-3,75||"), QStringLiteral("var"), QStringLiteral("0||")}));
}

TEST(Layout, VariablesComeFromTheProgramThenFromTheTemplate)
{
    Report r;
    // The page writes BITIS_TARIHI and the template declares Bitis_Tarihi, so variable names match
    // without regard to case. The ? is a fallback that must not appear, since the program answers
    // for that name.
    r.loadFromText(templateText(
        QStringLiteral("<reportTitle height=\"10\"><text width=\"90\" height=\"5\">[Baslangic_Tarihi]-[BITIS_TARIHI]</text>"
                       "</reportTitle>"),
        QStringLiteral("<variables><variable name=\"Baslangic_Tarihi\">?</variable>"
                       "<variable name=\"Bitis_Tarihi\">!</variable></variables>")));
    QStringList asked;
    r.setVariableResolver([&](const QString& name) -> std::optional<QString> {
        // Keeps the names as the page spells them; the last check shows that one prepare() asks
        // once for each, even for the one the template supplies.
        asked << name;
        if (name == QStringLiteral("Baslangic_Tarihi"))
            return QStringLiteral("01.01.2025");
        return std::nullopt;
    });
    EXPECT_EQ(pageTexts(r.prepare().pages[0]), QStringList{QStringLiteral("01.01.2025-!")});
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Baslangic_Tarihi"), QStringLiteral("BITIS_TARIHI")}));
}

TEST(Layout, TemplateMistakesFoundWhilePreparingAreErrors)
{
    MemoryTable t;
    t.addField(QStringLiteral("AD"));
    t.open();
    t.append();
    const struct {
        QString content;
        const char* expected;
    } cases[] = {
        {QStringLiteral("<masterData slot=\"R9\" height=\"5\"/>"),
         "\"R9\" veri kaynağını kullanıyor ama bu kaynak bağlanmamış"},
        {QStringLiteral("<reportTitle height=\"5\"><text width=\"9\" height=\"5\">[R1.\"YOK\"]</text></reportTitle>"),
         "\"R1\" veri kaynağında \"YOK\" alanı yok"},
        {QStringLiteral("<masterData slot=\"R1\" height=\"5\"><group field=\"YOK\"/></masterData>"),
         "\"R1\" veri kaynağında \"YOK\" alanı yok"},
        {QStringLiteral("<summary height=\"5\"><text width=\"9\" height=\"5\">[Bilinmeyen]</text></summary>"),
         "[Bilinmeyen] değişkenini program tanımıyor"},
    };
    for (const auto& c : cases) {
        Report r;
        // Loading stands outside the try, so a ReportError thrown here fails the test: these
        // mistakes have to come out of prepare().
        r.loadFromText(templateText(c.content));
        r.bind(QStringLiteral("R1"), &t);
        try {
            r.prepare();
            ADD_FAILURE() << c.content.toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.message().toStdString();
        }
    }
}

TEST(Layout, AClosedSourcePrintsNoRows)
{
    MemoryTable t;
    t.addField(QStringLiteral("TUTAR"));
    Report r;
    // Both bands read the same unopened table. The first prints nothing, not even its footer;
    // printIfEmpty keeps the header and footer of the second, but no row. There the sum is 0,00
    // and the field is empty, which leaves the space at the end of the expected text.
    r.loadFromText(templateText(QStringLiteral(R"(
<masterData slot="R1" height="5"><text width="50" height="5">satır</text>
  <footer height="5"><text width="50" height="5">toplam [SUM(R1."TUTAR")]</text></footer></masterData>
<masterData slot="R1" height="5" printIfEmpty="true"><text width="50" height="5">satır</text>
  <header height="5"><text width="50" height="5">başlık</text></header>
  <footer height="5"><text width="50" height="5" numberFormat=",0.00">boş toplam [SUM(R1."TUTAR")] [R1."TUTAR"]</text></footer></masterData>
)")));
    r.bind(QStringLiteral("R1"), &t);
    EXPECT_EQ(pageTexts(r.prepare().pages[0]), (QStringList{QStringLiteral("başlık"), QStringLiteral("boş toplam 0,00 ")}));
}

TEST(Layout, AGrowingBandMakesRoomForItsText)
{
    MemoryTable t;
    t.addField(QStringLiteral("AD"));
    t.open();
    for (const QString& s : {QStringLiteral("kısa"), QString(40, u'x').replace(u'x', QStringLiteral("uzun ad "))}) {
        t.append();
        t.setValue(QStringLiteral("AD"), s);
    }
    Report r;
    r.loadFromText(templateText(QStringLiteral(R"(
<masterData slot="R1" height="6" canGrow="true">
  <text width="40" height="6" grow="true">[R1."AD"]</text>
  <text x="40" width="40" height="6">[R1."AD"]</text>
</masterData>
<summary height="5"><text width="40" height="5">son</text></summary>)")));
    r.bind(QStringLiteral("R1"), &t);
    const PreparedPage page = r.prepare().pages[0];
    // Items 0 and 1 belong to the short row, 2 and 3 to the long one, and 4 is the summary; the
    // indexes below rely on this.
    ASSERT_EQ(page.items.size(), 5u);
    // The short row keeps its height; the long one grows, the fixed box beside it does not.
    EXPECT_DOUBLE_EQ(page.items[0].rect.height(), 6);
    EXPECT_DOUBLE_EQ(page.items[2].rect.top(), 16);
    EXPECT_GT(page.items[2].rect.height(), 20);
    EXPECT_DOUBLE_EQ(page.items[3].rect.height(), 6);
    // A band still counted as 6 mm high would put the summary at 22, across the long text.
    EXPECT_DOUBLE_EQ(page.items[4].rect.top(), page.items[2].rect.bottom());
}

// Ali has three details, Veli two and Boş none. Members are built in the order they are declared
// and destroyed in reverse, so db and tr must stay above the data sets that hold pointers to them.
class MasterDetail : public ::testing::Test {
protected:
    MasterDetail()
        : db(qv::test::masterDetailTemplate()), tr(&db.db()), master(&db.db(), &tr), detail(&db.db(), &tr)
    {
        qv::data::Statement st(&db.db(), &tr);
        auto run = [&](const QString& sql, const QVariantList& params) {
            st.setSql(sql);
            st.setParams(params);
            st.execute();
        };
        const QString m = QStringLiteral("insert into M (ID, AD) values (?, ?)");
        run(m, {1, QStringLiteral("Ali")});
        run(m, {2, QStringLiteral("Veli")});
        run(m, {3, QStringLiteral("Boş")});
        const QString d = QStringLiteral("insert into D (ID, M_ID, URUN, TUTAR) values (?, ?, ?, ?)");
        run(d, {1, 1, QStringLiteral("Çay"), QStringLiteral("10.50")});
        run(d, {2, 1, QStringLiteral("Şeker"), QStringLiteral("2.25")});
        run(d, {3, 1, QStringLiteral("Un"), QStringLiteral("7")});
        run(d, {4, 2, QStringLiteral("Süt"), QStringLiteral("20.10")});
        run(d, {5, 2, QStringLiteral("Yağ"), QStringLiteral("0.90")});
        // Commits the inserted rows but keeps the transaction going, so the data sets opened below
        // can use it.
        tr.commitRetaining();
        master.setSelectSql(QStringLiteral("select * from M order by ID"));
        // The parameter :ID takes its value from the master's current row, so detail holds the
        // rows of that one master.
        detail.setSelectSql(QStringLiteral("select * from D where M_ID = :ID order by ID"));
        detail.setMaster(&master);
        master.open();
        detail.open();
    }

    qv::test::TestDatabase db;
    qv::data::Transaction tr;
    qv::data::DataSet master;
    qv::data::DataSet detail;
};

TEST_F(MasterDetail, DetailsFollowTheirMasterAndCursorsComeBack)
{
    // Rows count from 0, so this is Veli, with two details where Ali has three.
    master.moveTo(1);
    ASSERT_EQ(detail.recordCount(), 2);
    Report r;
    // The same SUM reaches differently far: the detail footer gives 10,50 + 2,25 + 7 = 19,75 for
    // Ali and 21 for Veli, the master footer 40,75 over both. Boş has no details, so its detail
    // footer is left out too.
    r.loadFromText(templateText(QStringLiteral(R"(
<masterData slot="R1" height="8" pageBreakAfter="[Sayfa_Atla]">
  <text width="100" height="8">Cari: [R1."AD"]</text>
  <detailData slot="R2" height="6">
    <text width="100" height="6">[R2."URUN"] [R2."TUTAR"]</text>
    <footer height="6"><text width="100" height="6">Ara toplam [SUM(R2."TUTAR")]</text></footer>
  </detailData>
  <footer height="6"><text width="100" height="6">Tüm satırlar [SUM(R2."TUTAR")], [COUNT(R1)] cari</text></footer>
</masterData>)")));
    r.bind(QStringLiteral("R1"), &master);
    r.bind(QStringLiteral("R2"), &detail);
    QString pageBreak = QStringLiteral("False");
    // Captured by reference, so a change to pageBreak shows in the next prepare() without loading
    // the template again.
    r.setVariableResolver([&](const QString& name) -> std::optional<QString> {
        if (name == QStringLiteral("Sayfa_Atla"))
            return pageBreak;
        return std::nullopt;
    });

    const PreparedReport one = r.prepare();
    ASSERT_EQ(one.pages.size(), 1u);
    EXPECT_EQ(pageTexts(one.pages[0]),
              (QStringList{QStringLiteral("Cari: Ali"), QStringLiteral("Çay 10,5"), QStringLiteral("Şeker 2,25"),
                           QStringLiteral("Un 7"), QStringLiteral("Ara toplam 19,75"), QStringLiteral("Cari: Veli"),
                           QStringLiteral("Süt 20,1"), QStringLiteral("Yağ 0,9"), QStringLiteral("Ara toplam 21"),
                           QStringLiteral("Cari: Boş"), QStringLiteral("Tüm satırlar 40,75, 3 cari")}));
    EXPECT_EQ(master.recNo(), 1);
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("URUN")).asString(), QStringLiteral("Süt"));

    // One account a page.
    pageBreak = QStringLiteral("True");
    const PreparedReport three = r.prepare();
    // The break after the last master opens no fourth page; the list's footer stays with Boş on
    // page three.
    ASSERT_EQ(three.pages.size(), 3u);
    EXPECT_EQ(pageTexts(three.pages[1]).first(), QStringLiteral("Cari: Veli"));
    EXPECT_EQ(pageTexts(three.pages[2]),
              (QStringList{QStringLiteral("Cari: Boş"), QStringLiteral("Tüm satırlar 40,75, 3 cari")}));
}

TEST_F(MasterDetail, ADocumentInEditIsPrintedAsEditedAndStaysInEdit)
{
    // A document window's header: one row, put back into edit before printing.
    qv::data::DataSet header(&db.db(), &tr);
    header.setSelectSql(QStringLiteral("select * from M where ID = 1"));
    header.setUpdateSql(QStringLiteral("update M set AD = :AD where ID = :OLD_ID"));
    header.open();
    header.edit();
    // The change is not posted, so the table still holds Ali and the printed name can come only
    // from the row in edit.
    header.fieldByName(QStringLiteral("AD")).setValue(QStringLiteral("Ali Can"));
    Report r;
    r.loadFromText(templateText(
        QStringLiteral("<masterData slot=\"R1\" height=\"8\"><text width=\"100\" height=\"8\">[R1.\"AD\"]</text></masterData>")));
    r.bind(QStringLiteral("R1"), &header);
    EXPECT_EQ(pageTexts(r.prepare().pages[0]), QStringList{QStringLiteral("Ali Can")});
    EXPECT_EQ(header.state(), qv::data::DataSet::State::Edit);
}

TEST_F(MasterDetail, AFreedDataSetReadsAsClosed)
{
    Report r;
    r.loadFromText(templateText(QStringLiteral(
        "<masterData slot=\"R1\" height=\"8\"><text width=\"100\" height=\"8\">[R1.\"AD\"]</text></masterData>"
        "<summary height=\"8\"><text width=\"100\" height=\"8\">son</text></summary>")));
    // bind() leaves the data set with the caller, who deletes it below while the report still has
    // it bound.
    auto* gone = new qv::data::DataSet(&db.db(), &tr);
    gone->setSelectSql(QStringLiteral("select * from M"));
    gone->open();
    r.bind(QStringLiteral("R1"), gone);
    // Three masters and the summary, which proves the binding before the data set goes.
    EXPECT_EQ(r.prepare().pages[0].items.size(), 4u);
    delete gone;
    EXPECT_EQ(pageTexts(r.prepare().pages[0]), QStringList{QStringLiteral("son")});
}

} // namespace
