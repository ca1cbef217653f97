#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// The second copy of the program in the shared-access test: it opens the
// same file, writes one row in a no-wait transaction and reports the outcome
// by its exit code (0 written, 3 conflict, 4 any other failure).
int runChildWriter(const char* path, const char* id, const char* text)
{
    try {
        qv::data::Database db;
        db.setDatabaseName(QString::fromLocal8Bit(path));
        db.open();
        qv::data::Transaction tr(&db);
        qv::data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("update or insert into AD (ID, ADI) values (?, ?) matching (ID)"));
        st.setParams({QString::fromLatin1(id).toInt(), QString::fromUtf8(text)});
        st.execute();
        tr.commit();
        return 0;
    } catch (const qv::data::DbError& e) {
        std::fprintf(stdout, "%s\n", e.message().toUtf8().constData());
        return e.isConflict() ? 3 : 4;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    if (argc == 5 && std::strcmp(argv[1], "--child-writer") == 0) {
        // The parent's engine settings arrive through the environment.
        return runChildWriter(argv[2], argv[3], argv[4]);
    }
    QApplication app(argc, argv);
    qv::test::initTestEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
