#pragma once

#include "platform/screens.h"

#include <QRect>

namespace qv::test {

// A small screen with a task bar: the work area a window has to fit in. The
// smallest a shop runs the program on, so the benchmarks lay the till out
// on it too.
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

} // namespace qv::test
