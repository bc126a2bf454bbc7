#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Velmora::Linux {

// Replaces a file only once its whole new content is on the disk: the text
// goes into a new file beside it, which is flushed to the disk and then
// renamed over the old one, and the folder is flushed so the rename lasts
// too. A write, flush or rename that fails (a full disk, a file-size limit,
// a read-only folder) removes the new file and leaves the old one byte for
// byte. A symbolic link stays a link: the file it points to is replaced.
//
// Every file the product writes goes through here.
class DurableFile
{
public:
    // Nothing when the file now holds `contents`; otherwise why not, in the
    // system's words ("No space left on device").
    static std::optional<QString> replace(const QString &path, const QByteArray &contents);
    // Creates the folder and its parents as needed; why not when it cannot.
    static std::optional<QString> makeFolder(const QString &path);
};

} // namespace Velmora::Linux
