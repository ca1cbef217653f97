#include "data/criteria.h"

#include "data/dataset.h"
#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/turkcedesen.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace qv::data;

namespace {

// The held texts' fast search answers as memmem does: pieces of every length
// the picker sees, near misses that agree on the compared bytes alone, and
// hits in the last bytes past the sixteen-at-once part.
TEST(Criteria, TheHeldTextsSearchFindsThePlaceMemmemFinds)
{
    std::string metin;
    for (int i = 0; i < 300; ++i)
        metin += "KERAKXR\0KAR KEER KERE\0"[i % 23];
    metin += "KERİM\0ÇAĞ";
    for (const char* parca : {"K", "KE", "KR", "KER", "KXR", "KAR", "KEER", "KERE", "KEERK", "KERİM", "ÇAĞ", "Ğ",
                              "RE\0K", "ZZZ", "KERKER", "\0KA"}) {
        SCOPED_TRACE(parca);
        const std::size_t n = std::strlen(parca) ? std::strlen(parca) : 1;
        for (std::size_t bas = 0; bas < 40; ++bas) {
            const char* beklenen = static_cast<const char*>(
                memmem(metin.data() + bas, metin.size() - bas, parca, n));
            EXPECT_EQ(ilkYer(metin.data() + bas, metin.size() - bas, parca, n), beklenen) << bas;
        }
        // Hits near the end only.
        const std::size_t son = metin.size() - 20;
        EXPECT_EQ(ilkYer(metin.data() + son, 20, parca, n),
                  static_cast<const char*>(memmem(metin.data() + son, 20, parca, n)));
    }
}

TEST(Criteria, OnlyFilledCriteriaAddConditionsAndEveryValueIsBound)
{
    Criteria c;
    c.contains(QStringLiteral("UNVANI"), QString())
        .between(QStringLiteral("TARIH"), QDate(2026, 1, 1), QVariant())
        .in(QStringLiteral("TIPI"), {})
        .inCodes(QStringLiteral("TIPI"), QStringLiteral(" "));
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.where(), QString());

    c.contains(QStringLiteral("UNVANI"), QStringLiteral("o'brien"))
        .between(QStringLiteral("TARIH"), QDate(2026, 1, 1), QDate(2026, 1, 31))
        .inCodes(QStringLiteral("TIPI"), QStringLiteral(" 70,74"));
    EXPECT_FALSE(c.where().contains(QStringLiteral("o'brien")));
    EXPECT_EQ(c.where().count(u'?'), 5);
    EXPECT_EQ(c.values().size(), 5);
    EXPECT_EQ(c.values().first().toString(), QStringLiteral("%o'brien%"));
    EXPECT_TRUE(c.andClause().startsWith(QStringLiteral(" and ")));
    EXPECT_THROW(Criteria().inCodes(QStringLiteral("TIPI"), QStringLiteral(" 70) or (1=1")), DbError);
}

class ContainsMatch : public ::testing::Test {
protected:
    ContainsMatch() : tdb(qv::test::layerTemplate()), tr(&tdb.db())
    {
        Statement st(&tdb.db(), &tr);
        st.setSql(QStringLiteral("insert into AD (ID, ADI) values (?, ?)"));
        const QStringList names = {QStringLiteral("İSTANBUL GIDA"),   QStringLiteral("istanbul kırtasiye"),
                                   QStringLiteral("IŞIK TEKSTİL"),     QStringLiteral("ışıl market"),
                                   QStringLiteral("O'Brien Ltd"),      QStringLiteral("%50 indirim"),
                                   QStringLiteral("Çağrı Şirketi")};
        for (int i = 0; i < names.size(); ++i) {
            st.setParams({i + 1, names[i]});
            st.execute();
        }
        tr.commitRetaining();
    }

    QStringList match(const QString& typed)
    {
        Criteria c;
        c.contains(QStringLiteral("ADI"), typed);
        return names(c);
    }

