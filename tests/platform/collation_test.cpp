#include "platform/collation.h"

#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv::platform;

namespace {

// Where the program sorts names itself, it sorts them as PXW_TURK does.
TEST(TurkishOrder, SortsNamesAsTheDatabaseDoes)
{
    const QStringList sirali{"ayva", "Ayva", "Çay", "çilek", "Dana", "elma", "Elma", "Gül", "Ğırgır",
                             "ılgın", "Işık", "ida", "İğne", "Ördek", "Şeker", "Üzüm", "Zeytin"};
    QStringList karisik = sirali;
    std::reverse(karisik.begin(), karisik.end());
    std::sort(karisik.begin(), karisik.end(),
              [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    EXPECT_EQ(karisik, sirali);
    EXPECT_EQ(turkishCompare(QStringLiteral("Armut"), QStringLiteral("armut")), 1);
    EXPECT_EQ(turkishCompare(QStringLiteral("a1"), QStringLiteral("ab")), -1);
    EXPECT_EQ(turkishCompare(QStringLiteral("Kız"), QStringLiteral("Kız")), 0);
}

} // namespace
