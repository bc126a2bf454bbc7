/*
 * Tests for the pure list functions in AppLists. They cover building running items from processes,
 * composing the bar from pins, running apps, Finder and the product's own windows under a saved
 * order, and merging drag orders. Also covered are keeping pins in bar order and preserving
 * unresolved pins, the recent list, search, pin matching, app name cleaning and exact parsing of
 * setting values. Each test builds AppItem lists by hand and compares whole items, or their id
 * lists via ids, with expected values. The data-driven tests pair a _data method that builds rows
 * with a method that fetches and checks them.
 */
#include "store/applists.h"
#include "store/storesettings.h"
#include "storefakes.h"
#include "support/appitems.h"

#include <QTest>

// QFETCH and addColumn need BarInputs registered as a meta-type to carry it in a data row.
Q_DECLARE_METATYPE(Velmora::AppLists::BarInputs)

using namespace Velmora;
using Velmora::Test::app;
using Velmora::Test::ids;
using namespace Velmora::AppLists;

namespace {

// Passes true as app's third argument; the tests use this for items of running applications.
AppItem running(const QString &bundleID, const QString &name)
{
    return app(bundleID, name, true);
}

} // namespace

class TestAppLists : public QObject
{
    Q_OBJECT
private slots:
    void runningItemsOnePerApplicationSortedByName()
    {
        // The nameless process yields no item. The two com.example.b processes yield one item,
        // named "Beta" with the path taken from pid 11. Lower-case "zed" still sorts last.
        const QList<RunningProcess> processes {
            { 10, "org.zed", QString("zed"), {} },
            { 11, "com.example.b", QString("Beta"), "/Applications/Beta.app" },
            { 12, "com.example.b", QString("Beta Helper"), {} },
            { 13, "com.example.nameless", std::nullopt, {} },
            { 14, "com.example.a", QString("alpha"), {} },
            { 15, "com.example.a2", QString("Alpha"), {} },
        };
        const QList<AppItem> items = runningAppItems(processes);
        // Case-insensitive and stable: "alpha" and "Alpha" keep the workspace's order.
        QCOMPARE(ids(items), QStringList({ "com.example.a", "com.example.a2", "com.example.b", "org.zed" }));
        // The Beta item's local path becomes a file URL, and its fifth field is true.
        QCOMPARE(items.at(2),
            (AppItem { "com.example.b", "Beta", QString("com.example.b"), QUrl::fromLocalFile("/Applications/Beta.app"),
                true, std::nullopt }));
    }

