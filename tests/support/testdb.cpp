#include "tests/support/testdb.h"

#include "data/engine.h"
#include "db/templatebuilder.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <stdexcept>

namespace qv::test {

namespace {

QTemporaryDir& templateDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qv-templates-XXXXXX"));
    return dir;
}

} // namespace

void initTestEngine()
{
    // One root per test program run, so tests never depend on what another
    // run left behind.
    // The engine's shared memory too: a test process killed on purpose, or
    // one left hanging, then holds up only its own run. Children inherit it.
    if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", templateDir().filePath(QStringLiteral("lock")).toLocal8Bit());
    data::prepareEmbeddedEngine(templateDir().filePath(QStringLiteral("firebird")));
}

QString cachedTemplate(const QString& name, const std::function<void(const QString& path)>& build)
{
    static QHash<QString, QString> built;
    auto it = built.constFind(name);
    if (it != built.constEnd())
        return *it;
    if (!templateDir().isValid())
        throw std::runtime_error("no temporary folder for templates");
    const QString path = templateDir().filePath(name);
    build(path);
    // Copies of a test template need no synchronous disk writes.
    data::Database::setForcedWrites(path, QStringLiteral("SYSDBA"), {}, false);
    built.insert(name, path);
    return path;
}

QString firmaTemplate()
{
    return cachedTemplate(QStringLiteral("FIRMA.FDB"), [](const QString& path) {
        db::buildTemplate(db::Template::Firma, path, {});
    });
}

QString dataTemplate()
{
    return cachedTemplate(QStringLiteral("DATA.FDB"), [](const QString& path) {
        db::buildTemplate(db::Template::Data, path, {});
    });
}

TestDatabase::TestDatabase(const QString& templatePath, const QString& fileName)
    : m_dir(QDir::tempPath() + QStringLiteral("/qv-test-XXXXXX"))
{
    m_path = m_dir.filePath(fileName);
    if (!QFile::copy(templatePath, m_path))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_db = std::make_unique<data::Database>();
    m_db->setDatabaseName(m_path);
    m_db->open();
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
}

} // namespace qv::test
