/*
 * Checks how a report template is read from XML, how its measures are written back, and what a
 * report holds after a load that failed. Most tests build their XML as text and hand it to the
 * parser, comparing either the resulting tree or the message of the ReportError it throws. The
 * expected messages are Turkish text read as UTF-8, and matched in part only. The last test goes
 * through real files in a temporary folder, because there the path itself is one of the things
 * that can be wrong.
 */
#include "report/report.h"
#include "report/template.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::report;

namespace {

// The content lands on the third line of the XML, after the <report> and <page> lines, which is
// where the "Satır 3" of an expected message comes from. A line added to this frame would shift
// that number.
QString wrap(const QString& pageContent, const QString& pageAttributes = QStringLiteral("size=\"A4\""))
{
    // Both texts go into one arg() call, so a percent sign and digit inside the page's attributes
    // are not taken for the second placeholder.
    return QStringLiteral("<report name=\"T\">\n<page %1>\n%2\n</page>\n</report>\n").arg(pageAttributes, pageContent);
}

// Gives an empty text when the XML parses. The callers look for a non-empty part in the result, so
// a template accepted by mistake fails their check as well.
QString errorOf(const QString& xml)
{
    try {
        parseTemplate(xml);
    } catch (const ReportError& e) {
        return e.message();
    }
    return {};
}

TEST(Template, ReadsPagesBandsAndObjects)
{
    // One template with nearly each kind of band nested where it belongs: a group, a detail and a
    // footer inside the master band. The checks below depend on the order of the elements, since
    // bands, objects and aggregates are looked up by index.
    const Template t = parseTemplate(QStringLiteral(R"(<report name="Fatura" version="1">
  <variables><variable name="Baslik">Satış Faturası</variable></variables>
  <page size="A5" orientation="landscape" left="5" top="6" right="7" bottom="8">
    <reportTitle height="20"><text x="1" y="2" width="50" height="6" bold="true" align="center">[Baslik]</text></reportTitle>
    <masterData slot="R1" height="10" pageBreakAfter="[Sayfa_Atla]">
      <text width="40" height="5" numberFormat=",0.00">[R1."TUTAR"]</text>
      <group field="KDV"><groupHeader height="5"/><groupFooter height="5"><text width="30" height="5">[SUM(R1.TUTAR)]</text></groupFooter></group>
      <detailData slot="R2" height="5"><barcode width="40" height="10" type="ean13">[R2."BARKOD"]</barcode></detailData>
      <footer height="6"><text width="30" height="5">[COUNT(R1)] satır</text></footer>
    </masterData>
    <pageFooter height="8"><text width="40" height="5">Sayfa [Page#] / [TotalPages#]</text></pageFooter>
  </page>
</report>)"));
    EXPECT_EQ(t.name, QStringLiteral("Fatura"));
    // The variable is declared as "Baslik" and looked up as "baslik", so its name has to be found
    // whatever the case it was written in.
    EXPECT_EQ(t.variables.value(QStringLiteral("baslik")), QStringLiteral("Satış Faturası"));
    ASSERT_EQ(t.pages.size(), 1u);
    const PageTemplate& p = t.pages[0];
    // A5 upright is 148 x 210 mm; landscape swaps the sides, and the size kept in the page is the
    // one after the swap.
    EXPECT_EQ(p.size, QSizeF(210, 148));
    EXPECT_EQ(p.left, 5);
    EXPECT_EQ(p.bottom, 8);
    ASSERT_TRUE(p.title);
    EXPECT_TRUE(p.title->objects[0].font.bold);
    EXPECT_EQ(p.title->objects[0].align, HAlign::Center);
    ASSERT_EQ(p.data.size(), 1u);
    const Band& m = p.data[0];
    EXPECT_EQ(m.slot, QStringLiteral("R1"));
    EXPECT_FALSE(m.pageBreakAfter.isEmpty());
    ASSERT_EQ(m.objects.size(), 1u);
    EXPECT_EQ(m.objects[0].numberFormat, QStringLiteral(",0.00"));
    ASSERT_EQ(m.groups.size(), 1u);
    EXPECT_EQ(m.groups[0].field, QStringLiteral("KDV"));
    ASSERT_EQ(m.details.size(), 1u);
    EXPECT_EQ(m.details[0].objects[0].barcode, ReportObject::BarcodeType::Ean13);
    // The template keeps the aggregates in one list in document order, SUM(R1.TUTAR) at 0 and
    // COUNT(R1) at 1. A band holds indexes into that list, so the group footer has {0} and the
    // master band's footer {1}.
    ASSERT_EQ(t.aggregates.size(), 2u);
    EXPECT_EQ(t.aggregates[0].field, QStringLiteral("TUTAR"));
    EXPECT_EQ(m.groups[0].footer->aggregates, std::vector<int>{0});
    EXPECT_EQ(m.footer->aggregates, std::vector<int>{1});
    EXPECT_TRUE(t.usesTotalPages);
}

TEST(Template, ExpressionsSplitIntoParts)
{
    // Eight parts: "No: ", the field, " [sabit] ", the variable, a blank, the page, "/" and the
    // page total. A doubled "[[" stands for one plain bracket and joins the text around it. The
    // page names read with or without "#" and in capitals.
    const Expression e = parseExpression(QStringLiteral("No: [R1.\"EVRAK_NO\"] [[sabit] [Tarih] [Page]/[TOTALPAGES#]"));
    ASSERT_EQ(e.parts.size(), 8);
    EXPECT_EQ(e.parts[0].text, QStringLiteral("No: "));
    EXPECT_EQ(e.parts[1].kind, TextPart::Kind::Field);
    EXPECT_EQ(e.parts[1].slot, QStringLiteral("R1"));
    EXPECT_EQ(e.parts[1].field, QStringLiteral("EVRAK_NO"));
    EXPECT_EQ(e.parts[2].text, QStringLiteral(" [sabit] "));
    EXPECT_EQ(e.parts[3].kind, TextPart::Kind::Variable);
    EXPECT_EQ(e.parts[3].text, QStringLiteral("Tarih"));
    EXPECT_EQ(e.parts[5].kind, TextPart::Kind::Page);
    EXPECT_EQ(e.parts[7].kind, TextPart::Kind::TotalPages);
}

TEST(Template, MistakesAreNamedWithTheirLine)
{
    // Each case holds one mistake, and the expected text is the part of the message that tells it
    // from the others. The two footer cases differ on purpose: directly in a page the element is
    // unknown, while inside a title band it is known but out of place.
    const struct {
        QString xml;
        const char* expected;
    } cases[] = {
        {QStringLiteral("<report><page>"), "XML okunamadı"},
        {QStringLiteral("<rapor/>"), "kök öğesi <report>"},
        {QStringLiteral("<report/>"), "sayfa (<page>) yok"},
        {wrap(QStringLiteral("<masterData height=\"5\"/>")), "Satır 3: <masterData> öğesinde geçerli bir \"slot\""},
        {wrap(QStringLiteral("<masterData slot=\"R1\"/>")), "\"height\" niteliği gerekli"},
        {wrap(QStringLiteral("<reportTitle height=\"abc\"/>")), "\"height\" niteliği bir sayı olmalı"},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><tablo/></reportTitle>")), "Bilinmeyen öğe <tablo>"},
        {wrap(QStringLiteral("<reportTitle height=\"5\" renk=\"x\"/>")), "bilinmeyen nitelik \"renk\""},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><text width=\"5\" height=\"5\">[R1.\"A\"</text></reportTitle>")),
         "Kapanmayan köşeli parantez"},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><text width=\"5\" height=\"5\">[1+2]</text></reportTitle>")),
         "Anlaşılmayan ifade: [1+2]"},
        {wrap(QStringLiteral("<masterData slot=\"R1\" height=\"5\"><text width=\"5\" height=\"5\">[SUM(R1.A)]</text></masterData>")),
         "toplamlar yalnızca alt bantlarda"},
        {wrap(QStringLiteral("<summary height=\"5\"><text width=\"5\" height=\"5\">[SUM(R1)]</text></summary>")),
         "SUM bir alan ister"},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><picture width=\"5\" height=\"5\" file=\"../logo.png\"/></reportTitle>")),
         "bir dosya adı olmalı"},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><barcode width=\"5\" height=\"5\" type=\"qr\">1</barcode></reportTitle>")),
         "ean13 ya da code128"},
        {wrap(QString(), QStringLiteral("size=\"B7\"")), "Sayfa boyutu tanınmıyor"},
        {wrap(QString(), QStringLiteral("left=\"150\" right=\"150\"")), "Kenar boşlukları sayfaya sığmıyor"},
        {wrap(QStringLiteral("<footer height=\"5\"/>")), "Bilinmeyen öğe <footer>"},
        {wrap(QStringLiteral("<reportTitle height=\"5\"><footer height=\"5\"/></reportTitle>")),
         "yalnızca <masterData> ya da <detailData> içinde"},
    };
    for (const auto& c : cases) {
        const QString message = errorOf(c.xml);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << c.xml.toStdString() << "\n=> " << message.toStdString();
    }
}

