// Posting and folding a kept balance at once, step by step on separate
// attachments as separate copies of the program would: a transaction that
// stays open across the fold, a fold that holds its deletes while a till
// posts, two folds at once, a rollback after a fold. After every step each
// kept balance equals its ledger, and no post waits or fails.

#include "data/dberror.h"
#include "data/statement.h"
#include "shell/bakiyebakimi.h"
#include "tests/documents_db/company.h"
#include "tests/documents_db/kept.h"

#include <memory>

using namespace qv::test;
using qv::data::Numeric;

namespace {

// One kind of kept balance: how a movement is posted, and the sums of the
// ledger and of the kept rows for the key.
struct KeptKind {
    const char* name;
    const char* post;   // params: key, amount
    const char* ledger; // param: key
    const char* kept;   // param: key
    const char* rows;   // param: key
};

const KeptKind kKinds[] = {
    {"account", "insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR) values (?, 1, ?)",
     "select coalesce(sum(BORC), 0) from CARI_HAREKET where CARI_ID = ?",
     "select coalesce(sum(BORC), 0) from CARI_BAKIYE where CARI_ID = ?",
     "select count(*) from CARI_BAKIYE where CARI_ID = ?"},
    {"stock", "insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, 1, ?, '2024-05-01')",
     "select coalesce(sum(GIRIS), 0) from STOK_HAREKET where STOK_ID = ?",
     "select coalesce(sum(MIKTAR), 0) from STOK_BAKIYE where STOK_ID = ?",
     "select count(*) from STOK_BAKIYE where STOK_ID = ?"},
    {"stock month", "insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, 1, ?, '2024-05-01')",
     "select coalesce(sum(GIRIS), 0) from STOK_HAREKET where STOK_ID = ?",
     "select coalesce(sum(G5), 0) from STOK_AYLIK where STOK_ID = ? and YIL = 2024",
     "select count(*) from STOK_AYLIK where STOK_ID = ?"},
    {"stock month per warehouse",
     "insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, 1, ?, '2024-05-01')",
     "select coalesce(sum(GIRIS), 0) from STOK_HAREKET where STOK_ID = ?",
     "select coalesce(sum(GIRIS), 0) from STOK_AYLIK_TOPLAM where STOK_ID = ? and DEPO_ID = 0 and AY = '2024-05-01'",
     "select count(*) from STOK_AYLIK_TOPLAM where STOK_ID = ?"},
    {"priced stock month",
     "insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TUTAR, TARIH) values (?, 1, ?, 10, '2024-05-01')",
     "select coalesce(sum(GIRIS), 0) from STOK_HAREKET where STOK_ID = ?",
     "select coalesce(sum(GIRIS), 0) from STOK_AYLIK_FIYATLI where STOK_ID = ? and AY = '2024-05-01'",
     "select count(*) from STOK_AYLIK_FIYATLI where STOK_ID = ?"},
    {"account month", "insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR, TARIH) values (?, 1, ?, '2024-05-07')",
     "select coalesce(sum(BORC), 0) from CARI_HAREKET where CARI_ID = ?",
     "select coalesce(sum(BORC), 0) from CARI_AYLIK_TOPLAM where CARI_ID = ? and AY = '2024-05-01'",
     "select count(*) from CARI_AYLIK_TOPLAM where CARI_ID = ?"},
    {"bank", "insert into BANKA_HAREKET (BANKA_ID, BORC, ALACAK) values (?, ?, 0)",
     "select coalesce(sum(BORC), 0) from BANKA_HAREKET where BANKA_ID = ?",
     "select coalesce(sum(BORC), 0) from BANKA_BAKIYE where BANKA_ID = ?",
     "select count(*) from BANKA_BAKIYE where BANKA_ID = ?"},
};

// A copy of the program: its own attachment and a transaction in the
// program's mode (read committed, record version, no wait).
class Copy {
public:
    explicit Copy(const QString& path)
    {
        m_db.setDatabaseName(path);
        m_db.open();
        m_tr = std::make_unique<qv::data::Transaction>(&m_db);
    }
    void run(const QString& sql, const QVariantList& params = {})
    {
        qv::data::Statement st(&m_db, m_tr.get());
        st.setSql(sql);
        st.setParams(params);
        st.execute();
    }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return qv::data::selectValue(&m_db, m_tr.get(), sql, params);
    }
    qv::data::Transaction& tr() { return *m_tr; }
    qv::data::Database& db() { return m_db; }

private:
    qv::data::Database m_db;
    std::unique_ptr<qv::data::Transaction> m_tr;
};

