#pragma once

// A grid cell typed into as a person does, and the text the grid draws in it.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

// A click on the cell and a double click open its editor; what it held is
// selected and typed over, and Tab leaves the cell.
inline void hucreyeYaz(QAbstractItemView* grid, const QModelIndex& hucre, const QString& metin)
{
    grid->scrollTo(hucre);
    const QPoint yer = grid->visualRect(hucre).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, yer);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "the cell opened no editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, metin);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// The text the grid draws in the cell.
inline QString cizilenMetin(const QAbstractItemView* grid, const QModelIndex& hucre)
{
    const auto* d = qobject_cast<const QStyledItemDelegate*>(grid->itemDelegateForIndex(hucre));
    const QVariant v = hucre.data(Qt::DisplayRole);
    return d ? d->displayText(v, grid->locale()) : v.toString();
}

} // namespace qv::test
