#include "platform/application.h"
#include "tests/support/tempfolder.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application class, so its exception handling is
    // exercised by the tests that throw from event handlers.
    qv::platform::Application app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
