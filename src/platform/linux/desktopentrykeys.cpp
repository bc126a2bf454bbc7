/*
 * Reads a desktop entry through BoundedFile and gathers the key=value lines of its "[Desktop
 * Entry]" group into a hash.
 */
#include "platform/linux/desktopentrykeys.h"

#include "platform/linux/boundedfile.h"

namespace Velmora::Linux {

std::optional<QHash<QString, QString>> readDesktopEntryKeys(const QString &path)
{
    const BoundedFile file = BoundedFile::read(path, maxDesktopEntryBytes);
    if (!file.isRead())
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    const QString text = QString::fromUtf8(file.bytes());
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // Every group header switches the state, so keys under any other group are skipped until
        // "[Desktop Entry]" comes again.
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        // A repeated key keeps its last value. Localised keys such as "Name[de]" stay separate
        // keys.
        keys.insert(line.left(equals).trimmed().toString(), line.mid(equals + 1).trimmed().toString());
    }
    return keys;
}

} // namespace Velmora::Linux
