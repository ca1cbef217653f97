// Line and header amounts of invoices, orders and receipts, as the document
// windows post them and read them back.

#include "tests/documents_db/company.h"

using namespace qv::test;
using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// Each test starts with one customer and two products in a fresh database. The cards are committed
// before the test body runs, so the tests only deal with documents.
class Computation : public Company {
protected:
    // Values come back in ID order, that is, in the order the lines were added. The walk moves the
    // dataset's current row, so do not rely on lineNum or editLine still meaning the earlier line
    // afterwards.
    QList<Numeric> lineColumn(Doc d, const char* field)
    {
        // every line as stored now, not as this dataset last read it
        QList<Numeric> out;
        DataSet& l = lines(d);
        l.fullRefresh();
        for (l.first(); !l.eof(); l.next())
            out << l.fieldByName(QLatin1String(field)).asNumeric();
        return out;
    }

    Computation()
    {
        customer = addAccount(QStringLiteral("ALFA TİCARET LTD"));
        // sold and quick-sold with VAT included, bought without
        shirt = addProduct(QStringLiteral("GÖMLEK"), 20,
                           {{QStringLiteral("ALIS_KDV_DURUM"), 1}, {QStringLiteral("SATIS_KDV_DURUM"), 2},
                            {QStringLiteral("HIZLI_SATIS_KDV_DURUM"), 2}});
        // No VAT state is given for this product, so tests whose result depends on it write
        // KDV_DURUM on the line.
        book = addProduct(QStringLiteral("KİTAP"), 10);
    }
    int customer = 0;
    int shirt = 0;
    int book = 0;
};

// One line's input and the stored amounts expected for it. State 1 means the price excludes VAT, 2
// that it includes it. The amounts are kept as text so that num() reads them exactly.
struct LineCase {
    const char* qty;
    const char* price;
    int state; // KDV_DURUM
    int rate;
    const char* tutar;
    const char* matrah;
    const char* kdv;
    const char* kdvli;
    // Unit price without VAT, to four decimals: 9.99 at 20% included gives 9.99 / 1.2 = 8.3250.
    const char* satirFiyat;
};

// With VAT included, the net amount is rounded first and the VAT is what remains. For 9.99 at 20%,
// 9.99 / 1.2 = 8.325 becomes 8.33 and the VAT is 9.99 - 8.33 = 1.66. Taking 20% of 8.33 would give
// 1.67 and a total of 10.00, a cent more than the price.
TEST_F(Computation, LineExcludingOrIncludingVat)
{
    const LineCase cases[] = {
        // without discounts MATRAH is quantity x price ...
        {"3", "10", 1, 20, "30.00", "30.00", "6.00", "36.00", "10"},
        {"2.5", "12.3456", 1, 10, "30.86", "30.86", "3.09", "33.95", "12.3456"},
        // ... and with the price including VAT the VAT comes out of that amount,
        // so the buyer pays exactly quantity x price
        {"3", "10", 2, 20, "30.00", "25.00", "5.00", "30.00", "8.3333"},
        {"1", "9.99", 2, 20, "9.99", "8.33", "1.66", "9.99", "8.3250"},
        {"7", "0.05", 2, 18, "0.35", "0.30", "0.05", "0.35", "0.0424"},
    };
    newDocument(Doc::Fatura, 74, customer);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " x " + c.price);
        // The rate written here replaces the product's own 10%, so one product can serve every
        // case.
        addLine(Doc::Fatura, book, c.qty, c.price,
                {{QStringLiteral("KDV_DURUM"), c.state}, {QStringLiteral("KDV_ORANI"), c.rate}});
        EXPECT_EQ(lineNum(Doc::Fatura, "TUTAR"), num(c.tutar));
        EXPECT_EQ(lineNum(Doc::Fatura, "MATRAH"), num(c.matrah));
        EXPECT_EQ(lineNum(Doc::Fatura, "KDV_TUTARI"), num(c.kdv));
        EXPECT_EQ(lineNum(Doc::Fatura, "KDVLI_MATRAH"), num(c.kdvli));
        EXPECT_EQ(lineNum(Doc::Fatura, "SATIR_FIYAT"), num(c.satirFiyat));
        // Without a discount the net price equals the price as entered, still including VAT in
        // state 2; SATIR_FIYAT is the one with VAT removed.
        EXPECT_EQ(lineNum(Doc::Fatura, "NET_FIYAT"), num(c.price));
    }
    // The header adds its lines up; the re-read happened with each line post.
    EXPECT_EQ(headerNum(Doc::Fatura, "TOPLAM"), num("94.49"));
    // TOPLAM adds up amounts without VAT even where prices include it: 30 + 30.86 + 25 + 8.33 +
    // 0.30 = 94.49, while the TUTAR values would come to 101.20. With no discount it equals
    // MATRAH, and 15.80 of VAT brings it to 110.29.
    EXPECT_EQ(headerNum(Doc::Fatura, "MATRAH"), num("94.49"));
    EXPECT_EQ(headerNum(Doc::Fatura, "KDV_TOPLAM"), num("15.80"));
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("110.29"));
}

