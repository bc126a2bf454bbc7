#pragma once

#include <QString>

namespace Velmora::ProcessDisplayName {

// A process names itself, so its name may hold characters that change how
// the text around it reads: a line break that puts "(PID 1) init" on a line
// of its own, a right-to-left override that turns "exe.gnp" into "png.exe".
// Shown, each of them becomes the visible replacement character (U+FFFD)
// instead: C0 and C1 controls, DEL, line and paragraph separators and the
// bidirectional formatting characters. Everything else is kept as it is,
// and a name without any of them is returned unchanged.
QString of(const QString &name);

} // namespace Velmora::ProcessDisplayName
