/*
 * Runs the Google Test suite, or hands over to runRecallingTill and skips the tests when the
 * switch and three further values are given.
 */
#include "platform/application.h"
#include "platform/formats.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testdb.h"
#include "tests/till/cagirankasa.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    qv::test::useOwnTemporaryFolder();
    qv::platform::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Qorv Velmora  7.0.4"));
    qv::platform::applyForcedFormats();
    // argc counts the program name, so 5 means the switch plus three values.
    if (argc == 5 && std::strcmp(argv[1], kCagiranKasaSwitch) == 0)
        return runRecallingTill(argv[2], argv[3], argv[4]);
    qv::test::initTestEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
