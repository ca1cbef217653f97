// The index statistics' recompute: what it leaves in the catalogue, when a
// company open starts it, and a close in the middle of it.

#include "shell/indeksistatistik.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/passwords.h"
#include "tests/shell/shellfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using qv::shell::IndeksIstatistigi;

// Keeps one company file, SIRKET.FDB, that the tests reach in two ways: through the program's own
// login, which may start a recompute, and through separate attachments that prepare or inspect the
// file from outside.
class IndexStatistics : public qv::test::ShellFixture {
protected:
    IndexStatistics()
    {
        addCompany(QStringLiteral("01"), QStringLiteral("SIRKET"));
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        // as the program makes a company: no recompute recorded
        recordTime(QStringLiteral("null"));
    }

    // A connection independent of Frm_DataModule's, so it can look at or lock rows while the
    // program works on the same file. The caller owns it.
    std::unique_ptr<qv::data::Database> attach()
    {
        auto db = std::make_unique<qv::data::Database>();
        db->setDatabaseName(databaseFolder() + QStringLiteral("/SIRKET.FDB"));
        db->open();
        return db;
    }
    // Commits before returning, so the change is visible to other attachments, the program's
    // recompute among them.
    static void run(qv::data::Database& db, const QString& sql)
    {
        qv::data::Transaction tr(&db);
        qv::data::Statement st(&db, &tr);
        st.setSql(sql, false);
        st.execute();
        tr.commit();
    }
    // Takes a new transaction for each read. Code that polls depends on this, because Firebird's
    // MON$ tables keep the same snapshot for the whole of a transaction.
    static QVariant read(qv::data::Database& db, const QString& sql)
    {
        qv::data::Transaction tr(&db);
        const QVariant v = qv::data::selectValue(&db, &tr, sql);
        tr.commit();
        return v;
    }
    static double statistics(qv::data::Database& db, const char* index)
    {
        return read(db, QStringLiteral("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = '%1'")
                            .arg(QLatin1String(index)))
            .toDouble();
    }
    // The recorded time, set before anybody logs in.
    void recordTime(const QString& value)
    {
        // The value is spliced in as SQL text and not bound, so callers can pass null,
        // current_timestamp or a dateadd expression that the server evaluates.
        auto db = attach();
        run(*db, QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = %1 where ID = 1").arg(value));
        db->close();
    }
    QDateTime timeAsCommitted() { return committed(QStringLiteral("select ZAMAN from INDEKS_ISTATISTIK")).toDateTime(); }
};

TEST_F(IndexStatistics, ARecomputeGivesAFilledTableItsFiguresAndRecordsTheTime)
{
    auto db = attach();
    // made empty, as a company's indexes are, then filled: 1000 keys, 10 groups
    run(*db, QStringLiteral("create table ISTATISTIK_DENEME (ID integer not null primary key, GRUP integer)"));
    run(*db, QStringLiteral("create index IX_ISTATISTIK_DENEME_GRUP on ISTATISTIK_DENEME (GRUP)"));
    // Inserts i from 0 to 999 with GRUP = i mod 10, which makes 1000 distinct keys and 10 groups
    // of 100 rows.
    run(*db, QStringLiteral("execute block as declare i integer = 0; begin while (i < 1000) do begin "
                            "insert into ISTATISTIK_DENEME values (:i, mod(:i, 10)); i = i + 1; end end"));
    // The primary key was declared without a name, so its index name is looked up. The trim drops
    // the padding of the fixed-length catalogue column, which would spoil the later comparison.
    const QString pk = read(*db, QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$RELATION_CONSTRAINTS "
                                                "where RDB$RELATION_NAME = 'ISTATISTIK_DENEME' "
                                                "and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"))
                           .toString();
    // The index was built on an empty table, and filling the table does not refresh its figure: it
    // stays 0 until a recompute.
    EXPECT_EQ(statistics(*db, qPrintable(pk)), 0.0);
    EXPECT_TRUE(read(*db, QStringLiteral("select ZAMAN from INDEKS_ISTATISTIK")).isNull());

    const int hesaplanan = qv::shell::indeksIstatistikleriniHesapla(*db);
    EXPECT_EQ(hesaplanan, read(*db, QStringLiteral("select count(*) from RDB$INDICES "
                                                   "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"))
                              .toInt());
    // The figure is one divided by the number of distinct keys: 1/1000 = 0.001 for the primary key
    // and 1/10 = 0.1 for GRUP.
    EXPECT_NEAR(statistics(*db, qPrintable(pk)), 0.001, 0.0001);
    EXPECT_NEAR(statistics(*db, "IX_ISTATISTIK_DENEME_GRUP"), 0.1, 0.01);
    EXPECT_TRUE(qv::shell::indeksIstatistikZamani(*db).isValid());
    EXPECT_FALSE(qv::shell::indeksIstatistigiEski(*db));

