/*
 * Checks the reading of a database's structure into a map, from keys such as "kolon:FATURA.TOPLAM"
 * to a description in text, and the comparison of two such maps into lines of difference. The
 * company template's structure is read once and serves several tests as the reference. Against it
 * stand a second build, copies with one change each, and a database that isql makes from the same
 * scripts. Another test compares two small databases whose constraints have different generated
 * names.
 */
#include "db/yapi.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/win1254.h"
#include "db/templatebuilder.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs the statements in the order given, which matters where a later one builds on an earlier
// one, as when a constraint is dropped and added again.
void calistir(data::Database& d, const QStringList& sql)
{
    for (const QString& s : sql)
        d.executeImmediate(s);
}

// The static is filled on the first call and kept until the process ends, so the tests share one
// reading. The database behind it is gone once the lambda returns; callers that need a different
// structure work on a copy.
const db::Yapi& sablonYapisi()
{
    static const db::Yapi y = [] {
        test::TestDatabase company(test::dataTemplate());
        return db::yapiOku(company.db());
    }();
    return y;
}

TEST(Yapi, TheCompanyTemplateBuiltTwiceReadsAlikeAndHoldsItsObjects)
{
    // Built here directly from the scripts, not taken from dataTemplate, so that equal structures
    // show the build to be repeatable.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATA.FDB"));
    db::buildTemplate(db::Template::Data, path, {});
    data::Database d;
    d.setDatabaseName(path);
    d.open();
    const db::Yapi ikinci = db::yapiOku(d);

    const db::Yapi& y = sablonYapisi();
    EXPECT_EQ(db::yapiFarklari(y, ikinci), QStringList());

    // Descriptions are in a normal form: text columns carry their character set, and foreign keys
    // spell out both rules, including RESTRICT.
    const QMap<QString, QString> beklenen = {
        {"kolon:FATURA.TOPLAM", "NUMERIC(18,4) NOT NULL DEFAULT 0"},
        {"kolon:FATURA.EVRAK_NO", "VARCHAR(30) CHARACTER SET WIN1254"},
        {"kolon:FATURA.TARIH", "DATE"},
        {"kolon:FATURA.NOTLAR", "BLOB SUB_TYPE TEXT CHARACTER SET WIN1254"},
        {"tablo:FATURA", "TABLE"},
        {"tablo:TMP_YAYMA", "GLOBAL TEMPORARY ON COMMIT DELETE ROWS"},
        {"indeks:STOK_BARKOD", "ON STOK (BARKOD) ACTIVE"},
        {"indeks:BANKA_ADI_TURK", "ON BANKA COMPUTED BY (BANKA_ADI COLLATE PXW_TURK) ACTIVE"},
        {"kisit:PK_FATURA", "ON FATURA PRIMARY KEY (ID)"},
        {"kisit:FK_IADE_FATURA",
         "ON IADE_FATURA FOREIGN KEY (FATURA_ID) REFERENCES FATURA (ID) ON UPDATE RESTRICT ON DELETE CASCADE"},
        {"kisit:FK_IRSALIYE_FATURA",
         "ON IRSALIYE FOREIGN KEY (FATURA_ID) REFERENCES FATURA (ID) ON UPDATE RESTRICT ON DELETE SET NULL"},
        {"sayac:GEN_KUR_ID", "START WITH 0 INCREMENT BY 1"},
    };
    // value() gives an empty string for a missing key, so an absent object fails here too, with
    // its key in the message.
    for (auto it = beklenen.begin(); it != beklenen.end(); ++it)
        EXPECT_EQ(y.nesneler.value(it.key()), it.value()) << it.key().toStdString();

    // Only the head is compared for the code objects and the view: parameters or columns, and
    // where the body begins.
    EXPECT_TRUE(y.nesneler.value(QStringLiteral("yordam:SP_STOK_KDV"))
                    .startsWith(QStringLiteral("(STOK_ID INTEGER, TIPI INTEGER, GIRIS_CIKIS SMALLINT) "
                                               "RETURNS (KDV NUMERIC(9,4), KDV_DURUM SMALLINT) AS DECLARE ALIS SMALLINT; ")));
    EXPECT_TRUE(y.nesneler.value(QStringLiteral("tetik:KUR_BI"))
                    .startsWith(QStringLiteral("FOR KUR BEFORE INSERT POSITION 0 ACTIVE AS BEGIN ")));
    EXPECT_TRUE(y.nesneler.value(QStringLiteral("islev:QV_YON"))
                    .startsWith(QStringLiteral("(TIPI INTEGER, GIRIS_CIKIS SMALLINT) RETURNS SMALLINT AS BEGIN ")));
    EXPECT_TRUE(y.nesneler.value(QStringLiteral("gorunum:SP_CARI_BAKIYE"))
                    .startsWith(QStringLiteral("(CARI_KART_ID INTEGER, BORC NUMERIC(18,4), ")));
    // A view is no table, and a constraint's index is no index of its own.
    EXPECT_FALSE(y.nesneler.contains(QStringLiteral("tablo:SP_CARI_BAKIYE")));
    EXPECT_FALSE(y.nesneler.contains(QStringLiteral("kolon:SP_CARI_BAKIYE.BORC")));
    EXPECT_FALSE(y.nesneler.contains(QStringLiteral("indeks:PK_FATURA")));
    // Besides system tables this catches the index names Firebird generates for unnamed keys, such
    // as RDB$PRIMARY1.
    for (auto it = y.nesneler.begin(); it != y.nesneler.end(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("RDB$")) || it.key().contains(QStringLiteral("MON$")))
            << it.key().toStdString();
}

