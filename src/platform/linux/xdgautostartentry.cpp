/*
 * Builds, checks and removes the desktop entry that starts this executable at login. registerItem
 * checks the path with isStartable, makes the folder, refuses to touch an entry it cannot read,
 * then replaces the file whole with entryText. status reads the entry back and counts it enabled
 * only when it reads, is neither hidden nor disabled, and its Exec equals what execValue builds
 * for the full command or for the executable alone. execValue turns a command into text the same
 * way every time, so a plain string comparison decides whether an entry is ours.
 */
#include "platform/linux/xdgautostartentry.h"

#include "platform/linux/boundedfile.h"
#include "platform/linux/desktopentrykeys.h"
#include "platform/linux/durablefile.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace Velmora::Linux {

namespace {

// Characters that need no quoting anywhere: neither a desktop nor a shell
// reading the line gives them a meaning of their own.
bool isPlain(QChar c)
{
    // Only ASCII letters and digits count; any other letter, accented or not Latin, makes the
    // whole argument quoted.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringView(u"/._+,:@%=-").contains(c);
}

QString quotedArgument(const QString &argument)
{
    QString result;
    // An empty argument is never plain, so it is written as a pair of double quotes and still
    // stays one argument.
    const bool plain = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), isPlain);
    if (!plain)
        result += u'"';
    // Traced: 50% is plain and becomes 50%%, while a"b is not and becomes "a\"b". A plain argument
    // never holds any of the four backslashed characters, since isPlain rejects them.
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            result += u'\\';
        // A lone percent sign would start a field code.
        if (c == u'%')
            result += u'%';
        result += c;
    }
    if (!plain)
        result += u'"';
    return result;
}

// The escapes of a desktop entry's string values, applied over the quoting.
QString escapedString(const QString &value)
{
    // Backslashes are doubled again on top of the quoting: the argument a\b is quoted to "a\\b"
    // and written as "a\\\\b", which a desktop undoes in two passes.
    QString result;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': result += QStringLiteral("\\\\"); break;
        case u'\n': result += QStringLiteral("\\n"); break;
        case u'\t': result += QStringLiteral("\\t"); break;
        case u'\r': result += QStringLiteral("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

// What status needs from an entry; when the file does not read as a desktop entry, readable stays
// false and the other fields keep their defaults.
struct EntryKeys
{
    bool readable = false;
    QString exec;
    bool hidden = false;
    bool disabled = false;
};

EntryKeys readEntry(const QString &path)
{
    EntryKeys keys;
    const auto values = readDesktopEntryKeys(path);
    if (!values)
        return keys;
    keys.readable = true;
    keys.exec = values->value(QStringLiteral("Exec"));
    // Only the exact text "true" hides and only the exact text "false" disables; any other value
    // leaves the entry counted as active.
    keys.hidden = values->value(QStringLiteral("Hidden")) == u"true";
    keys.disabled = values->value(QStringLiteral("X-GNOME-Autostart-enabled")) == u"false";
    return keys;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(
    QString folder, QString fileName, QString applicationName, QString executable, QStringList arguments)
    : m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
    , m_applicationName(std::move(applicationName))
    , m_executable(std::move(executable))
    , m_arguments(std::move(arguments))
{
}

bool XdgAutostartEntry::isStartable(const QString &executable)
{
    // Only the executable is checked; arguments may hold either character, because quotedArgument
    // escapes them.
    return !executable.contains(u'%') && !executable.contains(u'\\');
}

QString XdgAutostartEntry::entryPath() const
{
    return QDir(m_folder).filePath(m_fileName);
}

QString XdgAutostartEntry::entryText() const
{
    // Name is only string-escaped, while Exec lists the executable and then m_arguments, each
    // quoted first.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapedString(m_applicationName), execValue(QStringList { m_executable } + m_arguments));
}

LoginItemService::Status XdgAutostartEntry::status() const
{
    const EntryKeys keys = readEntry(entryPath());
    // An entry written before the login arguments existed still starts this executable.
    const bool startsThis = keys.exec == execValue(QStringList { m_executable } + m_arguments)
        || keys.exec == execValue({ m_executable });
    // isStartable is checked here too, so an entry that names an unstartable path shows as not
    // registered even when its text matches.
    if (!keys.readable || keys.hidden || keys.disabled || !startsThis || !isStartable(m_executable))
        return Status::NotRegistered;
    return Status::Enabled;
}

std::optional<QString> XdgAutostartEntry::registerItem()
{
    if (!isStartable(m_executable))
        return QStringLiteral("%1 can\u2019t open at login from \u201c%2\u201d: desktops don\u2019t start a program "
                              "whose path holds \u201c%\u201d or \u201c\\\u201d. Move %1 to a folder without them.")
            .arg(m_applicationName, m_executable);
    // A value back from makeFolder means the folder could not be made.
    if (DurableFile::makeFolder(m_folder))
        return QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(m_folder);
    // An entry of ours that cannot be read may be something the person
    // made of it: it is left as it is.
    const BoundedFile existing = BoundedFile::read(entryPath(), maxDesktopEntryBytes);
    // Every outcome but Unreadable lets the write go ahead, so a readable entry is overwritten
    // even when its text differs from ours.
    if (existing.outcome() == BoundedFile::Outcome::Unreadable)
        return QStringLiteral("\u201c%1\u201d can\u2019t be read, so Velmora leaves it as it is: %2")
            .arg(entryPath(), existing.reason());
    // Written whole or not at all: a desktop never reads half an entry, and
    // a full disk leaves the entry that was there.
    if (const std::optional<QString> failure = DurableFile::replace(entryPath(), entryText().toUtf8()))
        return QStringLiteral("\u201c%1\u201d could not be written: %2").arg(entryPath(), *failure);
    // No value means the entry is in place.
    return std::nullopt;
}

std::optional<QString> XdgAutostartEntry::unregisterItem()
{
    QFile file(entryPath());
    // A file that is already gone counts as removed, so unregistering twice succeeds.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return QStringLiteral("\u201c%1\u201d could not be removed: %2").arg(entryPath(), file.errorString());
}

QString XdgAutostartEntry::autostartFolder(const QString &xdgConfigHome, const QString &home)
{
    // A relative or empty XDG_CONFIG_HOME is ignored: "cfg" with home /home/u gives
    // /home/u/.config/autostart.
    const QString config = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : QDir(home).filePath(QStringLiteral(".config"));
    // cleanPath folds doubled or trailing separators, so "/x//" gives "/x/autostart".
    return QDir::cleanPath(QDir(config).filePath(QStringLiteral("autostart")));
}

QString XdgAutostartEntry::autostartFolder()
{
    return autostartFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

QString XdgAutostartEntry::execValue(const QStringList &command)
{
    // Quoting comes first and string escaping last, the reverse of how a desktop reads the value:
    // it unescapes the string, then splits the quoted arguments.
    QStringList arguments;
    for (const QString &argument : command)
        arguments += quotedArgument(argument);
    return escapedString(arguments.join(u' '));
}

} // namespace Velmora::Linux
