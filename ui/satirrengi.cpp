/*
 * Extends the standard item drawing so that the current cell, when selected, keeps the text colour
 * its model gives through the foreground role.
 */
#include "ui/satirrengi.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QStyle>

namespace qv::ui {

SatirRengiDelegate::SatirRengiDelegate(QAbstractItemView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void SatirRengiDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant renk = index.data(Qt::ForegroundRole);
    if (!renk.isValid() || !(option->state & QStyle::State_Selected) || index != m_grid->currentIndex())
        return;
    // The role may hold a brush or a plain colour, and each needs its own unpacking.
    const QColor c = renk.userType() == QMetaType::QBrush ? renk.value<QBrush>().color() : renk.value<QColor>();
    option->palette.setColor(QPalette::HighlightedText, c);
}

} // namespace qv::ui