// The shirt's purchase state is 1 and both its sales states are 2, so a purchase kind that read a
// sales state would show up here. A line that names its own rate and state keeps them.
TEST_F(Computation, VatRateAndStateComeFromTheProductUnlessWritten)
{
    // sale: the sales price's state; purchase: the purchase price's; till: the quick-sale price's
    const struct {
        Doc doc;
        int kind;
        int state;
    } cases[] = {{Doc::Fatura, 74, 2}, {Doc::Fatura, 70, 1}, {Doc::Fatura, 80, 2}, {Doc::Siparis, 101, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        newDocument(c.doc, c.kind, customer);
        addLine(c.doc, shirt, "1", "12");
        EXPECT_EQ(lineNum(c.doc, "KDV_ORANI"), num("20"));
        EXPECT_EQ(lines(c.doc).fieldByName(QStringLiteral("KDV_DURUM")).asInt(), c.state);
    }

    newDocument(Doc::Fatura, 74, customer);
    addLine(Doc::Fatura, shirt, "1", "100", {{QStringLiteral("KDV_ORANI"), 8}, {QStringLiteral("KDV_DURUM"), 1}});
    // 8% of 100; the product's own 20% with VAT included would give 16.67.
    EXPECT_EQ(lineNum(Doc::Fatura, "KDV_TUTARI"), num("8"));
    // another product on a line whose rate nobody touched takes that product's rate
    editLine(Doc::Fatura, {{QStringLiteral("STOK_ID"), book}, {QStringLiteral("KDV_ORANI"), QVariant()}});
    EXPECT_EQ(lineNum(Doc::Fatura, "KDV_ORANI"), num("10"));
}

// Posts wrong values into computed columns and expects the right ones back. The line is 2 x 50 =
// 100, and the book's 10% VAT makes the grand total 110.
TEST_F(Computation, ComputedColumnsAWindowWritesBackAreNotKept)
{
    newDocument(Doc::Fatura, 74, customer);
    addLine(Doc::Fatura, book, "2", "50", {{QStringLiteral("KDV_DURUM"), 1}});
    // the datasets write every column: stale or edited computed values must not stick
    editLine(Doc::Fatura, {{QStringLiteral("TUTAR"), QStringLiteral("1")},
                           {QStringLiteral("MATRAH"), QStringLiteral("1")}});
    editHeader(Doc::Fatura, {{QStringLiteral("GENEL_TOPLAM"), QStringLiteral("1")}});
    EXPECT_EQ(lineNum(Doc::Fatura, "TUTAR"), num("100"));
    EXPECT_EQ(lineNum(Doc::Fatura, "MATRAH"), num("100"));
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("110"));
    // Read from the table as well, to show that the stored value is right and not just the
    // dataset's copy. The test makes a single invoice, so no filter is needed.
    EXPECT_EQ(sum(QStringLiteral("select GENEL_TOPLAM from FATURA")), num("110"));
}

