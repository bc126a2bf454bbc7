/*
 * Tests AppDelegate on a simulated desktop. ShellWorld takes its displays, clock and defaults from
 * StoreWorld and implements StartupSteps and OnboardingHost by appending a word to `steps`, so a
 * test can check which startup steps ran and in what order. Time moves only through clock.advance
 * and clock.runPending, which drives the full-screen poll and bursts step by step. The tests cover
 * startup order, reopening, how quit and restart save settings, panel geometry as displays change,
 * full-screen detection, and which app was frontmost before a click.
 */
#include "app/appdelegate.h"
#include "app/startupsteps.h"
#include "app/taskbarpanel.h"
#include "../store/storeworld.h"

#include <QSignalSpy>
#include <QTest>

using namespace Velmora;
using Velmora::Test::display;

namespace {

// The shell on the simulated desktop, with the steps outside the shell
// recorded in the order they run.
struct ShellWorld : Test::StoreWorld, StartupSteps, OnboardingHost
{
    // The outside steps in the order they ran; tests clear it between phases.
    QStringList steps;
    // The answer offerMoveIfNeeded gives; true stops startup after the move offer.
    bool moveUnderWay = false;
    bool onboardingCompleted = false;
    bool onboardingWindow = false;
    std::unique_ptr<TaskbarStore> store;
    // What the full-screen callback reports as full-screen display IDs.
    QSet<quint32> fullScreen;
    // Counts the delegate's full-screen checks, so tests can count polls and burst checks.
    int fullScreenReads = 0;
    std::unique_ptr<AppDelegate> delegate;

    ShellWorld()
    {
        desktop.setDisplays({display(1, QRectF(0, 0, 1440, 900)), display(2, QRectF(1440, 0, 1920, 1080))});
        // Settles the display change before the delegate exists, so it starts with both displays.
        clock.runPending();
        // Registers the world as the onboarding host; the startup test then expects the store's
        // environment to carry one.
        onboarding = this;
        delegate = std::make_unique<AppDelegate>(AppDelegate::Environment{
            .displays = displays,
            .workspace = workspace,
            .clock = clock,
            .scheduler = clock,
            .steps = *this,
            .fullScreenDisplayIDs =
                [this] {
                    ++fullScreenReads;
                    return fullScreen;
                },
            .tooltip = [this] { return static_cast<TaskbarTooltip *>(&tooltip); },
            .barContent =
                [this](quint32 displayID, QWidget *) {
                    // Records each panel as it is built and gives it no content, so panel creation
                    // shows up in `steps`.
                    steps << QStringLiteral("panel %1").arg(displayID);
                    return nullptr;
                },
            .terminate = [this] { steps << "terminate"; },
            .reportRestartFailure = [this] { steps << "restart failed"; },
        });
    }

    void setAccessoryActivationPolicy() override { steps << "accessory"; }
    void installApplicationIcon() override { steps << "icon"; }
    bool offerMoveIfNeeded() override
    {
        steps << "move offer";
        return moveUnderWay;
    }
    void startUpdater() override { steps << "updater"; }
    void makeStatusItem() override { steps << "status item"; }
    void enableBackgroundCursor() override { steps << "background cursor"; }
    void installActivationParking() override { steps << "activation parking"; }
    void startSystemMonitor() override { steps << "system monitor"; }
    TaskbarStore &createStore() override
    {
        steps << "store";
        store = make(false);
        return *store;
    }
    bool isOnboardingCompleted() const override { return onboardingCompleted; }
    void showOnboarding(TaskbarStore &) override { steps << "onboarding"; }
    bool hasOnboardingWindow() const override { return onboardingWindow; }
    // Goes through showOnboarding, so a presentation is recorded as "onboarding".
    void presentOnboarding() override { showOnboarding(*store); }

