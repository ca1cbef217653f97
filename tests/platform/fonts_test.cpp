#include "platform/fonts.h"
#include "tests/support/yazitipi.h"

#include "support.h"

#include <gtest/gtest.h>

namespace {

// Every name the windows and templates ask for, and one no machine has,
// lands on a font that writes amounts and Turkish text.
TEST(NamedFonts, DrawAmountsAndTurkishLettersWhateverTheDesktopHas)
{
    const QString metin = QStringLiteral("0123456789,.- ğüşıöçĞÜŞİÖÇ");
    for (const char* ad : {"Impact", "Verdana", "Arial", "arial", "Tahoma", "Times New Roman", "Courier New",
                           "Yazı Tipi Yok"}) {
        SCOPED_TRACE(ad);
        EXPECT_TRUE(qv::test::metniYazar(qv::platform::namedFont(QString::fromUtf8(ad)), metin));
    }
}

} // namespace
