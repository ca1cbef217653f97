#include "tests/support/testdb.h"

#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/templatebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdio>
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

QString programTemplate(db::Template which)
{
    const QString name = programTemplateName(which);
    return cachedTemplate(name, [which, &name](const QString& path) {
        // Only copied from, never opened: programs of other runs may read it
        // at the same time, each with an engine of its own.
        const QString shared = qEnvironmentVariable(kSharedTemplatesVariable);
        if (!shared.isEmpty() && QFile::copy(QDir(shared).filePath(name), path))
            return;
        db::buildTemplate(which, path, {});
    });
}

QString programTemplateName(db::Template which)
{
    return which == db::Template::Firma ? QStringLiteral("FIRMA.FDB") : QStringLiteral("DATA.FDB");
}

QString dataTemplateFreshStatistics()
{
    return cachedTemplate(QStringLiteral("DATA-ISTATISTIK.FDB"), [](const QString& path) {
        if (!QFile::copy(dataTemplate(), path))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        data::Database db;
        db.setDatabaseName(path);
        db.open();
        data::Transaction tr(&db);
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = current_timestamp where ID = 1"));
        st.execute();
        tr.commit();
    });
}

void buildSharedTemplate(db::Template which, const QString& folder)
{
    // Built aside and renamed over the last one: a program copying it then
    // reads a whole file, the old or the new.
    const QString target = QDir(folder).filePath(programTemplateName(which));
    const QString aside = target + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QFile::remove(aside);
    db::buildTemplate(which, aside, {});
    data::Database::setForcedWrites(aside, QStringLiteral("SYSDBA"), {}, false);
    if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(aside);
        throw std::runtime_error("cannot put the shared template in place");
    }
}

QString firmaTemplate()
{
    return programTemplate(db::Template::Firma);
}

QString dataTemplate()
{
    return programTemplate(db::Template::Data);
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