// One change to a company copy and the single line it must cause. A statement listed in ikisine
// reaches both sides and so must not show up as a difference itself.
struct Degisiklik {
    const char* ad;
    QStringList ikisine; // run on the expected copy too
    QStringList sql;
    QString satir; // how the only difference line starts
};

TEST(Yapi, EachChangeToACopyIsOneLineNamingTheObject)
{
    // A line starts with "fazla" for an object only the changed copy has, "eksik" for one only the
    // expected side has, and "farklı" for one both have with different descriptions. Replacing
    // FK_IADE_FATURA without its cascade is therefore one "farklı" line, not a pair, since the
    // name stays. An unnamed check has no stable name, so its table and text form the key.
    const QList<Degisiklik> durumlar = {
        {"a column added", {}, {"alter table FATURA add YAPI_DENEME INTEGER"}, "fazla kolon:FATURA.YAPI_DENEME: INTEGER"},
        {"a column's type", {}, {"alter table FATURA alter ADRES_DEVAMI type VARCHAR(300)"},
         "farklı kolon:FATURA.ADRES_DEVAMI: beklenen VARCHAR(250) CHARACTER SET WIN1254 | bulunan VARCHAR(300)"},
        {"a column's default", {}, {"alter table FATURA alter TOPLAM set DEFAULT 1"},
         "farklı kolon:FATURA.TOPLAM: beklenen NUMERIC(18,4) NOT NULL DEFAULT 0 | bulunan NUMERIC(18,4) NOT NULL "
         "DEFAULT 1"},
        {"an index dropped", {}, {"drop index STOK_BARKOD"}, "eksik indeks:STOK_BARKOD: ON STOK (BARKOD)"},
        {"a named check", {}, {"alter table KASA add constraint CHK_KASA_ADI CHECK (KASA <> '')"},
         "fazla kisit:CHK_KASA_ADI: ON KASA CHECK (KASA <> '')"},
        {"an unnamed check", {}, {"alter table KASA add CHECK (ID > 0)"}, "fazla kisit:KASA:CHECK (ID > 0): "},
        {"a foreign key's rule",
         {},
         {"alter table IADE_FATURA drop constraint FK_IADE_FATURA",
          "alter table IADE_FATURA add constraint FK_IADE_FATURA foreign key (FATURA_ID) references FATURA (ID)"},
         "farklı kisit:FK_IADE_FATURA: "},
        {"a procedure's body",
         {},
         {"alter procedure SP_STOK_KDV (STOK_ID INTEGER, TIPI INTEGER, GIRIS_CIKIS SMALLINT) "
          "returns (KDV NUMERIC(9,4), KDV_DURUM SMALLINT) as begin KDV = 0; KDV_DURUM = 0; suspend; end"},
         "farklı yordam:SP_STOK_KDV: "},
        {"a trigger deactivated", {}, {"alter trigger KUR_BI inactive"}, "farklı tetik:KUR_BI: "},
        {"a generator dropped", {"create sequence GEN_YAPI_DENEME"}, {"drop sequence GEN_YAPI_DENEME"},
         "eksik sayac:GEN_YAPI_DENEME: "},
        {"a view changed",
         {},
         {"alter view SP_CARI_BAKIYE (CARI_KART_ID, BORC, ALACAK, BAKIYE, BAKIYE_TXT) as "
          "select ID, 0, 0, 0, '' from CARI"},
         "farklı gorunum:SP_CARI_BAKIYE: "},
    };
    for (const Degisiklik& durum : durumlar) {
        SCOPED_TRACE(durum.ad);
        db::Yapi beklenen = sablonYapisi();
        // Needed for the generator case: GEN_YAPI_DENEME is created on both sides and dropped only
        // from the copy, so it is reported as "eksik". The shared reading never had it, and
        // comparing with that would show no difference.
        if (!durum.ikisine.isEmpty()) {
            test::TestDatabase ilk(test::dataTemplate());
            calistir(ilk.db(), durum.ikisine);
            beklenen = db::yapiOku(ilk.db());
        }
        // A fresh copy for each case keeps the changes from piling up, which would break the count
        // of one.
        test::TestDatabase kopya(test::dataTemplate());
        calistir(kopya.db(), durum.ikisine + durum.sql);
        const QStringList farklar = db::yapiFarklari(beklenen, db::yapiOku(kopya.db()));
        // Has to be an ASSERT, since farklar[0] below would be out of range on an empty list.
        ASSERT_EQ(farklar.size(), 1) << farklar.join(u'\n').toStdString();
        EXPECT_TRUE(farklar[0].startsWith(durum.satir)) << farklar[0].toStdString();
    }
}