// Each step works on the rounded result of the one before. The first line's two discounts make
// 3.09 + 1.39 = 4.48, leaving 30.86 - 4.48 = 26.38. VAT at 18% is 4.7484, stored as 4.75, and half
// of that, 2.375, is withheld as 2.38. The net unit price is 26.38 / 2.5 = 10.552.
TEST_F(Computation, LineDiscountsWithholdingAndExemption)
{
    newDocument(Doc::Fatura, 74, customer, {{QStringLiteral("TEVKIFAT_PAY"), 5}, {QStringLiteral("TEVKIFAT_PAYDA"), 10}});
    // 2.5 x 12.3456 = 30.864 -> 30.86; 10% -> 3.09; second rate 5% of 27.77 -> 1.39
    addLine(Doc::Fatura, book, "2.5", "12.3456",
            {{QStringLiteral("KDV_DURUM"), 1}, {QStringLiteral("KDV_ORANI"), 18},
             {QStringLiteral("ISKONTO_ORANI"), 10}, {QStringLiteral("ALT_ISK"), 5}});
    EXPECT_EQ(lineNum(Doc::Fatura, "ISK_TUTAR"), num("3.09"));
    EXPECT_EQ(lineNum(Doc::Fatura, "SATIR_TUTAR"), num("27.77"));
    EXPECT_EQ(lineNum(Doc::Fatura, "ALT_ISK_TUTAR"), num("1.39"));
    EXPECT_EQ(lineNum(Doc::Fatura, "INDIRIM_TUTARI"), num("4.48"));
    EXPECT_EQ(lineNum(Doc::Fatura, "MATRAH"), num("26.38"));
    EXPECT_EQ(lineNum(Doc::Fatura, "KDV_TUTARI"), num("4.75"));
    // no rate of its own: the header's 5/10 of the VAT is withheld
    EXPECT_EQ(lineNum(Doc::Fatura, "TEVKIFAT_TUTAR"), num("2.38"));
    EXPECT_EQ(lineNum(Doc::Fatura, "NET_FIYAT"), num("10.552"));

    // an exempt line carries no VAT; a coded withholding rate wins over the header's
    addLine(Doc::Fatura, book, "1", "100",
            {{QStringLiteral("KDV_ORANI"), 0}, {QStringLiteral("KDV_ISTISNA_KODU"), QStringLiteral("301")}});
    EXPECT_EQ(lineNum(Doc::Fatura, "KDV_TUTARI"), num("0"));
    EXPECT_EQ(lineNum(Doc::Fatura, "TEVKIFAT_TUTAR"), num("0"));
    addLine(Doc::Fatura, book, "1", "100",
            {{QStringLiteral("KDV_DURUM"), 1}, {QStringLiteral("KDV_ORANI"), 20},
             {QStringLiteral("TEVKIFAT_KODU"), QStringLiteral("601")}, {QStringLiteral("TEVKIFAT_ORAN"), 40}});
    // 40% of the 20.00 VAT; the header's 5/10 would have withheld 10.
    EXPECT_EQ(lineNum(Doc::Fatura, "TEVKIFAT_TUTAR"), num("8"));

    EXPECT_EQ(headerNum(Doc::Fatura, "TOPLAM"), num("230.86"));
    EXPECT_EQ(headerNum(Doc::Fatura, "ISKONTO_TOPLAM"), num("4.48"));
    EXPECT_EQ(headerNum(Doc::Fatura, "MATRAH"), num("226.38"));
    EXPECT_EQ(headerNum(Doc::Fatura, "KDV_TOPLAM"), num("24.75"));
    EXPECT_EQ(headerNum(Doc::Fatura, "TEVKIFAT"), num("10.38"));
    // what the buyer pays the seller: the withheld VAT goes to the tax office
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("240.75"));
}

// A discount on the header is stored as shares on the lines, and the header totals follow from
// those. At 12.5% each line of 100 gives up 12.50, leaving 262.50 net and 288.75 with 10% VAT.
TEST_F(Computation, DocumentDiscountIsSpreadOverEveryLineByTheHandshake)
{
    newDocument(Doc::Fatura, 74, customer);
    for (int i = 0; i < 3; ++i)
        addLine(Doc::Fatura, book, "1", "100", {{QStringLiteral("KDV_DURUM"), 1}});

    handshake(Doc::Fatura, {{QStringLiteral("ALT_ISK_ORAN"), QStringLiteral("12.5")}});
    EXPECT_EQ(lineColumn(Doc::Fatura, "ALT_ISK_TUTAR"), (QList<Numeric>{num("12.5"), num("12.5"), num("12.5")}));
    EXPECT_EQ(headerNum(Doc::Fatura, "ISKONTO_TOPLAM"), num("37.5"));
    EXPECT_EQ(headerNum(Doc::Fatura, "MATRAH"), num("262.5"));
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("288.75"));

    // an amount instead: pro rata, the cent left over going to one line so
    // that the shares add up to the amount exactly
    handshake(Doc::Fatura, {{QStringLiteral("ALT_ISK_ORAN"), 0}, {QStringLiteral("ALT_ISK_TUTAR"), 10}});
    EXPECT_EQ(lineColumn(Doc::Fatura, "ALT_ISK_TUTAR"), (QList<Numeric>{num("3.34"), num("3.33"), num("3.33")}));
    EXPECT_EQ(headerNum(Doc::Fatura, "MATRAH"), num("290"));

    // a line added afterwards takes its share, and the others give theirs up
    addLine(Doc::Fatura, book, "1", "400", {{QStringLiteral("KDV_DURUM"), 1}});
    EXPECT_EQ(lineColumn(Doc::Fatura, "ALT_ISK_TUTAR"),
              (QList<Numeric>{num("1.43"), num("1.43"), num("1.43"), num("5.71")}));
    EXPECT_EQ(headerNum(Doc::Fatura, "MATRAH"), num("690"));

    // back to none restores the undiscounted totals
    handshake(Doc::Fatura, {{QStringLiteral("ALT_ISK_TUTAR"), 0}});
    EXPECT_EQ(headerNum(Doc::Fatura, "ISKONTO_TOPLAM"), num("0"));
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("770"));
}

