/*
 * Checks how the menu action cache decides when an application's menu commands must be read again,
 * and how it stores, merges and publishes what it reads. The fixture gives each simulated
 * application a menu bar and counts walks as accessibility requests for that process's menu bar.
 * Background jobs are held until a test calls runAll. Timers fire only when the virtual clock is
 * advanced. So each test chooses exactly when a walk runs and what menus it finds. Each test sets
 * up its applications and menus before it builds the store, because the cache belongs to the
 * store.
 */
#include "platform/axnames.h"
#include "platform/sim/simoperations.h"
#include "store/menuactioncache.h"
#include "storeworld.h"
#include "support/menuactions.h"
#include "support/simmenus.h"

#include <QSignalSpy>
#include <QTest>

using namespace Velmora;
using Kind = ApplicationMenuAction::Kind;
using Sim::SimMenuItem;
using Test::item;

namespace {

// Wraps the items in one File menu, the only menu bar shape these tests give an application.
QList<SimMenuItem> fileMenu(const QList<SimMenuItem> &items)
{
    return { Test::menu("File", items) };
}


// Keeps only each action's kind, so comparisons ignore the enabled flag and every other field.
QList<Kind> kinds(const QList<ApplicationMenuAction> &actions)
{
    QList<Kind> result;
    for (const ApplicationMenuAction &each : actions)
        result << each.kind;
    return result;
}

// The store member is destroyed before the StoreWorld base, so it goes while the simulated
// desktop, clock and background queue still exist.
struct Fixture : Test::StoreWorld
{
    std::unique_ptr<TaskbarStore> store;

    // Adds the process first and then replaces its menu bar, so the menus are in place before any
    // store is made.
    qint32 addMenuApp(const QString &name, const QList<SimMenuItem> &menuBar)
    {
        const qint32 pid = addApp(name);
        setMenus(pid, menuBar);
        return pid;
    }
    void setMenus(qint32 pid, const QList<SimMenuItem> &menuBar)
    {
        // Replaces the whole menu bar, so the next walk sees only these items; tests call this
        // between refreshes to change what a walk finds.
        desktop.updateProcess(pid, [&](Sim::SimProcess &process) { process.menuBar = menuBar; });
    }
    // Valid only once a store has been made, since the cache lives inside it.
    MenuActionCache &cache() { return store->menuActions(); }
    // How often the application's menu bar was walked.
    int walks(qint32 pid) const
    {
        // Each matching request adds one, because the bool comparison converts to 0 or 1; requests
        // for other processes or other attributes add nothing.
        int count = 0;
        for (const Sim::SimRequest &request : desktop.requests(Sim::SimOperations::CopyAttributeValue))
            count += request.pid == pid && request.name == AXNames::MenuBar;
        return count;
    }
};

} // namespace

