#pragma once

// Databases for tests: templates are built once per test program, and every
// test gets its own copy in a temporary folder.

#include "data/database.h"
#include "db/templatebuilder.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qv::test {

// The Firebird root of the tests (shared mode, like the program) and the
// folder where this test program keeps its templates. Call once from main().
void initTestEngine();

// A template database built once per test program: the first call runs
// build(path), later calls return the same file.
QString cachedTemplate(const QString& name, const std::function<void(const QString& path)>& build);

// The program's own templates, built from db/ once per test program; under
// ctest they are copied from the run's shared folder instead, which its first
// step built for every program of the run (tests/CMakeLists.txt).
QString firmaTemplate();
QString dataTemplate();
QString programTemplate(db::Template which);
QString programTemplateName(db::Template which);
// The company template as a test's company starts: its index statistics
// recorded as recomputed at the start of the run, so that its open does not
// recompute them again (on an empty company that changes no figure).
QString dataTemplateFreshStatistics();

// Where the shared templates of a run are, for the programs it starts.
inline constexpr char kSharedTemplatesVariable[] = "QV_SHARED_TEMPLATES";
// Builds a template into the shared folder, replacing what is there.
void buildSharedTemplate(db::Template which, const QString& folder);

// A temporary folder with a copy of a template, attached.
class TestDatabase {
public:
    explicit TestDatabase(const QString& templatePath, const QString& fileName = QStringLiteral("TEST.FDB"));
    ~TestDatabase();

    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    data::Database& db() { return *m_db; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<data::Database> m_db;
};

} // namespace qv::test
