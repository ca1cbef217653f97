#pragma once

#include <QScrollArea>

namespace qv::ui {

// Holds a long or wide part of a window: on a screen that has the room it is
// as large as its content, on a small one it shrinks and its content scrolls,
// so the window and the buttons beside this area stay on the screen.
class KaydirmaAlani : public QScrollArea {
public:
    explicit KaydirmaAlani(QWidget* icerik, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace qv::ui
