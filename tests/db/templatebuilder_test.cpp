#include "db/templatebuilder.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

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
    const QString folder = dir.filePath(QStringLiteral("Veri"));
    const QStringList created = db::ensureDatabaseFolder(folder, {});
    EXPECT_EQ(created.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/FIRMA.FDB")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Bos_Data/DATA.FDB")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/FIRMA.FDB.yapim")));

    for (const char* file : {"/FIRMA.FDB", "/Bos_Data/DATA.FDB"}) {
        data::Database d;
        d.setDatabaseName(folder + QString::fromLatin1(file));
        d.open();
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
    EXPECT_THROW(db::buildTemplate(db::Template::Firma, path, {}), data::DbError);
    EXPECT_EQ(QFileInfo(path).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".yapim")));
}

} // namespace