// The rounding is spread over the lines like a discount, and its cents have to add up. Three
// shares of -0.01 would take off 0.03 and end at 99.99 instead of 100.
TEST_F(Computation, RoundingMovesTheGrandTotalByExactlyItsAmount)
{
    newDocument(Doc::Fatura, 80, customer);
    addLine(Doc::Fatura, shirt, "1", "33.33");
    addLine(Doc::Fatura, shirt, "1", "33.33");
    addLine(Doc::Fatura, book, "3", "10.11", {{QStringLiteral("KDV_DURUM"), 1}});
    // 33.33 + 33.33 + (30.33 + 3.03)
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("100.02"));
    // a third of -0.02 rounds to -0.01 on every line; the spread must still
    // come to -0.02 exactly
    handshake(Doc::Fatura, {{QStringLiteral("YUVARLA"), QStringLiteral("-0.02")}});
    EXPECT_EQ(headerNum(Doc::Fatura, "GENEL_TOPLAM"), num("100"));
    // the header still adds up, and so do the lines that carry the rounding
    EXPECT_EQ(sum(QStringLiteral("select sum(KDVLI_MATRAH) from FATURA_SATIR")), num("100"));
    EXPECT_EQ(sum(QStringLiteral("select TOPLAM - ISKONTO_TOPLAM - MATRAH from FATURA")), num("0"));
    EXPECT_EQ(sum(QStringLiteral("select MATRAH + KDV_TOPLAM from FATURA")), num("100"));
    // the line rates are untouched
    EXPECT_EQ(sum(QStringLiteral("select sum(ISKONTO_ORANI) from FATURA_SATIR")), Numeric());
}

