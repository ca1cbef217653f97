#include "app/firststart.h"
#include "data/database.h"
#include "data/dberror.h"
#include "data/fbapi.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/guncelleme.h"
#include "db/surum.h"
#include "db/yapi.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "tests/documents_db/kept.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qv;

QVariant oku(const QString& path, const QString& sql)
{
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    data::Transaction tr(&d);
    return data::selectValue(&d, &tr, sql);
}

int surumu(const QString& path)
{
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    return db::veritabaniSurumu(d);
}

db::Yapi yapisi(const QString& path)
{
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    return db::yapiOku(d);
}

// A database an earlier build made, restored from its backup into `path`.
void geriYukle(const QString& path, const QString& yedek)
{
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral(QV_FIXTURES "/") + yedek, path});
    EXPECT_TRUE(gbak.waitForFinished(120000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
}

QString geriYukle(const QTemporaryDir& dir, const QString& yedek = QStringLiteral("eski_firma.fbk"))
{
    const QString path = dir.filePath(QStringLiteral("ESKI.FDB"));
    geriYukle(path, yedek);
    return path;
}

// Pages no table names: what a run killed while the engine committed new
// tables leaves.
int artikSayfalar(const QString& path)
{
    return oku(path, QStringLiteral("select count(*) from RDB$PAGES P where not exists "
                                    "(select 1 from RDB$RELATIONS R where R.RDB$RELATION_ID = P.RDB$RELATION_ID)"))
        .toInt();
}

// What the documents and ledgers hold, which no upgrade may change.
QString defterler(const QString& path)
{
    return oku(path, QStringLiteral(
                         "select (select count(*) || '/' || sum(MIKTAR) from STOK_HAREKET) || ' ' || "
                         "(select count(*) || '/' || sum(BORC) || '/' || sum(ALACAK) from CARI_HAREKET) || ' ' || "
                         "(select count(*) from KASA_HAREKET) || ' ' || "
                         "(select count(*) || '/' || sum(GENEL_TOPLAM) from FATURA) || ' ' || "
                         "(select count(*) from IRSALIYE) || ' ' || (select count(*) from FIS) from RDB$DATABASE"))
        .toString();
}

void yapisiBugunku(const QString& path)
{
    const QStringList farklar = db::yapiFarklari(yapisi(test::dataTemplate()), yapisi(path));
    EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
    EXPECT_EQ(surumu(path), db::programSurumu(db::Template::Data));
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    data::Transaction tr(&d);
    EXPECT_EQ(test::keptMismatches(d, tr), "");
}

TEST(Guncelleme, AnEarlierBuildsCompanyComesUpToTodaysStructureWithEveryBalanceFromItsLedgers)
{
    QTemporaryDir dir;
    const QString path = geriYukle(dir);
    const QString once = defterler(path);
    ASSERT_EQ(surumu(path), 0);

    const QString yedek = db::guncelle(path, {}, db::Template::Data);
    yapisiBugunku(path);
    EXPECT_EQ(defterler(path), once);
    // Filling the new tables is no mend to tell an administrator of.
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from BAKIYE_ONARIM where GORULDU = 0")).toInt(), 0);
    // Its open recomputes the index statistics.
    EXPECT_TRUE(oku(path, QStringLiteral("select ZAMAN from INDEKS_ISTATISTIK")).isNull());
    // The kept rows hold what the ledgers add up to, not just agree with them.
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from STOK_BAKIYE")).toInt() > 0, true);

    // The backup beside it is the company as it was.
    ASSERT_FALSE(yedek.isEmpty());
    EXPECT_EQ(QFileInfo(yedek).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(surumu(yedek), 0);
    EXPECT_EQ(defterler(yedek), once);

    // A current company is left alone.
    EXPECT_TRUE(db::guncelle(path, {}, db::Template::Data).isEmpty());
}

TEST(Guncelleme, TheInstallationsOwnDatabaseOfBeforeVersionsComesUpToo)
{
    // Today's companies and users, as a build of before the version tables
    // left them: nothing else to change, and the version is written.
    test::TestDatabase firma(test::firmaTemplate());
    firma.db().executeImmediate(QStringLiteral("DROP TABLE SEMA_SURUM"));
    firma.db().executeImmediate(QStringLiteral("DROP TABLE SEMA_BEKLEYEN"));
    firma.db().close();
    ASSERT_EQ(surumu(firma.path()), 0);
    EXPECT_FALSE(db::guncelle(firma.path(), {}, db::Template::Firma).isEmpty());
    EXPECT_EQ(surumu(firma.path()), db::programSurumu(db::Template::Firma));
    const QStringList farklar = db::yapiFarklari(yapisi(test::firmaTemplate()), yapisi(firma.path()));
    EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
}

// The empty databases of each earlier version, kept as backups: the steps
// since bring each to exactly what today's scripts build. A change to the
// scripts that comes without its step fails here.
TEST(Guncelleme, EveryEarlierVersionsEmptyDatabaseTakenThroughTheStepsIsTodays)
{
    for (const auto& [yedek, tur] : {std::pair{"sablon_surum1.fbk", db::Template::Data},
                                     std::pair{"firma_surum1.fbk", db::Template::Firma}}) {
        SCOPED_TRACE(yedek);
        QTemporaryDir dir;
        const QString path = geriYukle(dir, QString::fromLatin1(yedek));
        db::guncelle(path, {}, tur);
        EXPECT_EQ(surumu(path), db::programSurumu(tur));
        const QStringList farklar = db::yapiFarklari(
            yapisi(tur == db::Template::Data ? test::dataTemplate() : test::firmaTemplate()), yapisi(path));
        EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
        if (tur == db::Template::Data) {
            // Rows a step ships come too: the label template's chooser row.
            EXPECT_EQ(oku(path, QStringLiteral("select count(*) from SABLON where ISLEM_YERI = 3 and "
                                               "DOSYA_YOLU = 'Rapor\\Barkod\\etiket.fr3'"))
                          .toInt(),
                      1);
        }
    }
}

// A version 1 company with cash and stock movements: the steps since add
// the cheque, production and kept cash balance tables and the monthly stock
// and account sums, and the kept figures come from the ledger the company already had,
// not counted as mends.
// A version 1 company with cash, account and stock movements.
QString hareketliBirinciSurum(const QTemporaryDir& dir)
{
    const QString path = geriYukle(dir, QStringLiteral("sablon_surum1.fbk"));
    {
        data::Database d;
        d.setDatabaseName(path);
        d.open();
        for (const char* sql : {"insert into KASA (ID, KASA) values (1, 'MERKEZ')",
                                "insert into KASA_HAREKET (ID, KASA_ID, TARIH, GIRIS_CIKIS, TUTAR, GELIR_TUTAR, "
                                "GIDER_TUTAR, ISLEM_YERI) values (1, 1, '2026-12-01', 1, 150, 150, 0, 14)",
                                "insert into KASA_HAREKET (ID, KASA_ID, TARIH, GIRIS_CIKIS, TUTAR, GELIR_TUTAR, "
                                "GIDER_TUTAR, ISLEM_YERI) values (2, 1, '2026-12-02', 2, 40, 0, 40, 14)",
                                "insert into CARI (ID, KODU, UNVANI) values (1, 'C1', 'CARI')",
                                "insert into CARI_HAREKET (ID, CARI_ID, TARIH, BORC, ALACAK) "
                                "values (1, 1, '2026-11-30', 25, 0)",
                                "insert into CARI_HAREKET (ID, CARI_ID, TARIH, BORC, ALACAK) "
                                "values (2, 1, '2026-11-05', 0, 10)",
                                "insert into STOK (ID, STOK_KODU, STOK_ADI) values (1, 'U1', 'URUN')",
                                "insert into STOK_HAREKET (ID, STOK_ID, TARIH, GIRIS_CIKIS, MIKTAR, TUTAR) "
                                "values (1, 1, '2026-11-30', 1, 5, 50)",
                                "insert into STOK_HAREKET (ID, STOK_ID, TARIH, GIRIS_CIKIS, MIKTAR, TUTAR) "
                                "values (2, 1, '2026-12-01', 2, 2, 30)"})
            d.executeImmediate(QString::fromLatin1(sql));
    }
    return path;
}

TEST(Guncelleme, AVersionOneCompanyWithCashMovementsGetsItsKeptCashBalancesFromTheSteps)
{
    QTemporaryDir dir;
    const QString path = hareketliBirinciSurum(dir);
    ASSERT_EQ(surumu(path), 1);
    EXPECT_FALSE(db::guncelle(path, {}, db::Template::Data).isEmpty());
    EXPECT_EQ(surumu(path), db::programSurumu(db::Template::Data));
    EXPECT_EQ(oku(path, QStringLiteral("select sum(GELIR_TUTAR) || '/' || sum(GIDER_TUTAR) from KASA_BAKIYE "
                                       "where KASA_ID = 1"))
                  .toString(),
              QStringLiteral("150.0000/40.0000"));
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from BAKIYE_ONARIM where GORULDU = 0")).toInt(), 0);
    EXPECT_EQ(oku(path, QStringLiteral("select list(AY || ' ' || GIRIS || '/' || CIKIS || '/' || GIRIS_TUTAR || '/' "
                                       "|| CIKIS_TUTAR || '/' || SAYI, '; ') from (select AY, sum(GIRIS) as GIRIS, "
                                       "sum(CIKIS) as CIKIS, sum(GIRIS_TUTAR) as GIRIS_TUTAR, sum(CIKIS_TUTAR) as "
                                       "CIKIS_TUTAR, sum(SAYI) as SAYI from STOK_AYLIK_TOPLAM where STOK_ID = 1 "
                                       "and DEPO_ID = 0 group by AY order by AY)"))
                  .toString(),
              QStringLiteral("2026-11-01 5.0000/0.0000/50.0000/0.0000/1; 2026-12-01 0.0000/2.0000/0.0000/30.0000/1"));
    // filled whole in one statement, not mended key by key
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from BAKIYE_ONARIM where TABLO = 'STOK_AYLIK_TOPLAM'")).toInt(),
              1);
    EXPECT_EQ(oku(path, QStringLiteral("select list(AY || ' ' || BORC || '/' || ALACAK || '/' || SAYI || '/' || SON_TARIH "
                                       "|| '/' || SILINEN, '; ') from CARI_AYLIK_TOPLAM where CARI_ID = 1"))
                  .toString(),
              QStringLiteral("2026-11-01 25.0000/10.0000/2/2026-11-30/0"));
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from BAKIYE_ONARIM where TABLO = 'CARI_AYLIK_TOPLAM'")).toInt(),
              1);
    for (const char* tablo : {"CEKSENET", "CSBORDRO", "RECETE", "URETIM_EMRI"})
        EXPECT_EQ(oku(path, QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(tablo))).toInt(), 0)
            << tablo;
}