// The designer saves the whole template on every arrow key, so measures are
// read and written on a fast path; what a person may type must still read,
// and what is written stays the short form it always was.
TEST(Template, MeasuresReadAsTypedAndWriteInTheirShortForm)
{
    // Reading keeps the full value and writing rounds to three decimals without trailing zeros:
    // 12.3456 stays 12.3456 in the band and is saved as 12.346, 0.0004 is saved as 0, and
    // 9999.9999 as 10000.
    const struct {
        const char* typed;
        double value;
        const char* written;
    } cases[] = {
        {"12.5", 12.5, "12.5"},         {" 12.5 ", 12.5, "12.5"},     {"007.250", 7.25, "7.25"},
        {".5", 0.5, "0.5"},             {"3.", 3, "3"},               {"+3", 3, "3"},
        {"1e1", 10, "10"},              {"0.0004", 0.0004, "0"},      {"12.3456", 12.3456, "12.346"},
        {"9999.9999", 9999.9999, "10000"}, {"0.001", 0.001, "0.001"}, {"100", 100, "100"},
        {"0", 0, "0"},                  {"2.675", 2.675, "2.675"},
    };
    for (const auto& c : cases) {
        const Template t = parseTemplate(wrap(QStringLiteral("<reportTitle height=\"%1\"/>").arg(QString::fromUtf8(c.typed))));
        ASSERT_TRUE(t.pages[0].title) << c.typed;
        EXPECT_DOUBLE_EQ(t.pages[0].title->height, c.value) << c.typed;
        const QString saved = writeTemplate(t);
        // The closing quote belongs to the searched text, so a longer form such as "12.50" would
        // not pass for "12.5".
        EXPECT_TRUE(saved.contains(QStringLiteral("<reportTitle height=\"%1\"").arg(QString::fromUtf8(c.written))))
            << c.typed << "\n" << saved.toStdString();
    }
    // Refused are a second point, a decimal comma, a negative height, one above 10000, letters and
    // an empty attribute, each with the same message.
    for (const char* wrong : {"12.5.1", "1,5", "-1", "10000.5", "abc", ""})
        EXPECT_TRUE(errorOf(wrap(QStringLiteral("<reportTitle height=\"%1\"/>").arg(QString::fromUtf8(wrong))))
                        .contains(QStringLiteral("\"height\" niteliği bir sayı olmalı")))
            << wrong;
}

