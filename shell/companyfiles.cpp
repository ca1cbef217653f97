/*
 * Makes new company databases, turns a company's stored name into its path and explains why the
 * engine could not open one. A local company is a copy of the empty database, written under a
 * temporary name and renamed at the end; a remote one is built from scripts on the server. When
 * opening fails, the engine's error codes and, for local files, the state of the file itself
 * decide the message; an unrecognised failure gives an empty text.
 */
#include "shell/companyfiles.h"

#include "data/dberror.h"
#include "db/templatebuilder.h"
#include "platform/paths.h"
#include "shell/dbsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <stdexcept>

namespace qv::shell {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

QString companyFileName(const QDateTime& at)
{
    // Month and day are not part of the name, so 14:07:33 on two days of 2025 gives
    // "2025_14_07_33" twice. The local branch of createCompanyDatabase therefore refuses a name
    // already in use.
    return at.toString(QStringLiteral("yyyy_HH_mm_ss"));
}

QString createCompanyDatabase(const QString& databaseFolder, const QDateTime& at)
{
    if (platform::isRemoteDatabaseFolder(databaseFolder)) {
        // No file of the server can be copied from here: the server builds the
        // company from the same scripts its empty company is made of, under the
        // very name the login opens (the server's folder tells letter cases apart).
        const QString name = companyFileName(at);
        db::buildTemplate(db::Template::Data, companyDatabaseFile(databaseFolder, name), {kDbUser, databasePassword()});
        return name;
    }
    const QString folder = platform::resolvePath(databaseFolder);
    const QString source = platform::resolvePath(folder + QStringLiteral("/Bos_Data/DATA.FDB"));
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable() || sourceInfo.size() == 0)
        fail(QStringLiteral("Boş veri tabanı bulunamadı: %1").arg(source));

    const QString name = companyFileName(at);
    const QString target = QDir(folder).filePath(name + QStringLiteral(".FDB"));
    // Another spelling of the same name counts as taken as well.
    if (QFileInfo::exists(target) || QFileInfo::exists(platform::resolvePath(folder + u'/' + name + QStringLiteral(".Fdb"))))
        fail(QStringLiteral("%1 dosyası zaten var. Lütfen biraz sonra tekrar deneyiniz.").arg(target));

    // Copied under another name in the same folder, so that the final name appears by a rename and
    // does not stand for a half-written database.
    const QString partial = target + QStringLiteral(".kopya");
    // QFile::copy does not overwrite, so a leftover of an interrupted copy would make it fail.
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) {
        QFile::remove(partial);
        fail(QStringLiteral("Veri tabanı kopyalanamadı: %1").arg(target));
    }
    // QFile::copy takes over the template's permissions; from a read-only template the new company
    // could not be written.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        fail(QStringLiteral("Veri tabanı kopyalanamadı: %1").arg(target));
    }
    return name;
}

QString companyDatabaseFile(const QString& databaseFolder, const QString& dataYol)
{
    if (!platform::isPlainFileName(dataYol))
        fail(QStringLiteral("Şirketin veri tabanı adı geçersiz: \"%1\"").arg(dataYol));
    return databaseFile(databaseFolder, dataYol + QStringLiteral(".Fdb"));
}

namespace {

// The newest copy an upgrade left beside a local file.
QString newestBackup(const QString& file)
{
    if (platform::isRemoteDatabaseFolder(file))
        return {};
    const QFileInfo info(file);
    // QDir::Time puts the latest modified file first, so the first entry is the newest copy. For
    // A.Fdb the pattern finds names such as A.Fdb.1.yedek.
    const QFileInfoList copies = info.dir().entryInfoList({info.fileName() + QStringLiteral(".*.yedek")}, QDir::Files,
                                                          QDir::Time);
    return copies.isEmpty() ? QString() : copies.first().filePath();
}

// What is wrong with the file, or nothing when the failure is not the file's.
QString whatIsWrong(const data::DbError& error, const QString& file)
{
    if (const data::DbError::Code* ods = error.code(isc_wrong_ods)) {
        // The file's structure version and the engine's, as "12.0".
        const QStringList& a = ods->args;
        const QString found = a.value(1) + u'.' + a.value(2);
        const QString engine = a.value(3) + u'.' + a.value(4);
        // Major versions are compared as numbers: as text, "9" would count as newer than "12". A
        // file of 13.0 under an engine of 12.0 gets the first message, one of 11.2 the second.
        if (a.value(1).toInt() > a.value(3).toInt())
            return QStringLiteral("Dosya, bu programın veri tabanı motorundan daha yeni bir sürümle yazılmış (disk yapısı "
                                  "%1, motorun tanıdığı %2). Dosyayı bu programın daha yeni bir sürümüyle açınız.")
                .arg(found, engine);
        return QStringLiteral("Dosya, bu programın veri tabanı motorunun artık açmadığı eski bir sürümle yazılmış (disk "
                              "yapısı %1, motorun tanıdığı %2).")
            .arg(found, engine);
    }
    if (error.code(isc_bad_db_format))
        return QStringLiteral("Dosya bir veri tabanı dosyası değil.");
    const bool local = !platform::isRemoteDatabaseFolder(file);
    if (error.code(isc_io_error)) {
        // A missing local file is not a broken one; returning here also keeps it from the damage
        // test below, which accepts isc_io_error too.
        if (local && !QFileInfo::exists(file))
            return {};
        if (error.code(isc_io_access_err) || error.message().contains(QStringLiteral("Permission denied"))
            || (local && !(QFileInfo(file).isReadable() && QFileInfo(file).isWritable())))
            return QStringLiteral("Programın bu dosyayı okuma ya da yazma izni yok. Dosyanın izinlerini düzeltiniz.");
    }
    if (error.code(isc_io_error) || error.code(isc_io_read_err) || error.code(isc_db_corrupt)
        || error.code(isc_bug_check) || error.code(isc_no_crypt_plugin))
        return QStringLiteral("Dosya bozuk ya da eksik: yarım kopyalanmış, kesilmiş ya da diskte zarar görmüş olabilir.");
    return {};
}

} // namespace

QString companyFileFailure(const data::DbError& error, const QString& file)
{
    const QString wrong = whatIsWrong(error, file);
    if (wrong.isEmpty())
        return {};
    // Both texts go in with one arg call: with chained calls, a "%1" or "%2" inside the path would
    // be taken for a placeholder.
    QString text = QStringLiteral("Firma veri tabanı açılamadı: %1\n%2\nDosya olduğu gibi bırakıldı.").arg(file, wrong);
    if (const QString backup = newestBackup(file); !backup.isEmpty())
        text += QStringLiteral("\nDosyanın yanındaki en son yedeği: %1").arg(backup);
    // One line, however many the engine's text has.
    return text + QStringLiteral("\n\nAyrıntı (veri tabanı motorunun iletisi): %1").arg(error.message().simplified());
}

} // namespace qv::shell
