/*
 * Tests for OtherSpaceWindows, which finds accessibility elements for an application's windows on
 * other Spaces by creating elements from remote tokens in a background search. The TwoSpaces
 * fixture builds a simulated desktop with one window here and far windows on Space 2, then counts
 * token element creations and role reads. The tests check the token's byte layout, that the first
 * listing does not wait for a search and later listings use what it found, that a missing private
 * function, the own process or a repeated set of windows starts no new search, and that a hung
 * application cannot keep a search past its deadline. They also cover pid reuse by a new launch
 * and keeping found windows across listings that do not ask for them.
 */
#include "services/otherspacewindows.h"
#include "services/windowpreviewid.h"

#include "support/servicesworld.h"

#include <QTest>

#include <functional>

using namespace Velmora;
using Velmora::Sim::SimWindow;
using Velmora::Test::ListingWorld;

namespace {

// Name of the private function whose simulated calls are counted as token element creations.
const QString createWithToken = PrivateFunctions::AXUIElementCreateWithRemoteTokenName;

// An application with a window here and windows on Space 2. Every search
// reaches the window here first, so its element creations count the searches.
struct TwoSpaces : ListingWorld
{
    // Members initialise in declaration order, so pid exists before the here window is added for
    // it.
    qint32 pid = addApp("Editor");
    quint32 here = addWindow(pid, { 0, 0, 600, 400 }, "Here", [](SimWindow &w) { w.remoteElementId = 1; });

    // Counts creation requests whose detail is the here window's number, giving one per search.
    int searches() const
    {
        int n = 0;
        for (const auto &r : desktop.requests(createWithToken))
            n += r.detail.toUInt() == here;
        return n;
    }

    // Adds a window on Space 2; a given remoteId sets its remote element identifier, otherwise the
    // simulation's default is kept.
    quint32 addFarWindow(const QString &title, std::optional<quint64> remoteId = std::nullopt)
    {
        return addWindow(pid, { 100, 100, 600, 400 }, title, [&](SimWindow &w) {
            w.space = 2;
            if (remoteId)
                w.remoteElementId = *remoteId;
        });
    }

    // Goes through the provider's full listing, which may start a background search but returns at
    // once.
    QStringList listedIds()
    {
        QStringList ids;
        for (const auto &item : provider.windows(app(pid)))
            ids << item.id;
        return ids;
    }

    // Calls the search directly with the windows to find and every window the desktop knows for
    // this process.
    QList<AXElement> ask(const QSet<quint32> &missing)
    {
        QSet<quint32> existing;
        for (const SimWindow &w : desktop.windows()) {
            if (w.ownerPid == pid)
                existing.insert(w.number);
        }
        return provider.otherSpaceWindows().elements(app(pid), {}, missing, existing, desktop.applicationElement(pid));
    }

    // Counts reads of AXRole for this process, used to check that each token probe reads the role
    // once.
    int roleReads() const
    {
        int n = 0;
        for (const auto &r : desktop.requests(Sim::SimOperations::CopyAttributeValue))
            n += r.pid == pid && r.name == QLatin1String("AXRole");
        return n;
    }
};

} // namespace

// Needed so QFETCH can hold the std::function columns of the data-driven test below.
Q_DECLARE_METATYPE(std::function<void(TwoSpaces &)>)

class TestOtherSpaceWindows : public QObject
{
    Q_OBJECT
private slots:
    void remoteTokenLayout()
    {
        // The token is always 20 bytes; the expected bytes pin its exact layout, so any change in
        // field order, width or byte order fails here.
        const QByteArray token = OtherSpaceWindows::remoteToken(412, 0x0102030405060708ULL);
        QCOMPARE(token.size(), 20);
        QCOMPARE(token.toHex(' '), QByteArray("9c 01 00 00 00 00 00 00 6f 63 6f 63 08 07 06 05 04 03 02 01"));
        // A negative pid keeps its two's-complement bytes.
        QCOMPARE(OtherSpaceWindows::remoteToken(-2, 0).left(4).toHex(), QByteArray("feffffff"));
    }

