/*
 * Checks the EAN-13 check digit function against known codes and malformed input, then holds 500
 * generated barcodes to the same function.
 */
#include "stock/barkod.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

TEST(Ean13, CheckDigitOfKnownValidCodes)
{
    // Published EAN-13 codes: the last digit is the check digit of the first twelve.
    for (const char* code : {"4006381333931", "5901234123457", "9780306406157", "0012345678905", "4902430735063"}) {
        // For 400638133393 the digits weighted 1, 3, 1, 3 and so on add up to 89, so the check
        // digit is 1.
        const QString c = QString::fromLatin1(code);
        EXPECT_EQ(Ean_Kontrol_Hanesi(c.left(12)), c.right(1).toInt()) << code;
    }
    // Wrong lengths, a letter, and full-width digits, which QChar::isDigit would accept.
    for (const char* bad : {"", "12345678901", "1234567890123", "12345678901a", "１２３４５６７８９０１２"})
        EXPECT_EQ(Ean_Kontrol_Hanesi(QString::fromUtf8(bad)), -1) << bad;
}

TEST(Ean13, GeneratedBarcodesStartWith869AvoidNineAndCarryTheirCheckDigit)
{
    // The fixed seed makes a failure repeatable.
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 500; ++i) {
        const QString code = Otomatik_Barkod(rng);
        ASSERT_EQ(code.size(), 13) << code.toStdString();
        EXPECT_TRUE(code.startsWith(QStringLiteral("869"))) << code.toStdString();
        EXPECT_FALSE(code.mid(3, 9).contains(u'9')) << code.toStdString();
        EXPECT_EQ(Ean_Kontrol_Hanesi(code.left(12)), code.right(1).toInt()) << code.toStdString();
    }
}
