#include "ui/pencere.h"

#include "platform/screens.h"

#include <QWidget>

namespace qv::ui {

namespace {
constexpr const char* kEkraniKaplar = "qv_ekrani_kaplar";
} // namespace

bool ekraniKaplar(const QWidget* pencere) { return pencere->property(kEkraniKaplar).toBool(); }

void ekranaSigdir(QWidget* pencere)
{
    pencere->setProperty(kEkraniKaplar, true);
    const QRect area = platform::screens().primaryWorkArea();
    if (!area.isValid())
        return;
    // The frame takes the area, title bar included: before the window manager
    // has drawn it, the one it will draw is reckoned with.
    platform::setOuterGeometry(pencere, area);
}

} // namespace qv::ui
