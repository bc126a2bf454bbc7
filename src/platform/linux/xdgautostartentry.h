#pragma once

#include "platform/loginitemservice.h"

#include <QString>
#include <QStringList>

namespace Velmora::Linux {

// The login item as an XDG autostart entry: a desktop entry in the user's
// autostart folder whose Exec line starts this executable with its login
// arguments. The entry counts as enabled only while it would start this very
// executable, so a stale entry left by a copy that has since moved shows as
// off. A path the desktops' launchers cannot start from an entry is refused.
class XdgAutostartEntry final : public LoginItemService
{
public:
    // `folder` holds the entry named `fileName` (ending in ".desktop"); the
    // entry starts `executable` with `arguments`.
    XdgAutostartEntry(
        QString folder, QString fileName, QString applicationName, QString executable, QStringList arguments = {});

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    QString entryPath() const;
    // The entry's text as written.
    QString entryText() const;

    // "$XDG_CONFIG_HOME/autostart", or "$HOME/.config/autostart" when that
    // variable is unset, empty or not an absolute path.
    static QString autostartFolder(const QString &xdgConfigHome, const QString &home);
    // The same, from this process's environment.
    static QString autostartFolder();
    // Whether desktops start `executable` from an entry: GLib's launcher looks
    // the program up before it undoes the "%%" escape, and others stumble on
    // a backslash, so a path with either is never started at login.
    static bool isStartable(const QString &executable);
    // An Exec value that a desktop splits back into exactly `command`:
    // arguments quoted and escaped by the desktop entry rules, then the
    // value escaped as a desktop entry string.
    static QString execValue(const QStringList &command);

private:
    QString m_folder;
    QString m_fileName;
    QString m_applicationName;
    QString m_executable;
    QStringList m_arguments;
};

} // namespace Velmora::Linux