// A database without tables of its own, so that the test below decides which constraint names the
// engine hands out.
QString bosVeritabani()
{
    return test::cachedTemplate(QStringLiteral("BOS.FDB"), [](const QString& path) {
        data::Database::create(path, QStringLiteral("SYSDBA"), {});
    });
}

TEST(Yapi, GeneratedConstraintNamesNeverCountAsADifference)
{
    test::TestDatabase a(bosVeritabani());
    calistir(a.db(), {"create table YA (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(10) NOT NULL UNIQUE)",
                      "create table YB (ID INTEGER NOT NULL PRIMARY KEY, "
                      "A_ID INTEGER REFERENCES YA ON DELETE CASCADE, CHECK (A_ID > 0))"});
    // The same tables made the other way round, after a table that used up
    // generated names and is gone.
    test::TestDatabase b(bosVeritabani());
    calistir(b.db(), {"create table GECICI (ID INTEGER NOT NULL PRIMARY KEY, X INTEGER UNIQUE)", "drop table GECICI",
                      "create table YB (ID INTEGER NOT NULL, A_ID INTEGER)",
                      "create table YA (KOD VARCHAR(10) NOT NULL UNIQUE, ID INTEGER NOT NULL PRIMARY KEY)",
                      "alter table YB add CHECK (A_ID > 0)", "alter table YB add PRIMARY KEY (ID)",
                      "alter table YB add FOREIGN KEY (A_ID) REFERENCES YA ON DELETE CASCADE"});

    // Joins the constraint's name and its index's name for YA's primary key; trim takes off the
    // padding of the system columns.
    auto pkAdi = [](data::Database& d) {
        data::Transaction tr(&d);
        return data::selectValue(&d, &tr,
                                 QStringLiteral("select trim(rdb$constraint_name) || trim(rdb$index_name) "
                                                "from rdb$relation_constraints where rdb$relation_name = 'YA' "
                                                "and rdb$constraint_type = 'PRIMARY KEY'"))
            .toString();
    };
    // Guards the test itself: if both databases had the same generated names, the equality below
    // would prove nothing.
    ASSERT_NE(pkAdi(a.db()), pkAdi(b.db()));

    const db::Yapi ya = db::yapiOku(a.db());
    // YA has ID before KOD in one database and KOD before ID in the other, so column order must
    // not count either.
    EXPECT_EQ(db::yapiFarklari(ya, db::yapiOku(b.db())), QStringList());
    // Unnamed keys are filed under table, kind and columns. "REFERENCES YA" without columns is
    // written out with the primary key's column, (ID).
    EXPECT_EQ(ya.nesneler.value(QStringLiteral("kisit:YA:PRIMARY KEY(ID)")), QStringLiteral("ON YA PRIMARY KEY (ID)"));
    EXPECT_EQ(ya.nesneler.value(QStringLiteral("kisit:YB:FOREIGN KEY(A_ID)")),
              QStringLiteral("ON YB FOREIGN KEY (A_ID) REFERENCES YA (ID) ON UPDATE RESTRICT ON DELETE CASCADE"));
    EXPECT_TRUE(ya.nesneler.contains(QStringLiteral("kisit:YB:CHECK (A_ID > 0)")));
}

