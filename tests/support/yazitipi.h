#pragma once

#include <QAbstractItemView>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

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

// Whether a grid's cell draws its whole text: the text the cell's delegate
// draws, in the grid's resolved font, fits the rectangle the style writes a
// cell's text in (the cell less its text margins), so nothing is elided.
inline ::testing::AssertionResult hucreSigar(const QAbstractItemView& grid, const QModelIndex& hucre)
{
    const auto* d = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegateForIndex(hucre));
    const QVariant v = hucre.data(Qt::DisplayRole);
    const QString metin = d ? d->displayText(v, grid.locale()) : v.toString();
    QStyleOptionViewItem opt;
    opt.initFrom(grid.viewport());
    opt.rect = grid.visualRect(hucre);
    opt.font = grid.font();
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.text = metin;
    const int kenar = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int yer = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &grid).width() - 2 * kenar;
    // Laid out at its fractional width, as the cell draws it.
    const qreal gereken = QFontMetricsF(opt.font).horizontalAdvance(metin);
    if (metin.isEmpty() || gereken > yer)
        return ::testing::AssertionFailure() << '"' << metin.toStdString() << "\" needs " << gereken << " pixels in "
                                             << QRawFont::fromFont(opt.font).familyName().toStdString()
                                             << ", the cell writes in " << yer;
    return ::testing::AssertionSuccess();
}

// Whether a grid's column caption is drawn whole: its section is as wide as
// the header's font and margins need for it.
inline ::testing::AssertionResult basligiSigar(const QHeaderView& baslik, int kolon)
{
    const int gereken = baslik.sectionSizeHint(kolon);
    const int yer = baslik.sectionSize(kolon);
    if (gereken > yer)
        return ::testing::AssertionFailure()
            << '"' << baslik.model()->headerData(kolon, baslik.orientation()).toString().toStdString() << "\" needs "
            << gereken << " pixels, its column has " << yer;
    return ::testing::AssertionSuccess();
}

} // namespace qv::test
