// A dataset attached through a server reads its rows back with single
// statements (a singleton, a block) where embedded it uses cursors: what it
// reads must be the same.

#include "data/database.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/server/fbserver.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace qv::data;
using qv::test::FirebirdServer;

// The steps share one server, one database and mostly one transaction, and later ones count on the
// rows left by earlier ones: three BELGE rows, then a SATIR line on the third, then the second
// BELGE row deleted. Moving a step changes the ids and counts expected after it.
TEST(DataSetOnAServer, ReadsItsRowsBackAsEmbeddedReadsThem)
{
    // Declared before the database, transaction and datasets because locals are destroyed in
    // reverse order: they must let go of their connection while the server still runs.
    FirebirdServer server;
    const QString file = server.remoteFolder() + QStringLiteral("/DATASET.FDB");
    Database::create(file, FirebirdServer::user(), FirebirdServer::password());
    Database db;
    db.setDatabaseName(file);
    db.setUserName(FirebirdServer::user());
    db.setPassword(FirebirdServer::password());
    db.open();
    // Without this check an embedded attachment could pass the whole test without touching the
    // path it is meant to cover.
    ASSERT_TRUE(db.throughServer());
    // SATIR_BI computes TUTAR and SATIR_AI adds it to the header's TOPLAM, so both values arise
    // inside the database and a dataset can show them only by reading the rows back.
    for (const char* s : {"create generator GEN_BELGE_ID", "create generator GEN_SATIR_ID",
                          "create table BELGE (ID integer not null primary key, ACIKLAMA varchar(60), "
                          "TOPLAM numeric(18,2) default 0 not null)",
                          "create table SATIR (ID integer not null primary key, "
                          "BELGE_ID integer not null references BELGE(ID), MIKTAR numeric(18,3), "
                          "FIYAT numeric(18,4), TUTAR numeric(18,2))",
                          "create trigger SATIR_BI for SATIR before insert as "
                          "begin new.TUTAR = new.MIKTAR * new.FIYAT; end",
                          "create trigger SATIR_AI for SATIR after insert as begin "
                          "update BELGE set TOPLAM = TOPLAM + new.TUTAR where ID = new.BELGE_ID; end"})
        db.executeImmediate(QString::fromUtf8(s));
    Transaction tr(&db);

    DataSet header(&db, &tr);
    header.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
    setTableStatements(header, QStringLiteral("BELGE"), {QStringLiteral("ACIKLAMA")});
    header.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BELGE_ID"));
    header.open();
    qint64 ids[3] = {};
    for (qint64& id : ids) {
        header.append();
        header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Fiş"));
        header.post();
        id = header.fieldByName(QStringLiteral("ID")).asInteger();
        // The default the database filled in, read back.
        EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asString(), QStringLiteral("0"));
    }
    // A step of 0 reads the generator without advancing it. Three appends should have drawn
    // exactly three keys: with ids 1, 2 and 3 it stands at 3, and 3 - 2 is the first id. A key
    // drawn twice for one row would break the equality.
    EXPECT_EQ(ids[0], selectValue(&db, &tr, QStringLiteral("select gen_id(GEN_BELGE_ID, 0) from rdb$database")).toLongLong() - 2);

    // Lines keyed, inserted and read back by one statement; a refused one
    // stays as typed without a key.
    DataSet lines(&db, &tr);
    lines.setSelectSql(QStringLiteral("select * from SATIR where BELGE_ID = :ID order by ID"));
    lines.setInsertSql(QStringLiteral(
        "insert into SATIR (ID, BELGE_ID, MIKTAR, FIYAT) values (:ID, :BELGE_ID, :MIKTAR, :FIYAT)"));
    lines.setRefreshSql(QStringLiteral("select * from SATIR where ID = :ID"));
    lines.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SATIR_ID"));
    lines.setMaster(&header);
    lines.setRefreshMasterOnPost(true);
    lines.setInsertInOneTrip(true);
    lines.open();
    // No BELGE has the id 999, so the foreign key refuses that line. ids[2] is the row the header
    // still stands on, so its total can be checked after the second post.
    for (const qint64 belge : {qint64(999), ids[2]}) {
        lines.append();
        EXPECT_TRUE(lines.fieldByName(QStringLiteral("ID")).isNull());
        lines.fieldByName(QStringLiteral("BELGE_ID")).setValue(belge);
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(QStringLiteral("2"));
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("10,25"));
        if (belge == 999) {
            EXPECT_THROW(lines.post(), DbError);
            EXPECT_EQ(lines.state(), DataSet::State::Insert);
            EXPECT_TRUE(lines.fieldByName(QStringLiteral("ID")).isNull());
            // The refused row is still being inserted, so it is dropped before the next turn
            // appends its own.
            lines.cancel();
        } else {
            lines.post();
        }
    }
    EXPECT_GT(lines.fieldByName(QStringLiteral("ID")).asInteger(), 0);
    // 2 * 10.25 is 20.50, held as 2050 with two decimals. The header began at 0 and the refused
    // line added nothing, so its total is the same.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).asNumeric(), Numeric(2050, 2));
    EXPECT_EQ(header.fieldByName(QStringLiteral("TOPLAM")).asNumeric(), Numeric(2050, 2));

    // A row another copy deleted leaves the dataset at its refresh.
    tr.commitRetaining();
    {
        Transaction other(&db);
        Statement del(&db, &other);
        del.setSql(QStringLiteral("delete from BELGE where ID = ?"));
        // The line posted above belongs to ids[2], so no foreign key holds this row back.
        del.setParams({ids[1]});
        del.execute();
        EXPECT_EQ(del.rowsAffected(), 1u);
        other.commit();
    }
    // Position 1 is the second of three rows, the one just deleted. Once the refresh drops it, the
    // cursor stands on the row that followed, ids[2].
    header.moveTo(1);
    header.refresh();
    EXPECT_EQ(header.recordCount(), 2);
    EXPECT_EQ(header.fieldByName(QStringLiteral("ID")).asInteger(), ids[2]);

    // A refresh that is no key's reads its first row.
    DataSet loose(&db, &tr);
    loose.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
    // From the first row this condition matches both remaining rows, so the statement returns more
    // than one. The added ' *' shows that the value came from the refresh and not from the select.
    loose.setRefreshSql(QStringLiteral("select ID, ACIKLAMA || ' *' as ACIKLAMA from BELGE "
                                       "where ID >= :ID order by ID"));
    loose.open();
    loose.refresh();
    EXPECT_EQ(loose.fieldByName(QStringLiteral("ID")).asInteger(), ids[0]);
    EXPECT_EQ(loose.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Fiş *"));

    // A select of one row at most: its row, none, or more than promised.
    DataSet single(&db, &tr);
    single.setSingleRow(true);
    // P is ids[0] in all three cases. The last select finds two rows, ids[0] and ids[2], since
    // ids[1] is gone: the promise of a single row must not cut the result short. The id of 0 in
    // the empty case is not compared.
    for (const auto& [sql, rows, id] :
         {std::tuple{"select * from BELGE where ID = :P", 1, ids[0]},
          std::tuple{"select * from BELGE where ID = :P + 1000", 0, qint64(0)},
          std::tuple{"select * from BELGE where ID >= :P order by ID", 2, ids[0]}}) {
        SCOPED_TRACE(sql);
        single.setSelectSql(QString::fromUtf8(sql));
        single.setParam(QStringLiteral("P"), ids[0]);
        single.open();
        EXPECT_EQ(single.recordCount(), rows);
        if (rows) {
            single.first();
            EXPECT_EQ(single.fieldByName(QStringLiteral("ID")).asInteger(), id);
        }
    }
}

} // namespace
