#include "shell/companyfiles.h"

#include "db/templatebuilder.h"
#include "platform/paths.h"
#include "shell/dbsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    const QString partial = target + QStringLiteral(".kopya");
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) {
        QFile::remove(partial);
        fail(QStringLiteral("Veri tabanı kopyalanamadı: %1").arg(target));
    }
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

} // namespace qv::shell
