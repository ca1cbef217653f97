/*
 * Runs the document tests, or, given kTillChildSwitch and four more arguments, returns
 * runOtherTill's result before main sets up the application, test engine or GoogleTest; the
 * temporary folder comes first either way.
 */
#include "tests/documents_db/tillchild.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    if (argc == 6 && std::strcmp(argv[1], kTillChildSwitch) == 0) {
        // The parent's engine settings arrive through the environment.
        return runOtherTill(argv[2], argv[3], argv[4], argv[5]);
    }
    QCoreApplication app(argc, argv);
    qv::test::initTestEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
