// The kept balances' upkeep as the program runs it: a check at every company
// open on an attachment of its own, an administrator told of what it mended,
// and two copies never running the same check or fold at once.

#include "shell/bakiyebakimi.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/passwords.h"
#include "tests/platform/support.h"
#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <mutex>
#include <thread>

namespace {

using qv::shell::BakiyeBakimi;

class KeptBalanceUpkeep : public qv::test::ShellFixture {
protected:
    KeptBalanceUpkeep()
    {
        Frm_DataModule->Bakim->setAcilistaBaslar(true);
        addCompany(QStringLiteral("01"), QStringLiteral("SIRKET"));
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addUser(QStringLiteral("kasiyer"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("HIZLI_SATIS")});
    }

    QString companyFile() const { return databaseFolder() + QStringLiteral("/SIRKET.FDB"); }

    // Another copy's attachment to the company, outside the data module.
    std::unique_ptr<qv::data::Database> attach()
    {
        auto db = std::make_unique<qv::data::Database>();
        db->setDatabaseName(companyFile());
        db->open();
        return db;
    }

    static void run(qv::data::Database& db, const QString& sql, const QVariantList& params = {})
    {
        qv::data::Transaction tr(&db);
        qv::data::Statement st(&db, &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        tr.commit();
    }
    static QVariant read(qv::data::Database& db, const QString& sql, const QVariantList& params = {})
    {
        qv::data::Transaction tr(&db);
        const QVariant v = qv::data::selectValue(&db, &tr, sql, params);
        tr.commit();
        return v;
    }

    // An account whose kept balance lost 15 of its 40 (as a broken fold
    // left it), committed before anybody logs in.
    void breakAnAccount()
    {
        auto db = attach();
        run(*db, QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (7, 'C-7', 'Çınar Ltd')"));
        run(*db, QStringLiteral("insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR) values (7, 1, 25)"));
        run(*db, QStringLiteral("insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR) values (7, 1, 15)"));
        run(*db, QStringLiteral("delete from CARI_BAKIYE where CARI_ID = 7 and BORC = 15"));
        db->close();
    }

    // An account's March whose monthly totals lost 15 of its 40, committed
    // before anybody logs in. Its group starts before the VAT rows' on any
    // number of workers.
    void breakAMonth()
    {
        auto db = attach();
        run(*db, QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (7, 'C-7', 'Çınar Ltd')"));
        run(*db, QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, BORC_ALACAK, TUTAR) "
                                "values (7, '2024-03-04', 1, 25)"));
        run(*db, QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, BORC_ALACAK, TUTAR) "
                                "values (7, '2024-03-11', 1, 15)"));
        run(*db, QStringLiteral("delete from CARI_AYLIK_TOPLAM where CARI_ID = 7 and BORC = 15"));
        db->close();
    }

    // Logs in and waits until the check of the open is done and told.
    void loginAndWaitForTheCheck(const QString& user)
    {
        QSignalSpy done(Frm_DataModule->Bakim, &BakiyeBakimi::denetimBitti);
        loginAs(QStringLiteral("01"), user);
        ASSERT_TRUE(done.wait(30000));
    }

