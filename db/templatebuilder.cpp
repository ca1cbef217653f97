#include "db/templatebuilder.h"

#include "db/surum.h"

#include "data/database.h"
#include "data/dberror.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv::db {

namespace {

QString resourceFolder(Template which)
{
    return which == Template::Firma ? QStringLiteral(":/db/firma") : QStringLiteral(":/db/data");
}

bool startsWithWord(const QString& text, const QString& word)
{
    return text.startsWith(word, Qt::CaseInsensitive)
           && (text.size() == word.size() || text[word.size()].isSpace() || text[word.size()] == u';');
}

} // namespace

QStringList splitSqlScript(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    auto flush = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        if (startsWithWord(stmt, QStringLiteral("SET"))) {
            const QString rest = stmt.mid(3).trimmed();
            if (startsWithWord(rest, QStringLiteral("TERM"))) {
                term = rest.mid(4).trimmed();
                if (term.isEmpty())
                    throw data::DbError(QStringLiteral("SET TERM without a terminator"), data::DbError::kUsageError);
            }
            // Other isql settings mean nothing to the loader.
            return;
        }
        if (startsWithWord(stmt, QStringLiteral("COMMIT")))
            return;
        out << stmt;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += QStringView(script).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += u' ';
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += term.size();
            flush();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

QStringList scriptNames(Template which)
{
    // What every database the program builds has comes first.
    QStringList names;
    for (const QString& folder : {QStringLiteral(":/db/ortak"), resourceFolder(which)}) {
        const QDir dir(folder);
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            names << dir.filePath(f);
    }
    return names;
}

QString scriptText(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw data::DbError(QStringLiteral("Betik okunamadı: %1").arg(name), data::DbError::kUsageError);
    return QString::fromUtf8(f.readAll());
}

namespace {

void applyScripts(Template which, const QString& path, const Credentials& credentials)
{
    data::Database db;
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    db.open();
    // Made first and dropped last: a file that still holds it was cut off
    // while being built, whatever else it holds.
    db.executeImmediate(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(QLatin1String(kYapimIsareti)));
    for (const QString& name : scriptNames(which)) {
        for (const QString& stmt : splitSqlScript(scriptText(name))) {
            try {
                db.executeImmediate(stmt);
            } catch (const data::DbError& e) {
                throw data::DbError(QStringLiteral("%1: %2\n%3").arg(QFileInfo(name).fileName(), e.message(),
                                                                    stmt.left(200)),
                                    e.gdsCode(), e.sqlState());
            }
        }
    }
    surumleriYaz(db, adimlar(which));
    db.executeImmediate(QStringLiteral("DROP TABLE %1").arg(QLatin1String(kYapimIsareti)));
    db.close();
}

} // namespace

void buildTemplate(Template which, const QString& path, const Credentials& credentials)
{
    if (platform::isRemoteDatabaseFolder(path)) {
        // No file of a server can be renamed from here: it is built under its
        // own name, and the server drops what an interrupted build made.
        // Creating never overwrites, so a file that was there stays.
        data::Database::create(path, credentials.user, credentials.password);
        try {
            applyScripts(which, path, credentials);
        } catch (...) {
            try {
                data::Database::drop(path, credentials.user, credentials.password);
            } catch (const data::DbError&) {
            }
            throw;
        }
        return;
    }
    const QString temp = path + QStringLiteral(".yapim");
    QFile::remove(temp);
    data::Database::create(temp, credentials.user, credentials.password);
    try {
        applyScripts(which, temp, credentials);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (QFileInfo::exists(path) || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw data::DbError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1").arg(path), data::DbError::kUsageError);
    }
}

QStringList ensureDatabaseFolder(const QString& folder, const Credentials& credentials)
{
    QStringList created;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("Bos_Data")))
        throw data::DbError(QStringLiteral("Veritabanı klasörü oluşturulamadı: %1").arg(folder), data::DbError::kUsageError);
    const QString firma = dir.filePath(QStringLiteral("FIRMA.FDB"));
    if (!QFileInfo::exists(firma)) {
        buildTemplate(Template::Firma, firma, credentials);
        created << firma;
    }
    const QString data = dir.filePath(QStringLiteral("Bos_Data/DATA.FDB"));
    if (!QFileInfo::exists(data)) {
        buildTemplate(Template::Data, data, credentials);
        created << data;
    }
    return created;
}

} // namespace qv::db
