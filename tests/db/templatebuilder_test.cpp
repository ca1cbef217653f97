/*
 * Checks how SQL scripts are cut into statements and how FIRMA.FDB and Bos_Data/DATA.FDB are
 * built. The builds work on real files in temporary folders: a first start, a target that is
 * already taken, and a leftover .yapim file. Finished databases are opened again and read back.
 * The last test puts a company database back to an earlier state and replays one script on it,
 * going from scriptNames through scriptText and splitSqlScript to the engine.
 */
#include "db/templatebuilder.h"
#include "db/surum.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Eight script lines give three statements. Semicolons in quotes and comments don't split, the
// doubled quote in 'it''s; fine' doesn't end its string, and between the two SET TERM lines only ^
// ends a statement. Comments outside statements, SET TERM and COMMIT are left out of the list, and
// the statements come back without their terminator.
TEST(SqlScript, SplitsOnTheCurrentTerminatorOnly)
{
    const QStringList s = db::splitSqlScript(QStringLiteral(
        "-- heading; not a statement\n"
        "create table A (X varchar(10) default 'a;b');\n"
        "/* a ; comment */\n"
        "SET TERM ^ ;\n"
        "create trigger T for A before insert as begin new.X = ';'; end^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "insert into A values ('it''s; fine');"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], QStringLiteral("create table A (X varchar(10) default 'a;b')"));
    EXPECT_EQ(s[1], QStringLiteral("create trigger T for A before insert as begin new.X = ';'; end"));
    EXPECT_EQ(s[2], QStringLiteral("insert into A values ('it''s; fine')"));
}

TEST(TemplateBuilder, BuildsBothDatabasesFromScratchInAFirstStartFolder)
{
    QTemporaryDir dir;
    // filePath only composes a path, so Veri doesn't exist yet and ensureDatabaseFolder has to
    // make it.
    const QString folder = dir.filePath(QStringLiteral("Veri"));
    const QStringList created = db::ensureDatabaseFolder(folder, {});
    EXPECT_EQ(created.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/FIRMA.FDB")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Bos_Data/DATA.FDB")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/FIRMA.FDB.yapim")));

    // std::pair deduces const char* for both literals despite their different lengths, so the
    // braced list has one element type.
    for (const auto& [file, kind] : {std::pair{"/FIRMA.FDB", db::Template::Firma},
                                     std::pair{"/Bos_Data/DATA.FDB", db::Template::Data}}) {
        data::Database d;
        d.setDatabaseName(folder + QString::fromLatin1(file));
        d.open();
        // Complete, and at the program's version.
        EXPECT_FALSE(db::yapimYarim(d));
        EXPECT_EQ(db::veritabaniSurumu(d), db::programSurumu(kind));
        data::Transaction tr(&d);
        // Dialect 3 with WIN1254 as the default character set of every text column.
        EXPECT_EQ(data::selectValue(&d, &tr, QStringLiteral("select mon$sql_dialect from mon$database")).toInt(), 3);
        EXPECT_EQ(data::selectValue(&d, &tr,
                                    QStringLiteral("select trim(rdb$character_set_name) from rdb$database"))
                      .toString(),
                  QStringLiteral("WIN1254"));
    }
    // A second start finds everything in place and touches nothing.
    EXPECT_TRUE(db::ensureDatabaseFolder(folder, {}).isEmpty());
}

TEST(TemplateBuilder, AnExistingFileIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("X.FDB"));
    // An existing target is never overwritten.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    // The refusal has to be an exception that leaves the folder as it was: the four bytes of
    // "keep" and no .yapim file beside them.
    EXPECT_THROW(db::buildTemplate(db::Template::Firma, path, {}), data::DbError);
    EXPECT_EQ(QFileInfo(path).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".yapim")));
}

