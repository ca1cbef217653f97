#pragma once

// Driving a date box as a user does: a date typed at the keyboard, the field
// left for the next one; the drop-down calendar opened with the mouse.

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace qv::test {

// Types the text into the box where it has the focus, then moves the focus to
// `sonraki`, as a click into the next field does. Returns what the box
// showed while typing.
inline QString tarihYaz(QDateEdit* kutu, const char* yazilan, QWidget* sonraki)
{
    kutu->window()->activateWindow();
    kutu->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(kutu, QString::fromUtf8(yazilan));
    const QString gorunen = kutu->findChild<QLineEdit*>()->text();
    sonraki->setFocus(Qt::MouseFocusReason);
    return gorunen;
}

// Clicks the box's drop-down arrow; the calendar it opened.
inline QCalendarWidget* takvimiAc(QDateEdit* kutu)
{
    QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(kutu->width() - 4, kutu->height() / 2));
    return kutu->calendarWidget();
}

// How the text typed over a filled box is chosen before typing.
enum class Secim {
    Tumu,     // Ctrl+A
    Surukle,  // a mouse drag from the first character to past the last
    Tikla,    // a click into the text, no selection
};

// Chooses the box's text as `secim` says, types `yazilan` over it and leaves
// the box for `sonraki`; what the box shows then.
inline QString ustuneYaz(QDateEdit* kutu, Secim secim, const char* yazilan, QWidget* sonraki)
{
    kutu->window()->activateWindow();
    QLineEdit* satir = kutu->findChild<QLineEdit*>();
    const int y = satir->height() / 2;
    switch (secim) {
    case Secim::Tumu:
        kutu->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
        break;
    case Secim::Surukle:
        QTest::mousePress(satir, Qt::LeftButton, {}, QPoint(1, y));
        QTest::mouseMove(satir, QPoint(satir->width() - 1, y));
        QTest::mouseRelease(satir, Qt::LeftButton, {}, QPoint(satir->width() - 1, y));
        break;
    case Secim::Tikla:
        QTest::mouseClick(satir, Qt::LeftButton, {}, QPoint(satir->width() / 4, y));
        break;
    }
    QTest::keyClicks(kutu, QString::fromUtf8(yazilan));
    sonraki->setFocus(Qt::MouseFocusReason);
    return satir->text();
}

// Empties the box as a user does (Ctrl+A, then Delete) and leaves it.
inline QString sil(QDateEdit* kutu, QWidget* sonraki)
{
    kutu->window()->activateWindow();
    kutu->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(kutu, Qt::Key_Delete);
    sonraki->setFocus(Qt::MouseFocusReason);
    return kutu->findChild<QLineEdit*>()->text();
}

// Types into the grid's current cell as a user does: the first key opens the
// cell's editor, the others go to whatever has the focus then, and `bitir`
// ends the cell. The view writes the cell once the key has been handled.
inline void hucreyeYaz(QAbstractItemView* grid, const QString& yazilan, Qt::Key bitir = Qt::Key_Return)
{
    grid->window()->activateWindow();
    grid->setFocus(Qt::OtherFocusReason);
    auto odak = [grid] { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; };
    for (const QChar c : yazilan)
        QTest::keyClick(odak(), c.toLatin1());
    QTest::keyClick(odak(), bitir);
    QCoreApplication::sendPostedEvents();
}

} // namespace qv::test
