#include "ui/satirgrid.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// What the grid's rows area paints, from the moment it is cleared.
class Boyanan : public QObject {
public:
    QRegion alan;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            alan += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// The layout after a change waits for a timer of no delay, and its paint
// for the next turn after that.
void boya()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void satirEkle(QStandardItemModel& m)
{
    m.appendRow({new QStandardItem(QStringLiteral("Ürün %1").arg(m.rowCount() + 1)), new QStandardItem(QStringLiteral("1"))});
}

// A line added at the end paints itself and what lies below it; once the
// lines fill the grid, a line added and scrolled to paints the strip the
// scroll brings into view, not every line again.
TEST(SatirGrid, ALineAddedAtTheEndPaintsOnlyWhatItBringsIntoView)
{
    QStandardItemModel m(0, 2);
    qv::ui::SatirGrid grid;
    grid.setModel(&m);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(300, 200);
    satirEkle(m);
    grid.show();
    boya();
    Boyanan b;
    QWidget* vp = grid.viewport();
    vp->installEventFilter(&b);
    const int satirBoyu = grid.rowHeight(0);

    satirEkle(m);
    boya();
    EXPECT_FALSE(b.alan.isEmpty());
    EXPECT_GE(b.alan.boundingRect().top(), satirBoyu) << "the first line was painted again";

    while (grid.rowViewportPosition(m.rowCount() - 1) + satirBoyu < vp->height()) {
        satirEkle(m);
        grid.scrollToBottom();
        boya();
    }
    for (int i = 0; i < 3; ++i) {
        b.alan = QRegion();
        satirEkle(m);
        grid.scrollToBottom();
        boya();
        ASSERT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
        EXPECT_FALSE(b.alan.isEmpty());
        EXPECT_LE(b.alan.boundingRect().height(), 2 * satirBoyu)
            << "painted " << b.alan.boundingRect().height() << " of " << vp->height() << " pixels";
    }
}

} // namespace
