#pragma once

#include <QComboBox>

#include <functional>

namespace qv::platform {

// Items a box needs only once it is used: `fill` runs the first time the
// box's list is opened, scrolled or typed into (before that key reaches it,
// so typing completes from the items as ever); the text typed so far stays.
void fillOnFirstUse(QComboBox* box, std::function<void()> fill);

} // namespace qv::platform
