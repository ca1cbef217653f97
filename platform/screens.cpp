#include "platform/screens.h"

#include "platform/service.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

QRect availableAreaFor(const QWidget* window)
{
    const QPoint centre = window->frameGeometry().center();
    for (const ScreenInfo& s : screens().screens()) {
        if (s.geometry.contains(centre))
            return s.available;
    }
    return screens().primaryWorkArea();
}

void fitToAvailableArea(QWidget* window)
{
    const QRect area = availableAreaFor(window);
    if (area.isEmpty())
        return;
    // The frame the window manager adds, once it is known.
    QMargins frame;
    if (const QWindow* handle = window->windowHandle())
        frame = handle->frameMargins();
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    QRect outer(window->pos(), QSize(size.width() + frame.left() + frame.right(),
                                     size.height() + frame.top() + frame.bottom()));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    if (outer.topLeft() != window->pos())
        window->move(outer.topLeft());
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