// An earlier build let one received e-invoice be saved twice: the upgrade
// keeps the pair and comes up to today's structure; each of the pair can
// still be edited and deleted, and a third invoice of that ETTN, in any
// case, is refused.
TEST(Guncelleme, ACompanysDoublySavedEInvoiceIsKeptAndNotSavedAThirdTime)
{
    QTemporaryDir dir;
    const QString path = geriYukle(dir, QStringLiteral("sablon_surum1.fbk"));
    const QString ettn = QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b");
    const QString ekle = QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, EF_UUID, "
                                        "EF_GONDERIM_DURUM) values (?, 70, 1, '2026-03-05', 'YGF2026000000123', ?, 3)");
    auto calistir = [&](const QString& sql, const QVariantList& degerler) {
        data::Database d;
        d.setDatabaseName(path);
        d.open();
        data::Transaction tr(&d);
        data::Statement st(&d, &tr);
        st.setSql(sql);
        st.setParams(degerler);
        st.execute();
        tr.commit();
    };
    calistir(ekle, {1, ettn});
    calistir(ekle, {2, ettn.toUpper()});

    db::guncelle(path, {}, db::Template::Data);
    yapisiBugunku(path);
    EXPECT_EQ(oku(path, QStringLiteral("select list(ID || ' ' || EF_UUID, '; ') from (select ID, EF_UUID from FATURA "
                                       "order by ID)"))
                  .toString(),
              QStringLiteral("1 %1; 2 %2").arg(ettn, ettn.toUpper()));
    calistir(QStringLiteral("update FATURA set NOTLAR = 'düzeltildi' where ID = ?"), {2});
    try {
        calistir(ekle, {3, QStringLiteral(" 3F2A9C1E-5b7d-4e8f-9a0b-1c2d3e4f5a6b ")});
        ADD_FAILURE() << "a third invoice of the ETTN was saved";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.userMessage(), QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez kaydedilmez."));
    }
    calistir(QStringLiteral("delete from FATURA where ID = ?"), {1});
    EXPECT_EQ(oku(path, QStringLiteral("select count(*) from FATURA")).toInt(), 1);
}

