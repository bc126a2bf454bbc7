#pragma once

#include <QString>

#include <optional>

namespace Velmora {

// Whether a window manager runs on the X display `display`: its root window
// names a check window that names itself (what every EWMH window manager
// sets up, and what a window manager that died leaves stale). Nothing when
// the display cannot be reached.
std::optional<bool> isWindowManagerRunning(const QString &display);

} // namespace Velmora
