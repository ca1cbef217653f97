#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace qv::platform {

struct ScreenInfo {
    QString name;
    QRect geometry;
    // The work area: the screen without panels and task bars.
    QRect available;
    bool primary = false;
};

class Screens {
public:
    virtual ~Screens();
    // The primary screen first, then the others in the system's order (so the
    // second monitor is index 1).
    virtual QList<ScreenInfo> screens() const = 0;

    int count() const { return int(screens().size()); }
    // The primary screen's work area; empty when there is no screen.
    QRect primaryWorkArea() const;
};

Screens& screens();
Screens* setScreens(Screens* replacement);

// The work area of the screen a window is on (its centre's screen), else the
// primary one's.
QRect availableAreaFor(const QWidget* window);

// The frame the window manager puts around a top-level window: the one it
// drew, else a title bar and borders as large as desktops draw them, so that a
// window placed before it is framed (or on a platform that never frames it)
// still fits once framed. None for a frameless window or a tooltip.
QMargins windowFrameMargins(const QWidget* window);

// The window's place on the screen with that frame.
QRect outerGeometry(const QWidget* window);

// Places a top-level window so that its frame takes the given area.
void setOuterGeometry(QWidget* window, const QRect& outer);

// Centres a window, frames included, on the window it belongs to (its
// parent's window), or on the work area of the primary screen when it has
// none shown. The application does this for every dialog it shows that was
// not placed otherwise, before it is framed.
void centreOnOwner(QWidget* window);

// Makes a top-level window, its frame included, lie within the work area of
// its screen: shrunk where it is larger (below its minimum size too, which
// never exceeds the work area), moved where it sticks out. The application
// does this for every window it shows.
void fitToAvailableArea(QWidget* window);

class GuiScreens : public Screens {
public:
    QList<ScreenInfo> screens() const override;
};

class FixedScreens : public Screens {
public:
    FixedScreens() = default;
    explicit FixedScreens(QList<ScreenInfo> list) : list_(std::move(list)) {}

    QList<ScreenInfo> screens() const override { return list_; }
    void setScreens(QList<ScreenInfo> list) { list_ = std::move(list); }

private:
    QList<ScreenInfo> list_;
};

} // namespace qv::platform
