#include "ui/pencere.h"

#include "platform/screens.h"

#include <QEvent>
#include <QWidget>

namespace qv::ui {

namespace {

void sigdir(QWidget* w, const QRect& area)
{
    const QRect ic = w->geometry();
    const QRect dis = w->frameGeometry();
    const QMargins cerceve(ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
                           dis.bottom() - ic.bottom());
    w->setGeometry(area.marginsRemoved(cerceve));
}

// Fits the window again at its first show, when its frame is known.
class GosterinceSigdir : public QObject {
public:
    explicit GosterinceSigdir(QWidget* w) : QObject(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            const QRect area = platform::screens().primaryWorkArea();
            if (area.isValid() && !area.contains(w->frameGeometry()))
                sigdir(w, area);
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
    sigdir(pencere, area);
    new GosterinceSigdir(pencere);
}

} // namespace qv::ui
