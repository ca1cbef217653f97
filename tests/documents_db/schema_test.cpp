// What each document family needs of the company database: its tables, the
// triggers that compute and post, the computed columns, and that they compute
// through the procedures the families share.

#include "tests/documents_db/company.h"

using namespace qv::test;
using qv::data::Numeric;

namespace {

// One row of test parameters. The column and trigger lists name what must exist, not all there is:
// a table with further columns or triggers still passes.
struct FamilySchema {
    const char* name;
    Doc doc;
    int kind;
    const char* header;
    const char* lines;
    const char* link;
    QStringList triggers;
    QStringList lineComputed;
    QStringList headerComputed;
    // the header column that sums the lines' TUTAR without VAT or discount
    const char* headerTotal;
    // ISLEM_YERI of the line's stock movement; empty where the family posts none
    const char* stockPlace;
    // Column of STOK_HAREKET that holds the ID of the document line. It is read only when
    // stockPlace is not empty, so the two are filled or left empty together.
    const char* stockLink;
    // whether a document discount amount is spread over the lines
    bool spreads;
};

// The names are compared with Firebird's system tables, which keep unquoted identifiers in upper
// case, so they must be written in upper case here. A family without stock movements gives
// stockPlace as an empty string, not null, because the test reads its first character.
const FamilySchema kFamilies[] = {
    {"Fatura", Doc::Fatura, 70, "FATURA", "FATURA_SATIR", "FATURA_ID",
     {"FATURA_BIU_HESAP", "FATURA_AU_HESAP", "FATURA_AIU_HAREKET", "FATURA_SATIR_BIU_HESAP",
      "FATURA_SATIR_AIUD_HESAP", "FATURA_SATIR_AIUD_HAREKET"},
     {"TUTAR", "ISK_TUTAR", "MATRAH", "KDV_TUTARI", "KDVLI_MATRAH", "SATIR_FIYAT", "SATIR_TUTAR", "NET_FIYAT",
      "INDIRIM_TUTARI", "ALT_ISK_TUTAR", "TEVKIFAT_TUTAR"},
     {"TOPLAM", "ISKONTO_TOPLAM", "MATRAH", "KDV_TOPLAM", "GENEL_TOPLAM", "TEVKIFAT"},
     "TOPLAM", "3", "FATURA_SATIR_ID", true},
    {"Siparis", Doc::Siparis, 101, "SIPARIS", "SIPARIS_SATIR", "SIPARIS_ID",
     {"SIPARIS_BIU_HESAP", "SIPARIS_AU_HESAP", "SIPARIS_SATIR_BIU_HESAP", "SIPARIS_SATIR_AIUD_HESAP"},
     {"TUTAR", "ISK_TUTAR", "MATRAH", "KDV_TUTARI", "KDVLI_MATRAH", "SATIR_FIYAT", "SATIR_TUTAR",
      "INDIRIM_TUTARI", "ALT_ISK_TUTAR"},
     {"TOPLAM", "ISKONTO_TOPLAM", "MATRAH", "KDV_TOPLAM", "GENEL_TOPLAM"},
     "TOPLAM", "", "", true},
    {"Fis", Doc::Fis, 161, "FIS", "FIS_SATIR", "FIS_ID",
     {"FIS_BIU_HESAP", "FIS_AU_HESAP", "FIS_AIU_HAREKET", "FIS_SATIR_BIU_HESAP", "FIS_SATIR_AIUD_HESAP",
      "FIS_SATIR_AIUD_HAREKET"},
     {"TUTAR", "ISK_TUTAR", "MATRAH", "NET_FIYAT", "INDIRIM_TUTARI", "ALT_ISK_TUTAR"},
     {"TOPLAM", "ISKONTO_TOPLAM", "GENEL_TOPLAM"},
     "TOPLAM", "16", "FIS_SATIR_ID", true},
    {"Irsaliye", Doc::Irsaliye, 50, "IRSALIYE", "IRSALIYE_SATIR", "IRSALIYE_ID",
     {"IRSALIYE_BIU_HESAP", "IRSALIYE_AU_HAREKET", "IRSALIYE_SATIR_BIU_HESAP", "IRSALIYE_SATIR_AIUD_HESAP",
      "IRSALIYE_SATIR_AIUD_HAREKET"},
     {"TUTAR"},
     {"TOPLAM_TUTAR"},
     "TOPLAM_TUTAR", "2", "IRSALIYE_SATIR_ID", false},
};

class FamilySchemaTest : public Company, public ::testing::WithParamInterface<FamilySchema> {
protected:
    // Returns the names that were not found instead of a yes or no, so comparing the result with
    // an empty list makes a failure print exactly which columns are absent.
    QStringList missingColumns(const char* table, const QStringList& columns)
    {
        QStringList missing;
        for (const QString& c : columns)
            if (count(QStringLiteral("select count(*) from rdb$relation_fields "
                                     "where rdb$relation_name = ? and rdb$field_name = ?"),
                      {QString::fromLatin1(table), c})
                == 0)
                missing << c;
        return missing;
    }
};

// Looks only at the system tables and posts no document, so a missing object is reported by name
// here, apart from a wrong amount in the test below.
TEST_P(FamilySchemaTest, TablesTriggersAndComputedColumnsArePresent)
{
    const FamilySchema& f = GetParam();
    for (const char* table : {f.header, f.lines})
        EXPECT_EQ(count(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"),
                        {QString::fromLatin1(table)}),
                  1)
            << table;
    // The link to the header is not a computed column, but the lines cannot be selected by
    // document without it, so it is checked in the same call.
    EXPECT_EQ(missingColumns(f.lines, f.lineComputed + QStringList{QString::fromLatin1(f.link)}), QStringList());
    EXPECT_EQ(missingColumns(f.header, f.headerComputed), QStringList());
    // The expected table is the trigger name without its last two parts: FATURA_SATIR_AIUD_HAREKET
    // gives FATURA_SATIR. A trigger name with another number of parts after the table would be
    // checked against the wrong table. The trim is needed because system names can come back
    // padded with spaces, which would break the string comparison.
    for (const QString& t : f.triggers) {
        // active, and on the table its name starts with (TABLE_EVENTS_ROLE)
        EXPECT_EQ(scalar(QStringLiteral("select trim(rdb$relation_name) from rdb$triggers "
                                        "where rdb$trigger_name = ? and rdb$trigger_inactive = 0"),
                         {t})
                      .toString(),
                  t.section(u'_', 0, -3))
            << t.toStdString();
    }
}

// Posts two lines, 2 x 10.50 = 21 and 1 x 4 = 4, so the line just added shows 4 and the header 25.
// The product has a VAT rate of 0, which keeps VAT out of the amounts.
TEST_P(FamilySchemaTest, ComputedColumnsComputeThroughTheSharedProcedures)
{
    const FamilySchema& f = GetParam();
    const int product = addProduct(QStringLiteral("ÜRÜN"), 0);
    // orders have no stock flag
    const QVariantMap toStock = *f.stockPlace ? QVariantMap{{QStringLiteral("STOK_ISLE"), QStringLiteral("True")}}
                                              : QVariantMap{};
    newDocument(f.doc, f.kind, addAccount(QStringLiteral("ALFA")), toStock);
    // The ID of the first line is kept because its movement is looked up below, after a second
    // line has been posted.
    const int first = addLine(f.doc, product, "2", "10.50", toStock);
    addLine(f.doc, product, "1", "4", toStock);
    EXPECT_EQ(lineNum(f.doc, "TUTAR"), num("4"));
    EXPECT_EQ(headerNum(f.doc, f.headerTotal), num("25"));

    if (*f.stockPlace) {
        const QString where = QStringLiteral(" from STOK_HAREKET where %1 = ?").arg(QLatin1String(f.stockLink));
        EXPECT_EQ(scalar(QStringLiteral("select ISLEM_YERI") + where, {first}).toString(),
                  QString::fromLatin1(f.stockPlace));
        EXPECT_EQ(sum(QStringLiteral("select TUTAR") + where, {first}), num("21"));
        EXPECT_EQ(sum(QStringLiteral("select FIYAT") + where, {first}), num("10.5"));
        // Counts the whole table, so it holds only while these two lines are the only source of
        // movements. Clearing the flag on one line must then remove one row and leave the other.
        EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET")), 2);
        // a line that stops posting to stock loses its movement
        editLine(f.doc, {{QStringLiteral("STOK_ISLE"), QStringLiteral("False")}});
        EXPECT_EQ(count(QStringLiteral("select count(*) from STOK_HAREKET")), 1);
    }

    if (f.spreads) {
        // a discount amount reaches every line, not only the current one
        handshake(f.doc, {{QStringLiteral("ALT_ISK_TUTAR"), QStringLiteral("5")}});
        EXPECT_EQ(sum(QStringLiteral("select sum(ALT_ISK_TUTAR) from %1 where %2 = ?")
                          .arg(QLatin1String(f.lines), QLatin1String(f.link)),
                      {header(f.doc).value(QStringLiteral("ID"))}),
                  num("5"));
        // The sum alone would also be 5 if one line carried the whole discount, so no line may be
        // left at zero. The size of each share is not fixed by this test.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 = ? and ALT_ISK_TUTAR = 0")
                            .arg(QLatin1String(f.lines), QLatin1String(f.link)),
                        {header(f.doc).value(QStringLiteral("ID"))}),
                  0);
        // and a later line post keeps the whole document spread
        addLine(f.doc, product, "1", "1");
        // With the third line the lines come to 26 instead of 25, yet the shares must still add up
        // to 5: the amount belongs to the document and does not grow with its lines.
        EXPECT_EQ(sum(QStringLiteral("select sum(ALT_ISK_TUTAR) from %1 where %2 = ?")
                          .arg(QLatin1String(f.lines), QLatin1String(f.link)),
                      {header(f.doc).value(QStringLiteral("ID"))}),
                  num("5"));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilySchemaTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilySchema>& info) {
                             // GoogleTest accepts only letters and digits in these names and needs
                             // them to be unique, so the name field of each family has to keep to
                             // that.
                             return std::string(info.param.name);
                         });

} // namespace