TEST(TemplateBuilder, AHalfBuiltFileACutOffBuildLeftIsReplaced)
{
    QTemporaryDir dir;
    const QString firma = dir.filePath(QStringLiteral("FIRMA.FDB"));
    {
        // As a build killed among its scripts leaves it.
        data::Database::create(firma + QStringLiteral(".yapim"), QStringLiteral("SYSDBA"), {});
        // This connection lives only inside the block, so it is gone before ensureDatabaseFolder
        // has to replace the file.
        data::Database d;
        d.setDatabaseName(firma + QStringLiteral(".yapim"));
        d.open();
        d.executeImmediate(QStringLiteral("create table %1 (X integer)").arg(QLatin1String(db::kYapimIsareti)));
        d.executeImmediate(QStringLiteral("create table FIRMA_TANIM (ID integer)"));
    }
    // Two, because the leftover doesn't count as FIRMA.FDB and the data template was not there
    // either.
    EXPECT_EQ(db::ensureDatabaseFolder(dir.path(), {}).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(firma + QStringLiteral(".yapim")));
    data::Database d;
    d.setDatabaseName(firma);
    d.open();
    EXPECT_FALSE(db::yapimYarim(d));
    EXPECT_EQ(db::veritabaniSurumu(d), db::programSurumu(db::Template::Firma));
}

// The till's default boxes are keys to KASA. A company that already names a
// missing box gets the script all the same: that default is cleared first,
// a valid one stays; later a deleted box clears the default naming it.
TEST(CompanyScripts, TheTillsDefaultBoxesAreKeysAndABrokenDefaultIsClearedFirst)
{
    test::TestDatabase company(test::dataTemplate());
    data::Database& d = company.db();
    // The transaction lives only for one call, so each read starts afresh and sees what the
    // statements before it changed.
    auto value = [&d](const QString& sql) {
        data::Transaction tr(&d);
        return data::selectValue(&d, &tr, sql);
    };
    // Counts the two keys only if their delete rule is SET NULL; a key of the same name with
    // another rule would lower the count.
    const QString keys = QStringLiteral(
        "select count(*) from rdb$relation_constraints c join rdb$ref_constraints r "
        "on r.rdb$constraint_name = c.rdb$constraint_name where c.rdb$relation_name = 'TANIMLAR' "
        "and c.rdb$constraint_name in ('FK_TANIMLAR_NAKIT_KASA', 'FK_TANIMLAR_KREDI_KARTI_KASA') "
        "and r.rdb$delete_rule = 'SET NULL'");
    ASSERT_EQ(value(keys).toInt(), 2);

    // A company of before the keys, whose cash default names no box.
    for (const char* sql : {"alter table TANIMLAR drop constraint FK_TANIMLAR_NAKIT_KASA",
                            "alter table TANIMLAR drop constraint FK_TANIMLAR_KREDI_KARTI_KASA",
                            "insert into KASA (ID, KASA) values (1, 'POS')",
                            "update TANIMLAR set NAKIT_KASA = 99, KREDI_KARTI_KASA = 1"})
        d.executeImmediate(QString::fromLatin1(sql));
    // The keys had to go first, as they would have refused box 99. The script is found by its
    // ending, so a prefix in its name doesn't matter.
    QString script;
    for (const QString& name : db::scriptNames(db::Template::Data))
        if (name.endsWith(QStringLiteral("470_tanimlar_kasa_fk.sql")))
            script = name;
    ASSERT_FALSE(script.isEmpty());
    for (const QString& stmt : db::splitSqlScript(db::scriptText(script)))
        d.executeImmediate(stmt);
    EXPECT_EQ(value(keys).toInt(), 2);
    // Box 99 doesn't exist and is cleared, box 1 does and stays, which reads "0/1". Without
    // coalesce the NULL would make the whole concatenation NULL.
    EXPECT_EQ(value(QStringLiteral("select coalesce(NAKIT_KASA, 0) || '/' || KREDI_KARTI_KASA from TANIMLAR")).toString(),
              QStringLiteral("0/1"));

    // With the key back, a default naming a missing box is refused outright.
    EXPECT_THROW(d.executeImmediate(QStringLiteral("update TANIMLAR set NAKIT_KASA = 98")), data::DbError);
    d.executeImmediate(QStringLiteral("delete from KASA where ID = 1"));
    EXPECT_TRUE(value(QStringLiteral("select KREDI_KARTI_KASA from TANIMLAR")).isNull());
}

} // namespace
