#pragma once

#include <QTableView>

namespace qv::ui {

// A grid of a document's lines. QTableView lays itself out again for every
// row it is told of and then repaints every visible row; a line added after
// the others (a scan at the till) repaints only itself and what lies below
// it, or nothing when it lies below the visible lines (a scroll to it then
// paints what it brings into view), as long as the grid does not resize.
class SatirGrid : public QTableView {
public:
    using QTableView::QTableView;

    void doItemsLayout() override;
    void reset() override;

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // The first row added at the end since the last layout; -1 when the
    // layout has another cause and everything is painted.
    int m_eklenen = -1;
    bool m_baskaSebep = false;
};

} // namespace qv::ui
