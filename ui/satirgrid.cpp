#include "ui/satirgrid.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace qv::ui {

void SatirGrid::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (!parent.isValid() && model() && end == model()->rowCount() - 1 && !m_baskaSebep)
        m_eklenen = m_eklenen < 0 ? start : std::min(m_eklenen, start);
    else
        m_baskaSebep = true;
    QTableView::rowsInserted(parent, start, end);
}

void SatirGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    m_baskaSebep = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void SatirGrid::reset()
{
    m_baskaSebep = true;
    QTableView::reset();
}

void SatirGrid::doItemsLayout()
{
    const int ilk = std::exchange(m_eklenen, -1);
    const bool baska = std::exchange(m_baskaSebep, false);
    QWidget* vp = viewport();
    if (ilk < 0 || baska || !vp->updatesEnabled() || !model()) {
        QTableView::doItemsLayout();
        return;
    }
    const QSize boyut = vp->size();
    const int kaydirma = verticalScrollBar()->value();
    // The layout's own repaint of the whole viewport is held back; what the
    // new rows need is asked for below.
    vp->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    vp->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Rows added below the visible ones change nothing on the screen: a
    // scroll to them afterwards moves the painted rows and paints only what
    // it brings into view.
    const int y = rowViewportPosition(ilk);
    if (vp->size() != boyut || verticalScrollBar()->value() != kaydirma || y < 0)
        vp->update();
    else if (y < vp->height())
        vp->update(0, y, vp->width(), vp->height() - y);
}

} // namespace qv::ui
