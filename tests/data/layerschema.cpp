/*
 * Builds a small Firebird database through the callback given to cachedTemplate: the callback
 * creates the file at the path it receives, opens it, runs the schema script one statement at a
 * time and closes it again. The tests make their TestDatabase objects from the result.
 */
#include "tests/data/layerschema.h"

#include "data/database.h"
#include "tests/support/testdb.h"

namespace qv::test {

QString layerTemplate()
{
    return cachedTemplate(QStringLiteral("LAYER.FDB"), [](const QString& path) {
        data::Database::create(path, QStringLiteral("SYSDBA"), {});
        data::Database db;
        db.setDatabaseName(path);
        db.open();
        // The order matters: BELGE_SATIR references BELGE, and the triggers need both tables. A
        // line with MIKTAR 2 and FIYAT 3.5 gets TUTAR 7.00 before it is stored, and the after
        // trigger then sums the lines into TOPLAM. On a delete new.BELGE_ID is null, so
        // old.BELGE_ID finds the header.
        const char* script[] = {
            "create generator GEN_BELGE_ID",
            "create generator GEN_BELGE_SATIR_ID",
            "create generator GEN_AD_ID",
            "create table BELGE (ID integer not null primary key, ACIKLAMA varchar(100), "
            "TOPLAM numeric(18,2) default 0 not null, TARIH date, SAAT time, ZAMAN timestamp, "
            "NOTLAR blob sub_type text, RESIM blob sub_type binary, ORAN double precision)",
            "create table BELGE_SATIR (ID integer not null primary key, "
            "BELGE_ID integer not null references BELGE(ID) on delete cascade, "
            "MIKTAR numeric(18,3), FIYAT numeric(18,4), TUTAR numeric(18,2))",
            "create table AD (ID integer not null primary key, ADI varchar(60))",
            "create trigger BELGE_SATIR_BIU for BELGE_SATIR before insert or update as "
            "begin new.TUTAR = coalesce(new.MIKTAR, 0) * coalesce(new.FIYAT, 0); end",
            "create trigger BELGE_SATIR_AIUD for BELGE_SATIR after insert or update or delete as "
            "declare variable b integer; "
            "begin b = coalesce(new.BELGE_ID, old.BELGE_ID); "
            "update BELGE set TOPLAM = (select coalesce(sum(TUTAR), 0) from BELGE_SATIR where BELGE_ID = :b) "
            "where ID = :b; end",
        };
        for (const char* s : script)
            db.executeImmediate(QString::fromUtf8(s));
        db.close();
    });
}

} // namespace qv::test
