/*
 * Works out which upgrade steps a build knows and which a database has had, and records steps as
 * had. The known steps come from one built-in entry plus the scripts in the resources; those had
 * are rows of SEMA_SURUM, whose highest number is the version. The opening looks connect first,
 * read the sweep setting, then the version, and differ in what they do when the sweep is on.
 */
#include "db/surum.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/dbinfo.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace qv::db {

bool tabloVar(data::Database& db, data::Transaction& tr, const QString& tablo)
{
    // System tables hold unquoted names in upper case and the comparison is case-sensitive, so the
    // name must be given in upper case.
    return data::selectValue(&db, &tr,
                             QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                             {tablo})
               .toInt()
           > 0;
}

QList<Adim> adimlar(Template which)
{
    QList<Adim> out{{1, QStringLiteral("Sürüm kaydı olmayan veri tabanı bugünkü yapıya getirilir"), {}}};
    const QDir dir(which == Template::Firma ? QStringLiteral(":/db/upgrade/firma") : QStringLiteral(":/db/upgrade/data"));
    // Named NNN_what.sql: the number is the step's, the rest its description.
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // 002_yeni_alan.sql gives step 2, described as "yeni alan". Order comes from the name
        // sort, not the number, so the zero padding matters: 10_x would sort before 2_x, and
        // programSurumu takes the last entry.
        const QString base = QFileInfo(f).completeBaseName();
        const int no = base.section(u'_', 0, 0).toInt();
        out.append({no, base.section(u'_', 1).replace(u'_', u' '), dir.filePath(f)});
    }
    return out;
}

int programSurumu(Template which)
{
    return adimlar(which).constLast().no;
}

int veritabaniSurumu(data::Database& db)
{
    data::Transaction tr(&db);
    // Selecting from a missing table would throw, so its absence is checked first; an empty table
    // also gives 0, through coalesce.
    if (!tabloVar(db, tr, QStringLiteral("SEMA_SURUM")))
        return 0;
    return data::selectValue(&db, &tr, QStringLiteral("select coalesce(max(ADIM), 0) from SEMA_SURUM")).toInt();
}

namespace {

void ac(data::Database& db, const QString& path, const Credentials& credentials)
{
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    db.open();
}

} // namespace

int veritabaniSurumu(const QString& path, const Credentials& credentials)
{
    data::Database db;
    ac(db, path, credentials);
    return veritabaniSurumu(db);
}

int acilisSurumu(const QString& path, const Credentials& credentials)
{
    data::Database db;
    return acilisSurumu(db, path, credentials);
}

std::optional<int> acilisSurumuDegistirmeden(data::Database& db, const QString& path, const Credentials& credentials)
{
    ac(db, path, credentials);
    if (data::sweepInterval(db) != 0)
        return std::nullopt;
    return veritabaniSurumu(db);
}

int acilisSurumu(data::Database& db, const QString& path, const Credentials& credentials)
{
    ac(db, path, credentials);
    const int aralik = data::sweepInterval(db);
    // Read while still attached, since the branch below closes db and leaves it closed even when
    // the change fails.
    const int surum = veritabaniSurumu(db);
    if (aralik != 0) {
        db.close();
        try {
            data::Database::setSweepInterval(path, credentials.user, credentials.password, 0);
        } catch (const data::DbError& e) {
            // A user who may not change it still works; the next owner's open turns it off.
            qWarning("Otomatik süpürme kapatılamadı: %s", qPrintable(e.userMessage()));
        }
    }
    return surum;
}

bool yapimYarim(data::Database& db)
{
    data::Transaction tr(&db);
    return tabloVar(db, tr, QString::fromLatin1(kYapimIsareti));
}

void surumleriYaz(data::Database& db, data::Transaction& tr, const QList<Adim>& adimlar)
{
    data::Statement st(&db, &tr);
    // Matching on ADIM makes a repeat harmless: a step already recorded has its description
    // rewritten instead of gaining a second row.
    st.setSql(QStringLiteral("update or insert into SEMA_SURUM (ADIM, ACIKLAMA) values (?, ?) matching (ADIM)"));
    for (const Adim& a : adimlar) {
        st.setParams({a.no, a.aciklama});
        st.execute();
    }
}

void surumleriYaz(data::Database& db, const QList<Adim>& adimlar)
{
    data::Transaction tr(&db);
    surumleriYaz(db, tr, adimlar);
    tr.commit();
}

} // namespace qv::db
