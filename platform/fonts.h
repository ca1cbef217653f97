#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace qv::platform {

// The families a font the program names is asked by, that name first. The
// Windows fonts the windows and templates were drawn with are missing on
// Debian, and fontconfig answers a name it does not know with whatever it
// ranks best, the URW dingbat font among them: "Impact" alone drew pencils
// and crosses. Each name is followed by look-alikes that Debian packages
// (scripts/install-deps.sh installs them), and every list ends on DejaVu.
QStringList fontFamilies(const QString& family);

// A font asked by those families.
QFont namedFont(const QString& family);

} // namespace qv::platform
