/*
 * Builds what the simulated file manager shows when asked to reveal a file. The folder listing
 * combines the revealed path with the installed and running application bundles in that folder. A
 * single folder window is reused or created, then focused. Everything is reached through the
 * shared parts: the world for processes, windows and displays, the lifecycle for window changes
 * and termination state, and activation for focus.
 */
#include "platform/sim/simfinder.h"

#include "platform/sim/simdesktopparts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Velmora::Sim {

namespace {

const QString applicationsFolder = QStringLiteral("/Applications");
// The system's applications live apart on disk, yet the Applications folder shows them.
const QString systemApplicationsFolder = QStringLiteral("/System/Applications");

QString parentOf(const QString &path)
{
    // The path is cleaned first so a trailing slash does not make it its own parent:
    // "/Applications/" gives "/", not "/Applications".
    return QFileInfo(QDir::cleanPath(path)).path();
}

} // namespace

SimFinder::SimFinder(SimDesktopParts &parts)
    : m_parts(parts)
{
}

QString SimFinder::folderTitle(const QString &folder)
{
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    // The root cleans to "/", whose file name is empty, so it is titled DiskName.
    return name.isEmpty() ? QString(DiskName) : name;
}

QString SimFinder::itemName(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    if (name.isEmpty())
        return QString(DiskName);
    // The suffix test ignores case, so "Notes.app" and "Notes.APP" both become "Notes"; chopped(4)
    // drops exactly the suffix.
    return name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QStringList SimFinder::itemsOf(const QString &folder, const QString &revealed) const
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const bool applications = cleanFolder == applicationsFolder;
    QStringList paths;
    QSet<QString> names;
    // Keeps only paths directly inside the folder. For the Applications folder, paths directly
    // inside the system applications folder count too, but they keep their own path.
    auto add = [&](const QString &path) {
        if (path.isEmpty())
            return;
        const QString parent = parentOf(path);
        if (parent != cleanFolder && !(applications && parent == systemApplicationsFolder))
            return;
        // One entry per name: an application installed and running is one item.
        if (!names.contains(itemName(path))) {
            names.insert(itemName(path));
            paths.append(QDir::cleanPath(path));
        }
    };
    // The revealed path is added first, so it claims its name before any installed or running
    // bundle of the same name and is always in the result.
    add(revealed);
    for (const SimInstalledApplication &installed : m_parts.world.installedApplications())
        add(installed.bundlePath);
    for (const qint32 pid : m_parts.world.launchOrder())
        add(m_parts.world.process(pid)->bundlePath);
    // Paths are ordered by displayed name, ignoring case, so "Safari.app" sorts as "Safari".
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        return itemName(a).compare(itemName(b), Qt::CaseInsensitive) < 0;
    });
    return paths;
}

qint32 SimFinder::finderPid() const
{
    for (const qint32 pid : m_parts.world.launchOrder()) {
        const SimProcess *process = m_parts.world.process(pid);
        // Returns the first Finder in launch order that is not on its way out; 0 means there is no
        // usable file manager.
        if (process->bundleIdentifier == BundleIdentifier && !m_parts.lifecycle.isTerminating(pid))
            return pid;
    }
    return 0;
}

quint32 SimFinder::folderWindow(qint32 finder) const
{
    for (const quint32 number : m_parts.world.stackingOrder()) {
        const SimWindow *window = m_parts.world.window(number);
        // Windows are searched front to back, so the frontmost qualifying window is reused. reveal
        // always fills folderItems, so a window it made is found again next time.
        if (window->ownerPid == finder && window->visible && !window->folderItems.isEmpty())
            return number;
    }
    return 0;
}

quint32 SimFinder::reveal(const QStringList &paths)
{
    const qint32 finder = finderPid();
    if (paths.isEmpty() || paths.first().isEmpty() || finder == 0)
        return 0;
    const QString revealed = QDir::cleanPath(paths.first());
    const QString folder = parentOf(revealed);
    const QStringList items = itemsOf(folder, revealed);
    QStringList names;
    for (const QString &item : items)
        names.append(itemName(item));
    // This is never -1: itemsOf adds `revealed` first, and its parent is `folder` by construction.
    const qsizetype selected = items.indexOf(revealed);

    quint32 number = folderWindow(finder);
    if (number != 0) {
        m_parts.lifecycle.updateWindow(number, [&](SimWindow &window) {
            window.title = folderTitle(folder);
            window.folderItems = names;
            window.selectedFolderItem = int(selected);
            // An existing window keeps its bounds and space; only its content, selection and
            // minimized state change.
            window.minimized = false;
        });
    } else {
        SimWindow window;
        window.ownerPid = finder;
        window.title = folderTitle(folder);
        window.folderItems = names;
        window.selectedFolderItem = int(selected);
        window.space = m_parts.world.currentSpace();
        // In the upper middle of the main display, where a newly opened window lands.
        QRectF area(0, 0, 1440, 900);
        if (!m_parts.world.displays().isEmpty())
            area = m_parts.world.displays().first().bounds;
        // Example: a 1440x900 display at the origin gives a 760x460 window at (340, 90); an
        // 800x500 display gives a 720x380 window at (40, 90).
        const QSizeF size(std::min(760.0, area.width() - 80), std::min(460.0, area.height() - 120));
        window.bounds = QRectF(QPointF(area.center().x() - size.width() / 2, area.top() + 90), size);
        number = m_parts.lifecycle.addWindow(window);
    }
    // Focusing brings the window and the file manager forward, whether the window was reused or
    // created.
    m_parts.activation.focusWindow(number);
    return number;
}

} // namespace Velmora::Sim