// A fold's transaction, as the program runs it: snapshot, no wait.
class Fold {
public:
    explicit Fold(qv::data::Database& db) : m_db(db), m_tr(&db, snapshot()) {}
    // Folds every key; false when another copy's fold holds the turn.
    bool run()
    {
        try {
            qv::data::selectValue(&m_db, &m_tr, QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(0)"));
            return true;
        } catch (const qv::data::DbError& e) {
            if (!e.isConflict())
                throw;
            m_tr.rollback();
            return false;
        }
    }
    void commit() { m_tr.commit(); }

private:
    static qv::data::TransactionOptions snapshot()
    {
        qv::data::TransactionOptions o;
        o.isolation = qv::data::TransactionOptions::Isolation::Concurrency;
        return o;
    }
    qv::data::Database& m_db;
    qv::data::Transaction m_tr;
};

class Folding : public Company, public ::testing::WithParamInterface<KeptKind> {
protected:
    Folding()
    {
        const KeptKind& k = GetParam();
        if (QByteArray(k.name).startsWith("account"))
            m_key = addAccount(QStringLiteral("PERAKENDE"));
        else if (QByteArray(k.name) == "bank") {
            exec(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) values (900, 'B1', 'Ziraat')"));
            commit();
            m_key = 900;
        } else
            m_key = addProduct(QStringLiteral("EKMEK"), 1);
    }

    void post(Copy& c, const char* amount) { c.run(QString::fromLatin1(GetParam().post), {m_key, QString::fromLatin1(amount)}); }

    // The ledger and the kept rows as the copy's transaction sees them.
    void expectExact(Copy& c, const char* ledger)
    {
        const Numeric l = c.value(QString::fromLatin1(GetParam().ledger), {m_key}).value<Numeric>();
        const Numeric k = c.value(QString::fromLatin1(GetParam().kept), {m_key}).value<Numeric>();
        EXPECT_EQ(l, num(ledger));
        EXPECT_EQ(k, l);
    }
    qint64 rows(Copy& c) { return c.value(QString::fromLatin1(GetParam().rows), {m_key}).toLongLong(); }