// Steps written to files, as later builds ship them.
QList<db::Adim> adimlarla(const QTemporaryDir& dir, const QStringList& betikler,
                          QList<db::Adim> out = db::adimlar(db::Template::Data))
{
    for (const QString& betik : betikler) {
        const int no = out.constLast().no + 1;
        const QString file = dir.filePath(QStringLiteral("%1_deneme.sql").arg(no));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(betik.toUtf8());
        out.append({no, QStringLiteral("deneme %1").arg(no), file});
    }
    return out;
}

TEST(Guncelleme, ACompanyTwoStepsBehindTakesBothInOneOpenAndAFailedStepStopsAtTheLastGoodOne)
{
    QTemporaryDir dir;
    test::TestDatabase company(test::dataTemplate());
    const int bugun = db::programSurumu(db::Template::Data);
    company.db().close();

    const auto iki = adimlarla(dir, {QStringLiteral("CREATE TABLE DENEME_A (ID INTEGER NOT NULL PRIMARY KEY);"),
                                     QStringLiteral("ALTER TABLE DENEME_A ADD AD VARCHAR(20);\n"
                                                    "CREATE INDEX DENEME_A_AD ON DENEME_A (AD);")});
    EXPECT_FALSE(db::guncelle(company.path(), {}, db::Template::Data, iki).isEmpty());
    EXPECT_EQ(surumu(company.path()), bugun + 2);
    EXPECT_EQ(oku(company.path(), QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'DENEME_A_AD'"))
                  .toInt(),
              1);

    // The next step fails half-way: what it did before is undone, the steps
    // before it stay, and the message names the backup.
    const auto bozuk = adimlarla(
        dir,
        {QStringLiteral("CREATE TABLE DENEME_B (ID INTEGER);"),
         QStringLiteral("CREATE TABLE DENEME_C (ID INTEGER);\nALTER TABLE YOK_BOYLE ADD X INTEGER;")},
        iki);
    try {
        db::guncelle(company.path(), {}, db::Template::Data, bozuk);
        ADD_FAILURE() << "a failing step passed";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("güncellenemedi"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral(".surum%1.").arg(bugun + 2))) << e.message().toStdString();
    }
    EXPECT_EQ(surumu(company.path()), bugun + 3);
    EXPECT_EQ(oku(company.path(), QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in "
                                                 "('DENEME_B', 'DENEME_C')"))
                  .toInt(),
              1);
}

