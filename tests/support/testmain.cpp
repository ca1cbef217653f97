/*
 * Starts the test programs; the temporary folder is redirected before the application and the
 * engine exist, because initTestEngine() places its root under QDir::tempPath().
 */
#include "platform/application.h"
#include "platform/formats.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    qv::platform::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Qorv Velmora  7.0.4"));
    qv::platform::applyForcedFormats();
    qv::test::initTestEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