    void foundOnceThenServedFromWhatWasFound()
    {
        TwoSpaces world;
        const quint32 far = world.addFarWindow("Far away");
        const QString hereId = WindowPreviewId::forWindow(world.pid, world.here);
        const QString farId = WindowPreviewId::forWindow(world.pid, far);

        // The first listing starts the search and does not wait for it.
        QCOMPARE(world.listedIds(), QStringList { hereId });
        // After the search finishes, three listings include the far window while the count stays
        // at one search.
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(world.listedIds(), (QStringList { hereId, farId }));
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        QCOMPARE(world.searches(), 1);
    }

    // Each row makes one private function unavailable.
    void missingFunctionsFindNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("main connection") << QString(PrivateFunctions::SLSMainConnectionIDName);
        QTest::newRow("spaces of windows") << QString(PrivateFunctions::SLSCopySpacesForWindowsName);
        QTest::newRow("element from token") << createWithToken;
    }
    void missingFunctionsFindNothing()
    {
        QFETCH(QString, missing);
        TwoSpaces world;
        // With the function disabled the far window is never listed, and no element is ever
        // created from a token.
        world.desktop.setPrivateFunctionAvailable(missing, false);
        world.addFarWindow("Far away");
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(world.listedIds(), QStringList { WindowPreviewId::forWindow(world.pid, world.here) });
            QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        }
        QCOMPARE(world.callsTo(createWithToken), 0);
    }

    // Even with the far window missing and known, a search for the own process returns nothing and
    // creates no element.
    void ownProcessIsNeverSearched()
    {
        TwoSpaces world;
        const quint32 far = world.addFarWindow("Far away");
        RunningApplication self;
        self.processIdentifier = world.desktop.selfPid();
        QVERIFY(world.provider.otherSpaceWindows()
                    .elements(self, {}, { far }, { far }, world.desktop.applicationElement(self.processIdentifier))
                    .isEmpty());
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        QCOMPARE(world.callsTo(createWithToken), 0);
    }

    void finishedSearchIsNotRepeatedForTheSameWindows()
    {
        TwoSpaces world;
        const quint32 found = world.addFarWindow("Found");
        // No identifier below the probe limit reaches this one.
        const quint32 unreachable = world.addFarWindow("Unreachable", OtherSpaceWindows::identifierLimit + 5);
        const quint32 later = world.addFarWindow("Later");
        auto &spaces = world.provider.otherSpaceWindows();

        // The first request returns empty because the search runs in the background.
        QVERIFY(world.ask({ found, unreachable }).isEmpty());
        QVERIFY(spaces.waitForSearches(60000));
        QCOMPARE(world.searches(), 1);

        // Served from what the search found; the unreachable one is not searched again.
        QCOMPARE(world.ask({ found, unreachable }), QList<AXElement> { world.desktop.windowElement(found) });
        QVERIFY(world.ask({ unreachable }).isEmpty());
        QVERIFY(spaces.waitForSearches(60000));
        QCOMPARE(world.searches(), 1);

        // A window outside the last search starts a new one.
        world.ask({ unreachable, later });
        QVERIFY(spaces.waitForSearches(60000));
        QCOMPARE(world.searches(), 2);
        QCOMPARE(world.ask({ later }), QList<AXElement> { world.desktop.windowElement(later) });
    }

    // Two hundred decoys with identifiers 0 to 199 lie ahead of the wanted window at 250000, and
    // the application is hung.
    void hungApplicationCannotHoldTheSearchPastItsDeadline()
    {
        TwoSpaces world;
        // Windows the probe reaches first, each costing a messaging time-out
        // once the application stops answering; the wanted one lies beyond.
        for (quint64 id = 0; id < 200; ++id)
            world.addFarWindow(QString("Decoy %1").arg(id), id);
        const quint32 wanted = world.addFarWindow("Wanted", 250000);
        world.desktop.setHung(world.pid, true);

        QVERIFY(world.ask({ wanted }).isEmpty());
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(60000));

        const auto hits = world.desktop.requests(createWithToken);
        QVERIFY(!hits.isEmpty());
        // Elapsed time runs from the first token creation to the end of the search.
        const qint64 searchTime = world.clock.monotonicMs() - hits.first().atMs;
        // One probe already under way may overrun the deadline by its own messaging time-out,
        // converted here to milliseconds.
        const qint64 probeCost = qint64(OtherSpaceWindows::probeMessagingTimeoutSeconds * 1000);
        QVERIFY2(
            searchTime <= OtherSpaceWindows::searchDeadlineMs + probeCost, qPrintable(QString::number(searchTime)));
        // Fewer than 200 creations shows the search stopped before reaching every decoy, and each
        // creation read the role once.
        QVERIFY(hits.size() < 200);
        QCOMPARE(world.roleReads(), int(hits.size()));
    }

    void endedProcessIsForgottenButNotItsSuccessor()
    {
        TwoSpaces world;
        const quint32 oldFar = world.addFarWindow("Old far");
        world.listedIds();
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));

        // The process ends and a new launch takes its pid before the news of
        // the end arrives.
        world.desktop.killProcess(world.pid);
        // The successor takes the same pid but launches 1 ms after now, which tells it apart from
        // the ended launch.
        Sim::SimProcess successor;
        successor.pid = world.pid;
        successor.name = "Successor";
        successor.launchDateMs = world.clock.wallClockMs() + 1;
        QCOMPARE(world.desktop.addProcess(successor), world.pid);
        world.here
            = world.addWindow(world.pid, { 0, 0, 600, 400 }, "Here", [](SimWindow &w) { w.remoteElementId = 7; });
        // The successor's windows use remote identifiers 7 and 8, and searches() now counts
        // creations for the new here window.
        const quint32 far = world.addFarWindow("New far", 8);
        const QString hereId = WindowPreviewId::forWindow(world.pid, world.here);
        const QString farId = WindowPreviewId::forWindow(world.pid, far);

        QCOMPARE(world.listedIds(), QStringList { hereId });
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        QCOMPARE(world.listedIds(), (QStringList { hereId, farId }));
        QCOMPARE(world.searches(), 1);

        // The old launch's end, announced late, leaves the successor's windows alone.
        world.clock.advance(0);
        QCOMPARE(world.listedIds(), (QStringList { hereId, farId }));
        QVERIFY(world.provider.otherSpaceWindows().waitForSearches(10000));
        QCOMPARE(world.searches(), 1);
        QVERIFY(!world.listedIds().contains(WindowPreviewId::forWindow(world.pid, oldFar)));
    }

    // A window found on another Space stays found while it is open, through
    // listings that do not want it for a while: a search is not repeated for
    // the same windows, so forgetting it there would lose it for good.
    void aFoundWindowIsKeptWhileItExists_data()
    {
        // Each row gives a step that takes the far window out of the listings and a step that
        // brings it back.
        QTest::addColumn<std::function<void(TwoSpaces &)>>("away");
        QTest::addColumn<std::function<void(TwoSpaces &)>>("back");
        // A request that asks for no window at all.
        QTest::newRow("not missing from one listing")
            << std::function<void(TwoSpaces &)>([](TwoSpaces &world) { world.ask({}); })
            << std::function<void(TwoSpaces &)>([](TwoSpaces &) {});
        // Without screen recording the window list names no window, and
        // only named windows are looked for.
        QTest::newRow("its name hidden while screen recording is off")
            << std::function<void(TwoSpaces &)>([](TwoSpaces &world) {
                   // With capture denied, only the here window is listed.
                   world.desktop.setScreenCaptureAccess(Sim::SimPermission::Denied);
                   QCOMPARE(world.listedIds().size(), 1);
               })
            << std::function<void(TwoSpaces &)>([](TwoSpaces &world) {
                   world.desktop.setScreenCaptureAccess(Sim::SimPermission::Granted);
               });
    }
    // After away and back the far window is listed again, with no second search.
    void aFoundWindowIsKeptWhileItExists()
    {
        QFETCH(std::function<void(TwoSpaces &)>, away);
        QFETCH(std::function<void(TwoSpaces &)>, back);
        TwoSpaces world;
        const quint32 far = world.addFarWindow("Far");
        const QString farId = WindowPreviewId::forWindow(world.pid, far);
        auto &spaces = world.provider.otherSpaceWindows();
        world.listedIds();
        QVERIFY(spaces.waitForSearches(10000));
        QVERIFY(world.listedIds().contains(farId));

        away(world);
        back(world);
        QVERIFY(world.listedIds().contains(farId));
        QVERIFY(spaces.waitForSearches(10000));
        QCOMPARE(world.searches(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOtherSpaceWindows)
#include "tst_otherspacewindows.moc"
