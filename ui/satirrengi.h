#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace qv::ui {

// Rows drawn in a colour of their own (a waybill's lines, a payroll list's
// rows): in the selected row only the focused cell keeps that colour, the
// others show as selected.
class SatirRengiDelegate : public QStyledItemDelegate {
public:
    explicit SatirRengiDelegate(QAbstractItemView* grid);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QAbstractItemView* m_grid;
};

} // namespace qv::ui