    qv::data::Numeric balance7()
    {
        return committed(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = 7"))
            .value<qv::data::Numeric>();
    }
    static qv::data::Numeric debit7(qv::data::Database& db)
    {
        return read(db, QStringLiteral("select sum(BORC) from CARI_BAKIYE where CARI_ID = 7")).value<qv::data::Numeric>();
    }
};

TEST_F(KeptBalanceUpkeep, TheCheckAtLoginMendsAndTellsAnAdministratorOnce)
{
    breakAnAccount();

    // a cashier's login mends it, but the telling waits for an administrator
    loginAndWaitForTheCheck(QStringLiteral("kasiyer"));
    EXPECT_EQ(balance7(), qv::data::Numeric::fromInteger(40));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BAKIYE_ONARIM where GORULDU = 0")).toInt(), 1);

    loginAndWaitForTheCheck(QStringLiteral("admin"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Bakiye Denetimi"));
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("Cari C-7: hareketlere göre düzeltme: borç 15")))
        << dialogs.messages()[0].text.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BAKIYE_ONARIM where GORULDU = 0")).toInt(), 0);

    // nothing new: the next open says nothing
    dialogs.clear();
    loginAndWaitForTheCheck(QStringLiteral("admin"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(balance7(), qv::data::Numeric::fromInteger(40));
}

TEST_F(KeptBalanceUpkeep, TheCheckRunsBesideTheWindowsAndStopsWithTheCompany)
{
    // the company is in use while the check runs, and a close does not wait
    // for the fold's next turn
    loginAs(QStringLiteral("01"), QStringLiteral("admin"));
    EXPECT_TRUE(Frm_DataModule->Bakim->calisiyor());
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (8, 'C-8', 'Ada')"));
    Frm_DataModule->IBDatabase->close();
    EXPECT_FALSE(Frm_DataModule->Bakim->calisiyor());
}

TEST_F(KeptBalanceUpkeep, ACloseWhileTheGroupsRunEndsThemAndLeavesEachWholeOrUndone)
{
    breakAMonth();
    // The VAT rows' group logs a mend of its own, then runs on as a big
    // company's would.
    {
        auto db = attach();
        run(*db, QStringLiteral(
                     "create or alter procedure SP_DENETLE_BELGE_KDV "
                     "returns (TABLO varchar(31), ANAHTAR varchar(60), ACIKLAMA varchar(250)) as "
                     "declare I bigint = 0; "
                     "begin "
                     "  insert into BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA) "
                     "    values (gen_id(GEN_BAKIYE_ONARIM_ID, 1), current_timestamp, 'BELGE_KDV', 'yarim', 'yarim'); "
                     "  while (I < 4000000000) do I = I + 1; "
                     "  suspend; "
                     "end"));
        db->close();
    }
    QSignalSpy done(Frm_DataModule->Bakim, &BakiyeBakimi::denetimBitti);
    loginAs(QStringLiteral("01"), QStringLiteral("kasiyer"));
    auto watcher = attach();
    const auto running = [&] {
        return read(*watcher, QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                             "and MON$ATTACHMENT_ID <> current_connection "
                                             "and MON$SQL_TEXT containing 'SP_DENETLE_BELGE_KDV'"))
                   .toInt()
               == 1;
    };
    // the monthly totals' group is done and committed, the VAT rows' still runs
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return running()
                   && read(*watcher,
                           QStringLiteral("select count(*) from BAKIYE_ONARIM where TABLO = 'CARI_AYLIK_TOPLAM'"))
                              .toInt()
                          == 1;
        },
        60000));

    Frm_DataModule->IBDatabase->close();
    EXPECT_FALSE(Frm_DataModule->Bakim->calisiyor());
    EXPECT_FALSE(running());
    // no attachment of the check is left, nor its check row held
    EXPECT_EQ(read(*watcher, QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                            "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"))
                  .toInt(),
              0);
    EXPECT_NO_THROW(run(*watcher, QStringLiteral("update BAKIYE_BAKIM set ZAMAN = current_timestamp where ID = 1")));
    // the month's mend stands; the cancelled group's is gone with it
    EXPECT_EQ(read(*watcher, QStringLiteral("select sum(BORC) from CARI_AYLIK_TOPLAM where CARI_ID = 7"))
                  .value<qv::data::Numeric>(),
              qv::data::Numeric::fromInteger(40));
    EXPECT_EQ(read(*watcher, QStringLiteral("select count(*) from BAKIYE_ONARIM where TABLO = 'BELGE_KDV'")).toInt(), 0);
    // a check cut short reports nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
}

