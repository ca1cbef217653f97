#pragma once

#include <QIcon>
#include <QString>

namespace qv::platform {

// An icon of the Adwaita theme the program installs, read from its PNG files
// by path: no desktop session, theme setting or SVG plugin is needed (the
// offscreen platform has none). Every size the theme has is added; where the
// theme is missing, the desktop's own theme is asked, then the fallback.
// With `upTo` (pixels), the sizes no request up to it would draw are left out.
QIcon themeIcon(const QString& name, const QIcon& fallback, int upTo = 0);

} // namespace qv::platform
