#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace Velmora::Sim {

struct SimDesktopParts;

// The file manager of the simulated desktop, as far as others ask it to show
// files: a reveal opens a window of the folder that holds the file, lists
// what the simulated desktop knows of that folder with the file selected,
// and brings the window and the file manager forward. One folder window
// serves every reveal, as a person keeps one open window rather than a pile.
class SimFinder
{
public:
    static constexpr QLatin1String BundleIdentifier{"com.apple.finder"};
    // The name the file manager gives the top of the disk.
    static constexpr QLatin1String DiskName{"Macintosh HD"};

    explicit SimFinder(SimDesktopParts &parts);

    // Shows the first of `paths` in its folder's window; false when there is
    // no path or the file manager does not run. Returns the window's number, 0 when none.
    quint32 reveal(const QStringList &paths);

    // The name a folder window is titled with.
    static QString folderTitle(const QString &folder);
    // How the file manager names an item: applications without their ".app".
    static QString itemName(const QString &path);
    // The folder's items as the simulated desktop knows them, sorted by name:
    // the applications installed or running there (the Applications folder
    // also shows the system's own), and always `revealed` itself.
    QStringList itemsOf(const QString &folder, const QString &revealed) const;

private:
    qint32 finderPid() const;
    // The file manager's folder window, when it has one.
    quint32 folderWindow(qint32 finder) const;

    SimDesktopParts &m_parts;
};

} // namespace Velmora::Sim
