#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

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

// Whether a line box shows its whole text: the text's width and height in
// the font the platform resolves for the box fit the rectangle the box
// writes in (its contents rectangle less its frame, its text margins and the
// few pixels a line box keeps clear at each side).
inline ::testing::AssertionResult metniSigar(const QLineEdit& kutu)
{
    QStyleOptionFrame opt;
    opt.initFrom(&kutu);
    opt.rect = kutu.contentsRect();
    opt.lineWidth = kutu.hasFrame() ? kutu.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &kutu) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect yer = kutu.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &kutu)
                          .marginsRemoved(kutu.textMargins())
                          .adjusted(2, 1, -2, -1);
    const QFontMetrics fm(kutu.font());
    const QSize gereken(fm.horizontalAdvance(kutu.text()), fm.height());
    if (gereken.width() > yer.width() || gereken.height() > yer.height())
        return ::testing::AssertionFailure() << '"' << kutu.text().toStdString() << "\" needs " << gereken.width()
                                             << "x" << gereken.height() << " in " << QRawFont::fromFont(kutu.font()).familyName().toStdString()
                                             << ", the box writes in " << yer.width() << "x" << yer.height();
    return ::testing::AssertionSuccess();
}

// Whether a one-line label shows its whole text in the font the platform
// resolves for it.
inline ::testing::AssertionResult etiketSigar(const QLabel& etiket)
{
    const int yer = etiket.contentsRect().width() - 2 * etiket.margin();
    const int gereken = QFontMetrics(etiket.font()).horizontalAdvance(etiket.text());
    if (gereken > yer)
        return ::testing::AssertionFailure() << '"' << etiket.text().toStdString() << "\" needs " << gereken
                                             << " pixels, the label has " << yer;
    return ::testing::AssertionSuccess();
}

} // namespace qv::test
