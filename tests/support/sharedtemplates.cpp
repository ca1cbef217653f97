// The first step of a ctest run: builds the program's templates once into the
// folder named on the command line, for every test program of the run to copy
// (testdb.h). Building them in each program cost minutes on a small machine.

#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot make the folder of the shared templates");
        qv::test::initTestEngine();
        for (auto which : {qv::db::Template::Firma, qv::db::Template::Data})
            qv::test::buildSharedTemplate(which, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
