// Header totals follow each line post by that line's difference. After any
// mix of line inserts, edits, deletes, moves and header edits they must be
// exactly what the whole-document pass gives when it sums every line afresh.

#include "data/statement.h"
#include "tests/documents_db/company.h"

#include <random>

using namespace qv::test;
using qv::data::Statement;

namespace {

struct Case {
    Doc doc;
    const char* name;
    int kind;
    const char* lineTable;
    const char* link;
    // the header columns a line moves, and the whole-document pass to compare with
    const char* totals;
    // Recomputes one document from its lines and takes the document's ID as its only parameter.
    const char* fullPass;
    // the family's mark of its kept VAT summary, if it has one
    const char* vatFamily;
};

// The totals text is more than a select list: the tests also cut the table name from behind " from
// " and the first column from before the comma. An entry must therefore keep that form, with one "
// from " and a single table after it.
const Case kCases[] = {
    {Doc::Fatura, "Fatura", 74, "FATURA_SATIR", "FATURA_ID",
     "TOPLAM, ISKONTO_TOPLAM, MATRAH, KDV_TOPLAM, TEVKIFAT, GENEL_TOPLAM from FATURA",
     "execute procedure SP_BELGE_YAY('F', ?)", "F"},
    {Doc::Siparis, "Siparis", 100, "SIPARIS_SATIR", "SIPARIS_ID",
     "TOPLAM, ISKONTO_TOPLAM, MATRAH, KDV_TOPLAM, GENEL_TOPLAM, STATU_SATIR, KAPANDI from SIPARIS",
     "execute procedure SP_BELGE_YAY('S', ?)", "S"},
    {Doc::Fis, "Fis", 162, "FIS_SATIR", "FIS_ID", "TOPLAM, ISKONTO_TOPLAM, GENEL_TOPLAM from FIS",
     "execute procedure SP_BELGE_YAY('R', ?)", nullptr},
    {Doc::Irsaliye, "Irsaliye", 51, "IRSALIYE_SATIR", "IRSALIYE_ID", "TOPLAM_TUTAR from IRSALIYE",
     "execute procedure SP_BELGE_TOPLA('I', ?)", nullptr},
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter;
// otherwise it would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class Totals : public Company, public ::testing::WithParamInterface<Case> {
protected:
    // Turns a whole result into one string, field after field, so that two queries can be compared
    // at once and a failure shows both. Rows are not marked off from each other, so both queries
    // must select the same number of columns in the same order.
    std::string rows(const QString& sql, const QVariantList& params)
    {
        Statement st(&db(), &tr);
        st.setSql(sql);
        st.setParams(params);
        QStringList out;
        for (st.execute(); !st.eof(); st.next())
            for (int i = 0; i < st.fieldCount(); ++i)
                out << st.field(i).asString();
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    std::string totalsOf(int id)
    {
        return rows(QStringLiteral("select %1 where ID = ?").arg(QLatin1String(GetParam().totals)), {id});
    }
    // The kept VAT summary beside the lines grouped by rate.
    void expectVatSummaryAgrees(int id)
    {
        const Case& c = GetParam();
        if (!c.vatFamily)
            return;
        // Both sides are ordered by rate because the comparison is on text. Grouping gives no row
        // for a rate without lines, so a summary row left behind at zero, after its last line was
        // deleted or moved, counts as a difference.
        EXPECT_EQ(rows(QStringLiteral("select KDV_ORANI, MATRAH, KDV_TUTARI from BELGE_KDV "
                                      "where AILE = ? and BELGE_ID = ? order by KDV_ORANI"),
                       {QLatin1String(c.vatFamily), id}),
                  rows(QStringLiteral("select KDV_ORANI, coalesce(sum(MATRAH), 0), coalesce(sum(KDV_TUTARI), 0) "
                                      "from %1 where %2 = ? group by KDV_ORANI order by KDV_ORANI")
                           .arg(QLatin1String(c.lineTable), QLatin1String(c.link)),
                       {id}))
            << "document " << id;
    }

    // The kept totals, then the same document recomputed whole: they must agree.
    void expectWholePassAgrees(int id)
    {
        expectVatSummaryAgrees(id);
        // The kept totals must be read before the whole pass runs, because the pass writes the
        // same columns; read afterwards, they would be compared with themselves. The VAT summary
        // is checked on both sides of the pass for the same reason.
        const std::string kept = totalsOf(id);
        exec(QLatin1String(GetParam().fullPass), {id});
        EXPECT_EQ(kept, totalsOf(id)) << "document " << id;
        expectVatSummaryAgrees(id);
    }
};

// Applies 150 random operations to one document and, after each, compares both documents with a
// full recomputation. An error in a single difference is thus caught at the step that made it, not
// buried under later ones.
TEST_P(Totals, KeptTotalsEqualTheWholeSumAfterRandomPosts)
{
    const Case& c = GetParam();
    const bool invoice = c.doc == Doc::Fatura;
    const bool spreads = c.doc != Doc::Irsaliye;
    // The seed is fixed and the numbers are reduced with a plain remainder, so a failing step can
    // be repeated. The library's distributions may give other values from one implementation to
    // the next.
    std::mt19937 rnd(20261214);
    // Gives 0 to n - 1; n must not be 0. chance(40) is true for the picks 0 to 39.
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    const int account = addAccount(QStringLiteral("ALICI"));
    QList<int> products;
    const int rates[] = {0, 1, 10, 20};
    // The two VAT modes alternate in opposite ways: products 0 and 2 get 1 for sales and 2 for
    // purchases, products 1 and 3 the reverse.
    for (int i = 0; i < 4; ++i)
        products << addProduct(QStringLiteral("U%1").arg(i), rates[i],
                               {{QStringLiteral("SATIS_KDV_DURUM"), 1 + i % 2},
                                {QStringLiteral("ALIS_KDV_DURUM"), 2 - i % 2}});
    // Many of the products have more decimals than money, as 0.125 x 33.33 = 4.16625, and the
    // quantity -1 makes lines that lower the totals.
    const char* qtys[] = {"1", "2.5", "3", "0.125", "7", "-1"};
    const char* prices[] = {"9.99", "12.3456", "100", "0.05", "33.33", "0.005"};
    const char* rates2[] = {"0", "5", "12.5", "33.3333"};
    const char* amounts[] = {"0", "10", "3.33", "0.01"};
    const char* roundings[] = {"0", "0.01", "-0.37", "1", "-0.005"};

    // Returns only the columns that were drawn; the rest are left to their defaults on a new line
    // and unchanged on an edited one. Each draw moves the generator on, so adding or reordering
    // one changes all later steps.
    auto randomLine = [&] {
        QVariantMap more;
        if (!spreads)
            return more;
        if (chance(40))
            more.insert(QStringLiteral("ISKONTO_ORANI"), QLatin1String(rates2[pick(4)]));
        if (chance(20))
            more.insert(QStringLiteral("ALT_ISK"), QLatin1String(rates2[pick(4)]));
        if (c.doc == Doc::Fatura || c.doc == Doc::Siparis) {
            if (chance(40))
                more.insert(QStringLiteral("KDV_DURUM"), 1 + pick(2));
            if (chance(20))
                more.insert(QStringLiteral("KDV_ORANI"), rates[pick(4)]);
        }
        // Gives 20, 40, 60 or 80.
        if (invoice && chance(20))
            more.insert(QStringLiteral("TEVKIFAT_ORAN"), 20 * (1 + pick(4)));
        if (invoice && chance(10))
            more.insert(QStringLiteral("KDV_ISTISNA_KODU"), QStringLiteral("301"));
        return more;
    };

    // A second document that lines move into now and then.
    const int other = newDocument(c.doc, c.kind, account);
    addLine(c.doc, products[0], "2", "10");
    // Created after the other document so that it is the current one when the loop starts adding
    // lines.
    const int id = newDocument(c.doc, c.kind, account);
    // IDs of the lines that still belong to this document. Deleted and moved lines are taken out,
    // so a later step cannot pick them.
    QList<int> lineIds;

    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE(step);
        // The number splits into ranges: below 35 adds, to 59 edits, to 71 deletes, to 75 moves,
        // to 91 changes header inputs, and the rest change only a note. Waybills have no header
        // inputs to vary, so they go to the note from 76 on. With fewer than three lines a line is
        // added whatever the number, so the list is never empty when one is picked from it.
        const int op = pick(100);
        if (lineIds.size() < 3 || op < 35) {
            lineIds << addLine(c.doc, products[pick(4)], qtys[pick(6)], prices[pick(6)], randomLine());
        } else if (op < 60) {
            // The edit applies to the current line, so the data set has to stand on the chosen one
            // first.
            ASSERT_TRUE(lines(c.doc).locate(QStringLiteral("ID"), lineIds[pick(lineIds.size())]));
            QVariantMap change = randomLine();
            // an order line closed or opened by the user (a new quantity would decide that again)
            if (c.doc == Doc::Siparis && chance(50))
                change.insert(QStringLiteral("STATU"), 1 + pick(2));
            else if (chance(50))
                change.insert(QStringLiteral("MIKTAR"), QLatin1String(qtys[pick(6)]));
            if (chance(70))
                change.insert(QStringLiteral("FIYAT"), QLatin1String(prices[pick(6)]));
            editLine(c.doc, change);
        } else if (op < 72) {
            const int victim = lineIds.takeAt(pick(lineIds.size()));
            ASSERT_TRUE(lines(c.doc).locate(QStringLiteral("ID"), victim));
            lines(c.doc).remove();
        } else if (op < 76) {
            // a line taken over by the other document
            const int moved = lineIds.takeAt(pick(lineIds.size()));
            exec(QStringLiteral("update %1 set %2 = ? where ID = ?").arg(QLatin1String(c.lineTable), QLatin1String(c.link)),
                 {other, moved});
            // The move went through SQL and not through the data sets, which would otherwise still
            // show the line in its old document and the header with its old totals.
            header(c.doc).refresh();
            lines(c.doc).fullRefresh();
        } else if (op < 92 && spreads) {
            QVariantMap h;
            // Only invoices can draw 3 and so reach the default branch, the share withheld in
            // tenths.
            switch (pick(invoice ? 4 : 3)) {
            case 0: h.insert(QStringLiteral("ALT_ISK_ORAN"), QLatin1String(rates2[pick(4)])); break;
            // mostly back to none, so that most posts go by difference
            case 1: h.insert(QStringLiteral("ALT_ISK_TUTAR"), QLatin1String(chance(60) ? "0" : amounts[pick(4)])); break;
            // The table holds a zero of its own, so 60 + 40 / 5 = 68 of 100 such posts set no
            // rounding.
            case 2: h.insert(QStringLiteral("YUVARLA"), QLatin1String(chance(60) ? "0" : roundings[pick(5)])); break;
            default:
                h.insert(QStringLiteral("TEVKIFAT_PAY"), pick(10));
                h.insert(QStringLiteral("TEVKIFAT_PAYDA"), 10);
            }
            handshake(c.doc, h);
        } else {
            // a post that changes no input: the totals stay as they were
            editHeader(c.doc, {{QStringLiteral("ACIKLAMA"), QStringLiteral("not %1").arg(step)}});
        }
        // Both documents are checked at every step, since a moved line has to leave one set of
        // totals and enter the other.
        expectWholePassAgrees(id);
        expectWholePassAgrees(other);
        // Later steps build on the totals of this one, so going on would only repeat the same
        // failure; the trace already names the step.
        if (HasFailure())
            return;
        // The whole pass has written to the database behind the open data sets, so they are read
        // again before the next post.
        header(c.doc).refresh();
        lines(c.doc).fullRefresh();
    }

    // A deleted document takes its VAT summary with its lines.
    header(c.doc).close();
    // The table name is the part of the totals text behind " from ", which is FATURA for invoices.
    exec(QStringLiteral("delete from %1 where ID = ?").arg(QString::fromLatin1(c.totals).section(QStringLiteral(" from "), 1)),
         {id});
    EXPECT_EQ(count(QStringLiteral("select count(*) from BELGE_KDV where BELGE_ID = ?"), {id}), 0);
}

TEST_P(Totals, AStaleTotalWrittenByAWindowIsNotKept)
{
    const Case& c = GetParam();
    const int product = addProduct(QStringLiteral("U"), 20);
    const int id = newDocument(c.doc, c.kind, addAccount(QStringLiteral("ALICI")));
    addLine(c.doc, product, "2", "10");
    const std::string kept = totalsOf(id);
    // Cuts at the comma and then at the space: "TOPLAM, ISKONTO_TOPLAM" gives TOPLAM, while
    // "TOPLAM_TUTAR from IRSALIYE" has no comma and needs the second cut to give TOPLAM_TUTAR.
    const QString first = QString::fromLatin1(c.totals).section(u',', 0, 0).section(u' ', 0, 0);
    // 999 cannot come from a line of 2 x 10, so if the written value were kept the comparison
    // would show it.
    editHeader(c.doc, {{first, 999}});
    EXPECT_EQ(kept, totalsOf(id));
}

INSTANTIATE_TEST_SUITE_P(Families, Totals, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
