#pragma once

#include <QPushButton>
#include <QString>

namespace qv::platform {

// A button of a window, found by its objectName; Enter never clicks it by
// being the default button (the windows give Enter its own meaning).
inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace qv::platform
