#include "db/templatebuilder.h"

#include "db/surum.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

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

std::function<void(const QString&)>& buildBegunHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& buildAwaitedHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void applyScripts(Template which, const QString& path, const Credentials& credentials)
{
    data::Database db;
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    db.open();
    db.executeImmediate(QStringLiteral("execute block as declare x integer; begin x = rdb$set_context('USER_SESSION', '%1', 1); end")
                            .arg(QLatin1String(kYapimBaglantisi)));
    // Made first and dropped last: a file that still holds it was cut off
    // while being built, whatever else it holds.
    db.executeImmediate(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(QLatin1String(kYapimIsareti)));
    if (buildBegunHook())
        buildBegunHook()(path);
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

// A server's database as another first start may find it.
enum class Durum {
    Yok,
    Tamam,
    Suruyor, // another attachment is building it
    Yarim,   // its build was cut off
    Bos,     // no table yet and nobody building: cut off right after it was made, or a build about to attach
};

Durum sunucudakiDurum(const QString& path, const Credentials& credentials)
{
    if (!data::Database::exists(path, credentials.user, credentials.password))
        return Durum::Yok;
    data::Database db;
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    try {
        db.open();
    } catch (const data::DbError&) {
        // Dropped in between by a first start that found it cut off.
        if (!data::Database::exists(path, credentials.user, credentials.password))
            return Durum::Yok;
        throw;
    }
    data::Transaction tr(&db);
    const bool isaret = tabloVar(db, tr, QString::fromLatin1(kYapimIsareti));
    const bool tabloYok = data::selectValue(&db, &tr,
                                            QStringLiteral("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"))
                              .toInt()
                          == 0;
    if (!isaret && !tabloYok)
        return Durum::Tamam;
    const int kuranlar =
        data::selectValue(&db, &tr,
                          QStringLiteral("select count(*) from MON$ATTACHMENTS a join MON$CONTEXT_VARIABLES v "
                                         "on v.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID "
                                         "where a.MON$ATTACHMENT_ID <> current_connection and v.MON$VARIABLE_NAME = ?"),
                          {QString::fromLatin1(kYapimBaglantisi)})
            .toInt();
    if (kuranlar > 0)
        return Durum::Suruyor;
    return isaret ? Durum::Yarim : Durum::Bos;
}

// The engine refuses while anyone is attached, so a build another first start
// has just begun is never dropped from under it.
bool birakilaniSil(const QString& path, const Credentials& credentials)
{
    try {
        data::Database::drop(path, credentials.user, credentials.password);
        return true;
    } catch (const data::DbError&) {
        return false;
    }
}

// False when the file was there already: another first start made it first.
bool sunucudaKur(Template which, const QString& path, const Credentials& credentials)
{
    try {
        data::Database::create(path, credentials.user, credentials.password);
    } catch (const data::DbError&) {
        if (data::Database::exists(path, credentials.user, credentials.password))
            return false;
        throw;
    }
    try {
        applyScripts(which, path, credentials);
    } catch (...) {
        // Another first start may be looking at it just then.
        for (int i = 0; i < 20 && !birakilaniSil(path, credentials); ++i)
            QThread::msleep(100);
        throw;
    }
    return true;
}

} // namespace

void setBuildBegunHook(std::function<void(const QString& path)> hook)
{
    buildBegunHook() = std::move(hook);
}

void setBuildAwaitedHook(std::function<void(const QString& path)> hook)
{
    buildAwaitedHook() = std::move(hook);
}

void buildTemplate(Template which, const QString& path, const Credentials& credentials)
{
    if (platform::isRemoteDatabaseFolder(path)) {
        // What a build left under the name is taken over as a first start
        // takes its databases over; a complete one stays as it is.
        if (!ensureServerDatabase(which, path, credentials))
            throw data::DbError(QStringLiteral("%1 veri tabanı zaten var. Lütfen biraz sonra tekrar deneyiniz.").arg(path),
                                data::DbError::kUsageError);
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

bool ensureServerDatabase(Template which, const QString& path, const Credentials& credentials, int waitMs)
{
    // A file with no table that stays so this long with nobody building it was
    // cut off right after it was made; a build begun attaches far sooner.
    constexpr int kBosSabriMs = 3000;
    const QDeadlineTimer deadline(waitMs);
    QElapsedTimer bos;
    for (;;) {
        const Durum durum = sunucudakiDurum(path, credentials);
        bool sil = false;
        switch (durum) {
        case Durum::Tamam:
            return false;
        case Durum::Yok:
            if (sunucudaKur(which, path, credentials))
                return true;
            // Another first start made it first: see how far it got.
            continue;
        case Durum::Yarim:
            sil = true;
            break;
        case Durum::Bos:
            if (!bos.isValid())
                bos.start();
            sil = bos.hasExpired(kBosSabriMs);
            break;
        case Durum::Suruyor:
            if (buildAwaitedHook())
                buildAwaitedHook()(path);
            break;
        }
        if (durum != Durum::Bos)
            bos.invalidate();
        if (sil && birakilaniSil(path, credentials)) {
            bos.invalidate();
            continue;
        }
        if (deadline.hasExpired()) {
            const QString neden = durum == Durum::Suruyor
                                      ? QStringLiteral("başka bir bilgisayarda hazırlanıyor ve beklenen sürede bitmedi")
                                      : QStringLiteral("yarım kalmış ve silinemedi; başka bir bağlantı onu açık tutuyor");
            throw data::DbError(QStringLiteral("%1 veri tabanı %2. Lütfen biraz sonra tekrar deneyiniz.").arg(path, neden),
                                data::DbError::kUsageError);
        }
        // Unequal pauses, so two first starts looking at once soon look apart.
        QThread::msleep(150 + QRandomGenerator::global()->bounded(200));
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
