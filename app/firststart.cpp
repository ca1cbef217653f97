#include "app/firststart.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/guncelleme.h"
#include "db/surum.h"
#include "db/templatebuilder.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/dbsettings.h"
#include "shell/ilkyonetici.h"
#include "shell/surumguncelle.h"

#include <QDir>
#include <QLockFile>

#include <memory>

namespace qv::app {

namespace {

// Two first starts on one server: the second lists no company of its own
// while the first is making one. Held from the first look at the companies
// until the company is listed.
class SirketKilidi {
public:
    SirketKilidi(const QString& folder, const db::Credentials& credentials)
    {
        m_db.setDatabaseName(shell::databaseFile(folder, QStringLiteral("FIRMA.FDB")));
        m_db.setUserName(credentials.user);
        m_db.setPassword(credentials.password);
        m_db.open();
        data::TransactionOptions options;
        options.wait = true;
        for (;;) {
            m_tr = std::make_unique<data::Transaction>(&m_db, options);
            try {
                if (data::selectValue(&m_db, m_tr.get(), QStringLiteral("select count(*) from FIRMA_TANIM")).toInt() > 0
                    || !db::tabloVar(m_db, *m_tr, QStringLiteral("SEMA_SURUM")))
                    return;
                // Every database built records its first step.
                data::selectValue(&m_db, m_tr.get(), QStringLiteral("select ADIM from SEMA_SURUM where ADIM = 1 with lock"));
                return;
            } catch (const data::DbError& e) {
                // The first one ended while this one waited: look again.
                if (!e.isConflict())
                    throw;
            }
        }
    }

private:
    data::Database m_db;
    std::unique_ptr<data::Transaction> m_tr;
};

void prepareServerDatabases(const QString& folder, const db::Credentials& credentials)
{
    // The folder is the server's: only what is missing there is built,
    // through the server. A company there is built from the scripts, so it
    // needs no empty company file beside it.
    const QString firma = shell::databaseFile(folder, QStringLiteral("FIRMA.FDB"));
    db::ensureServerDatabase(db::Template::Firma, firma, credentials);
    // The installation's database an earlier build made comes up to this one
    // before it is read.
    shell::veritabaniniGuncelle(firma, db::Template::Firma);
    const SirketKilidi kilit(folder, credentials);
    shell::createFirstCompany(folder);
}

void prepareLocalDatabases(const QString& folder, const db::Credentials& credentials)
{
    const QString path = platform::resolvePath(folder);
    if (!QDir().mkpath(path))
        throw data::DbError(QStringLiteral("Veritabanı klasörü oluşturulamadı: %1").arg(path), data::DbError::kUsageError);
    // Another copy of the program starting at the same time finds this one's
    // result once it is done. The engine builds a first start's files within
    // a minute or two: a lock older than this was left by a start that died
    // where its process cannot be seen (another machine on a shared folder).
    QLockFile lock(QDir(path).filePath(QStringLiteral("ilk_baslangic.lock")));
    lock.setStaleLockTime(db::kYapimBeklemeMs);
    if (!lock.tryLock(db::kYapimBeklemeMs + 60 * 1000))
        throw data::DbError(QStringLiteral("%1 klasöründe başka bir program ilk kurulumu yapıyor ve beklenen sürede bitmedi. "
                                           "Lütfen biraz sonra tekrar deneyiniz.")
                                .arg(path),
                            data::DbError::kUsageError);
    db::ensureDatabaseFolder(path, credentials);
    // So do the installation's database and the empty company.
    shell::veritabaniniGuncelle(QDir(path).filePath(QStringLiteral("FIRMA.FDB")), db::Template::Firma);
    const QString bos = QDir(path).filePath(QStringLiteral("Bos_Data/DATA.FDB"));
    try {
        shell::veritabaniniGuncelle(bos, db::Template::Data);
    } catch (const std::exception& e) {
        // It holds no shop data: built again, the program starts all the same.
        const QString eski = db::sablonuYenidenKur(bos, credentials);
        qWarning("Boş veri tabanı güncellenemedi ve yeniden oluşturuldu (eskisi: %s): %s", qPrintable(eski),
                 e.what());
    }
    shell::createFirstCompany(folder);
}

} // namespace

void prepareDatabases(const QString& folder)
{
    const db::Credentials credentials{shell::kDbUser, shell::databasePassword()};
    if (platform::isRemoteDatabaseFolder(folder))
        prepareServerDatabases(folder, credentials);
    else
        prepareLocalDatabases(folder, credentials);
}

bool prepareFirstStart()
{
    const QString iniPath = platform::resolvePath(shell::kDbAyarIni);
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    platform::IniFile ini(iniPath);
    // It may name the database password.
    ini.setOwnerOnly(true);
    QString folder = ini.readString(shell::kDbYolSection, shell::kDbYolKey);
    if (folder.isEmpty()) {
        folder = QDir(platform::programFolder()).filePath(QStringLiteral("Veri"));
        ini.writeString(shell::kDbYolSection, shell::kDbYolKey, folder);
    }
    prepareDatabases(folder);
    return shell::ensureFirstAdministrator(folder);
}

} // namespace qv::app
