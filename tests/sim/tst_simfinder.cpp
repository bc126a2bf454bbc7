/*
 * Tests the simulated file manager and nearby desktop behaviour. Revealing files opens a folder
 * window owned by the Finder process, selects the item and brings that window forward; a later
 * reveal reuses the same window. A failed reveal or a killed file manager shows nothing, and
 * SimDesktop::revealInFinder then returns 0. Launching the settings application emits
 * systemSettingsOpened without exposing accessible windows, and the search-toggle notification
 * reaches SimDesktop::searchToggled. FinderWorld installs applications in two folders and starts
 * the Finder, with one Documents window, behind Safari.
 */
#include "platform/sim/simfinder.h"
#include "support/desktopworld.h"

#include <QSignalSpy>
#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;
using Velmora::Test::DesktopWorld;

namespace {

// The file manager with one window of its own, Safari in front of it, and
// applications installed in both places the Applications folder shows.
struct FinderWorld : DesktopWorld
{
    // Process ids and the Finder's Documents window number, set in the constructor.
    qint32 finder = 0;
    qint32 safari = 0;
    quint32 documents = 0;

    FinderWorld()
    {
        // Safari and Mail sit directly in an applications folder, and Terminal sits one level
        // deeper in Utilities; the reveal test expects only the first two to be listed.
        for (const auto &[name, path] : {std::pair{"Safari", "/Applications/Safari.app"},
                 std::pair{"Mail", "/System/Applications/Mail.app"},
                 std::pair{"Terminal", "/System/Applications/Utilities/Terminal.app"}}) {
            SimInstalledApplication installed;
            installed.name = QString::fromLatin1(name);
            installed.bundleIdentifier = QStringLiteral("com.example.") + installed.name;
            installed.bundlePath = QString::fromLatin1(path);
            desktop.addInstalledApplication(installed);
        }
        // The bundle identifier is what marks this process as the file manager.
        finder = addApp(QStringLiteral("Finder"), 0, [](SimProcess &p) {
            p.bundleIdentifier = SimFinder::BundleIdentifier;
            p.bundlePath = QStringLiteral("/System/Library/CoreServices/Finder.app");
        });
        documents = addWindow(finder, QRectF(60, 60, 500, 300), QStringLiteral("Documents"));
        safari = addApp(QStringLiteral("Safari"));
        addWindow(safari, QRectF(100, 100, 800, 500), QStringLiteral("Start Page"));
        // Safari is activated last so it is frontmost, and a reveal has to bring the Finder
        // forward.
        desktop.activate(safari);
        clock.runPending();
    }

    // Collects every desktop window whose owner is the Finder process.
    QList<SimWindow> finderWindows() const
    {
        QList<SimWindow> found;
        for (const SimWindow &window : desktop.windows()) {
            if (window.ownerPid == finder)
                found.append(window);
        }
        return found;
    }
};

} // namespace

class TestSimFinder : public QObject
{
    Q_OBJECT

private slots:
    void aRevealShowsTheFolderWithTheItemSelected()
    {
        FinderWorld world;
        world.workspace.activateFileViewerSelecting({QStringLiteral("/Applications/Safari.app")});

        // The reveal adds one folder window to the Documents window.
        QCOMPARE(world.finderWindows().size(), 2);
        // The first entry of windows() is expected to be the new folder window.
        const SimWindow shown = world.desktop.windows().first();
        QCOMPARE(shown.ownerPid, world.finder);
        QCOMPARE(shown.title, QStringLiteral("Applications"));
        // The system's applications show there too; the Utilities folder's do not.
        QCOMPARE(shown.folderItems, (QStringList{"Mail", "Safari"}));
        QCOMPARE(shown.selectedFolderItem, 1);
        QCOMPARE(world.desktop.frontmostPid(), world.finder);
        // Only the folder window came forward, not the file manager's other one.
        QVERIFY(world.desktop.stackingOrder().indexOf(world.documents) > 1);

        // The next reveal takes the same window, wherever the person left it.
        world.desktop.activate(world.safari);
        // The reused window is minimized first, so the next reveal must also restore it.
        world.desktop.updateWindow(shown.number, [](SimWindow &w) { w.minimized = true; });
        world.workspace.revealFiles({QStringLiteral("/Users/demo/Documents/Report.pdf")}, this, {});
        QCOMPARE(world.finderWindows().size(), 2);
        // The window count stays at 2 and the same window number now shows the report's folder.
        const SimWindow reused = *world.desktop.window(shown.number);
        QCOMPARE(reused.title, QStringLiteral("Documents"));
        QCOMPARE(reused.folderItems, QStringList{"Report.pdf"});
        QCOMPARE(reused.selectedFolderItem, 0);
        QVERIFY(!reused.minimized);
        // The reused window goes to the top of the stacking order.
        QCOMPARE(world.desktop.stackingOrder().first(), shown.number);
        QCOMPARE(world.desktop.frontmostPid(), world.finder);
    }

