#include "ui/kolongenisligi.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace qv::ui {

int hucreGenisligi(const QAbstractItemView* grid, const QString& metin)
{
    // A cell's text is drawn within the focus frame's margin and a pixel
    // more at each side; a table's cell ends a pixel short of its column for
    // the grid line.
    const int kenar = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const auto* tablo = qobject_cast<const QTableView*>(grid);
    const int cizgi = tablo && tablo->showGrid() ? 1 : 0;
    // The text is laid out at its fractional width: a column a fraction
    // short of it wraps or cuts the text.
    const int metinEni = int(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(metin)));
    return metinEni + 2 * kenar + cizgi;
}

void kolonuSigdir(QTableView* grid, int kolon, const QStringList& metinler)
{
    int en = grid->horizontalHeader()->sectionSizeHint(kolon);
    for (const QString& m : metinler)
        en = std::max(en, hucreGenisligi(grid, m));
    grid->setColumnWidth(kolon, en);
}

} // namespace qv::ui
