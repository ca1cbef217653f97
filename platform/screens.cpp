#include "platform/screens.h"

#include "platform/service.h"

#include <QGuiApplication>
#include <QScreen>

namespace qv::platform {

namespace {
ServiceSlot<Screens, GuiScreens>& slot()
{
    static ServiceSlot<Screens, GuiScreens> s;
    return s;
}
} // namespace

Screens::~Screens() = default;

QRect Screens::primaryWorkArea() const
{
    const QList<ScreenInfo> list = screens();
    for (const ScreenInfo& s : list) {
        if (s.primary)
            return s.available;
    }
    return list.isEmpty() ? QRect() : list.first().available;
}

Screens& screens() { return slot().current(); }
Screens* setScreens(Screens* replacement) { return slot().install(replacement); }

QList<ScreenInfo> GuiScreens::screens() const
{
    // QGuiApplication::screens() already lists the primary first.
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<ScreenInfo> out;
    for (const QScreen* s : QGuiApplication::screens())
        out.append({s->name(), s->geometry(), s->availableGeometry(), s == primary});
    return out;
}

} // namespace qv::platform