    void nothingIsShownWithoutAFileManagerOrWhenTheRevealFails()
    {
        FinderWorld world;
        const int windows = int(world.desktop.windows().size());
        // The failure applies once, to the next RevealFiles operation only.
        world.desktop.injectFailure(SimFailure::on(SimOperations::RevealFiles).once());
        world.workspace.activateFileViewerSelecting({QStringLiteral("/Applications/Safari.app")});
        QCOMPARE(world.desktop.windows().size(), windows);
        QCOMPARE(world.desktop.frontmostPid(), world.safari);

        // An empty path list shows no window and returns 0.
        QCOMPARE(world.desktop.revealInFinder({}), 0u);
        world.desktop.killProcess(world.finder);
        // With the Finder process killed, even a path that exists gives 0 and Safari stays in
        // front.
        QCOMPARE(world.desktop.revealInFinder({QStringLiteral("/Applications/Safari.app")}), 0u);
        QCOMPARE(world.desktop.frontmostPid(), world.safari);
    }

    void launchingTheSystemSettingsOpensTheirDrawnWindowOnly()
    {
        DesktopWorld world;
        const SimInstalledApplication settings = Test::systemSettingsApplication();
        world.desktop.addInstalledApplication(settings);
        QSignalSpy opened(&world.desktop, &SimDesktop::systemSettingsOpened);

        std::optional<RunningApplication> launched;
        // The callback stores the launched application so the test can check it after the clock
        // moves.
        world.workspace.openApplication(settings.bundlePath, {}, this,
            [&](std::optional<RunningApplication> application, const QString &) { launched = application; });
        // Advancing by the application's own launch duration lets the launch finish.
        world.clock.advance(settings.launchDurationMs);
        QVERIFY(launched);
        QCOMPARE(launched->bundleIdentifier, settings.bundleIdentifier);
        QCOMPARE(opened.size(), 1);
        // The signal's first argument is an empty string for a plain launch.
        QCOMPARE(opened.first().first().toString(), QString());
        QVERIFY(world.desktop.accessibleWindows(launched->processIdentifier).isEmpty());

        // Opened again while it runs: its window comes back.
        world.workspace.openApplication(settings.bundlePath, {}, this, {});
        world.clock.runPending();
        QCOMPARE(opened.size(), 2);
        QVERIFY(world.desktop.accessibleWindows(launched->processIdentifier).isEmpty());
    }

    void theSearchToggleReachesTheDesktopsSearch()
    {
        DesktopWorld world;
        QSignalSpy toggled(&world.desktop, &SimDesktop::searchToggled);
        // An unrelated notification is posted first, to show that only the toggle name emits the
        // signal.
        world.platform.distributedNotifications.post(QStringLiteral("com.example.other"), {}, {}, true);
        world.platform.distributedNotifications.post(SimDesktop::SearchToggleNotification, {}, {}, true);
        world.clock.runPending();
        QCOMPARE(toggled.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSimFinder)
#include "tst_simfinder.moc"
