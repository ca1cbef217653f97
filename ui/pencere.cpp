#include "ui/pencere.h"

#include "platform/screens.h"

#include <QEvent>
#include <QWidget>

namespace qv::ui {

namespace {

// Fits the window again at its first show, when its frame is known.
class GosterinceSigdir : public QObject {
public:
    explicit GosterinceSigdir(QWidget* w) : QObject(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            platform::fitToAvailableArea(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void ekranaSigdir(QWidget* pencere)
{
    const QRect area = platform::screens().primaryWorkArea();
    if (!area.isValid())
        return;
    // The whole area for the window's inside; the platform's fit then takes
    // the frame off it, once the frame is known.
    pencere->setGeometry(area);
    if (pencere->isVisible())
        platform::fitToAvailableArea(pencere);
    else
        new GosterinceSigdir(pencere);
}

} // namespace qv::ui
