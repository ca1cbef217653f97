// Several copies of the program, each from a folder of its own as on its own
// machine, sharing one company through a Firebird server.

#include "data/database.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/paths.h"
#include "shell/bakiyebakimi.h"
#include "shell/companyfiles.h"
#include "shell/dbsettings.h"
#include "tests/server/fbserver.h"
#include "tests/server/keptbalances.h"
#include "tests/server/programcopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using namespace qv;
using qv::test::Copy;
using qv::test::FirebirdServer;
using qv::test::Remote;

// One server and one company for the whole suite: the first copy's first
// start builds it on the server.
class OneCompanyOnAServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            server = new FirebirdServer;
            Copy first(server->remoteFolder(), FirebirdServer::password());
            firstStart = first.start();
            firstStartEnded = first.quit();
        } catch (const std::exception& e) {
            setupError = QString::fromUtf8(e.what());
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(setupError.isEmpty()) << setupError.toStdString();
        ASSERT_TRUE(server->isRunning()) << server->log().toStdString();
    }

    static QString companyFile() { return test::companyDatabase(*server); }

    static std::unique_ptr<Copy> copy()
    {
        return std::make_unique<Copy>(server->remoteFolder(), FirebirdServer::password());
    }

    static inline FirebirdServer* server = nullptr;
    static inline QStringList firstStart;
    static inline bool firstStartEnded = false;
    static inline QString setupError;
};

// An account and a product of their own, so a test reads only its own ledgers.
std::pair<int, int> newAccountAndProduct(const QString& file, const QString& code)
{
    Remote company(file);
    const int account = company.insert(
        QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (gen_id(GEN_CARI_ID, 1), ?, ?) returning ID"),
        {QStringLiteral("C-") + code, QStringLiteral("MÜŞTERİ ") + code});
    const int product = company.insert(
        QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV) values (gen_id(GEN_STOK_ID, 1), ?, ?, 0) returning ID"),
        {QStringLiteral("S-") + code, QStringLiteral("ÜRÜN ") + code});
    return {account, product};
}

// A sum over no rows (NULL) reads as an amount no test expects.
data::Numeric num(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<data::Numeric>())
        return v.value<data::Numeric>();
    return data::Numeric::parse(v.toString()).value_or(data::Numeric(-999999, 0));
}