// Opening a company leaves the engine no automatic sweep to run.
TEST(Guncelleme, TheLookAtOpenTurnsOffTheAutomaticSweep)
{
    test::TestDatabase company(test::dataTemplate());
    company.db().close();
    const QString aralik = QStringLiteral("select MON$SWEEP_INTERVAL from MON$DATABASE");
    ASSERT_NE(oku(company.path(), aralik).toInt(), 0);
    EXPECT_EQ(db::acilisSurumu(company.path(), {}), db::programSurumu(db::Template::Data));
    EXPECT_EQ(oku(company.path(), aralik).toInt(), 0);
}

TEST(Guncelleme, ANewerOrSharedCompanyIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    test::TestDatabase company(test::dataTemplate());
    const int bugun = db::programSurumu(db::Template::Data);
    const auto dosyalar = [&] { return QDir(company.folder()).entryList(QDir::Files); };
    const QStringList once = dosyalar();

    // Open in another copy: nothing is touched, and the message says why.
    const auto bir = adimlarla(dir, {QStringLiteral("CREATE TABLE DENEME_A (ID INTEGER);")});
    try {
        db::guncelle(company.path(), {}, db::Template::Data, bir);
        ADD_FAILURE() << "upgraded while open elsewhere";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1 bilgisayarda 1 bağlantıyla"))) << e.message().toStdString();
    }
    company.db().close();
    EXPECT_EQ(surumu(company.path()), bugun);
    EXPECT_EQ(dosyalar(), once);

    // Made by a later build than this one.
    data::Database d;
    d.setDatabaseName(company.path());
    d.open();
    d.executeImmediate(QStringLiteral("insert into SEMA_SURUM (ADIM) values (%1)").arg(bugun + 5));
    d.close();
    try {
        db::guncelle(company.path(), {}, db::Template::Data);
        ADD_FAILURE() << "a newer database was taken";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("daha yeni"))) << e.message().toStdString();
    }
    EXPECT_EQ(surumu(company.path()), bugun + 5);
    EXPECT_EQ(dosyalar(), once);
}

// A program killed while the engine commits new tables leaves the pages it
// gave them behind with no table, and hands their numbers out again. Doing
// the commit's work (a prepare) and then rolling back leaves just that.
void yarimBirak(const QString& path, const QStringList& tablolar)
{
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    data::Transaction tr(&d);
    for (const QString& sql : tablolar) {
        data::Statement st(&d, &tr);
        st.setSql(sql, false);
        st.execute();
    }
    data::fb::call([&] {
        data::fb::Status st;
        tr.handle()->prepare(&st, 0, nullptr);
    });
    tr.rollback();
}