    void barList_data()
    {
        QTest::addColumn<BarInputs>("inputs");
        QTest::addColumn<QStringList>("expected");

        const AppItem safari = app("com.apple.Safari", "Safari");
        const AppItem mail = app("com.apple.mail", "Mail");
        const AppItem finderRunning = running("com.apple.finder", "Finder");

        // Mail is pinned and running, so it shows once at its pin position, ahead of Notes, which
        // is only running.
        BarInputs pinnedAndRunning;
        pinnedAndRunning.pinnedApps = { safari, mail };
        pinnedAndRunning.runningApps = { running("com.apple.mail", "Mail"), running("org.notes", "Notes") };
        QTest::newRow("running pin listed once at its pin")
            << pinnedAndRunning << QStringList { "com.apple.Safari", "com.apple.mail", "org.notes" };

        // Finder is running but has no windows, so it is left off the bar.
        BarInputs finderHidden;
        finderHidden.runningApps = { finderRunning, running("org.notes", "Notes") };
        finderHidden.finderHasWindows = false;
        QTest::newRow("finder without windows") << finderHidden << QStringList { "org.notes" };

        // With windows, Finder shows, and it comes after the items named in `order`.
        BarInputs finderShown = finderHidden;
        finderShown.finderHasWindows = true;
        finderShown.order = { "org.notes" };
        QTest::newRow("finder with windows follows the ordered items")
            << finderShown << QStringList { "org.notes", "com.apple.finder" };

        // Each own-window flag adds one item with a fixed id. These follow the pins in one fixed
        // order, whatever order the flags were set in.
        BarInputs ownWindows;
        ownWindows.pinnedApps = { safari };
        ownWindows.isTaskManagerOpen = true;
        ownWindows.otherVelmoraWindowTitle = QString("About");
        ownWindows.isOnboardingOpen = true;
        ownWindows.isSettingsWindowOpen = true;
        QTest::newRow("own windows in fixed order") << ownWindows
                                                    << QStringList { "com.apple.Safari", "velmora-settings",
                                                           "velmora-setup", "velmora-windows", "velmora-health-check" };

        // The saved order puts Safari and then the health-check item first and skips "gone.app",
        // which matches nothing. Unnamed items follow as usual: the pin Mail, then the running
        // Notes.
        BarInputs saved;
        saved.pinnedApps = { mail, safari };
        saved.runningApps = { running("org.notes", "Notes") };
        saved.isTaskManagerOpen = true;
        saved.order = { "com.apple.Safari", "gone.app", "velmora-health-check" };
        QTest::newRow("saved order first, unknown ids skipped")
            << saved << QStringList { "com.apple.Safari", "velmora-health-check", "com.apple.mail", "org.notes" };

        // Safari is named twice in the order but counts once. The health-check item is no longer
        // named, so it falls back behind the pins and running apps.
        BarInputs repeated = saved;
        repeated.order = { "com.apple.Safari", "com.apple.mail", "com.apple.Safari" };
        QTest::newRow("a repeated id in the saved order makes no second button")
            << repeated << QStringList { "com.apple.Safari", "com.apple.mail", "org.notes", "velmora-health-check" };
    }
    void barList()
    {
        QFETCH(BarInputs, inputs);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(taskbarApps(inputs)), expected);
    }

    // With only the other-window title set, the bar holds exactly one item; it is named by the
    // title and has no bundle identifier or URL.
    void ownWindowsItemCarriesTheTitle()
    {
        BarInputs inputs;
        inputs.otherVelmoraWindowTitle = QString("Window 2");
        const QList<AppItem> bar = taskbarApps(inputs);
        QCOMPARE(bar.size(), 1);
        QCOMPARE(
            bar.first(), (AppItem { "velmora-windows", "Window 2", std::nullopt, std::nullopt, true, std::nullopt }));
    }

    // Dragged {c, a, c} gives c, a with the repeat dropped. Then comes b, the rest of the bar.
    // Then the remembered ids not on the bar, quit.app and other.app, follow in remembered order;
    // b and a are not repeated.
    void dragOrderKeepsRememberedIds()
    {
        const QList<AppItem> bar { app("a", "A"), app("b", "B"), app("c", "C") };
        // The dragged arrangement first, the rest of the bar, then ids of absent apps.
        QCOMPARE(reorderedTaskbarOrder({ "c", "a", "c" }, bar, { "quit.app", "b", "a", "other.app" }),
            QStringList({ "c", "a", "b", "quit.app", "other.app" }));
    }

    // Pins on the bar follow bar order, so b comes before a. Pins absent from the bar follow in
    // pin order. Bar items that are not pins, such as x, are not added.
    void pinsFollowTheBar()
    {
        const QList<AppItem> pins { app("a", "A"), app("hidden1", "H1"), app("b", "B"), app("hidden2", "H2") };
        const QList<AppItem> bar { app("b", "B"), app("x", "X"), app("a", "A") };
        QCOMPARE(ids(pinsInBarOrder(pins, bar)), QStringList({ "b", "a", "hidden1", "hidden2" }));
    }

    // Known ids in the order come first, each once. The remaining pins follow in their original
    // order, so {b, x, b} gives b, a, c.
    void startPinReorder_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty keeps the order") << QStringList {} << QStringList { "a", "b", "c" };
        QTest::newRow("repeats and unknown ids") << QStringList { "b", "x", "b" } << QStringList { "b", "a", "c" };
        QTest::newRow("full order") << QStringList { "c", "b", "a" } << QStringList { "c", "b", "a" };
    }
    void startPinReorder()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, expected);
        const QList<AppItem> pins { app("a", "A"), app("b", "B"), app("c", "C") };
        QCOMPARE(ids(reorderedStartPins(pins, order)), expected);
    }

    // Pins of apps that are not installed right now stay where they stood
    // in the stored list, whatever the person pinned, unpinned or moved.
    void unresolvedPinsKeepTheirPlace_data()
    {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("expected");
        // Stored: a, gone1, b, gone2, gone3, c; the gone ones are not installed.
        QTest::newRow("unchanged") << QStringList { "a", "b", "c" }
                                   << QStringList { "a", "gone1", "b", "gone2", "gone3", "c" };
        QTest::newRow("one pinned at the end")
            << QStringList { "a", "b", "c", "d" } << QStringList { "a", "gone1", "b", "gone2", "gone3", "c", "d" };
        // After b is unpinned, gone2 and gone3 stay after whatever still precedes them, here a and
        // gone1.
        QTest::newRow("the one before a gone pin unpinned")
            << QStringList { "a", "c" } << QStringList { "a", "gone1", "gone2", "gone3", "c" };
        // Each gone pin travels with the item it followed in the stored list: gone1 stays after a,
        // and gone2 and gone3 stay after b.
        QTest::newRow("reordered") << QStringList { "c", "b", "a" }
                                   << QStringList { "c", "b", "gone2", "gone3", "a", "gone1" };
        QTest::newRow("everything else unpinned") << QStringList {} << QStringList { "gone1", "gone2", "gone3" };
        // Once gone2 is pinned again at the end, gone3 still follows it, because gone2 preceded
        // gone3 in the stored list.
        QTest::newRow("a gone one installed and pinned again")
            << QStringList { "a", "b", "c", "gone2" } << QStringList { "a", "gone1", "b", "c", "gone2", "gone3" };
    }
    void unresolvedPinsKeepTheirPlace()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, expected);
        const QStringList stored { "a", "gone1", "b", "gone2", "gone3", "c" };
        const QSet<QString> gone { "gone1", "gone2", "gone3" };
        QCOMPARE(keepingInPlace(stored, gone, written), expected);
    }

    void recentList_data()
    {
        QTest::addColumn<QStringList>("recents");
        QTest::addColumn<QString>("activated");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList { "a", "b" } << "c" << QStringList { "c", "a", "b" };
        QTest::newRow("moves to front") << QStringList { "a", "b", "c" } << "b" << QStringList { "b", "a", "c" };
        QTest::newRow("same again changes nothing") << QStringList { "a", "b" } << "a" << QStringList { "a", "b" };
        QTest::newRow("sixth drops the oldest")
            << QStringList { "e", "d", "c", "b", "a" } << "f" << QStringList { "f", "e", "d", "c", "b" };
        // Stored repeats are dropped before the cap of five. a, b, a, c, d, e, g with f gives f,
        // a, b, c, d: the second a is removed, and e and g are cut.
        QTest::newRow("stored repeats and overlong list are cleaned")
            << QStringList { "a", "b", "a", "c", "d", "e", "g" } << "f" << QStringList { "f", "a", "b", "c", "d" };
    }
    void recentList()
    {
        QFETCH(QStringList, recents);
        QFETCH(QString, activated);
        QFETCH(QStringList, expected);
        QCOMPARE(recentsAfterActivation(recents, activated), expected);
    }

    void recentCandidatesTopUpFromRunningApps()
    {
        QList<AppItem> runningApps;
        for (const char *id : { "r1", "r2", "r3", "r4", "r5", "r6" })
            runningApps << running(id, id);
        QCOMPARE(recentCandidates({}, runningApps), QStringList({ "r1", "r2", "r3", "r4", "r5" }));
        // Stored recents come first, repeats dropped, and x is kept even though it is not running.
        // Running apps not yet listed then fill up to five, skipping r3.
        QCOMPARE(recentCandidates({ "r3", "x", "r3" }, runningApps), QStringList({ "r3", "x", "r1", "r2", "r4" }));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Matching trims the text and compares case-insensitively against names only, and results
        // keep installed order. An empty query after trimming returns everything.
        QTest::newRow("only spaces shows everything") << "  \t\n"
                                                      << QStringList { "com.apple.Safari", "org.safe", "org.x" };
        QTest::newRow("case-insensitive") << " safari " << QStringList { "com.apple.Safari" };
        QTest::newRow("substring in order") << "SAF" << QStringList { "com.apple.Safari", "org.safe" };
        QTest::newRow("bundle identifiers are not searched") << "apple" << QStringList {};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QList<AppItem> installed { app("com.apple.Safari", "Safari"), app("org.safe", "Safe Keeper"),
            app("org.x", "X") };
        QCOMPARE(ids(searchResults(installed, text)), expected);
    }

    void pinMatching()
    {
        const AppItem pin = app("com.example.a", "A");
        AppItem sameBundleOtherID = running("com.example.a", "A");
        sameBundleOtherID.id = "/Applications/A.app";
        // The same bundle identifier matches even though the ids differ.
        QVERIFY(matchesPin(pin, sameBundleOtherID));
        // Without a bundle identifier the id decides; pins without one never match an app that has one.
        const AppItem noBundle { "/Applications/B.app", "B", std::nullopt, std::nullopt, false, std::nullopt };
        QVERIFY(matchesPin(noBundle, noBundle));
        QVERIFY(!matchesPin(noBundle, app("/Applications/B.app", "B")));
        // The pin takes its id from the bundle identifier, not the path id, drops the URL and has
        // a false fifth field.
        QCOMPARE(pinFor(sameBundleOtherID),
            (AppItem { "com.example.a", "A", QString("com.example.a"), std::nullopt, false, std::nullopt }));
    }

    void appNamesLoseEveryAppExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("one extension") << "Mail.app" << "Mail";
        // Every ".app" followed by the end, a dot or a space is removed. ".apple" and ".app2"
        // stay, because a letter or digit follows.
        QTest::newRow("an inner one too") << "App.app.1.app" << "App.1";
        QTest::newRow("twice at the end") << "Tool.app.app" << "Tool";
        QTest::newRow("before a space") << "Old.app Copy.app" << "Old Copy";
        QTest::newRow("never from a longer word") << "My.apple.app" << "My.apple";
        QTest::newRow("nor before a digit") << "Build.app2.app" << "Build.app2";
        QTest::newRow("no extension") << "Notes" << "Notes";
    }
    void appNamesLoseEveryAppExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QCOMPARE(nameWithoutAppExtensions(fileName), name);
    }

    // Parsing is case-sensitive, so "Fixed", "Center" and the empty string are unknown. Known
    // values round-trip through rawValue unchanged.
    void settingValuesParseExactly_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("isSortOrder");
        QTest::addColumn<bool>("known");
        QTest::newRow("lastUsed") << "lastUsed" << true << true;
        QTest::newRow("fixed") << "fixed" << true << true;
        QTest::newRow("Fixed") << "Fixed" << true << false;
        QTest::newRow("empty order") << "" << true << false;
        QTest::newRow("right") << "right" << false << true;
        QTest::newRow("Center") << "Center" << false << false;
    }
    void settingValuesParseExactly()
    {
        QFETCH(QString, raw);
        QFETCH(bool, isSortOrder);
        QFETCH(bool, known);
        // isSortOrder picks which of the two parsers the row exercises.
        if (isSortOrder) {
            const auto order = windowPreviewSortOrder(raw);
            QCOMPARE(order.has_value(), known);
            if (order)
                QCOMPARE(rawValue(*order), raw);
        } else {
            const auto alignment = taskbarButtonAlignment(raw);
            QCOMPARE(alignment.has_value(), known);
            if (alignment)
                QCOMPARE(rawValue(*alignment), raw);
        }
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAppLists)
#include "tst_applists.moc"
