#include "app/simulatedappicons.h"

#include "look/symbols.h"
#include "platform/sim/simdesktop.h"

#include <QDir>

namespace Velmora {

SimulatedAppIcons::SimulatedAppIcons(FileIcons &machine, const Sim::SimDesktop &desktop)
    : m_machine(machine)
{
    // An installed application speaks for its bundle before a process does:
    // it is what a launch copies the name from.
    for (const Sim::SimInstalledApplication &application : desktop.installedApplications())
        add(application.bundleIdentifier, application.bundlePath, application.iconName);
    for (const Sim::SimProcess &process : desktop.processes())
        add(process.bundleIdentifier, process.bundlePath, process.iconName);
    for (const FavoriteFolderEntry &folder : desktop.favoriteFolders()) {
        if (folder.url.isLocalFile() && folder.isDirectory != false)
            m_folders.insert(QDir::cleanPath(folder.url.toLocalFile()));
    }
}

namespace {

// Icons stand on the product's dark surfaces (the bar, the Start menu).
QColor symbolColour()
{
    return QColor::fromRgbF(1, 1, 1, 0.85f);
}

} // namespace

QIcon SimulatedAppIcons::folderIcon()
{
    return Symbols::icon(QStringLiteral("folder"), symbolColour());
}

void SimulatedAppIcons::add(const QString &bundleIdentifier, const QString &bundlePath, const QString &iconName)
{
    // A name the theme lacks would paint nothing; the machine's generic icon
    // at least shows that something is there.
    if (bundlePath.isEmpty() || iconName.isEmpty() || m_iconsByBundlePath.contains(bundlePath)
        || !QIcon::hasThemeIcon(iconName))
        return;
    m_iconsByBundlePath.insert(bundlePath, QIcon::fromTheme(iconName));
    if (!bundleIdentifier.isEmpty() && !m_bundlePathsByIdentifier.contains(bundleIdentifier))
        m_bundlePathsByIdentifier.insert(bundleIdentifier, bundlePath);
}

QIcon SimulatedAppIcons::iconForFile(const QString &path)
{
    if (!path.isEmpty() && m_folders.contains(QDir::cleanPath(path)))
        return folderIcon();
    const auto found = m_iconsByBundlePath.constFind(path);
    return found != m_iconsByBundlePath.cend() ? *found : m_machine.iconForFile(path);
}

std::optional<QString> SimulatedAppIcons::applicationPath(const QString &bundleIdentifier)
{
    const auto found = m_bundlePathsByIdentifier.constFind(bundleIdentifier);
    if (found != m_bundlePathsByIdentifier.cend())
        return *found;
    return m_machine.applicationPath(bundleIdentifier);
}

std::optional<QIcon> SimulatedAppIcons::symbolImage(const QString &name)
{
    if (name == QLatin1String("folder"))
        return folderIcon();
    if (Symbols::isKnown(name))
        return Symbols::icon(name, symbolColour());
    return m_machine.symbolImage(name);
}

QString SimulatedAppIcons::ownBundlePath() const
{
    return m_machine.ownBundlePath();
}

} // namespace Velmora
