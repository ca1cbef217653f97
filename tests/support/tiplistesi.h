#pragma once

// Driving a kind check list as a person does, through the window system's
// mouse: a press on the box opens its drop-down, and the release of that
// press lands on the drop-down, over the item under the pointer, as it does
// on a real screen.

#include "ui/tipkutusu.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace qv::test {

namespace detail {

inline void fare(QTest::MouseAction eylem, QWidget* widget, QPoint yer)
{
    QWindow* pencere = widget->window()->windowHandle();
    ASSERT_NE(pencere, nullptr);
    const QPoint global = widget->mapToGlobal(yer);
    if (eylem == QTest::MousePress)
        QTest::mousePress(pencere, Qt::LeftButton, {}, pencere->mapFromGlobal(global));
    else
        QTest::mouseRelease(pencere, Qt::LeftButton, {}, pencere->mapFromGlobal(global));
}

inline QPoint ogeYeri(TTipKutusu* kutu, int satir)
{
    return kutu->view()->visualRect(kutu->model()->index(satir, 0)).center();
}

} // namespace detail

// Opens the drop-down with one press and release, the release over the item
// of `satir` of the list that opened: the pointer rested there, or slipped
// onto it while the button was down.
inline void acarakBirak(TTipKutusu* kutu, int satir)
{
    ASSERT_FALSE(kutu->view()->isVisible());
    detail::fare(QTest::MousePress, kutu, kutu->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return kutu->view()->isVisible(); })) << "the press opened no list";
    kutu->view()->scrollTo(kutu->model()->index(satir, 0));
    detail::fare(QTest::MouseRelease, kutu->view()->viewport(), detail::ogeYeri(kutu, satir));
}

// A click of its own on the item of `satir` of the open drop-down.
inline void ogeyeTikla(TTipKutusu* kutu, int satir)
{
    ASSERT_TRUE(kutu->view()->isVisible());
    kutu->view()->scrollTo(kutu->model()->index(satir, 0));
    const QPoint yer = detail::ogeYeri(kutu, satir);
    detail::fare(QTest::MousePress, kutu->view()->viewport(), yer);
    detail::fare(QTest::MouseRelease, kutu->view()->viewport(), yer);
}

// Closes the open drop-down with Escape.
inline void listeyiKapat(TTipKutusu* kutu)
{
    QTest::keyClick(kutu->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kutu->view()->isVisible(); }));
}

// The row of the item of that code.
inline int tipSatiri(const TTipKutusu* kutu, int kod)
{
    return kutu->findData(kod);
}

} // namespace qv::test