TEST_F(KeptBalanceUpkeep, TwoCopiesNeverCheckOrFoldAtOnce)
{
    breakAnAccount();
    auto mine = attach();
    auto other = attach();

    // the other copy is in the middle of a check, then of a fold
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        qv::data::Transaction holding(other.get());
        qv::data::Statement st(other.get(), &holding);
        st.setSql(QStringLiteral("update BAKIYE_BAKIM set ZAMAN = current_timestamp where ID = ?"));
        st.setParams({row});
        st.execute();

        if (row == 1)
            EXPECT_FALSE(qv::shell::bakiyeleriDenetle(*mine).has_value());
        else
            EXPECT_FALSE(qv::shell::bakiyeleriTopla(*mine).has_value());
        holding.rollback();
    }
    EXPECT_EQ(debit7(*mine), qv::data::Numeric::fromInteger(25));

    // once it is done, the check mends, and a second check finds nothing
    const auto onarimlar = qv::shell::bakiyeleriDenetle(*mine);
    ASSERT_TRUE(onarimlar.has_value());
    ASSERT_EQ(onarimlar->size(), 1);
    EXPECT_EQ(onarimlar->at(0).tablo, QStringLiteral("CARI_BAKIYE"));
    EXPECT_EQ(onarimlar->at(0).anahtar, QStringLiteral("CARI_ID 7"));
    EXPECT_TRUE(qv::shell::bakiyeleriDenetle(*other)->isEmpty());

    // a fold gathers the key's two rows into one
    EXPECT_EQ(qv::shell::bakiyeleriTopla(*mine), 1);
    EXPECT_EQ(read(*mine, QStringLiteral("select count(*) from CARI_BAKIYE where CARI_ID = 7")).toInt(), 1);
    EXPECT_EQ(debit7(*mine), qv::data::Numeric::fromInteger(40));
    // the next turn of any copy looks only at what was written since, and a
    // row behind it is gathered by a turn over every key
    EXPECT_EQ(qv::shell::bakiyeleriTopla(*other), 0);
    run(*mine, QStringLiteral("insert into CARI_BAKIYE (CARI_ID, TX_NO, BORC) values (7, 1, 0.5)"));
    EXPECT_EQ(qv::shell::bakiyeleriTopla(*other), 0);
    EXPECT_EQ(qv::shell::bakiyeleriTopla(*other, qv::shell::Toplama::Hepsi), 1);
    EXPECT_EQ(read(*mine, QStringLiteral("select count(*) from CARI_BAKIYE where CARI_ID = 7")).toInt(), 1);
    EXPECT_EQ(debit7(*mine), qv::data::Numeric(405, 1));
}

TEST_F(KeptBalanceUpkeep, AStopThatFindsTheWorkerBetweenTwoStatementsStillEndsTheNextOne)
{
    // another copy holds a row the worker's next statement waits on
    auto other = attach();
    qv::data::Transaction holding(other.get());
    {
        qv::data::Statement st(other.get(), &holding);
        st.setSql(QStringLiteral("update BAKIYE_BAKIM set ZAMAN = current_timestamp where ID = 1"));
        st.execute();
    }

    std::mutex kilit;
    bool dur = false;
    qv::data::Database* kayit = nullptr;
    std::promise<void> hazir;
    std::promise<void> basla;
    std::thread isci([&, baslaninca = basla.get_future()] {
        try {
            qv::shell::ArkaBaglanti baglanti(companyFile(), QString(), QString(), kilit, kayit);
            hazir.set_value();
            // the stop's first cancel comes now, with nothing running
            baslaninca.wait();
            qv::data::TransactionOptions bekle;
            bekle.wait = true;
            qv::data::Transaction tr(&baglanti.db(), bekle);
            qv::data::Statement st(&baglanti.db(), &tr);
            st.setSql(QStringLiteral("update BAKIYE_BAKIM set ZAMAN = current_timestamp where ID = 1"));
            st.execute();
        } catch (const qv::data::DbError&) {
        }
    });
    hazir.get_future().wait();

    auto durdu = std::async(std::launch::async, [&] { qv::shell::ArkaBaglanti::durdur(kilit, dur, kayit, isci); });
    EXPECT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard lock(kilit);
        return dur;
    }));
    basla.set_value();
    const bool ended = durdu.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(ended);
    // lets a worker the stop did not reach go, so the test itself ends
    holding.rollback();
    durdu.wait();
}

} // namespace
