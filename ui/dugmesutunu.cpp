/*
 * Paints a column's cells as push buttons through the view's style and turns a mouse release
 * inside an enabled cell into tiklandi. No widget stands behind the picture, so painting and
 * clicks share only the cell's rectangle.
 */
#include "ui/dugmesutunu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace qv::ui {

DugmeSutunu::DugmeSutunu(const QString& yazi, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_yazi(yazi)
{
}

void DugmeSutunu::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(1, 1, -1, -1);
    b.text = m_yazi;
    b.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
    QStyle* s = option.widget ? option.widget->style() : QApplication::style();
    s->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
}

QSize DugmeSutunu::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.fontMetrics.horizontalAdvance(m_yazi) + 24, option.fontMetrics.height() + 8};
}

bool DugmeSutunu::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && option.rect.contains(static_cast<QMouseEvent*>(event)->pos())
        && (option.state & QStyle::State_Enabled)) {
        // The row is counted in the view's own model: under a sorting or filtering proxy it must
        // be mapped before it is used on the source.
        emit tiklandi(index.row());
        return true;
    }
    return false;
}

} // namespace qv::ui
