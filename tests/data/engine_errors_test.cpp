// Errors of the engine a user can cause are told in Turkish, saying what to
// do; the engine's own text goes to the log and stays on the error.

#include "data/database.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/sqlcore.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace qv::data;

namespace {

// Qt's message handler is a plain function pointer and cannot carry state, so the captured texts
// sit in a global. It outlives each test, so a test that counts entries has to clear it first.
QStringList g_log;

void keepLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Other levels are dropped, not passed on to the previous handler, so a debug line cannot
    // upset a count of warnings.
    if (type == QtWarningMsg)
        g_log << text;
}

class EngineErrors : public ::testing::Test {
protected:
    EngineErrors() : tdb(qv::test::layerTemplate()), tr(&tdb.db())
    {
        // The constraints and the index carry explicit names because some expected sentences quote
        // them, such as CK_HAREKET_MIKTAR and IX_AD_ADI. Renaming one here means changing its
        // sentence too.
        const char* script[] = {
            "create table HAREKET (ID integer not null primary key, AD_ID integer references AD(ID), "
            "KOD varchar(5), MIKTAR numeric(18,2), constraint UQ_HAREKET_KOD unique (KOD), "
            "constraint CK_HAREKET_MIKTAR check (MIKTAR >= 0))",
            "create unique index IX_AD_ADI on AD (ADI)",
        };
        for (const char* s : script)
            tdb.db().executeImmediate(QString::fromUtf8(s));
        // These rows are what the cases collide with: AD 1 'Ali' for the primary key and unique
        // index, KOD 'A1' for the unique key, and HAREKET 1 pointing at AD 1 for the delete.
        run("insert into AD (ID, ADI) values (1, 'Ali')");
        run("insert into HAREKET (ID, AD_ID, KOD, MIKTAR) values (1, 1, 'A1', 5)");
        run("insert into BELGE (ID) values (1)");
        // Committing puts the seed rows out of reach of a later rollbackRetaining, while tr stays
        // usable for the test body.
        tr.commitRetaining();
        // Installed last, so warnings raised while the tables are set up are not captured.
        previous = qInstallMessageHandler(keepLog);
    }
    // Runs before the members are destroyed, so anything tr or tdb logs while closing reaches the
    // previous handler.
    ~EngineErrors() override { qInstallMessageHandler(previous); }

    void run(const char* sql, const QVariantList& params = {})
    {
        // The statement is local, so a DbError thrown by execute releases it on the way to the
        // caller.
        Statement st(&tdb.db(), &tr);
        st.setSql(QString::fromUtf8(sql));
        st.setParams(params);
        st.execute();
    }

    // Declared before tr, which holds a pointer to its database: members are destroyed in reverse
    // order, so the transaction goes first.
    qv::test::TestDatabase tdb;
    Transaction tr;
    QtMessageHandler previous = nullptr;
};

