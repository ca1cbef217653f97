#pragma once

// Driving a date box as a user does: a date typed at the keyboard, the field
// left for the next one; the drop-down calendar opened with the mouse.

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

} // namespace qv::test