    // a stop asked before the first index leaves everything as it was
    run(*db, QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = null"));
    // The callback is asked before the first index, so the result is 0 indexes. The time stays
    // null as well, and the statistics still count as old; a stopped run must not pass for a
    // finished one.
    EXPECT_EQ(qv::shell::indeksIstatistikleriniHesapla(*db, [] { return true; }), 0);
    EXPECT_TRUE(qv::shell::indeksIstatistigiEski(*db));
    db->close();
}

TEST_F(IndexStatistics, AnOpenRecomputesOnlyWhenTheRecordedTimeIsMissingOrADayOld)
{
    const struct {
        const char* name;
        const char* time;
        bool recomputed;
    } cases[] = {
        {"none recorded", "null", true},
        {"two days old", "dateadd(-2 day to current_timestamp)", true},
        {"an hour old", "dateadd(-1 hour to current_timestamp)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recordTime(QString::fromLatin1(c.time));
        // The spy has to exist before the login, because the open itself starts the work and bitti
        // could otherwise be missed. The signal comes even when nothing was recomputed; its bool
        // tells which case it was.
        QSignalSpy done(Frm_DataModule->Istatistik, &IndeksIstatistigi::bitti);
        loginAs(QStringLiteral("01"), QStringLiteral("admin"));
        const QDateTime before = timeAsCommitted();
        ASSERT_TRUE(done.wait(60000));
        EXPECT_EQ(done.at(0).at(0).toBool(), c.recomputed);
        if (c.recomputed)
            EXPECT_TRUE(timeAsCommitted().isValid() && timeAsCommitted() != before);
        else
            EXPECT_EQ(timeAsCommitted(), before);
        // Closes the company so that the next row's login is a real open and decides again from
        // the newly recorded time.
        Frm_DataModule->IBDatabase->close();
    }
}

TEST_F(IndexStatistics, ALargeBulkChangeAsksForARecompute)
{
    // A current time keeps the login from recomputing by itself. Its bitti is still awaited and
    // then cleared, so that at(0) below belongs to the bulk change.
    recordTime(QStringLiteral("current_timestamp"));
    QSignalSpy done(Frm_DataModule->Istatistik, &IndeksIstatistigi::bitti);
    loginAs(QStringLiteral("01"), QStringLiteral("admin"));
    ASSERT_TRUE(done.wait(60000));
    done.clear();

    // The limit is exclusive: exactly kIstatistikSatirEsigi rows start nothing, one row more
    // starts a recompute.
    qv::shell::topluDegisiklikYapildi(qv::shell::kIstatistikSatirEsigi);
    EXPECT_FALSE(Frm_DataModule->Istatistik->calisiyor());
    qv::shell::topluDegisiklikYapildi(qv::shell::kIstatistikSatirEsigi + 1);
    ASSERT_TRUE(done.wait(60000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
}

TEST_F(IndexStatistics, ClosingTheCompanyStopsARecomputeInTheMiddleOfAStatement)
{
    // another copy is recording its time and has not committed: ours waits on it
    recordTime(QStringLiteral("null"));
    auto other = attach();
    // Holds the uncommitted change to the row with ID 1 until holding.commit(), so the program's
    // own write to that row has to wait. The statement gets an inner block so that it is gone
    // before the transaction ends.
    qv::data::Transaction holding(other.get());
    {
        qv::data::Statement st(other.get(), &holding);
        st.setSql(QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = null where ID = 1"));
        st.execute();
    }

    loginAs(QStringLiteral("01"), QStringLiteral("admin"));
    ASSERT_TRUE(Frm_DataModule->Istatistik->calisiyor());
    // MON$STATE = 1 marks a statement that is executing. Finding exactly one shows that the
    // recompute has reached its final write and is blocked there, so the close below lands in the
    // middle of a statement and not between two.
    const QString waiting = QStringLiteral(
        "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> current_connection "
        "and MON$SQL_TEXT containing 'update or insert into INDEKS_ISTATISTIK'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return read(*other, waiting).toInt() == 1; }, 60000));

    // The other transaction still holds the row, so the wait cannot end by itself: the close has
    // to break it off, and calisiyor must be false as soon as close returns.
    Frm_DataModule->IBDatabase->close();
    EXPECT_FALSE(Frm_DataModule->Istatistik->calisiyor());

    // nothing half done is left: the other copy finishes, its time is still
    // missing, and the company opens and recomputes
    holding.commit();
    EXPECT_TRUE(read(*other, QStringLiteral("select ZAMAN from INDEKS_ISTATISTIK")).isNull());
    // No foreign user attachment may remain, neither the company's nor one the recompute worked
    // on.
    EXPECT_EQ(read(*other, QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                          "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"))
                  .toInt(),
              0);
    other->close();
    QSignalSpy done(Frm_DataModule->Istatistik, &IndeksIstatistigi::bitti);
    loginAs(QStringLiteral("01"), QStringLiteral("admin"));
    ASSERT_TRUE(done.wait(60000));
    EXPECT_TRUE(timeAsCommitted().isValid());
}

} // namespace
