/*
 * Builds one PSQL block from five parts and runs it as a dataset's select, to show that bound
 * values survive the trip. Each parca() call takes an expression with its values and returns the
 * text to place in the body, while the object gathers the values. metin() then joins the output
 * columns and the body, and degerler() supplies the positional parameters, so the parts have to be
 * made before either is read.
 */
#include "data/dataset.h"
#include "data/numeric.h"
#include "shell/datamodule.h"
#include "shell/raporpenceresi.h"
#include "tests/stock/stockfixture.h"

#include <QDate>

namespace {

class PsqlBloguTest : public qv::test::StockFixture {};

// The values of the parts come back from the block as bound, each in its
// own type; a '?' inside a quoted text is no marker, and a part used twice
// names its own parameters.
TEST_F(PsqlBloguTest, EveryPartsValuesReachTheBlockInTheirPlaces)
{
    PsqlBlogu blok;
    const QString tarih = blok.parca(QStringLiteral("?"), {QDate(2025, 3, 1)});
    const QString metin = blok.parca(QStringLiteral("'ne?' || 'it''s?' || cast(? as varchar(20))"),
                                     {QStringLiteral("Çığ ŞÜ")});
    const QString sayilar = blok.parca(QStringLiteral("? + ?"), {qlonglong(40), 2});
    const QString tutar = blok.parca(QStringLiteral("?"), {QVariant::fromValue(*qv::data::Numeric::parse(QStringLiteral("12.25")))});
    const QString bos = blok.parca(QStringLiteral("coalesce(?, 'yok')"), {QVariant()});
    // One value each for the date, the text, the number and the null, and two for the sum, give 6.
    // The question marks inside the quoted texts ask for none, and the null still takes a place.
    EXPECT_EQ(blok.degerler().size(), 6);
    const QString sql = blok.metin(
        QStringLiteral("T DATE, M VARCHAR(60), S BIGINT, N NUMERIC(18,4), B VARCHAR(10)"),
        QStringLiteral("begin T = %1; M = %2; S = %3; N = %4; B = %5; suspend; end").arg(tarih, metin, sayilar, tutar, bos));

    qv::data::DataSet ds(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
    ds.setSelectSql(sql);
    ds.setPositionalParams(blok.degerler());
    ds.open();
    ASSERT_FALSE(ds.isEmpty()) << sql.toStdString();
    EXPECT_EQ(ds.value(QStringLiteral("T")).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(ds.value(QStringLiteral("M")).toString(), QStringLiteral("ne?it's?Çığ ŞÜ"));
    EXPECT_EQ(ds.value(QStringLiteral("S")).toLongLong(), 42);
    // The column has scale 4, so the value is brought to scale 2 before its units are compared:
    // 12.25 becomes 1225.
    EXPECT_EQ(ds.value(QStringLiteral("N")).value<qv::data::Numeric>().rescaled(2).units(), 1225);
    EXPECT_EQ(ds.value(QStringLiteral("B")).toString(), QStringLiteral("yok"));
    ds.close();
}

} // namespace