TEST(Guncelleme, TablesACutOffRunWasMakingNeverStopTheNextOpen)
{
    // Today's new tables, as the upgrade makes them: the version tables first
    // and on their own, the rest after.
    const auto yeniTablolar = [](const db::Yapi& eski) {
        static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+TABLE\s+(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
        QStringList surum, digerleri;
        for (const QString& name : db::scriptNames(db::Template::Data))
            for (const QString& stmt : db::splitSqlScript(db::scriptText(name))) {
                const QString ad = re.match(stmt).captured(1).toUpper();
                if (ad.isEmpty() || eski.nesneler.contains(QStringLiteral("tablo:") + ad))
                    continue;
                (ad.startsWith(QStringLiteral("SEMA_")) ? surum : digerleri) << stmt;
            }
        return std::pair{surum, digerleri};
    };
    for (const bool surumTablolari : {true, false}) {
        SCOPED_TRACE(surumTablolari ? "cut off making the version tables" : "cut off making the others");
        QTemporaryDir dir;
        const QString path = geriYukle(dir);
        const QString once = defterler(path);
        const auto [surum, digerleri] = yeniTablolar(yapisi(path));
        ASSERT_EQ(surum.size(), 2);
        if (surumTablolari) {
            yarimBirak(path, surum);
        } else {
            data::Database d;
            d.setDatabaseName(path);
            d.open();
            for (const QString& sql : surum)
                d.executeImmediate(sql);
            // And an earlier cleaning cut off after dropping the first of its tables.
            d.executeImmediate(QStringLiteral("CREATE TABLE SEMA_BOS_1 (X INTEGER)"));
            d.close();
            yarimBirak(path, digerleri);
        }
        ASSERT_GT(artikSayfalar(path), 0);
        ASSERT_EQ(surumu(path), 0);

        try {
            db::guncelle(path, {}, db::Template::Data);
        } catch (const data::DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        yapisiBugunku(path);
        EXPECT_EQ(defterler(path), once);
        EXPECT_EQ(artikSayfalar(path), 0);
        EXPECT_EQ(oku(path, QStringLiteral("select count(*) from RDB$RELATIONS "
                                           "where RDB$RELATION_NAME starting with 'SEMA_BOS_'"))
                      .toInt(),
                  0);
    }
}

// Today's steps that make tables: a kill while the engine commits one of
// them leaves their pages behind.
QList<db::Adim> tabloYapanAdimlar()
{
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+TABLE\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<db::Adim> out;
    for (const db::Adim& a : db::adimlar(db::Template::Data)) {
        if (a.betik.isEmpty())
            continue;
        const QStringList ifadeler = db::splitSqlScript(db::scriptText(a.betik));
        if (std::any_of(ifadeler.cbegin(), ifadeler.cend(), [](const QString& i) { return re.match(i).hasMatch(); }))
            out << a;
    }
    return out;
}

// Brings the database at `path` to just before step `no` (a run of the
// steps up to there), then leaves that step as a program killed while the
// engine commits it leaves it: with the pages of its new tables behind
// where it makes any.
void adimdaKes(const QString& path, int no, bool tabloYapar = true)
{
    QList<db::Adim> once = db::adimlar(db::Template::Data);
    const auto it = std::find_if(once.cbegin(), once.cend(), [no](const db::Adim& a) { return a.no == no; });
    ASSERT_NE(it, once.cend());
    const db::Adim adim = *it;
    once.erase(it, once.cend());
    if (surumu(path) < once.constLast().no)
        db::guncelle(path, {}, db::Template::Data, once);
    ASSERT_EQ(surumu(path), once.constLast().no);
    yarimBirak(path, db::splitSqlScript(db::scriptText(adim.betik)));
    if (tabloYapar) {
        ASSERT_GT(artikSayfalar(path), 0);
    }
    ASSERT_EQ(surumu(path), once.constLast().no);
}

// Every step that makes tables, cut off in turn on one company: each open
// after a cut goes on from the step cut off, and the last brings the company
// to today's with its documents and ledgers as they were.
TEST(Guncelleme, ACompanyKilledWhileAStepCommitsItsNewTablesOpensAgainWithEveryFigureEqual)
{
    QTemporaryDir dir;
    const QString path = hareketliBirinciSurum(dir);
    const QString once = defterler(path);
    const QList<db::Adim> adimlar = tabloYapanAdimlar();
    ASSERT_GE(adimlar.size(), 2);
    try {
        for (const db::Adim& a : adimlar) {
            SCOPED_TRACE(a.betik.toStdString());
            adimdaKes(path, a.no);
            if (HasFatalFailure())
                return;
        }
        db::guncelle(path, {}, db::Template::Data);
    } catch (const data::DbError& e) {
        FAIL() << e.message().toStdString();
    }
    yapisiBugunku(path);
    EXPECT_EQ(defterler(path), once);
    EXPECT_EQ(artikSayfalar(path), 0);
}

// The newest steps, whatever they make (functions, triggers, a unique key
// over rows the step renumbers, a column), each cut off while the engine
// commits it: the next open runs it again and the company comes to today's
// with its documents and ledgers as they were.
TEST(Guncelleme, EachOfTheNewestStepsCutOffInItsCommitIsFinishedByTheNextOpen)
{
    QTemporaryDir dir;
    const QString path = hareketliBirinciSurum(dir);
    const QString once = defterler(path);
    const QList<db::Adim> hepsi = db::adimlar(db::Template::Data);
    const QList<db::Adim> tablolu = tabloYapanAdimlar();
    try {
        for (const db::Adim& a : hepsi.mid(hepsi.size() - 4)) {
            SCOPED_TRACE(a.betik.toStdString());
            const bool tabloYapar = std::any_of(tablolu.cbegin(), tablolu.cend(),
                                                [&a](const db::Adim& t) { return t.no == a.no; });
            adimdaKes(path, a.no, tabloYapar);
            if (HasFatalFailure())
                return;
        }
        db::guncelle(path, {}, db::Template::Data);
    } catch (const data::DbError& e) {
        FAIL() << e.message().toStdString();
    }
    yapisiBugunku(path);
    EXPECT_EQ(defterler(path), once);
    EXPECT_EQ(artikSayfalar(path), 0);
}

// Run by the tests below in a process of their own, which they kill.
TEST(GuncellemeCocuk, Guncelle)
{
    const QString path = qEnvironmentVariable("QV_GUNCELLENECEK");
    if (path.isEmpty())
        GTEST_SKIP() << "only run by the kill test";
    db::guncelle(path, {}, db::Template::Data);
}

// Today's steps and two more, from "a.sql" and "b.sql" of a folder.
QList<db::Adim> ikiAdimla(const QString& klasor)
{
    QList<db::Adim> out = db::adimlar(db::Template::Data);
    const int no = out.constLast().no;
    out.append({no + 1, QStringLiteral("deneme a"), klasor + QStringLiteral("/a.sql")});
    out.append({no + 2, QStringLiteral("deneme b"), klasor + QStringLiteral("/b.sql")});
    return out;
}

TEST(GuncellemeCocuk, IkiAdim)
{
    const QString path = qEnvironmentVariable("QV_GUNCELLENECEK");
    const QString klasor = qEnvironmentVariable("QV_ADIMLAR");
    if (path.isEmpty() || klasor.isEmpty())
        GTEST_SKIP() << "only run by the kill test";
    db::guncelle(path, {}, db::Template::Data, ikiAdimla(klasor));
}

// Starts the child test `ad` on the database `dosya`.
bool cocukBaslat(QProcess& cocuk, const char* ad, const QString& dosya, const QString& kilit,
                 const QString& adimlar = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_GUNCELLENECEK"), dosya);
    if (!adimlar.isEmpty())
        env.insert(QStringLiteral("QV_ADIMLAR"), adimlar);
    // As after a power cut, nothing of the killed program lives on: not
    // even the engine's shared memory, which it keeps apart.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), kilit);
    cocuk.setProcessEnvironment(env);
    cocuk.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=GuncellemeCocuk.") + QString::fromLatin1(ad)});
    return cocuk.waitForStarted();
}

TEST(Guncelleme, AProgramKilledAnywhereInTheUpgradeLosesNothingAndTheNextOpenCompletesIt)
{
    QTemporaryDir dir;
    const QString path = geriYukle(dir);
    const QString once = defterler(path);
    const auto calistir = [](QProcess& cocuk, const QString& dosya, const QString& kilit) {
        return cocukBaslat(cocuk, "Guncelle", dosya, kilit);
    };
    // How long a whole run takes here, on a copy, tells where to cut.
    qint64 sure = 0;
    {
        const QString kopya = path + QStringLiteral(".olcu");
        ASSERT_TRUE(QFile::copy(path, kopya));
        QTemporaryDir kilit;
        QProcess cocuk;
        QElapsedTimer saat;
        saat.start();
        ASSERT_TRUE(calistir(cocuk, kopya, kilit.path()));
        ASSERT_TRUE(cocuk.waitForFinished(600000));
        sure = saat.elapsed();
        ASSERT_EQ(surumu(kopya), db::programSurumu(db::Template::Data));
    }
    // Cut at ever later moments, each run going on from what the last left.
    for (int k = 1; k <= 19; ++k) {
        QTemporaryDir kilit;
        QProcess cocuk;
        ASSERT_TRUE(calistir(cocuk, path, kilit.path()));
        const qint64 ms = sure * k / 20;
        if (!cocuk.waitForFinished(int(ms))) {
            cocuk.kill();
            cocuk.waitForFinished();
        }
        // Whatever moment it stopped at, the documents and ledgers are whole
        // and the version is the old one or the new.
        EXPECT_EQ(defterler(path), once) << "killed after " << ms << " ms";
        const int s = surumu(path);
        EXPECT_TRUE(s == 0 || s == db::programSurumu(db::Template::Data)) << s;
    }
    db::guncelle(path, {}, db::Template::Data);
    yapisiBugunku(path);
    EXPECT_EQ(defterler(path), once);
}

// Killed after the first of two steps committed, as the second's script is
// being read: the next open goes on from there, and whether it fails or ends
// well, it names the copy taken before the upgrade began, not the one it
// takes of the half-upgraded file; an upgrade after that names its own.
TEST(Guncelleme, AnUpgradeKilledBetweenTwoStepsNamesTheCopyTakenBeforeItBegan)
{
    QTemporaryDir dir;
    test::TestDatabase company(test::dataTemplate());
    const QString path = company.path();
    company.db().close();
    const int bugun = db::programSurumu(db::Template::Data);
    const auto yaz = [&](const char* ad, const char* betik) {
        QFile f(dir.filePath(QString::fromLatin1(ad)));
        QFile::remove(f.fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(betik);
    };
    yaz("a.sql", "CREATE TABLE DENEME_A (ID INTEGER);");
    // The second step's script is a pipe: the child waits there, with the
    // first step committed and the second not begun, until it is killed.
    const QByteArray boru = QFile::encodeName(dir.filePath(QStringLiteral("b.sql")));
    ASSERT_EQ(mkfifo(boru.constData(), 0600), 0);
    {
        QTemporaryDir kilit;
        QProcess cocuk;
        ASSERT_TRUE(cocukBaslat(cocuk, "IkiAdim", path, kilit.path(), dir.path()));
        int yazan = -1;
        while ((yazan = ::open(boru.constData(), O_WRONLY | O_NONBLOCK)) < 0)
            ASSERT_FALSE(cocuk.waitForFinished(10)) << cocuk.readAllStandardOutput().toStdString();
        cocuk.kill();
        cocuk.waitForFinished();
        ::close(yazan);
    }
    ASSERT_EQ(surumu(path), bugun + 1);
    const QDir klasor(company.folder());
    const QStringList yedekler = klasor.entryList({QStringLiteral("*.yedek")}, QDir::Files);
    ASSERT_EQ(yedekler.size(), 1);
    const QString ilk = klasor.filePath(yedekler[0]);
    ASSERT_EQ(surumu(ilk), bugun);

    yaz("b.sql", "ALTER TABLE YOK_BOYLE ADD X INTEGER;");
    try {
        db::guncelle(path, {}, db::Template::Data, ikiAdimla(dir.path()));
        ADD_FAILURE() << "a failing step passed";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().endsWith(ilk)) << e.message().toStdString();
    }
    yaz("b.sql", "ALTER TABLE DENEME_A ADD AD VARCHAR(20);");
    EXPECT_EQ(db::guncelle(path, {}, db::Template::Data, ikiAdimla(dir.path())), ilk);
    EXPECT_EQ(surumu(path), bugun + 2);
    // Each run took its own copy beside it, none over another.
    EXPECT_EQ(klasor.entryList({QStringLiteral("*.yedek")}, QDir::Files).size(), 3);

    auto uc = ikiAdimla(dir.path());
    yaz("c.sql", "CREATE TABLE DENEME_C (ID INTEGER);");
    uc.append({bugun + 3, QStringLiteral("deneme c"), dir.filePath(QStringLiteral("c.sql"))});
    const QString sonraki = db::guncelle(path, {}, db::Template::Data, uc);
    EXPECT_NE(sonraki, ilk);
    EXPECT_EQ(surumu(sonraki), bugun + 2);
}

// A program folder as a start finds it: its database folder holds the
// installation's database with its administrator (so the start asks
// nothing) and the empty company the test puts there.
class SablonBaslangic : public ::testing::Test {
protected:
    SablonBaslangic()
    {
        eskiKlasor = platform::programFolder();
        platform::setProgramFolder(program.path());
        EXPECT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Veri/Bos_Data"))));
        const QString firma = program.filePath(QStringLiteral("Veri/FIRMA.FDB"));
        EXPECT_TRUE(QFile::copy(test::firmaTemplate(), firma));
        QFile::setPermissions(firma, QFile::ReadOwner | QFile::WriteOwner);
        data::Database d;
        d.setDatabaseName(firma);
        d.open();
        d.executeImmediate(QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI) values (1, 'yonetici')"));
    }
    ~SablonBaslangic() override { platform::setProgramFolder(eskiKlasor); }

    QString sablon() const { return program.filePath(QStringLiteral("Veri/Bos_Data/DATA.FDB")); }
    QStringList kenardakiler() const
    {
        return QDir(program.filePath(QStringLiteral("Veri/Bos_Data")))
            .entryList({QStringLiteral("*.yedek")}, QDir::Files);
    }
    // The start as the program makes it; true when it got as far as the login.
    bool basla()
    {
        try {
            return app::prepareFirstStart();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the start ended: " << e.what();
            return false;
        }
    }

    QTemporaryDir program;
    QString eskiKlasor;
    platform::ScriptedDialogs dialogs;
    platform::ScopedOverride<platform::Dialogs> d{platform::setDialogs, dialogs};
};

// Killed as the engine committed a step that makes tables, when the start
// was upgrading the empty company: the next start goes on from that step and
// upgrades it in place.
TEST_F(SablonBaslangic, AnEmptyCompanyKilledWhileAStepCommitsItsNewTablesIsUpgradedAtTheNextStart)
{
    geriYukle(sablon(), QStringLiteral("sablon_surum1.fbk"));
    const QList<db::Adim> adimlar = tabloYapanAdimlar();
    ASSERT_FALSE(adimlar.isEmpty());
    adimdaKes(sablon(), adimlar.constLast().no);
    if (HasFatalFailure())
        return;
    const QStringList once = kenardakiler();

    ASSERT_TRUE(basla());
    EXPECT_EQ(surumu(sablon()), db::programSurumu(db::Template::Data));
    const QStringList farklar = db::yapiFarklari(yapisi(test::dataTemplate()), yapisi(sablon()));
    EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
    EXPECT_EQ(artikSayfalar(sablon()), 0);
    // Upgraded, not built again: the one copy beside it is the upgrade's.
    const QStringList sonra = kenardakiler();
    EXPECT_EQ(sonra.size(), once.size() + 1) << sonra.join(u' ').toStdString();
    EXPECT_TRUE(sonra.filter(QStringLiteral(".eski.")).isEmpty()) << sonra.join(u' ').toStdString();
}

// An empty company no upgrade can bring up to date is built again, the old
// one kept beside it, and the start goes on to the login.
TEST_F(SablonBaslangic, AnEmptyCompanyThatCannotBeUpgradedIsBuiltAgainAndTheOldKeptAside)
{
    const int bugun = db::programSurumu(db::Template::Data);
    struct Durum {
        const char* ad;
        std::function<void(const QString& path)> hazirla;
        int eskiSurum; // -1: no database at all
    };
    const QList<Durum> durumlar{
        {"not a database",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(64 * 1024, 'x'));
         },
         -1},
        {"made by a later build",
         [bugun](const QString& path) {
             ASSERT_TRUE(QFile::copy(test::dataTemplate(), path));
             QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
             data::Database d;
             d.setDatabaseName(path);
             d.open();
             d.executeImmediate(QStringLiteral("insert into SEMA_SURUM (ADIM) values (%1)").arg(bugun + 5));
         },
         bugun + 5},
        // The first step makes a table the file already has.
        {"a step that fails",
         [](const QString& path) {
             geriYukle(path, QStringLiteral("sablon_surum1.fbk"));
             data::Database d;
             d.setDatabaseName(path);
             d.open();
             d.executeImmediate(QStringLiteral("CREATE TABLE CEKSENET (X INTEGER)"));
         },
         1},
    };
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        QFile::remove(sablon());
        for (const QString& f : kenardakiler())
            QFile::remove(program.filePath(QStringLiteral("Veri/Bos_Data/") + f));
        durum.hazirla(sablon());
        if (HasFatalFailure())
            return;
        QFile f(sablon());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray eski = f.readAll();
        f.close();

        ASSERT_TRUE(basla());
        EXPECT_EQ(surumu(sablon()), bugun);
        const QStringList farklar = db::yapiFarklari(yapisi(test::dataTemplate()), yapisi(sablon()));
        EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
        const QStringList kenarda = kenardakiler().filter(QStringLiteral("DATA.FDB.eski."));
        ASSERT_EQ(kenarda.size(), 1) << kenardakiler().join(u' ').toStdString();
        const QString kenar = program.filePath(QStringLiteral("Veri/Bos_Data/") + kenarda[0]);
        if (durum.eskiSurum < 0) {
            QFile k(kenar);
            ASSERT_TRUE(k.open(QIODevice::ReadOnly));
            EXPECT_EQ(k.readAll(), eski);
        } else {
            EXPECT_EQ(surumu(kenar), durum.eskiSurum);
        }
    }
}

} // namespace

