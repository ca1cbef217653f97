#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QTableView;

namespace qv::ui {

// The width a column of `grid` needs to draw `metin` whole in its cells: the
// text in the grid's font, the margins the style keeps around a cell's text
// and the grid line.
int hucreGenisligi(const QAbstractItemView* grid, const QString& metin);

// The longest barcode the shop's products carry: an EAN-13's thirteen
// digits, as a barcode column has to show it.
inline const QString kEnUzunBarkod = QStringLiteral("0000000000000");

// A usual name a list shows, a product's or an account's title of some
// thirty letters with the wide Turkish ones among them: a name column is
// wide enough to draw it whole.
inline const QString kOlaganAd = QStringLiteral("Yılmaz Gıda Tekstil San. Tic. Ltd. Şti.");

// Makes column `kolon` as wide as its caption and the widest of `metinler`
// (the longest texts its cells show) need, so none of them is cut.
void kolonuSigdir(QTableView* grid, int kolon, const QStringList& metinler = {});

} // namespace qv::ui