    // The names the criteria select, in the order of their keys.
    QStringList names(const Criteria& c)
    {
        DataSet ds(&tdb.db(), &tr);
        ds.setSelectSql(QStringLiteral("select ADI from AD") + c.where() + QStringLiteral(" order by ID"));
        ds.setPositionalParams(c.values());
        ds.open();
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(QStringLiteral("ADI")).asString();
        return out;
    }

    qv::test::TestDatabase tdb;
    Transaction tr;
};

TEST_F(ContainsMatch, TurkishLettersMatchTheirOwnCaseOnly)
{
    // Dotted and dotless i are different letters: i/İ go together, ı/I go together.
    EXPECT_EQ(match(QStringLiteral("istanbul")),
              (QStringList{QStringLiteral("İSTANBUL GIDA"), QStringLiteral("istanbul kırtasiye")}));
    EXPECT_EQ(match(QStringLiteral("İSTANBUL")),
              (QStringList{QStringLiteral("İSTANBUL GIDA"), QStringLiteral("istanbul kırtasiye")}));
    EXPECT_EQ(match(QStringLiteral("ışı")), (QStringList{QStringLiteral("IŞIK TEKSTİL"), QStringLiteral("ışıl market")}));
    EXPECT_EQ(match(QStringLiteral("IŞI")), (QStringList{QStringLiteral("IŞIK TEKSTİL"), QStringLiteral("ışıl market")}));
    EXPECT_EQ(match(QStringLiteral("çağrı")), QStringList{QStringLiteral("Çağrı Şirketi")});
}

TEST_F(ContainsMatch, QuotesAndWildcardsAreTakenAsTyped)
{
    EXPECT_EQ(match(QStringLiteral("o'brien")), QStringList{QStringLiteral("O'Brien Ltd")});
    EXPECT_EQ(match(QStringLiteral("' or '1'='1")), QStringList{});
    EXPECT_EQ(match(QStringLiteral("%50")), QStringList{QStringLiteral("%50 indirim")});
    // A typed '%' is a wildcard, as it always was in the lists.
    EXPECT_EQ(match(QStringLiteral("o%ltd")), QStringList{QStringLiteral("O'Brien Ltd")});
    EXPECT_EQ(match(QStringLiteral("x_y")), QStringList{});
}

} // namespace

namespace {

// A criterion the database could not take is refused when it is bound, in
// Turkish, naming the character or the limit; up to the limit it searches.
TEST_F(ContainsMatch, ACriterionTheDatabaseCannotTakeIsRefusedInTurkish)
{
    EXPECT_EQ(match(QString(32763, u'ğ')), QStringList{});
    struct Case {
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {QString(32764, u'a'), QStringLiteral("Aranan metin en fazla 32763 karakter olabilir.")},
        {QStringLiteral("kalem ☺"),
         QStringLiteral("Aranan metindeki \"☺\" karakteri veritabanının karakter setinde (WIN1254) yok.")},
        {QStringLiteral("çay 😀 bardağı"),
         QStringLiteral("Aranan metindeki \"😀\" karakteri veritabanının karakter setinde (WIN1254) yok.")},
    };
    for (const Case& c : cases) {
        Criteria criteria;
        try {
            criteria.contains(QStringLiteral("ADI"), c.typed);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const qv::data::DbError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_TRUE(criteria.isEmpty());
    }
}

} // namespace

namespace {

// A kind list longer than the engine's 1,500 values in one IN list still
// selects exactly the chosen rows.
TEST_F(ContainsMatch, AListOfManyCodesSelectsItsRows)
{
    for (int n : {1500, 1501, 4000, 10000}) {
        SCOPED_TRACE(n);

        QStringList codes;
        for (int i = 0; i < n; ++i)
            codes << QString::number(i % 2 == 0 ? 1000 + i : -i); // none of the rows but 1, 3 and 7
        codes << QStringLiteral("1") << QStringLiteral("3") << QStringLiteral(" 7");
        Criteria c;
        c.inCodes(QStringLiteral("ID"), codes.join(u','));
        EXPECT_EQ(names(c), (QStringList{QStringLiteral("İSTANBUL GIDA"), QStringLiteral("IŞIK TEKSTİL"),
                                    QStringLiteral("Çağrı Şirketi")}));
    }
}

} // namespace