// Someone rebuilding a company by hand feeds the scripts to isql as one
// script, in the company's character set, where the data changes of a script
// and the structure changes after them share a transaction unless the script
// commits in between.
TEST(Yapi, TheCompanyScriptsFedToIsqlAsOneScriptBuildTheTemplatesStructure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ISQL.FDB"));
    QString all = QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1254;\n").arg(path);
    int n = 0;
    for (const QString& name : db::scriptNames(db::Template::Data)) {
        // Numbered copies, 001.sql onwards, because isql reads files while scriptText returns
        // text. The bytes are WIN1254 to match the -ch option, and each file is closed at the end
        // of its pass, before isql starts.
        QFile copy(dir.filePath(QStringLiteral("%1.sql").arg(++n, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(data::toWin1254(db::scriptText(name)));
        all += QStringLiteral("INPUT '%1';\n").arg(copy.fileName());
    }
    all += QStringLiteral("COMMIT;\n");
    QFile script(dir.filePath(QStringLiteral("all.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(all.toUtf8());
    // Closed by hand because script is still in scope when isql reads it; unwritten data would be
    // missing from the input.
    script.close();

    QProcess isql;
    // Error messages then land in the same output, where the checks below can find and print them.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(QV_ISQL), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"),
                                         QStringLiteral("WIN1254"), QStringLiteral("-i"), script.fileName()});
    // Waits up to ten minutes; false also covers an isql that could not be started.
    ASSERT_TRUE(isql.waitForFinished(600000));
    const QString output = QString::fromLocal8Bit(isql.readAll());
    ASSERT_EQ(isql.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Statement failed"))) << output.toStdString();

    data::Database d;
    d.setDatabaseName(path);
    d.open();
    // isql keeps the scripts' comments in procedure and trigger bodies.
    QStringList farklar;
    // Only "farklı" lines for procedures and triggers are dropped. One that is missing or extra
    // starts with "eksik" or "fazla" and still fails the test, as does a function or view that
    // differs.
    for (const QString& f : db::yapiFarklari(sablonYapisi(), db::yapiOku(d)))
        if (!f.startsWith(QStringLiteral("farklı yordam:")) && !f.startsWith(QStringLiteral("farklı tetik:")))
            farklar << f;
    EXPECT_TRUE(farklar.isEmpty()) << farklar.join(u'\n').toStdString();
}

} // namespace
