/*
 * Runs the linked Google Tests under one application object.
 */
#include "platform/application.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    // Qt reads this while app is constructed; a preset value wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