TEST(Template, AFailedLoadLeavesNoTemplateBehind)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("iyi.fr3"));
    const QString bad = dir.filePath(QStringLiteral("bozuk.fr3"));
    for (const auto& [path, text] : {std::pair{good, wrap(QStringLiteral("<reportTitle height=\"5\"/>"))},
                                     std::pair{bad, QStringLiteral("<report><page>")}}) {
        // The file object ends with each turn of the loop, which flushes and closes it, so the
        // loads below find the whole text on disk.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    Report r;
    r.load(good);
    EXPECT_TRUE(r.isLoaded());
    EXPECT_EQ(r.fileName(), good);

    // A path that names a folder is reported like a missing file. The messages ending in a line
    // break go on with details, so only their beginning is compared.
    const struct {
        QString path;
        const char* expected;
    } failures[] = {
        {dir.filePath(QStringLiteral("yok.fr3")), "Şablon dosyası bulunamadı:\n"},
        {QString(), "Şablon dosyası belirtilmemiş."},
        {bad, "Şablon dosyası hatalı:\n"},
        {dir.path(), "Şablon dosyası bulunamadı:\n"},
    };
    for (const auto& f : failures) {
        // Loading the good template before each failure gives the failed load something to drop;
        // without it the checks below would pass on a report that was empty anyway.
        r.load(good);
        try {
            r.load(f.path);
            ADD_FAILURE() << "loaded " << f.path.toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(f.expected))) << e.message().toStdString();
        }
        // After a failure the former template must be gone too. Otherwise a caller that caught the
        // error and went on could print the earlier report in place of the one asked for.
        EXPECT_FALSE(r.isLoaded());
        EXPECT_TRUE(r.fileName().isEmpty());
        EXPECT_THROW(r.prepare(), ReportError);
    }
}

} // namespace
