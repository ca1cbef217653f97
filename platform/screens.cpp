/*
 * Computes where top-level windows go on the desktop, frames included. Screen data comes from
 * whichever Screens object the slot currently holds, so the placement code runs alike on real
 * monitors and on a fixed list. The placing functions turn a window's geometry into an outer
 * rectangle by adding frame margins, shift or shrink that rectangle, and take the same margins off
 * again before applying it.
 */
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
    // With screens listed but none marked primary, the first one stands in.
    return list.isEmpty() ? QRect() : list.first().available;
}

QRect availableAreaFor(const QWidget* window)
{
    // A window across two screens belongs to the one holding its centre; a centre outside them all
    // falls through to the primary work area.
    const QPoint centre = window->frameGeometry().center();
    for (const ScreenInfo& s : screens().screens()) {
        if (s.geometry.contains(centre))
            return s.available;
    }
    return screens().primaryWorkArea();
}

QMargins windowFrameMargins(const QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) || window->windowType() == Qt::ToolTip)
        return {};
    // A frame without a title bar is one not drawn yet (or the offscreen
    // platform's thin line).
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins drawn = handle->frameMargins();
        if (drawn.top() >= 16)
            return drawn;
    }
    // A title bar and thin borders, a little larger than those of the usual
    // desktops: a window that fits with these fits under theirs.
    return {6, 38, 6, 6};
}

QRect outerGeometry(const QWidget* window)
{
    return window->geometry().marginsAdded(windowFrameMargins(window));
}

void setOuterGeometry(QWidget* window, const QRect& outer)
{
    // The inverse of outerGeometry(): with the assumed margins, an outer size of 400x300 gives the
    // window 388x256.
    window->setGeometry(outer.marginsRemoved(windowFrameMargins(window)));
}

void centreOnOwner(QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect over = owner && owner->isVisible() ? outerGeometry(owner) : screens().primaryWorkArea();
    if (over.isEmpty())
        return;
    QRect outer = outerGeometry(window);
    outer.moveCenter(over.center());
    setOuterGeometry(window, outer);
}

void fitToAvailableArea(QWidget* window)
{
    const QRect area = availableAreaFor(window);
    if (area.isEmpty())
        return;
    const QMargins frame = windowFrameMargins(window);
    const QSize room = area.marginsRemoved(frame).size();
    // A minimum larger than the screen would keep the window off it.
    const QSize minimum = window->minimumSize();
    // This must come before the resize below, because Qt does not let setGeometry() go under the
    // minimum size.
    if (minimum.width() > room.width() || minimum.height() > room.height())
        window->setMinimumSize(minimum.boundedTo(room));
    QRect outer = outerGeometry(window);
    outer.setSize(outer.size().boundedTo(area.size()));
    // The size is already capped, so at most one edge per axis sticks out and no later move undoes
    // an earlier one.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    // A window that already fits is left untouched.
    if (outer != outerGeometry(window))
        setOuterGeometry(window, outer);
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
