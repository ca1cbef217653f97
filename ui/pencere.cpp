#include "ui/pencere.h"

#include "platform/screens.h"

#include <QWidget>

namespace qv::ui {

void ekranaSigdir(QWidget* pencere)
{
    const QRect area = platform::screens().primaryWorkArea();
    if (!area.isValid())
        return;
    // The frame takes the area, title bar included: before the window manager
    // has drawn it, the one it will draw is reckoned with.
    platform::setOuterGeometry(pencere, area);
}

} // namespace qv::ui
