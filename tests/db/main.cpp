/*
 * Sets up the temporary folder and the database test engine before GoogleTest takes its arguments
 * and runs the tests.
 */
#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    QCoreApplication app(argc, argv);
    qv::test::initTestEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
