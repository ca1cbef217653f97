#include "ui/kaydirma.h"

namespace qv::ui {

KaydirmaAlani::KaydirmaAlani(QWidget* icerik, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(icerik);
}

QSize KaydirmaAlani::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines; the window is sized to
    // its content and shrunk only where the screen is smaller.
    const int f = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
}

} // namespace qv::ui