TEST_F(OneCompanyOnAServer, AFirstStartOnTheServersFolderBuildsTheCompanyThereAndLogsIn)
{
    ASSERT_FALSE(firstStart.isEmpty());
    EXPECT_EQ(firstStart.last(), QStringLiteral("GIRIS 01")) << firstStart.join('\n').toStdString();
    EXPECT_TRUE(firstStartEnded);

    // The files are the server's, in its folder, under the names the login opens.
    Remote firma(shell::databaseFile(server->remoteFolder(), QStringLiteral("FIRMA.FDB")));
    EXPECT_EQ(firma.value(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
    EXPECT_EQ(firma.value(QStringLiteral("select count(*) from KULLANICI")).toInt(), 1);
    const QString dataYol = firma.value(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
    EXPECT_TRUE(QFileInfo::exists(server->dataFolder() + u'/' + dataYol + QStringLiteral(".Fdb"))) << dataYol.toStdString();
    Remote company(companyFile());
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from TANIMLAR")).toInt(), 1);

    // Another machine's first start finds it all there and touches nothing:
    // no administrator is asked for, and it logs in.
    auto second = copy();
    const QStringList lines = second->start();
    EXPECT_EQ(lines.last(), QStringLiteral("GIRIS 01")) << lines.join('\n').toStdString() << second->errors().toStdString();
    EXPECT_TRUE(second->quit());
    EXPECT_EQ(firma.value(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
    EXPECT_EQ(firma.value(QStringLiteral("select count(*) from KULLANICI")).toInt(), 1);
}

TEST_F(OneCompanyOnAServer, WithoutTheDatabasePasswordSettingNoCopyGetsIn)
{
    Copy stranger(server->remoteFolder(), QString());
    const QStringList lines = stranger.start();
    EXPECT_FALSE(stranger.loggedIn()) << lines.join('\n').toStdString();
    ASSERT_FALSE(lines.filter(QStringLiteral("MESAJ ")).isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(OneCompanyOnAServer, ANewCompanyIsMadeOnTheServer)
{
    // As the companies window of a copy whose settings name the server.
    const test::ServerSettings settings;

    const QDateTime at = QDateTime::currentDateTime();
    const QString name = shell::createCompanyDatabase(server->remoteFolder(), at);
    EXPECT_TRUE(QFileInfo::exists(server->dataFolder() + u'/' + name + QStringLiteral(".Fdb")));
    Remote company(shell::companyDatabaseFile(server->remoteFolder(), name));
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from TANIMLAR")).toInt(), 1);
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    // The name is never taken twice: the existing company is left as it is.
    EXPECT_THROW(shell::createCompanyDatabase(server->remoteFolder(), at), std::exception);
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from TANIMLAR")).toInt(), 1);
}

TEST_F(OneCompanyOnAServer, TwoCopiesSavingInvoicesToOneAccountAndProductAtOnceLoseNothing)
{
    const auto [account, product] = newAccountAndProduct(companyFile(), QStringLiteral("ORTAK"));
    Remote company(companyFile());

    const int each = 100;
    auto a = copy();
    auto b = copy();
    ASSERT_TRUE(a->start().last().startsWith(QStringLiteral("GIRIS"))) << a->errors().toStdString();
    ASSERT_TRUE(b->start().last().startsWith(QStringLiteral("GIRIS"))) << b->errors().toStdString();
    const QString work = QStringLiteral("faturalar %1 %2 %3").arg(account).arg(product).arg(each);
    // Both at once: each is told before either is answered.
    a->post(work);
    b->post(work);
    const QStringList fromA = a->answer();
    const QStringList fromB = b->answer();
    EXPECT_TRUE(fromA.isEmpty()) << fromA.join('\n').toStdString();
    EXPECT_TRUE(fromB.isEmpty()) << fromB.join('\n').toStdString();
    EXPECT_TRUE(a->quit());
    EXPECT_TRUE(b->quit());

    // They did work side by side: in the order saved, the copy changes.
    int turns = 0;
    {
        data::Transaction tr(&company.db);
        data::Statement st(&company.db, &tr);
        st.setSql(QStringLiteral("select ACIKLAMA from FATURA where CARI_ID = ? order by ID"));
        st.setParams({account});
        QString last;
        for (st.execute(); !st.eof(); st.next()) {
            const QString copyName = st.field(0).asString();
            turns += !last.isEmpty() && copyName != last;
            last = copyName;
        }
    }
    EXPECT_GT(turns, 1);

    const QVariantList acc{account};
    const QVariantList prod{product};
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from FATURA where CARI_ID = ?"), acc).toInt(), 2 * each);
    const data::Numeric total = num(company.value(QStringLiteral("select sum(GENEL_TOPLAM) from FATURA where CARI_ID = ?"), acc));
    EXPECT_EQ(total, data::Numeric::fromInteger(2 * each * 10));
    EXPECT_EQ(num(company.value(QStringLiteral("select sum(BORC) from CARI_HAREKET where CARI_ID = ?"), acc)), total);
    EXPECT_EQ(num(company.value(QStringLiteral("select sum(BORC) - sum(ALACAK) from CARI_BAKIYE where CARI_ID = ?"), acc)), total);
    EXPECT_EQ(num(company.value(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), acc)), total);
    const data::Numeric out = data::Numeric::fromInteger(-2 * each);
    EXPECT_EQ(num(company.value(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), prod)), out);
    EXPECT_EQ(num(company.value(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ?"), prod)), out);
}

TEST_F(OneCompanyOnAServer, ConflictsWithAnotherCopySurfaceWithTheirTurkishMessages)
{
    auto a = copy();
    auto b = copy();
    ASSERT_TRUE(a->start().last().startsWith(QStringLiteral("GIRIS"))) << a->errors().toStdString();
    ASSERT_TRUE(b->start().last().startsWith(QStringLiteral("GIRIS"))) << b->errors().toStdString();

    EXPECT_EQ(b->send(QStringLiteral("oku")), QStringList());
    EXPECT_EQ(a->send(QStringLiteral("ayar 000100")), QStringList());
    // a has not saved yet: b's change meets it and waits for nothing.
    EXPECT_EQ(b->send(QStringLiteral("ayar 000200")), QStringList{data::DbError::conflictText()});
    EXPECT_EQ(a->send(QStringLiteral("ayar_kaydet")), QStringList());
    // a has saved: what b read is no longer there, and b never writes over it.
    EXPECT_EQ(b->send(QStringLiteral("ayar 000300")), QStringList{data::DbError::rowChangedText()});
    EXPECT_TRUE(a->quit());
    EXPECT_TRUE(b->quit());

    Remote company(companyFile());
    EXPECT_EQ(company.value(QStringLiteral("select FATURA_NO from TANIMLAR")).toString(), QStringLiteral("000100"));
}

TEST_F(OneCompanyOnAServer, TheServerStoppedInTheMiddleOfASaveLeavesNothingHalfPosted)
{
    const auto [held, heldItem] = newAccountAndProduct(companyFile(), QStringLiteral("BEKLEYEN"));
    const auto [busy, busyItem] = newAccountAndProduct(companyFile(), QStringLiteral("SÜREN"));
    auto a = copy();
    auto b = copy();
    ASSERT_TRUE(a->start().last().startsWith(QStringLiteral("GIRIS"))) << a->errors().toStdString();
    ASSERT_TRUE(b->start().last().startsWith(QStringLiteral("GIRIS"))) << b->errors().toStdString();

    // a has posted an invoice and not saved it; b saves one invoice after
    // another, and the server goes away wherever b happens to be.
    const QString heldInvoice = QStringLiteral("fatura %1 %2").arg(held).arg(heldItem);
    EXPECT_EQ(a->send(heldInvoice), QStringList());
    b->post(QStringLiteral("faturalar %1 %2 1000000").arg(busy).arg(busyItem));
    {
        Remote company(companyFile());
        const QDeadlineTimer deadline(60000);
        while (company.value(QStringLiteral("select count(*) from FATURA where CARI_ID = ?"), {busy}).toInt() < 5
               && !deadline.hasExpired())
            QThread::msleep(20);
    }
    server->kill();

    EXPECT_EQ(b->answer(), QStringList{data::DbError::connectionLostText()});
    EXPECT_EQ(a->send(QStringLiteral("kaydet")), QStringList{data::DbError::connectionLostText()});
    // It goes on saying so, and neither hangs nor crashes.
    EXPECT_EQ(a->send(heldInvoice), QStringList{data::DbError::connectionLostText()});
    EXPECT_TRUE(a->quit()) << a->errors().toStdString();
    EXPECT_TRUE(b->quit()) << b->errors().toStdString();
    // A copy started meanwhile says the same and does not get in.
    {
        auto late = copy();
        const QStringList lines = late->start();
        EXPECT_FALSE(late->loggedIn());
        EXPECT_TRUE(lines.contains(QStringLiteral("MESAJ ") + data::DbError::connectionLostText()))
            << lines.join('\n').toStdString();
    }

    server->start();
    Remote company(companyFile());
    const auto count = [&](const char* sql, int id) {
        return company.value(QString::fromLatin1(sql), {id}).toInt();
    };
    const auto amount = [&](const char* sql, int id) { return num(company.value(QString::fromLatin1(sql), {id})); };
    // Nothing of the unsaved invoice.
    EXPECT_EQ(count("select count(*) from FATURA where CARI_ID = ?", held), 0);
    EXPECT_EQ(count("select count(*) from CARI_HAREKET where CARI_ID = ?", held), 0);
    EXPECT_EQ(count("select count(*) from CARI_BAKIYE where CARI_ID = ?", held), 0);
    EXPECT_EQ(count("select count(*) from STOK_HAREKET where STOK_ID = ?", heldItem), 0);
    EXPECT_EQ(count("select count(*) from STOK_BAKIYE where STOK_ID = ?", heldItem), 0);
    // Every invoice b saved is whole, with every movement and balance; the
    // one it was saving is there whole or not at all.
    const int saved = count("select count(*) from FATURA where CARI_ID = ?", busy);
    EXPECT_GE(saved, 5);
    const data::Numeric total = data::Numeric::fromInteger(10 * saved);
    EXPECT_EQ(count("select count(*) from FATURA_SATIR s join FATURA f on f.ID = s.FATURA_ID where f.CARI_ID = ?", busy), saved);
    EXPECT_EQ(amount("select sum(GENEL_TOPLAM) from FATURA where CARI_ID = ?", busy), total);
    EXPECT_EQ(amount("select sum(BORC) from CARI_HAREKET where CARI_ID = ?", busy), total);
    EXPECT_EQ(amount("select sum(BORC) - sum(ALACAK) from CARI_BAKIYE where CARI_ID = ?", busy), total);
    EXPECT_EQ(amount("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?", busyItem), data::Numeric::fromInteger(-saved));
    EXPECT_EQ(amount("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ?", busyItem), data::Numeric::fromInteger(-saved));

    // The server is back: a copy logs in and saves.
    auto again = copy();
    const QStringList lines = again->start();
    ASSERT_EQ(lines.last(), QStringLiteral("GIRIS 01")) << lines.join('\n').toStdString();
    EXPECT_EQ(again->send(heldInvoice), QStringList());
    EXPECT_EQ(again->send(QStringLiteral("kaydet")), QStringList());
    EXPECT_TRUE(again->quit());
    EXPECT_EQ(count("select count(*) from FATURA where CARI_ID = ?", held), 1);
    EXPECT_EQ(amount("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ?", heldItem), data::Numeric::fromInteger(-1));
}

// Every kept table equals its ledger, as plain sums of their own see it.
void expectKeptTablesEqualTheirLedgers(Remote& company, const char* when)
{
    for (const test::KeptTableComparison& t : test::compareKeptTables(company.db))
        EXPECT_TRUE(t.differences.isEmpty()) << when << ": " << t.differences.join('\n').toStdString();
}

TEST_F(OneCompanyOnAServer, TheServerKilledInTheMiddleOfSavesOnOneAccountLeavesEveryKeptTableEqualToItsLedger)
{
    const auto [account, product] = newAccountAndProduct(companyFile(), QStringLiteral("ÖLDÜRÜLEN"));
    int taxed = 0, box = 0, bank = 0;
    int mendsBefore = 0;
    {
        Remote company(companyFile());
        // A second rate, so a document's VAT summary has two rows.
        taxed = company.insert(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV) "
                                              "values (gen_id(GEN_STOK_ID, 1), 'S-KDV20', 'ÜRÜN KDV 20', 20) returning ID"),
                               {});
        box = company.insert(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'NAKİT') returning ID"), {});
        bank = company.insert(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) "
                                             "values (gen_id(GEN_BANKA_ID, 1), 'B-ÖLDÜRÜLEN', 'BANKA') returning ID"),
                              {});
        mendsBefore = company.value(QStringLiteral("select count(*) from BAKIYE_ONARIM")).toInt();
    }
    const QString lines = QStringLiteral("%1 %2").arg(product).arg(taxed);
    // A till sale paid in cash with a bank voucher; an invoice with an order:
    // every kept table has a row on the same keys in each.
    const QString sale = QStringLiteral("satis %1 %2 %3").arg(account).arg(box).arg(lines);
    const QString voucher = QStringLiteral("banka %1 %2").arg(account).arg(bank);
    const QString invoice = QStringLiteral("fatura %1 %2 ; siparis %1 %2").arg(account).arg(lines);

    // The server goes away at another point of the saves each time: a post,
    // a commit, a copy's fold.
    for (const int extraMs : {0, 7, 23, 61}) {
        SCOPED_TRACE(extraMs);
        auto holder = copy();
        auto a = copy();
        auto b = copy();
        for (Copy* c : {holder.get(), a.get(), b.get()}) {
            ASSERT_TRUE(c->start().last().startsWith(QStringLiteral("GIRIS"))) << c->errors().toStdString();
            // Folds in every copy beside the saves, not once a minute.
            ASSERT_EQ(c->send(QStringLiteral("bakim 100")), QStringList());
        }
        // The holder has a sale on the account and products open, unsaved,
        // while the others save one after another on the same keys.
        ASSERT_EQ(holder->send(sale), QStringList());
        ASSERT_EQ(holder->send(voucher), QStringList());
        Remote company(companyFile());
        const auto saved = [&] {
            return company.value(QStringLiteral("select count(*) from FATURA where CARI_ID = ?"), {account}).toInt();
        };
        const int before = saved();
        a->post(QStringLiteral("tekrar 1000000 %1 ; %2").arg(sale, voucher));
        b->post(QStringLiteral("tekrar 1000000 ") + invoice);
        const QDeadlineTimer deadline(60000);
        while (saved() < before + 20 && !deadline.hasExpired())
            QThread::msleep(10);
        QThread::msleep(extraMs);
        server->kill();

        EXPECT_EQ(a->answer(), QStringList{data::DbError::connectionLostText()});
        EXPECT_EQ(b->answer(), QStringList{data::DbError::connectionLostText()});
        EXPECT_EQ(holder->send(QStringLiteral("kaydet")), QStringList{data::DbError::connectionLostText()});
        for (Copy* c : {holder.get(), a.get(), b.get()})
            EXPECT_TRUE(c->quit()) << c->errors().toStdString();

        server->start();
        Remote fresh(companyFile());
        EXPECT_GE(fresh.value(QStringLiteral("select count(*) from FATURA where CARI_ID = ?"), {account}).toInt(),
                  before + 20);
        expectKeptTablesEqualTheirLedgers(fresh, "after the restart");
    }

    // The check finds nothing to mend after the kills.
    {
        Remote company(companyFile());
        const auto mends = shell::bakiyeleriDenetle(company.db);
        ASSERT_TRUE(mends.has_value());
        for (const shell::BakiyeOnarimi& m : *mends)
            ADD_FAILURE() << "before the sweep: " << m.tablo.toStdString() << " " << m.aciklama.toStdString();
    }
    // A kill can leave a page marked swept while it holds a killed
    // transaction's rows; a sweep that passes over it would then count them
    // as committed (the copies turned the automatic one off). Validation
    // first sets the marks right; after the sweep, validation (read-only, it
    // wants the database to itself) finds no error and the check nothing.
    server->gfix(companyFile(), {QStringLiteral("-v"), QStringLiteral("-full")});
    server->gfix(companyFile(), {QStringLiteral("-sweep")});
    const QString validation = server->gfix(companyFile(), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n")});
    EXPECT_EQ(FirebirdServer::validationErrors(validation), QStringList()) << validation.toStdString();

    Remote company(companyFile());
    // Nothing was mended on the way either, by a copy's check at its start.
    EXPECT_EQ(company.value(QStringLiteral("select count(*) from BAKIYE_ONARIM")).toInt(), mendsBefore);
    const auto mends = shell::bakiyeleriDenetle(company.db);
    ASSERT_TRUE(mends.has_value());
    for (const shell::BakiyeOnarimi& m : *mends)
        ADD_FAILURE() << m.tablo.toStdString() << " " << m.aciklama.toStdString();
}


// Three tills of three machines scan the same products into their sales at
// once and close them, two in cash and one by card: every sale is paid (no
// copy meets another's lock, the quick-sale counter included), and the
// stock, the cash boxes and every kept table add up to what was sold.
TEST_F(OneCompanyOnAServer, TillsSellingTheSameProductsAtOnceEachCloseEverySale)
{
    Remote company(companyFile());
    const auto product = [&](const QString& code, const QString& barcode) {
        return company.insert(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, BARKOD, KDV, HIZLI_SATIS_FIYAT) "
                                             "values (gen_id(GEN_STOK_ID, 1), ?, ?, ?, 0, 10) returning ID"),
                              {code, QStringLiteral("ÜRÜN ") + code, barcode});
    };
    const int bread = product(QStringLiteral("KASA-1"), QStringLiteral("8690000000012"));
    const int water = product(QStringLiteral("KASA-2"), QStringLiteral("8690000000029"));
    const int walkIn = company.insert(
        QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (gen_id(GEN_CARI_ID, 1), 'PERAKENDE', 'PERAKENDE') returning ID"), {});
    const int depot = company.insert(
        QStringLiteral("insert into DEPO (ID, DEPO_KODU, DEPO_ADI) values (gen_id(GEN_DEPO_ID, 1), 'KASA', 'MAĞAZA') returning ID"), {});
    const int cash = company.insert(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'TEZGAH') returning ID"), {});
    const int pos = company.insert(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'POS') returning ID"), {});
    {
        data::Transaction tr(&company.db);
        data::Statement st(&company.db, &tr);
        // The counter as a shop's first sale left it.
        st.setSql(QStringLiteral("update TANIMLAR set HIZLI_SATIS_CARI = ?, HIZLI_SATIS_DEPO = ?, NAKIT_KASA = ?, "
                                 "KREDI_KARTI_KASA = ?, HIZLI_SATIS_NO = '000000'"));
        st.setParams({walkIn, depot, cash, pos});
        st.execute();
        tr.commit();
    }

    const int sales = 4;
    std::vector<std::unique_ptr<Copy>> tills;
    for (int i = 0; i < 3; ++i) {
        tills.push_back(copy());
        ASSERT_TRUE(tills.back()->start().last().startsWith(QStringLiteral("GIRIS"))) << tills.back()->errors().toStdString();
    }
    for (int i = 0; i < 3; ++i)
        tills[i]->post(QStringLiteral("kasa %1 %2 8690000000012 8690000000029 8690000000012")
                           .arg(sales)
                           .arg(i == 2 ? QStringLiteral("kart") : QStringLiteral("nakit")));
    for (auto& till : tills) {
        const QStringList shown = till->answer();
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_TRUE(till->quit());
    }

    const auto count = [&](const char* sql, QVariantList params) { return company.value(QString::fromLatin1(sql), params).toInt(); };
    const auto amount = [&](const char* sql, QVariantList params) { return num(company.value(QString::fromLatin1(sql), params)); };
    EXPECT_EQ(count("select count(*) from FATURA where TIPI = 80 and CARI_ID = ?", {walkIn}), 3 * sales);
    EXPECT_EQ(amount("select sum(GENEL_TOPLAM) from FATURA where TIPI = 80 and CARI_ID = ?", {walkIn}),
              data::Numeric::fromInteger(3 * sales * 30));
    EXPECT_EQ(count("select count(*) from KAPALI_FATURA where CARI_ID = ?", {walkIn}), 3 * sales);
    for (const auto& [item, sold] : {std::pair{bread, 3 * sales * 2}, std::pair{water, 3 * sales}}) {
        EXPECT_EQ(amount("select sum(CIKIS - GIRIS) from STOK_HAREKET where STOK_ID = ?", {item}), data::Numeric::fromInteger(sold));
        EXPECT_EQ(amount("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ? and DEPO_ID = ?", {item, depot}),
                  data::Numeric::fromInteger(-sold));
    }
    for (const auto& [box, takings] : {std::pair{cash, 2 * sales * 30}, std::pair{pos, sales * 30}}) {
        EXPECT_EQ(amount("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?", {box}),
                  data::Numeric::fromInteger(takings));
        EXPECT_EQ(amount("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_BAKIYE where KASA_ID = ?", {box}),
                  data::Numeric::fromInteger(takings));
    }
    expectKeptTablesEqualTheirLedgers(company, "after the tills");
}

} // namespace