TEST_F(EngineErrors, EachClassAUserCanCauseIsToldInTurkish)
{
    struct Case {
        const char* name;
        const char* sql;
        QVariantList params;
        QString shown;
    };
    // Some sentences depend on the numbers. In "text too long", 'A1' plus the 10 characters of the
    // parameter makes 12 against varchar(5); the cast to varchar(20) lets the parameter itself
    // fit, so the assignment is what fails. In the overflow case MIKTAR times FIYAT would be near
    // 10^23.
    const Case cases[] = {
        {"reference to a missing record", "insert into HAREKET (ID, AD_ID) values (2, 99)", {},
         QStringLiteral("HAREKET kaydının bağlandığı kayıt (AD_ID = 99) bulunamadı; silinmiş ya da hiç kaydedilmemiş "
                        "olabilir. Alanı listeden var olan bir kayıtla doldurup yeniden deneyiniz.")},
        {"deleting a record in use", "delete from AD where ID = 1", {},
         QStringLiteral("Bu kayıt (ID = 1) HAREKET kayıtlarında kullanılıyor; silinemez ya da anahtarı değiştirilemez. "
                        "Önce onu kullanan HAREKET kayıtlarını silin ya da başka bir kayda bağlayın.")},
        {"unique key", "insert into HAREKET (ID, KOD) values (2, 'A1')", {},
         QStringLiteral("HAREKET tablosunda KOD = 'A1' olan bir kayıt zaten var. Başka bir değer giriniz.")},
        {"primary key", "insert into AD (ID, ADI) values (1, 'Veli')", {},
         QStringLiteral("AD tablosunda ID = 1 olan bir kayıt zaten var. Başka bir değer giriniz.")},
        {"unique index", "insert into AD (ID, ADI) values (2, 'Ali')", {},
         QStringLiteral("Aynı değerlerle bir kayıt zaten var (IX_AD_ADI dizini). Başka bir değer giriniz.")},
        {"missing value", "insert into BELGE (ID, TOPLAM) values (2, null)", {},
         QStringLiteral("BELGE kaydında TOPLAM alanı boş bırakılamaz. Alanı doldurup yeniden deneyiniz.")},
        {"rule of the table", "update HAREKET set MIKTAR = -1 where ID = 1", {},
         QStringLiteral("Girilen değerler HAREKET kaydının kuralına (CK_HAREKET_MIKTAR) uymuyor. Değerleri düzeltip "
                        "yeniden deneyiniz.")},
        {"text too long", "update HAREKET set KOD = KOD || cast(? as varchar(20)) where ID = 1",
         {QStringLiteral("uzun metin")},
         QStringLiteral("Metin alanın alabileceğinden uzun: en çok 5 karakter alınabilir, 12 karakter girildi. "
                        "Metni kısaltıp yeniden deneyiniz.")},
        {"overflow in a line's computation",
         "insert into BELGE_SATIR (ID, BELGE_ID, MIKTAR, FIYAT) values (1, 1, 999999999999.999, 99999999999.9999)", {},
         QStringLiteral("Girilen ya da hesaplanan bir değer (miktar, fiyat, tutar ya da toplam) alanın alabileceği en "
                        "büyük değeri aşıyor. Miktar, fiyat ve oranları kontrol edip düzeltiniz.")},
        {"division by zero", "update HAREKET set MIKTAR = MIKTAR / ? where ID = 1", {0},
         QStringLiteral("Hesaplamada sıfıra bölme oluştu: bir miktar, kur ya da oran sıfır. Sıfır olmaması gereken "
                        "değeri girip yeniden deneyiniz.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves only this case's warnings, so the size check below means exactly one per error.
        g_log.clear();
        try {
            run(c.sql, c.params);
            ADD_FAILURE() << "the statement went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.userMessage(), c.shown) << e.message().toStdString();
            EXPECT_NE(e.gdsCode(), 0);
            EXPECT_NE(e.message(), e.userMessage());
            // An assertion that ends the test, since first() on an empty list is not allowed.
            ASSERT_EQ(g_log.size(), 1);
            EXPECT_TRUE(g_log.first().contains(e.message())) << g_log.first().toStdString();
        }
    }
    // Nothing of the refused statements was written.
    tr.rollbackRetaining();
    EXPECT_EQ(selectValue(&tdb.db(), &tr, QStringLiteral("select count(*) from HAREKET")).toInt(), 1);
}

// Errors of the program's own making keep the engine's text: no sentence
// would tell a user what to do about them.
TEST_F(EngineErrors, AnErrorOfTheProgramKeepsTheEnginesText)
{
    try {
        run("select NOSUCH from AD");
        ADD_FAILURE() << "the statement went through";
    } catch (const DbError& e) {
        // With no sentence of its own for the error, both texts are the same, unlike in the cases
        // above.
        EXPECT_EQ(e.userMessage(), e.message());
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOSUCH"))) << e.message().toStdString();
    }
}

// A row the engine cannot give (a computed column dividing by zero) fails
// its read and leaves no cursor behind: the statement runs again at once in
// the same transaction, as a singleton too.
TEST_F(EngineErrors, ARowThatFailsAtItsFetchLeavesItsStatementReadyToRunAgain)
{
    // MIKTAR 7 gives a divisor of 7 - 5 = 2, while the seeded row's 5 gives zero. The row is
    // uncommitted, so the select must run in tr to see it.
    run("insert into HAREKET (ID, KOD, MIKTAR) values (2, 'B2', 7)");
    PreparedSql s(&tdb.db(), QStringLiteral("select 10 / (MIKTAR - 5) from HAREKET where ID = :ID"));
    s.prepare(&tr);
    QVector<QVariant> row;
    s.bind(&tr, 0, 1);
    EXPECT_THROW(s.fetchOne(&tr, row), DbError);

    // Only the parameter is bound again; there is no second prepare, so the same prepared
    // statement has to have survived the failed fetch.
    s.bind(&tr, 0, 2);
    ASSERT_NO_THROW(s.execute(&tr, &row));
    // 10 / 2 is 5.00, held as 500 units at scale 2.
    EXPECT_EQ(row.value(0).value<Numeric>(), Numeric(500, 2));
}

} // namespace