class TestMenuActionCache : public QObject
{
    Q_OBJECT
private slots:
    // These rows show when an entry counts as complete: Finder needs New Finder Window, and New
    // Window alone is not enough for it; any other app needs an enabled New Window. One disabled
    // command, a missing New Window or an empty list leaves the entry needing a refresh.
    void needsRefresh_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QList<ApplicationMenuAction>>("cached");
        QTest::addColumn<bool>("needs");
        QTest::newRow("Finder with an enabled New Finder Window")
            << "com.apple.finder" << QList { Test::rawMenuAction(Kind::newFinderWindow), Test::rawMenuAction(Kind::find) } << false;
        QTest::newRow("Finder with only New Window") << "com.apple.finder" << QList { Test::rawMenuAction(Kind::newWindow) } << true;
        QTest::newRow("an app with an enabled New Window") << "org.editor" << QList { Test::rawMenuAction(Kind::newWindow) } << false;
        QTest::newRow("an app whose other command is disabled")
            << "org.editor" << QList { Test::rawMenuAction(Kind::newWindow), Test::rawMenuAction(Kind::find, false) } << true;
        QTest::newRow("an app with a disabled New Window")
            << "org.editor" << QList { Test::rawMenuAction(Kind::newWindow, false) } << true;
        QTest::newRow("an app without New Window") << "org.editor" << QList { Test::rawMenuAction(Kind::newDocument) } << true;
        QTest::newRow("an empty entry") << "org.editor" << QList<ApplicationMenuAction> {} << true;
    }
    void needsRefresh()
    {
        QFETCH(QString, bundle);
        QFETCH(QList<ApplicationMenuAction>, cached);
        QFETCH(bool, needs);
        // The store is made passive, so nothing is cached until the test caches it by hand.
        Fixture f;
        const qint32 pid = f.addApp("App");
        f.desktop.updateProcess(pid, [&](Sim::SimProcess &process) { process.bundleIdentifier = bundle; });
        f.store = f.make(false);
        // Before anything is cached, every application needs a refresh.
        QVERIFY(f.cache().applicationMenuActionsNeedRefresh(f.app(pid)));
        // An empty list is accepted only after a minute of empty answers.
        f.cache().cacheApplicationMenuActions({ { pid, cached } }, { pid });
        // An empty list is only accepted on a second answer given after the acceptance time;
        // without it, the contains check below would fail for the empty row.
        if (cached.isEmpty()) {
            f.clock.advance(MenuActionCache::emptyResultAcceptanceMs);
            f.cache().cacheApplicationMenuActions({ { pid, cached } }, { pid });
        }
        QVERIFY(f.cache().applicationMenuActionsByProcessIdentifier().contains(pid));
        QCOMPARE(f.cache().applicationMenuActionsNeedRefresh(f.app(pid)), needs);
    }

    // An application that has just launched and answers nothing is asked at
    // every running-app refresh for a minute; then its empty list sticks.
    void emptyAnswersAreCachedAfterAMinute()
    {
        // The store is made observing, so it starts discovering the new application's menus at
        // once.
        Fixture f;
        const qint32 pid = f.addMenuApp("Blank", {});
        f.store = f.make(true);
        QSignalSpy published(&f.cache(), &MenuActionCache::applicationMenuActionsByProcessIdentifierChanged);
        QVERIFY(f.cache().isDiscovering(pid));
        // The first discovery walk finds no commands.
        f.background.runAll();
        QCOMPARE(f.walks(pid), 1);
        // Eleven more ticks make twelve walks in all, and every answer so far is empty.
        for (int tick = 1; tick < 12; ++tick) {
            f.clock.advance(TaskbarStore::refreshIntervalMs);
            f.background.runAll();
        }
        // 55 s after the first empty answer: still asked, still no entry.
        QCOMPARE(f.walks(pid), 12);
        QVERIFY(!f.cache().applicationMenuActionsByProcessIdentifier().contains(pid));
        QCOMPARE(published.size(), 0);

        // This tick's walk, the thirteenth, falls a full minute after the first empty answer, so
        // the empty list is cached and published once.
        f.clock.advance(TaskbarStore::refreshIntervalMs);
        f.background.runAll();
        QCOMPARE(f.cache().applicationMenuActionsByProcessIdentifier().value(pid), QList<ApplicationMenuAction>());
        QVERIFY(f.cache().applicationMenuActionsByProcessIdentifier().contains(pid));
        QCOMPARE(published.size(), 1);
        // With the empty entry accepted, the next tick does not walk again and the count stays at
        // 13.
        f.clock.advance(TaskbarStore::refreshIntervalMs);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 13);
    }

    // An explicit refresh replaces the cache only when the new answer is at least as long and
    // differs from it. The caller always gets back what the cache holds afterwards.
    void explicitRefreshKeepsLongerOrEqualLists()
    {
        Fixture f;
        const qint32 pid = f.addMenuApp("Editor", fileMenu({ item("New Window"), item("New Document") }));
        f.store = f.make(true);
        // The discovery walk fills the cache with both commands before the spy starts counting.
        f.background.runAll();
        QCOMPARE(kinds(f.cache().applicationMenuActions(f.app(pid))), QList({ Kind::newWindow, Kind::newDocument }));
        QSignalSpy published(&f.cache(), &MenuActionCache::applicationMenuActionsByProcessIdentifierChanged);
        QList<QList<Kind>> answers;
        // Each refresh queues a walk, runs it at once, and records the kinds handed back.
        const auto refresh = [&] {
            f.cache().refreshApplicationMenuActions(
                f.app(pid), f.store.get(), [&](QList<ApplicationMenuAction> actions) { answers << kinds(actions); });
            f.background.runAll();
        };

        // Fewer commands than cached: the cache stands and is the answer.
        f.setMenus(pid, fileMenu({ item("New Window") }));
        // Only New Window is found now, one command fewer than cached, so the cached pair is both
        // kept and answered.
        refresh();
        // The same commands in the same states: nothing is published.
        f.setMenus(pid, fileMenu({ item("New Window"), item("New Document") }));
        refresh();
        QCOMPARE(published.size(), 0);
        // A command that changed state is taken.
        f.setMenus(pid, fileMenu({ item("New Window"), item("New Document", {}, false) }));
        // Same length but New Document is now disabled, so this list replaces the cache and is
        // published.
        refresh();
        QCOMPARE(published.size(), 1);
        QVERIFY(!f.cache().applicationMenuActions(f.app(pid)).last().isEnabled);
        // All three answers hold both kinds, even the first one, whose walk found only New Window.
        QCOMPARE(answers.size(), 3);
        for (const QList<Kind> &answer : std::as_const(answers))
            QCOMPARE(answer, QList({ Kind::newWindow, Kind::newDocument }));
    }

    // A passive store makes no discovery walk, so every walk here comes from the asks.
    void concurrentRefreshesShareOneWalk()
    {
        Fixture f;
        const qint32 pid = f.addMenuApp("Editor", fileMenu({ item("New Window") }));
        f.store = f.make(false);
        int answered = 0;
        const auto ask = [&] {
            f.cache().refreshApplicationMenuActions(f.app(pid), f.store.get(), [&](QList<ApplicationMenuAction> actions) {
                QCOMPARE(kinds(actions), QList({ Kind::newWindow }));
                ++answered;
            });
        };
        // The second ask joins the walk already queued instead of queuing its own.
        ask();
        ask();
        QCOMPARE(f.background.jobs.size(), 1);
        f.background.runAll();
        // One walk answers both callers.
        QCOMPARE(answered, 2);
        QCOMPARE(f.walks(pid), 1);
        QVERIFY(!f.cache().isRefreshing(pid));

        // The finished walk is gone from the table; the next one is shared anew.
        ask();
        ask();
        QCOMPARE(f.background.jobs.size(), 1);
        f.background.runAll();
        QCOMPARE(answered, 4);
        QCOMPARE(f.walks(pid), 2);
    }

    // Activation refreshes run after a zero delay, are retried once after the retry delay, and are
    // skipped while the last one is under the refresh interval old.
    void activationRefreshIsThrottled()
    {
        Fixture f;
        // New Window is disabled, so the entry stays incomplete whatever is found.
        const qint32 pid = f.addMenuApp("Editor", fileMenu({ item("New Window", {}, false) }));
        f.store = f.make(false);
        f.cache().refreshIncompleteMenuActions(f.app(pid));
        // Advancing by zero fires the activation's zero-delay timer, which queues the walk.
        f.clock.advance(0);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 1);
        // Asked once more half a second later.
        f.clock.advance(MenuActionCache::activationRetryDelayMs - 1);
        // One millisecond before the retry delay, nothing is queued yet.
        QVERIFY(f.background.jobs.isEmpty());
        f.clock.advance(1);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 2);

        // A second activation within 10 s asks nothing.
        f.clock.advance(5000);
        // Only about five and a half seconds have passed since the last activation walk, so this
        // activation is throttled.
        f.cache().refreshIncompleteMenuActions(f.app(pid));
        f.clock.advance(1000);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 2);
        // Once a full interval has passed, the next activation walks again.
        f.clock.advance(MenuActionCache::activationRefreshIntervalMs);
        f.cache().refreshIncompleteMenuActions(f.app(pid));
        f.clock.advance(0);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 3);

        // A complete entry needs no activation refresh at all.
        f.setMenus(pid, fileMenu({ item("New Window") }));
        // The retry that follows that activation now finds New Window enabled, so the entry
        // becomes complete.
        f.clock.advance(MenuActionCache::activationRetryDelayMs);
        f.background.runAll();
        QVERIFY(!f.cache().applicationMenuActionsNeedRefresh(f.app(pid)));
        f.clock.advance(MenuActionCache::activationRefreshIntervalMs);
        const int walks = f.walks(pid);
        // A full interval has passed, yet a complete entry gets no walk.
        f.cache().refreshIncompleteMenuActions(f.app(pid));
        f.clock.advance(1000);
        f.background.runAll();
        QCOMPARE(f.walks(pid), walks);
    }

    // The observing store must notice a real activation on the simulated desktop and ask an app
    // whose entry is incomplete.
    void activationOnTheDesktopAsksAnIncompleteApp()
    {
        Fixture f;
        const qint32 pid = f.addMenuApp("Editor", fileMenu({ item("New Window", {}, false) }));
        f.store = f.make(true);
        f.background.runAll();
        QCOMPARE(f.walks(pid), 1);
        // This waits out the throttle that the discovery walk started, so the activation is
        // allowed to walk.
        f.clock.advance(MenuActionCache::activationRefreshIntervalMs);
        QVERIFY(f.desktop.activate(pid));
        // Turning the clock and the event loop in turn lets the activation notification be handled
        // and its zero-delay refresh fire before the walk runs.
        f.clock.runPending();
        QCoreApplication::processEvents();
        f.clock.runPending();
        f.background.runAll();
        QCOMPARE(f.walks(pid), 2);
    }

    void quitDuringDiscoveryAndRevokedTrust()
    {
        Fixture f;
        const qint32 editor = f.addMenuApp("Editor", fileMenu({ item("New Window") }));
        const qint32 player = f.addMenuApp("Player", fileMenu({ item("New Window") }));
        f.store = f.make(true);
        // The player quits while its menus are walked: it gets no entry.
        f.desktop.killProcess(player);
        f.background.runAll();
        QVERIFY(f.cache().applicationMenuActionsByProcessIdentifier().contains(editor));
        QVERIFY(!f.cache().applicationMenuActionsByProcessIdentifier().contains(player));

        // Accessibility revoked: the next running-app refresh empties the cache.
        f.desktop.setAccessibilityTrusted(false);
        // With trust gone, the refresh clears every entry and queues no new walk.
        f.store->refreshRunningApps();
        QVERIFY(f.cache().applicationMenuActionsByProcessIdentifier().isEmpty());
        QVERIFY(f.background.jobs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMenuActionCache)
#include "tst_menuactioncache.moc"
