#pragma once

#include <QList>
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

// Makes a top-level window, its frame included, lie within the work area of
// its screen: shrunk where it is larger, moved where it sticks out. The
// application does this for every window it shows.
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