    TaskbarWindowController *panel(quint32 id) const { return delegate->taskbarController(id); }
    QList<quint32> panelIDs() const
    {
        QList<quint32> ids;
        for (const auto &[id, controller] : delegate->taskbarControllers())
            ids << id;
        return ids;
    }
    // Starts the shell, then Alpha and five seconds later Beta become frontmost.
    std::pair<qint32, qint32> startWithAlphaThenBeta()
    {
        const qint32 alpha = addApp(QStringLiteral("Alpha"));
        const qint32 beta = addApp(QStringLiteral("Beta"));
        delegate->applicationDidFinishLaunching();
        desktop.activate(alpha);
        clock.runPending();
        // Puts Beta's activation 5 seconds after Alpha's, well past the one-second threshold the
        // click tests use.
        clock.advance(5000);
        desktop.activate(beta);
        clock.runPending();
        return {alpha, beta};
    }
    void setDisplays(const QList<DisplayInfo> &list)
    {
        desktop.setDisplays(list);
        clock.runPending();
    }
};

} // namespace

class TestAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    void startUpRunsItsStepsInOrder_data()
    {
        QTest::addColumn<bool>("moveUnderWay");
        QTest::addColumn<bool>("onboardingCompleted");
        QTest::addColumn<QStringList>("expected");
        const QStringList head { "accessory", "icon", "move offer" };
        const QStringList rest { "updater", "status item", "background cursor", "activation parking",
            "system monitor", "store", "panel 1", "panel 2" };
        QTest::newRow("first launch") << false << false << head + rest + QStringList { "onboarding" };
        QTest::newRow("onboarding completed") << false << true << head + rest;
        // The old instance of a move shows nothing while it ends.
        QTest::newRow("moving") << true << false << head;
    }
    void startUpRunsItsStepsInOrder()
    {
        QFETCH(bool, moveUnderWay);
        QFETCH(bool, onboardingCompleted);
        QFETCH(QStringList, expected);
        ShellWorld world;
        world.moveUnderWay = moveUnderWay;
        world.onboardingCompleted = onboardingCompleted;

        world.delegate->applicationDidFinishLaunching();

        QCOMPARE(world.steps, expected);
        // The store exists exactly when startup went past the move offer.
        QCOMPARE(world.delegate->hasStore(), !moveUnderWay);
        if (moveUnderWay) {
            QVERIFY(world.panelIDs().isEmpty());
            return;
        }
        // The bar's setup button opens onboarding through the store.
        world.steps.clear();
        QVERIFY(world.store->environment().onboarding);
        // The store's presentOnboarding reaches the host's showOnboarding.
        world.store->presentOnboarding();
        QCOMPARE(world.steps, QStringList { "onboarding" });
    }

    // Opening the running application again (a second start) brings
    // onboarding forward while its window exists, and otherwise opens nothing.
    void reopeningBringsOnlyOnboardingForward()
    {
        ShellWorld world;
        world.onboardingCompleted = true;
        world.delegate->applicationDidFinishLaunching();
        world.steps.clear();
        // Without an onboarding window, a reopen is not handled and shows nothing.
        QVERIFY(!world.delegate->applicationShouldHandleReopen(false));
        QVERIFY(world.steps.isEmpty());
        world.onboardingWindow = true;
        // With the window present, the reopen records "onboarding".
        QVERIFY(!world.delegate->applicationShouldHandleReopen(true));
        QCOMPARE(world.steps, QStringList{"onboarding"});
    }

    void quitAndRestartSaveTheSettingsFirst()
    {
        ShellWorld world;
        world.onboardingCompleted = true;
        world.delegate->applicationDidFinishLaunching();
        // A change whose write failed (a full disk) is saved when the user quits.
        world.defaults.setFailsWrites(true);
        world.store->setButtonAlignment(TaskbarButtonAlignment::Left);
        world.defaults.setFailsWrites(false);
        QCOMPARE(world.defaults.stringValue("TaskbarButtonAlignment"), std::nullopt);

        world.steps.clear();
        world.delegate->quitFromStatusMenu();
        // Quit writes the value the earlier write lost, before terminating.
        QCOMPARE(world.defaults.stringValue("TaskbarButtonAlignment"), std::optional<QString>("left"));
        QCOMPARE(world.steps, QStringList{"terminate"});

        // No new instance can be started: this one keeps running and says so.
        world.defaults.setFailsWrites(true);
        world.store->setShowSearch(false);
        world.defaults.setFailsWrites(false);
        world.steps.clear();
        world.delegate->restartFromStatusMenu();
        QCOMPARE(world.defaults.boolValue("TaskbarShowSearchButton"), std::optional(false));
        // Restart also saves the unsaved change first, and the expected result is the failure
        // report, not a terminate.
        QCOMPARE(world.steps, QStringList{"restart failed"});
    }

    // Values this version cannot read, keys it does not know and pins of
    // apps not installed now are written back neither by Quit nor by
    // Restart, and outlast what the person changes around them.
    void quitAndRestartKeepWhatThisVersionCannotRead()
    {
        ShellWorld world;
        world.onboardingCompleted = true;
        Sim::SimInstalledApplication installed;
        installed.bundleIdentifier = "com.example.Notes";
        installed.name = "Notes";
        installed.bundlePath = "/Applications/Notes.app";
        world.desktop.addInstalledApplication(installed);
        const QList<std::pair<QString, QVariant>> stored {
            { "TaskbarButtonAlignment", "Diagonal" },
            { "WindowPreviewSortOrder", "ByColour" },
            { "PinnedApplicationBundleIdentifiers",
                QStringList { "com.apple.finder", "com.example.Gone", "com.example.Notes" } },
            { "StartPinnedApplicationBundleIdentifiers", QStringList { "com.example.Gone", "com.example.Notes" } },
            { "FutureSetting", "as it was" },
        };
        for (const auto &[key, value] : stored)
            QVERIFY(world.defaults.setValue(key, value));
        const auto unchanged = [&world, &stored] {
            for (const auto &[key, value] : stored)
                QCOMPARE(world.defaults.value(key), value);
        };
        world.delegate->applicationDidFinishLaunching();
        // The unreadable stored values leave the store on Center and Fixed.
        QCOMPARE(world.store->buttonAlignment(), TaskbarButtonAlignment::Center);
        QCOMPARE(world.store->windowPreviewSortOrder(), WindowPreviewSortOrder::Fixed);
        // The pin of an app that is not installed drops out of the store's list while its stored
        // entry stays.
        QCOMPARE(Test::ids(world.store->pinnedApps()), (QStringList { "com.apple.finder", "com.example.Notes" }));

        world.delegate->quitFromStatusMenu();
        world.delegate->restartFromStatusMenu();
        // Neither quit nor restart rewrites any of the stored values.
        unchanged();

        // Only what the person changes is written differently.
        const AppItem notes = world.store->pinnedApps().last();
        world.store->unpin(notes);
        world.store->pinToStart(world.store->pinnedApps().first());
        world.store->setShowSearch(false);
        world.delegate->quitFromStatusMenu();
        // Unpinning Notes leaves finder and Gone; Gone is kept because it was in storage, even
        // though the store never listed it.
        QCOMPARE(world.defaults.stringListValue("PinnedApplicationBundleIdentifiers"),
            std::optional(QStringList { "com.apple.finder", "com.example.Gone" }));
        // pinToStart appends finder after the stored Gone and Notes.
        QCOMPARE(world.defaults.stringListValue("StartPinnedApplicationBundleIdentifiers"),
            std::optional(QStringList { "com.example.Gone", "com.example.Notes", "com.apple.finder" }));
        // The alignment was never changed, so its unreadable value is still there after the save
        // of other settings.
        QCOMPARE(world.defaults.stringValue("TaskbarButtonAlignment"), std::optional<QString>("Diagonal"));
        QCOMPARE(world.defaults.stringValue("WindowPreviewSortOrder"), std::optional<QString>("ByColour"));
        QCOMPARE(world.defaults.stringValue("FutureSetting"), std::optional<QString>("as it was"));
    }

    void panelsSitAlongTheBottomOfEachFullFrame()
    {
        ShellWorld world;
        world.delegate->applicationDidFinishLaunching();
        QCOMPARE(world.panelIDs(), (QList<quint32> { 1, 2 }));
        // Qt's coordinates: the primary display's top-left is the origin.
        QCOMPARE(world.panel(1)->window()->geometry(), QRect(0, 900 - 57, 1440, 57));
        QCOMPARE(world.panel(2)->window()->geometry(), QRect(1440, 1080 - 57, 1920, 57));
        QVERIFY(world.panel(1)->window()->isVisible());
        // Showing a panel must not take activation from the frontmost app.
        QVERIFY(world.panel(1)->window()->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void panelsFollowTheScreens()
    {
        ShellWorld world;
        world.delegate->applicationDidFinishLaunching();
        TaskbarWindowController *second = world.panel(2);

        // A new resolution moves and resizes the panel it has.
        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)), display(2, QRectF(1440, 0, 2560, 1440)) });
        // A resized display keeps its controller rather than getting a new one.
        QCOMPARE(world.panel(2), second);
        QCOMPARE(second->window()->geometry(), QRect(1440, 1440 - 57, 2560, 57));

        // A flyout open on a display that goes is closed with its panel.
        world.store->flyouts().toggleStartMenu(2);
        QVERIFY(world.store->flyouts().isStartMenuPresented());
        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)) });
        QCOMPARE(world.panelIDs(), (QList<quint32> { 1 }));
        // Removing display 2 removes its panel and closes the Start menu open there.
        QVERIFY(!world.store->flyouts().isStartMenuPresented());

        // One open on a display that stays, stays open.
        world.store->flyouts().toggleStartMenu(1);
        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)), display(3, QRectF(-1280, 0, 1280, 800)) });
        QVERIFY(world.store->flyouts().isStartMenuPresented());
        QCOMPARE(world.panelIDs(), (QList<quint32> { 1, 3 }));
        // A display left of the primary has a negative x, and its panel follows it to -1280.
        QCOMPARE(world.panel(3)->window()->geometry(), QRect(-1280, 800 - 57, 1280, 57));
        QVERIFY(world.panel(3)->window()->isVisible());
    }

    void aScreenWithoutGeometryGetsItsPanelAtTheNextChange()
    {
        ShellWorld world;
        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)), display(2, QRectF()) });
        world.delegate->applicationDidFinishLaunching();
        // The display with empty geometry gets no panel until a change gives it a frame.
        QCOMPARE(world.panelIDs(), (QList<quint32> { 1 }));

        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)), display(2, QRectF(1440, 0, 1920, 1080)) });
        QCOMPARE(world.panelIDs(), (QList<quint32> { 1, 2 }));
        QCOMPARE(world.panel(2)->window()->geometry(), QRect(1440, 1080 - 57, 1920, 57));
    }

    void fullScreenDisplaysAreFoundByThePoll()
    {
        ShellWorld world;
        world.delegate->applicationDidFinishLaunching();
        world.store->flyouts().toggleStartMenu(2);
        const int hidesBefore = world.tooltip.hides;

        world.fullScreen = { 2 };
        world.clock.advance(AppDelegate::fullScreenPollMs - 1);
        // One millisecond before the poll nothing has been checked; the last millisecond triggers
        // it.
        QVERIFY(!world.panel(2)->isHiddenForFullScreen());
        world.clock.advance(1);
        QVERIFY(world.panel(2)->isHiddenForFullScreen());
        QVERIFY(!world.panel(2)->window()->isVisible());
        QVERIFY(world.panel(1)->window()->isVisible());
        QVERIFY(!world.store->flyouts().isStartMenuPresented());
        // Hiding a panel also closes its flyout and hides the tooltip.
        QVERIFY(world.tooltip.hides > hidesBefore);

        // Hidden, it stays hidden through a screen change.
        world.setDisplays({ display(1, QRectF(0, 0, 1440, 900)), display(2, QRectF(1440, 0, 2560, 1440)) });
        // A screen change does not bring back a panel hidden for full screen.
        QVERIFY(!world.panel(2)->window()->isVisible());

        world.fullScreen.clear();
        world.clock.advance(AppDelegate::fullScreenPollMs);
        QVERIFY(!world.panel(2)->isHiddenForFullScreen());
        QVERIFY(world.panel(2)->window()->isVisible());
        // Shown again, the panel has the geometry of the display's new size.
        QCOMPARE(world.panel(2)->window()->geometry(), QRect(1440, 1440 - 57, 2560, 57));
    }

    void aSpaceChangeChecksAtTheFrameRateForTwoSeconds()
    {
        ShellWorld world;
        world.delegate->applicationDidFinishLaunching();
        // Half-way between polls, so the hide checked just below can only come from the space
        // change.
        world.clock.advance(AppDelegate::fullScreenPollMs / 2); // half-way between two polls

        world.fullScreen = { 1 };
        emit world.workspace.activeSpaceChanged();
        // One check at once...
        QVERIFY(world.panel(1)->isHiddenForFullScreen());
        world.fullScreen.clear();
        // ...and the next a frame later.
        world.clock.advance(AppDelegate::fullScreenBurstIntervalMs);
        QVERIFY(!world.panel(1)->isHiddenForFullScreen());

        const int reads = world.fullScreenReads;
        world.clock.advance(AppDelegate::fullScreenBurstMs - AppDelegate::fullScreenBurstIntervalMs);
        // Over the burst the checks come at the burst interval, at least 100 of them.
        QVERIFY(world.fullScreenReads - reads >= 100);
        world.clock.advance(AppDelegate::fullScreenBurstIntervalMs);
        // After one more interval the burst has ended.
        QVERIFY(!world.delegate->isMonitoringFullScreenTransition());

        // Then only the poll: once every two seconds.
        const int afterBurst = world.fullScreenReads;
        world.clock.advance(2 * AppDelegate::fullScreenPollMs);
        // Over two poll periods after the burst, exactly two checks: the poll alone.
        QCOMPARE(world.fullScreenReads - afterBurst, 2);
    }

    void aNewSpaceChangeExtendsTheBurst()
    {
        ShellWorld world;
        world.delegate->applicationDidFinishLaunching();
        emit world.workspace.activeSpaceChanged();
        world.clock.advance(1500);
        emit world.workspace.activeSpaceChanged();
        world.clock.advance(1500);
        // The second change at 1500 ms restarts the burst, so it is still running 1500 ms later.
        QVERIFY(world.delegate->isMonitoringFullScreenTransition());
        world.clock.advance(600);
        // 2100 ms after the second change the extended burst is over.
        QVERIFY(!world.delegate->isMonitoringFullScreenTransition());
    }

    void frontmostAppBeforeClick_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        // The click itself may have brought Beta forward a moment ago.
        QTest::newRow("just changed") << qint64(999) << "Alpha";
        QTest::newRow("changed a second ago") << qint64(1000) << "Beta";
    }
    void frontmostAppBeforeClick()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        ShellWorld world;
        world.startWithAlphaThenBeta();
        QCOMPARE(world.delegate->currentFrontmostApp()->localizedName, QStringLiteral("Beta"));

        world.clock.advance(elapsedMs);
        QCOMPARE(world.delegate->frontmostAppBeforeClick()->localizedName, expected);
    }

    void frontmostAppBeforeClickWhenTheFrontmostMovedOn()
    {
        ShellWorld world;
        const qint32 alpha = world.startWithAlphaThenBeta().first;
        const qint32 beta = world.desktop.frontmostPid().value_or(0);
        // A second notice for the same application changes nothing.
        world.clock.advance(5000);
        // A repeated activation of the frontmost app leaves the previous app unchanged.
        emit world.workspace.applicationActivated(world.app(beta));
        QCOMPARE(world.delegate->previousFrontmostApp()->localizedName, QStringLiteral("Alpha"));
        QCOMPARE(world.delegate->frontmostAppBeforeClick()->localizedName, QStringLiteral("Beta"));

        // Frontmost now without a notice yet (our own click): the one we last saw.
        world.desktop.makeFrontmost(alpha);
        // Frontmost without an activation notice, Alpha is not seen; the delegate still answers
        // with Beta, the last app it was told of.
        QCOMPARE(world.delegate->frontmostAppBeforeClick()->localizedName, QStringLiteral("Beta"));
    }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
