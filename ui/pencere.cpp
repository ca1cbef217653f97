#include "ui/pencere.h"

#include "platform/screens.h"

#include <QWidget>

namespace qv::ui {

void ekranaSigdir(QWidget* pencere)
{
    const QRect area = platform::screens().primaryWorkArea();
    if (!area.isValid())
        return;
    // The whole area for the window's inside; the application fits every
    // window again when it is shown, taking the frame off once it is known.
    pencere->setGeometry(area);
    if (pencere->isVisible())
        platform::fitToAvailableArea(pencere);
}

} // namespace qv::ui