    int m_key = 0;
};

TEST_P(Folding, PostsAndFoldsInterleavedKeepEveryBalanceExact)
{
    Copy h(path()), b(path()), c(path()), reader(path()), folder(path()), other(path());
    auto look = [&](const char* ledger) {
        reader.tr().commit();
        expectExact(reader, ledger);
    };

    // H's sale stays open while B sells and commits, and a fold runs between
    post(h, "10");
    post(b, "20");
    b.tr().commitRetaining();
    {
        Fold f(folder.db());
        ASSERT_TRUE(f.run());
        f.commit();
    }
    look("20");
    post(h, "3"); // H's own row, untouched by the fold
    expectExact(h, "33");
    h.tr().commitRetaining();
    look("33");

    // H posts again and stays open; a fold holds its deletes while C posts
    // and commits, and a second copy's fold meanwhile gives up whole
    post(h, "7");
    {
        Fold f(folder.db());
        ASSERT_TRUE(f.run());
        post(c, "1");
        EXPECT_NO_THROW(c.tr().commitRetaining());
        Fold second(other.db());
        EXPECT_FALSE(second.run());
        f.commit();
    }
    look("34");
    expectExact(h, "41");

    // H rolls back after the fold: its 7 goes from both
    h.tr().rollbackRetaining();
    look("34");
    post(h, "5");
    h.tr().commitRetaining();
    look("39");

    {
        Fold f(folder.db());
        ASSERT_TRUE(f.run());
        f.commit();
    }
    look("39");
    EXPECT_EQ(rows(reader), 1);
}

INSTANTIATE_TEST_SUITE_P(KeptBalances, Folding, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KeptKind>& info) {
                             QString n = QString::fromLatin1(info.param.name);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

} // namespace

namespace {

// Rows as a lost or doubled amount leaves them, one table at a time: the
// check finds each, makes the key exact with the difference, logs it, and
// finds nothing the second time. The check runs as SP_BAKIYE_DENETLE runs
// it, in one transaction, and as the program runs it, its groups side by
// side on attachments of their own.
enum class CheckRun { OneProcedure, SideBySide };

class Checking : public Company, public ::testing::WithParamInterface<CheckRun> {
protected:
    // The tables of the rows the check returned.
    QStringList check()
    {
        QStringList mended;
        if (GetParam() == CheckRun::SideBySide) {
            const auto o = qv::shell::bakiyeleriDenetle(db());
            EXPECT_TRUE(o.has_value());
            for (const qv::shell::BakiyeOnarimi& m : o.value_or(QList<qv::shell::BakiyeOnarimi>{}))
                mended << m.tablo;
            return mended;
        }
        qv::data::TransactionOptions snapshot;
        snapshot.isolation = qv::data::TransactionOptions::Isolation::Concurrency;
        qv::data::Transaction check(&db(), snapshot);
        qv::data::Statement st(&db(), &check);
        st.setSql(QStringLiteral("select TABLO from SP_BAKIYE_DENETLE"));
        for (st.execute(); !st.eof(); st.next())
            mended << st.field(0).asString().trimmed();
        st.close();
        check.commit();
        return mended;
    }
};

TEST_P(Checking, EveryKeptTableThatDriftedIsMendedFromItsLedgerAndLogged)
{
    const int account = addAccount(QStringLiteral("ÇINAR LTD"));
    const int product = addProduct(QStringLiteral("ÇAY"), 20);
    exec(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) values (900, 'B1', 'Ziraat')"));
    newDocument(Doc::Fatura, 70, account, {{QStringLiteral("TARIH"), QDate(2024, 4, 3)}});
    addLine(Doc::Fatura, product, "5", "8");
    newDocument(Doc::Fatura, 74, account, {{QStringLiteral("TARIH"), QDate(2024, 5, 10)}});
    addLine(Doc::Fatura, product, "3", "10");
    addLine(Doc::Fatura, addProduct(QStringLiteral("ŞEKER"), 1), "2", "5");
    exec(QStringLiteral("insert into BANKA_HAREKET (BANKA_ID, BORC, ALACAK) values (900, 70, 0)"));
    // movements without a date: in the balances, in no month
    exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR) values (?, 1, 4)"), {product});
    exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR) values (?, 1, 6)"), {account});
    commit();
    const int invoice = scalar(QStringLiteral("select max(ID) from FATURA")).toInt();

