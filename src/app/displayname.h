#pragma once

#include <QString>

#include <optional>

namespace Velmora::DisplayName {

// An X display name ("host:number.screen") without its screen, the local
// host spelled one way: ":140", ":140.0" and "unix:140" are all ":140".
// Nothing for a name without a display number.
std::optional<QString> x11Display(const QString &name);
// Whether two X display names reach the same display.
bool sameX11Display(const QString &a, const QString &b);
// The X display as a file name: "display-140", "display-host-10".
QString fileKey(const QString &x11Name);
// Letters, digits, '.', '_' and '-' as they are; anything else as '_'.
QString fileSafe(const QString &text);

} // namespace Velmora::DisplayName