// 3 x 3.335 = 10.005 sits exactly on a half cent. With the setting null, two decimals apply and it
// rounds up to 10.01, whose 20% VAT of 2.002 becomes 2.00. With three decimals nothing is lost:
// 10.005 and 2.001. The setting has to be written before the line is posted, as amounts are fixed
// at that point.
TEST_F(Computation, MoneyIsRoundedToTheSettingsDecimals)
{
    const struct {
        QVariant decimals;
        const char* tutar;
        const char* kdv;
    } cases[] = {{QVariant(), "10.01", "2.00"}, {0, "10", "2"}, {3, "10.005", "2.001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals.toString().toStdString());
        setSetting(QStringLiteral("PARA_ONDALIK"), c.decimals);
        newDocument(Doc::Fatura, 74, customer);
        addLine(Doc::Fatura, book, "3", "3.335", {{QStringLiteral("KDV_ORANI"), 20}, {QStringLiteral("KDV_DURUM"), 1}});
        EXPECT_EQ(lineNum(Doc::Fatura, "TUTAR"), num(c.tutar));
        EXPECT_EQ(lineNum(Doc::Fatura, "KDV_TUTARI"), num(c.kdv));
    }
}

// The shirt's price includes VAT in an order, so discounts come off the VAT-inclusive amount: 30
// less 10% is 27, which splits into 22.50 net and 4.50 VAT. The document discount of 7 then brings
// the 27 down to exactly 20.
TEST_F(Computation, OrdersAndReceiptsFollowTheSameRules)
{
    newDocument(Doc::Siparis, 100, customer);
    addLine(Doc::Siparis, shirt, "3", "10", {{QStringLiteral("ISKONTO_ORANI"), 10}});
    EXPECT_EQ(lineNum(Doc::Siparis, "TUTAR"), num("30"));
    EXPECT_EQ(lineNum(Doc::Siparis, "MATRAH"), num("22.50"));
    EXPECT_EQ(lineNum(Doc::Siparis, "KDV_TUTARI"), num("4.50"));
    handshake(Doc::Siparis, {{QStringLiteral("ALT_ISK_TUTAR"), 7}});
    EXPECT_EQ(headerNum(Doc::Siparis, "GENEL_TOPLAM"), num("20"));

    // receipts carry no VAT: the net amount is the grand total
    newDocument(Doc::Fis, 162, customer);
    addLine(Doc::Fis, book, "4", "2.50", {{QStringLiteral("ISKONTO_ORANI"), 10}});
    EXPECT_EQ(lineNum(Doc::Fis, "ISK_TUTAR"), num("1"));
    EXPECT_EQ(lineNum(Doc::Fis, "MATRAH"), num("9"));
    EXPECT_EQ(lineNum(Doc::Fis, "NET_FIYAT"), num("2.25"));
    // The rounding is counted among the discounts: 1 + 0.5 = 1.5, and 10 - 1.5 = 8.5.
    handshake(Doc::Fis, {{QStringLiteral("YUVARLA"), QStringLiteral("-0.5")}});
    EXPECT_EQ(headerNum(Doc::Fis, "TOPLAM"), num("10"));
    EXPECT_EQ(headerNum(Doc::Fis, "ISKONTO_TOPLAM"), num("1.5"));
    EXPECT_EQ(headerNum(Doc::Fis, "GENEL_TOPLAM"), num("8.5"));
}

// The waybill total is the plain sum of its line amounts, 7.50 + 2.50 = 10.
TEST_F(Computation, WaybillTotalAddsItsLines)
{
    newDocument(Doc::Irsaliye, 54, customer);
    addLine(Doc::Irsaliye, book, "3", "2.5");
    addLine(Doc::Irsaliye, book, "2", "1.25");
    EXPECT_EQ(lineNum(Doc::Irsaliye, "TUTAR"), num("2.5"));
    EXPECT_EQ(headerNum(Doc::Irsaliye, "TOPLAM_TUTAR"), num("10"));
    lines(Doc::Irsaliye).first();
    // This removes the 7.50 line. The header must show the new total after a delete too, without
    // the test refreshing it.
    lines(Doc::Irsaliye).remove();
    EXPECT_EQ(headerNum(Doc::Irsaliye, "TOPLAM_TUTAR"), num("2.5"));
}

// Some details change their column name on the way from the account to the document: SEHIR becomes
// IL, TELEFON_1 becomes TELEFON and I_EPOSTA becomes EPOSTA. The two accounts hold different sets
// of details, so a value left over from the first one is noticed after the switch.
TEST_F(Computation, BuyerDetailsAreCopiedOnInsertAndWhenTheAccountChanges)
{
    const int other = addAccount(QStringLiteral("BETA AŞ"),
                                 {{QStringLiteral("VERGI_NO"), QStringLiteral("9999999999")},
                                  {QStringLiteral("SEHIR"), QStringLiteral("İZMİR")},
                                  {QStringLiteral("EIRS_KULLANICISI"), QStringLiteral("True")},
                                  {QStringLiteral("EIRS_ETIKET"), QStringLiteral("urn:mail:irsaliyepk@beta")}});
    const int first = addAccount(QStringLiteral("GAMA LTD"),
                                 {{QStringLiteral("VERGI_NO"), QStringLiteral("1234567890")},
                                  {QStringLiteral("SEHIR"), QStringLiteral("ANKARA")},
                                  {QStringLiteral("TELEFON_1"), QStringLiteral("0312 000")},
                                  {QStringLiteral("I_EPOSTA"), QStringLiteral("a@gama.com")},
                                  {QStringLiteral("EF_KULLANICISI"), QStringLiteral("True")},
                                  {QStringLiteral("EF_ETIKET"), QStringLiteral("urn:mail:defaultpk@gama")}});
    newDocument(Doc::Fatura, 74, first);
    DataSet& h = header(Doc::Fatura);
    // Reads the header's current row at each call, so the same lambda serves before and after
    // every post.
    auto text = [&](const char* f) { return h.fieldByName(QLatin1String(f)).asString(); };
    EXPECT_EQ(text("UNVANI"), QStringLiteral("GAMA LTD"));
    EXPECT_EQ(text("VERGI_NO"), QStringLiteral("1234567890"));
    EXPECT_EQ(text("IL"), QStringLiteral("ANKARA"));
    EXPECT_EQ(text("TELEFON"), QStringLiteral("0312 000"));
    EXPECT_EQ(text("EPOSTA"), QStringLiteral("a@gama.com"));
    EXPECT_EQ(text("EF_KULLANICISI"), QStringLiteral("True"));
    EXPECT_EQ(text("EF_ETIKET"), QStringLiteral("urn:mail:defaultpk@gama"));

    // edits on the header survive every later post, lines included
    editHeader(Doc::Fatura, {{QStringLiteral("UNVANI"), QStringLiteral("GAMA LTD ŞUBE")}});
    // Posts an unrelated column with the account unchanged; copying the details again here would
    // undo the edited title.
    editHeader(Doc::Fatura, {{QStringLiteral("ACIKLAMA"), QStringLiteral("x")}});
    addLine(Doc::Fatura, book, "1", "5");
    EXPECT_EQ(text("UNVANI"), QStringLiteral("GAMA LTD ŞUBE"));

    editHeader(Doc::Fatura, {{QStringLiteral("CARI_ID"), other}});
    EXPECT_EQ(text("UNVANI"), QStringLiteral("BETA AŞ"));
    EXPECT_EQ(text("VERGI_NO"), QStringLiteral("9999999999"));
    EXPECT_EQ(text("IL"), QStringLiteral("İZMİR"));
    // The second account has no phone number and no EF_ registration, so the first one's values
    // must be cleared, not kept. A null QString equals an empty one, so either passes.
    EXPECT_EQ(text("TELEFON"), QString());
    EXPECT_EQ(text("EF_KULLANICISI"), QString());

    // the waybill gets its e-waybill registration
    newDocument(Doc::Irsaliye, 54, other);
    EXPECT_EQ(header(Doc::Irsaliye).fieldByName(QStringLiteral("EIRS_KULLANICISI")).asString(),
              QStringLiteral("True"));
    EXPECT_EQ(header(Doc::Irsaliye).fieldByName(QStringLiteral("EIRS_ETIKET")).asString(),
              QStringLiteral("urn:mail:irsaliyepk@beta"));
}

// The test leaves these columns out of `more`, so the values read back are defaults filled in on
// insert. The flags are stored as the texts True and False, so they are compared as strings.
TEST_F(Computation, NewHeadersGetTheDefaultsTheWindowsRelyOn)
{
    newDocument(Doc::Fatura, 74, customer);
    DataSet& f = header(Doc::Fatura);
    for (const char* flag : {"STOK_ISLE", "CARI_ISLE"})
        EXPECT_EQ(f.fieldByName(QLatin1String(flag)).asString(), QStringLiteral("True")) << flag;
    for (const char* flag : {"KAPALI_FATURA", "YAZDIRILDI"})
        EXPECT_EQ(f.fieldByName(QLatin1String(flag)).asString(), QStringLiteral("False")) << flag;
    // lists show non-cancelled invoices (IPTAL_DURUMU = 0) and delete unsent ones (state 0)
    EXPECT_FALSE(f.fieldByName(QStringLiteral("IPTAL_DURUMU")).isNull());
    EXPECT_EQ(f.fieldByName(QStringLiteral("IPTAL_DURUMU")).asInt(), 0);
    EXPECT_FALSE(f.fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).isNull());

    newDocument(Doc::Irsaliye, 54, customer);
    EXPECT_EQ(header(Doc::Irsaliye).fieldByName(QStringLiteral("FATURA_IRSALIYE")).asString(), QStringLiteral("I"));
    EXPECT_FALSE(header(Doc::Irsaliye).fieldByName(QStringLiteral("EI_GONDERIM_DURUM")).isNull());

    newDocument(Doc::Siparis, 100, customer);
    addLine(Doc::Siparis, book, "4", "1");
    for (const char* c : {"STATU", "KAPANDI", "STATU_SATIR"})
        EXPECT_EQ(header(Doc::Siparis).fieldByName(QLatin1String(c)).asInt(), 1) << c;
    // a new order line is pending for conversion with its whole quantity
    DataSet& ol = lines(Doc::Siparis);
    EXPECT_EQ(ol.fieldByName(QStringLiteral("STATU")).asInt(), 1);
    EXPECT_EQ(ol.fieldByName(QStringLiteral("STATU_SIPARIS")).asInt(), 1);
    EXPECT_EQ(lineNum(Doc::Siparis, "BEKLEYEN_MIKTAR"), num("4"));

    newDocument(Doc::Fis, 161, customer);
    addLine(Doc::Fis, book, "1", "1");
    // addLine copies this flag from the receipt header, where the test never set it.
    EXPECT_EQ(lines(Doc::Fis).fieldByName(QStringLiteral("STOK_ISLE")).asString(), QStringLiteral("True"));
}

} // namespace
