/*
 * Tests the search panel that the search-toggle notification shows and hides. SearchWorld installs
 * four applications, starts Safari and Notes, and gives helpers to toggle the panel, find its line
 * edit, and read back the listed names and the paths of recorded OpenApplication requests. Each
 * test types into the line edit with QTest and checks the results, the selected row, the requests
 * and, after the clock runs, which process is frontmost. A toggle only takes effect once the
 * clock's pending work runs, so the toggle helper always does both.
 */
#include "simview/searchpanel.h"
#include "support/desktopworld.h"

#include <QLineEdit>
#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;
using namespace Velmora::SimView;
using Velmora::Test::DesktopWorld;

namespace {

// Four installed applications, Safari among them running behind Notes.
struct SearchWorld : DesktopWorld
{
    // The DesktopWorld base is built before this member, so desktop and workspace already exist
    // when the panel is constructed from them.
    SearchPanel panel{desktop, workspace};
    // Process ids of the two running applications, set in the constructor; 0 only until then.
    qint32 safari = 0;
    qint32 notes = 0;

    SearchWorld()
    {
        // Each installed bundle path is /Applications/<name>.app, the value opened() reports, and
        // the install order is the order of the list below.
        for (const char *name : {"Safari", "System Settings", "Messages", "Notes"}) {
            SimInstalledApplication installed;
            installed.name = QString::fromLatin1(name);
            installed.bundleIdentifier = QStringLiteral("com.example.") + installed.name;
            installed.bundlePath = QStringLiteral("/Applications/%1.app").arg(installed.name);
            installed.windowTitles = QStringList{installed.name};
            desktop.addInstalledApplication(installed);
        }
        // Notes is started and activated last, so it is frontmost and Safari runs behind it.
        safari = addApp(QStringLiteral("Safari"));
        addWindow(safari, QRectF(100, 100, 600, 400), QStringLiteral("Start Page"));
        notes = addApp(QStringLiteral("Notes"));
        addWindow(notes, QRectF(120, 120, 600, 400), QStringLiteral("Notes"));
        desktop.activate(notes);
        // Activation settles first, then the requests it caused are cleared so opened() sees only
        // what a test does.
        clock.runPending();
        desktop.clearRequests();
    }

    void toggle()
    {
        platform.distributedNotifications.post(SimDesktop::SearchToggleNotification, {}, {}, true);
        clock.runPending();
    }

    // The panel's own line edit, found as a child; key clicks sent to it drive the search.
    QLineEdit *field() const { return panel.findChild<QLineEdit *>(); }

    QStringList listed() const
    {
        QStringList names;
        for (const SimInstalledApplication &result : panel.results())
            names.append(result.name);
        return names;
    }

    // Reads the name field of each OpenApplication request, which holds the bundle path that was
    // asked for.
    QStringList opened() const
    {
        QStringList paths;
        for (const SimRequest &request : desktop.requests(SimOperations::OpenApplication))
            paths.append(request.name);
        return paths;
    }
};

} // namespace

class TestSearchPanel : public QObject
{
    Q_OBJECT

private slots:
    void theToggleOpensAndClosesIt()
    {
        SearchWorld world;
        world.toggle();
        QVERIFY(world.panel.isVisible());
        QVERIFY(world.panel.results().isEmpty());
        // Text typed before closing, so the reopened panel can be checked for an empty query.
        QTest::keyClicks(world.field(), "mes");
        world.toggle();
        QVERIFY(world.panel.isHidden());

        // Opened again, it starts empty; Escape closes it and opens nothing.
        world.toggle();
        QVERIFY(world.panel.isVisible());
        QCOMPARE(world.panel.query(), QString());
        QTest::keyClicks(world.field(), "saf");
        QTest::keyClick(world.field(), Qt::Key_Escape);
        QVERIFY(world.panel.isHidden());
        QVERIFY(world.opened().isEmpty());
    }

    void typingListsTheMatchesAndReturnOpensTheChosenOne()
    {
        SearchWorld world;
        world.toggle();
        QTest::keyClicks(world.field(), "s");
        // All four contain an s: Safari and System Settings start with it, Messages and Notes only
        // contain it, and the first row starts selected.
        QCOMPARE(world.listed(), (QStringList{"Safari", "System Settings", "Messages", "Notes"}));
        QCOMPARE(world.panel.selected(), 0);
        QTest::keyClicks(world.field(), "af");
        QCOMPARE(world.listed(), QStringList{"Safari"});
        // Two backspaces return the query to "s" and the four results; Down, Down, Up then moves
        // the selection 0, 1, 2, 1.
        QTest::keyClick(world.field(), Qt::Key_Backspace);
        QTest::keyClick(world.field(), Qt::Key_Backspace);
        QTest::keyClick(world.field(), Qt::Key_Down);
        QTest::keyClick(world.field(), Qt::Key_Down);
        QTest::keyClick(world.field(), Qt::Key_Up);
        QCOMPARE(world.panel.selected(), 1);
        // The selection stays within the list at either end.
        QTest::keyClick(world.field(), Qt::Key_Up);
        QTest::keyClick(world.field(), Qt::Key_Up);
        QCOMPARE(world.panel.selected(), 0);

        // Safari runs: Return brings it forward.
        QTest::keyClick(world.field(), Qt::Key_Return);
        QVERIFY(world.panel.isHidden());
        QCOMPARE(world.opened(), QStringList{"/Applications/Safari.app"});
        world.clock.runPending();
        QCOMPARE(world.desktop.frontmostPid(), world.safari);
    }

    void aClickOnAResultStartsIt()
    {
        SearchWorld world;
        world.toggle();
        QTest::keyClicks(world.field(), "ess");
        QCOMPARE(world.listed(), QStringList{"Messages"});
        // Clicks the centre of the first row's rectangle, the only row listed.
        QTest::mouseClick(&world.panel, Qt::LeftButton, {}, world.panel.rowRect(0).center());
        QVERIFY(world.panel.isHidden());
        QCOMPARE(world.opened(), QStringList{"/Applications/Messages.app"});
        // These installed applications leave launchDurationMs at its default, so advancing by a
        // default value's duration lets the Messages launch finish.
        world.clock.advance(SimInstalledApplication{}.launchDurationMs);
        const std::optional<qint32> front = world.desktop.frontmostPid();
        QVERIFY(front);
        QCOMPARE(world.desktop.process(*front)->name, QStringLiteral("Messages"));

        // Return with nothing listed opens nothing.
        world.toggle();
        QTest::keyClicks(world.field(), "zzz");
        QTest::keyClick(world.field(), Qt::Key_Return);
        // The single request is the earlier Messages one; "zzz" lists nothing, so Return adds
        // none.
        QCOMPARE(world.opened().size(), 1);
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