    const struct {
        const char* tables; // every table mended, and only those
        const char* drift;  // statements apart by ';'
    } cases[] = {
        {"STOK_BAKIYE", "delete from STOK_BAKIYE where STOK_ID = :k"},
        // the undated movement lost from the balance, which the months never held
        {"STOK_BAKIYE", "update STOK_BAKIYE set MIKTAR = MIKTAR - 4, GIRIS = GIRIS - 4, SAYI = SAYI - 1 "
                        "where STOK_ID = :k and TX_NO = (select max(TX_NO) from STOK_BAKIYE where STOK_ID = :k)"},
        {"CARI_BAKIYE", "update CARI_BAKIYE set BORC = BORC - 6 "
                        "where CARI_ID = :a and TX_NO = (select max(TX_NO) from CARI_BAKIYE where CARI_ID = :a)"},
        {"CARI_BAKIYE", "update CARI_BAKIYE set BORC = BORC + 15 where CARI_ID = :a"},
        {"BANKA_BAKIYE", "insert into BANKA_BAKIYE (BANKA_ID, TX_NO, ALACAK) values (900, 1, 4)"},
        {"STOK_AYLIK", "update STOK_AYLIK set C5 = C5 - 1, C6 = C6 + 1 where STOK_ID = :k"},
        {"STOK_AYLIK_TOPLAM", "update STOK_AYLIK_TOPLAM set CIKIS_TUTAR = CIKIS_TUTAR + 7, SAYI = SAYI - 1 "
                              "where STOK_ID = :k"},
        {"STOK_AYLIK_FIYATLI", "update STOK_AYLIK_FIYATLI set CIKIS_TUTAR = CIKIS_TUTAR + 7 where STOK_ID = :k"},
        // a priced row's month lost whole
        {"STOK_AYLIK_FIYATLI", "delete from STOK_AYLIK_FIYATLI where STOK_ID = :k"},
        {"CARI_AYLIK_TOPLAM", "update CARI_AYLIK_TOPLAM set ALACAK = ALACAK + 3, SAYI = SAYI + 1 where CARI_ID = :a"},
        // a last date past the month's rows, which no row can take back
        {"CARI_AYLIK_TOPLAM", "update CARI_AYLIK_TOPLAM set SON_TARIH = dateadd(1 day to SON_TARIH) where CARI_ID = :a"},
        {"BELGE_KDV", "delete from BELGE_KDV where AILE = 'F' and BELGE_ID = :f and KDV_ORANI = 20"},
        {"STOK_SON_ALIS", "update STOK_SON_ALIS set FIYAT = FIYAT + 1 where STOK_ID = :k"},
        // a movement's kept rows counted twice, the monthly totals' with the
        // rest: balances and months agree with the totals until those are mended
        {"STOK_AYLIK_TOPLAM STOK_BAKIYE STOK_AYLIK",
         "insert into STOK_AYLIK_TOPLAM (STOK_ID, DEPO_ID, AY, TX_NO, GIRIS, SAYI) values (:k, 0, '2024-05-01', 1, 2, 1);"
         "insert into STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, SAYI) values (:k, 0, 1, 2, 2, 1);"
         "insert into STOK_AYLIK (STOK_ID, YIL, TX_NO, G5) values (:k, 2024, 1, 2)"},
        {"CARI_AYLIK_TOPLAM CARI_BAKIYE",
         "insert into CARI_AYLIK_TOPLAM (CARI_ID, AY, TX_NO, BORC, SAYI) values (:a, '2024-05-01', 1, 9, 1);"
         "insert into CARI_BAKIYE (CARI_ID, TX_NO, BORC) values (:a, 1, 9)"},
    };
    const QString loggedSql = QStringLiteral("select count(*) from BAKIYE_ONARIM");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drift);
        const QStringList tables = QString::fromLatin1(c.tables).split(QLatin1Char(' '));
        QString drift = QString::fromLatin1(c.drift);
        drift.replace(QStringLiteral(":k"), QString::number(product))
            .replace(QStringLiteral(":a"), QString::number(account))
            .replace(QStringLiteral(":f"), QString::number(invoice));
        const qint64 logged = count(loggedSql);
        for (const QString& statement : drift.split(QLatin1Char(';')))
            exec(statement);
        commit();
        // the last purchases are not among the tables compared there
        if (tables.first() != QStringLiteral("STOK_SON_ALIS")) {
            ASSERT_FALSE(keptMismatches(db(), tr).empty());
        }

        const QStringList mended = check();
        for (const QString& t : tables)
            EXPECT_TRUE(mended.contains(t)) << t.toStdString();
        for (const QString& t : mended)
            EXPECT_TRUE(tables.contains(t)) << t.toStdString();

        commit();
        EXPECT_EQ(keptMismatches(db(), tr), std::string());
        EXPECT_EQ(count(loggedSql) - logged, mended.size());
        EXPECT_EQ(check().join(QLatin1Char(' ')), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(KeptBalances, Checking, ::testing::Values(CheckRun::OneProcedure, CheckRun::SideBySide),
                         [](const ::testing::TestParamInfo<CheckRun>& info) {
                             return info.param == CheckRun::OneProcedure ? "OneProcedure" : "SideBySide";
                         });

} // namespace
