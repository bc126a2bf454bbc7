#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Velmora::Linux {

// A desktop entry with every name translated into every language is a few
// dozen kilobytes; a larger file is no desktop entry of anyone's.
inline constexpr qint64 maxDesktopEntryBytes = 512 * 1024;

// The keys of a desktop entry's main group ("[Desktop Entry]"), values
// trimmed and unescaped as they stand; nothing when the file cannot be read
// or is larger than maxDesktopEntryBytes.
std::optional<QHash<QString, QString>> readDesktopEntryKeys(const QString &path);

} // namespace Velmora::Linux
