#pragma once

#include "platform/screens.h"
#include "tests/support/sigma.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace qv::test {

// A small screen with a task bar: the work area a window has to fit in.
inline const QRect kKucukEkran(0, 0, 1024, 728);

// Screens answer with the small one while this lives.
class KucukEkran {
public:
    KucukEkran()
        : m_screens({{QStringLiteral("eDP-1"), QRect(0, 0, 1024, 768), kKucukEkran, true}})
        , m_old(platform::setScreens(&m_screens))
    {
    }
    ~KucukEkran() { platform::setScreens(m_old); }

private:
    platform::FixedScreens m_screens;
    platform::Screens* m_old;
};

// The window, frame included, lies in the work area, and no button it shows is
// cut off by its edges.
inline void expectFits(QWidget& w, const QRect& area)
{
    const QStringList problems = fitProblems(w, area);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace qv::test