namespace {

QString portfoyNolari(const QString& path)
{
    return oku(path, QStringLiteral("select list(ID || '=' || PORTFOYNO, ' ') from "
                                    "(select ID, PORTFOYNO from CEKSENET order by ID)"))
        .toString();
}

} // namespace

// Papers an earlier build left sharing a portfolio number: the one in a
// payroll or an opening paper keeps it, a card left behind outside every
// payroll gives it up whichever came first, and among equals the first keeps
// it; from then on the number names one paper.
TEST(Guncelleme, PapersSharingAPortfolioNumberKeepItOnTheRealOneAndTheKeyHoldsAfterwards)
{
    QTemporaryDir dir;
    test::TestDatabase company(test::dataTemplate());
    {
        data::Database& d = company.db();
        d.executeImmediate(QStringLiteral("DROP INDEX CEKSENET_PORTFOYNO"));
        d.executeImmediate(QStringLiteral("DELETE FROM SEMA_SURUM WHERE ADIM >= 60"));
        data::Transaction tr(&d);
        for (const char* sql : {"insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (1, '000003', 1, 1, 0)",
                                "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (2, '000003', 1, 1, 1)",
                                "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (3, '000007', 1, 1, 0)",
                                "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (4, '000007', 1, 1, 0)",
                                "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (5, '', 1, 1, 0)",
                                "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (6, '', 1, 1, 0)"}) {
            data::Statement st(&d, &tr);
            st.setSql(QString::fromLatin1(sql), false);
            st.execute();
        }
        tr.commit();
        d.close();
    }
    QList<db::Adim> adimlar = db::adimlar(db::Template::Data);
    adimlar.erase(std::remove_if(adimlar.begin(), adimlar.end(), [](const db::Adim& a) { return a.no > 60; }),
                  adimlar.end());
    db::guncelle(company.path(), {}, db::Template::Data, adimlar);
    EXPECT_EQ(portfoyNolari(company.path()), "1=000003-1 2=000003 3=000007 4=000007-4 5= 6=");

    data::Database d;
    d.setDatabaseName(company.path());
    d.open();
    EXPECT_THROW(d.executeImmediate(QStringLiteral(
                     "insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, DEVIR) values (7, '000007', 1, 1, 0)")),
                 data::DbError);
}
