/*
 * Builds the input that report tests feed to the engine and reads its output back. Rows go into a
 * MemoryTable or a Firebird schema, band markup is wrapped into a complete report document, and a
 * prepared page is reduced to its texts. The field and slot names in the markup have to match the
 * tables filled here.
 */
#include "tests/report/fixture.h"

#include "data/database.h"
#include "data/numeric.h"
#include "tests/support/testdb.h"

namespace qv::test {

void fillGroups(report::MemoryTable& table, const QList<QPair<QString, int>>& groups)
{
    for (const char* f : {"GRUP", "AD", "TUTAR"})
        table.addField(QString::fromLatin1(f));
    table.open();
    // The number runs on across groups: after 10 rows of A, B starts with Ürün 11 and 13,75.
    int n = 0;
    for (const auto& [group, count] : groups) {
        for (int i = 0; i < count; ++i) {
            ++n;
            table.append();
            table.setValue(QStringLiteral("GRUP"), group);
            table.setValue(QStringLiteral("AD"), QStringLiteral("Ürün %1").arg(n));
            table.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(data::Numeric(qint64(n) * 125, 2)));
        }
    }
}

QStringList pageTexts(const report::PreparedPage& page)
{
    // Other kinds of item are left out, so an index here need not match one in page.items.
    QStringList out;
    for (const report::PreparedItem& item : page.items)
        if (item.kind == report::PreparedItem::Kind::Text)
            out << item.text;
    return out;
}

QString templateText(const QString& pageContent, const QString& variables)
{
    // The two-argument arg() fills both places in one pass, so a %1 inside the content or the
    // variables is left as it is.
    return QStringLiteral("<report name=\"Deneme\">%1<page size=\"A4\" left=\"10\" top=\"10\" right=\"10\" "
                          "bottom=\"10\">%2</page></report>")
        .arg(variables, pageContent);
}

QString groupedList()
{
    return QStringLiteral(R"(
<reportTitle height="12"><text width="190" height="10" size="14" bold="true">Ürün Listesi</text></reportTitle>
<masterData slot="R1" height="9">
  <text width="100" height="8">[R1."AD"]</text>
  <text x="100" width="60" height="8" align="right" numberFormat=",0.00">[R1."TUTAR"]</text>
  <group field="GRUP">
    <groupHeader height="8"><text width="150" height="8" bold="true">[R1."GRUP"]</text></groupHeader>
    <groupFooter height="8"><text width="160" height="8" align="right" numberFormat=",0.00">[R1."GRUP"] toplamı: [SUM(R1."TUTAR")]</text></groupFooter>
  </group>
</masterData>
)");
}

QString masterDetailTemplate()
{
    return cachedTemplate(QStringLiteral("REPORT.FDB"), [](const QString& path) {
        data::Database::create(path, QStringLiteral("SYSDBA"), {});
        data::Database db;
        db.setDatabaseName(path);
        db.open();
        // M comes first because D refers to it.
        for (const char* s : {
                 "create table M (ID integer not null primary key, AD varchar(60))",
                 "create table D (ID integer not null primary key, M_ID integer not null references M(ID), "
                 "URUN varchar(60), TUTAR numeric(18,2), RESIM blob sub_type binary)",
             })
            db.executeImmediate(QString::fromUtf8(s));
        db.close();
    });
}

} // namespace qv::test
