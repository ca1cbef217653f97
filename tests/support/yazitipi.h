#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace qv::test {

// Whether a font, as the platform resolves it, draws the text: the family it
// lands on is one it asked for (not one fontconfig picked for a missing
// name), writes Latin, is no symbol font (a dingbat font claims Latin and
// has glyphs at the digits' codes) and has a glyph for every character.
inline ::testing::AssertionResult metniYazar(const QFont& font, const QString& metin)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Latin);
    const QString aile = raw.familyName();
    if (!font.families().contains(aile, Qt::CaseInsensitive))
        return ::testing::AssertionFailure() << aile.toStdString() << " is none of "
                                             << font.families().join(QStringLiteral(", ")).toStdString();
    const QList<QFontDatabase::WritingSystem> yazilar = QFontDatabase::writingSystems(aile);
    if (!yazilar.contains(QFontDatabase::Latin) || yazilar.contains(QFontDatabase::Symbol))
        return ::testing::AssertionFailure() << aile.toStdString() << " is a symbol font";
    for (const QChar c : metin)
        if (!raw.supportsCharacter(c))
            return ::testing::AssertionFailure() << aile.toStdString() << " has no " << QString(c).toStdString();
    return ::testing::AssertionSuccess() << aile.toStdString();
}

} // namespace qv::test
