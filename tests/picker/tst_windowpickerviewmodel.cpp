/*
 * Tests for WindowPickerViewModel, driven through a simulated PickerWorld with a manual clock and
 * a queue of background jobs. Each test builds a Picker fixture, creates the model for the Editor
 * app, opens or switches the picker, then advances the clock or runs the background jobs before
 * checking the result. Together they cover the picker's size, the 0.5 s visibility refresh loop,
 * the new-window command taken from cached menu actions, the drag hint's lifetime, the screen
 * recording row and dismissal, and how the scroller follows what the store displays.
 */
#include "picker/model/windowpickerviewmodel.h"
#include "pickerworld.h"
#include "support/menuactions.h"

#include <QSignalSpy>
#include <QTest>

using namespace Velmora;

namespace {

using Kind = ApplicationMenuAction::Kind;

// Fixture that extends the simulated world with the model under test; count is the number of
// windows the world starts with.
struct Picker : Test::PickerWorld
{
    std::unique_ptr<WindowPickerViewModel> model;

    explicit Picker(int count = 2)
        : PickerWorld(count)
    {
    }

    // Builds a new model for the Editor app on the shared store and animator, replacing any model
    // made before; displayID defaults to 1.
    WindowPickerViewModel &make(std::optional<quint32> displayID = 1)
    {
        model = std::make_unique<WindowPickerViewModel>(*store, appItem("Editor"), displayID, 159, animator);
        return *model;
    }

    // Visibility computations the store has started and not finished.
    int refreshesInFlight() const { return int(background.jobs.size()); }

    // Caches the given menu actions for the editor process, so tests can control which new-window
    // command the model may offer.
    void cacheEditorActions(const QList<ApplicationMenuAction> &actions)
    {
        store->menuActions().cacheApplicationMenuActions({ { editor, actions } }, { editor });
    }
};


} // namespace

class TestWindowPickerViewModel : public QObject
{
    Q_OBJECT
private slots:
    // Rows give the expected width and scroller height per card count: each extra card adds 230
    // (266, 496, 726), from four cards the width caps at 740 and the height grows by 14 to 197 as
    // the knob appears, and an awaited new window counts as a card, so three cards plus one
    // awaited window match the four-card row.
    void sizeFollowsTheDisplayedCards_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("awaiting");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scrollerHeight");
        QTest::addColumn<bool>("knob");
        QTest::newRow("closing: nothing displayed") << 2 << false << false << 260.0 << 183.0 << false;
        QTest::newRow("1") << 1 << true << false << 266.0 << 183.0 << false;
        QTest::newRow("2") << 2 << true << false << 496.0 << 183.0 << false;
        QTest::newRow("3") << 3 << true << false << 726.0 << 183.0 << false;
        QTest::newRow("4") << 4 << true << false << 740.0 << 197.0 << true;
        QTest::newRow("5") << 5 << true << false << 740.0 << 197.0 << true;
        QTest::newRow("10") << 10 << true << false << 740.0 << 197.0 << true;
        QTest::newRow("3 and an awaited window") << 3 << true << true << 740.0 << 197.0 << true;
    }
    void sizeFollowsTheDisplayedCards()
    {
        QFETCH(int, windows);
        QFETCH(bool, open);
        QFETCH(bool, awaiting);
        QFETCH(double, width);
        QFETCH(double, scrollerHeight);
        QFETCH(bool, knob);
        Picker p(windows);
        WindowPickerViewModel &model = p.make();
        // The closing row never opens the picker, so nothing is displayed and the width falls back
        // to 260.
        if (open)
            p.openEditor();
        p.picker().setAwaitingNewWindow(awaiting);
        // Pending turns must run before the sizes are read, because the model picks up the store's
        // state on a later turn.
        p.clock.runPending();
        QCOMPARE(model.pickerWidth(), width);
        QCOMPARE(model.previewScrollerHeight(), scrollerHeight);
        WindowPreviewScrollerModel &scroller = model.scroller();
        QCOMPARE(scroller.showsScroller(), knob);
        // The scroll view shows the picker's width less its padding.
        scroller.setVisibleWidth(width - 28);
        // The knob only has a rectangle when the scroller is shown, so this check agrees with
        // showsScroller().
        const QRectF bar = WindowPreviewScrollerModel::scrollerRect(QSizeF(width - 28, scrollerHeight));
        QCOMPARE(scroller.knobRect(bar).has_value(), knob);
    }

    // While the picker shows this app, the store is asked every 0.5 s which
    // windows are visible; a switch to another app or a closed picker stops it.
    void visibilityRefreshCadence()
    {
        Picker p;
        WindowPickerViewModel &model = p.make();
        // Building the model alone starts no refresh.
        QVERIFY(!model.isRefreshingVisibility());
        // Asked at once when the picker opens for this app.
        p.picker().presentWindowPicker(Picker::appItem("Editor"), {}, 1);
        QVERIFY(model.isRefreshingVisibility());
        QVERIFY(p.picker().isRefreshingVisibleWindowPreviews());
        // Running the background jobs finishes the first computation and clears the store's
        // in-flight flag.
        p.background.runAll();
        QVERIFY(!p.picker().isRefreshingVisibleWindowPreviews());
        // 499 ms after the first request nothing new has started; the next millisecond reaches the
        // 500 ms tick.
        p.clock.advance(499);
        QCOMPARE(p.refreshesInFlight(), 0);
        p.clock.advance(1);
        QCOMPARE(p.refreshesInFlight(), 1);
        // One in flight: the store ignores the next request, and the loop keeps going.
        p.clock.advance(500);
        QCOMPARE(p.refreshesInFlight(), 1);
        p.background.runAll();
        p.clock.advance(500);
        QCOMPARE(p.refreshesInFlight(), 1);
        p.background.runAll();

        // Hiding the model stops the ticks, even over 2000 ms; showing it again asks once,
        // straight away.
        model.setShown(false);
        p.clock.advance(2000);
        QCOMPARE(p.refreshesInFlight(), 0);
        model.setShown(true);
        QCOMPARE(p.refreshesInFlight(), 1);
        p.background.runAll();

        // Switching the picker to Mail stops the loop for this Editor model.
        p.openMail();
        QVERIFY(!model.isRefreshingVisibility());
        p.clock.advance(2000);
        QCOMPARE(p.refreshesInFlight(), 0);
    }

    // The visibility the store computes reaches the strip's state.
    void refreshedVisibilityIsPublished()
    {
        Picker p;
        WindowPickerViewModel &model = p.make();
        p.openEditor();
        p.clock.runPending();
        // The spy is created after the first turns have run, so it records only changes caused by
        // the covering window.
        QSignalSpy changed(&model, &WindowPickerViewModel::changed);
        // The front window comes to be covered by a window of another app.
        p.addWindow(p.mail, QRectF(0, 0, 1440, 900), "Cover");
        p.clock.advance(500);
        p.background.runAll();
        QVERIFY(p.picker().visibleWindowPreviewIDs().isEmpty());
        p.clock.runPending();
        QVERIFY(!changed.isEmpty());
        // The changed signal carries a bit set, and the strip bit must be among the flags.
        QVERIFY(changed.last().first().toUInt() & WindowPickerViewModel::StripChanged);
    }

    // When both private and normal new-window actions exist, the normal one is chosen; a disabled
    // action, or only private-window and new-document actions, offers nothing.
    void newWindowCommand_data()
    {
        QTest::addColumn<QList<ApplicationMenuAction>>("actions");
        QTest::addColumn<std::optional<Kind>>("offered");
        QTest::newRow("new window")
            << QList { Test::rawMenuAction(Kind::newPrivateWindow), Test::rawMenuAction(Kind::newWindow) } << std::optional(Kind::newWindow);
        QTest::newRow("Finder's new window")
            << QList { Test::rawMenuAction(Kind::newFinderWindow) } << std::optional(Kind::newFinderWindow);
        QTest::newRow("disabled") << QList { Test::rawMenuAction(Kind::newWindow, false) } << std::optional<Kind>();
        QTest::newRow("only private windows and documents")
            << QList { Test::rawMenuAction(Kind::newPrivateWindow), Test::rawMenuAction(Kind::newDocument) } << std::optional<Kind>();
        QTest::newRow("nothing discovered yet") << QList<ApplicationMenuAction> {} << std::optional<Kind>();
    }
    void newWindowCommand()
    {
        QFETCH(QList<ApplicationMenuAction>, actions);
        QFETCH(std::optional<Kind>, offered);
        Picker p;
        WindowPickerViewModel &model = p.make();
        p.cacheEditorActions(actions);
        // No command is offered before the picker opens, even with actions cached.
        QVERIFY(!model.newWindowAction()); // the picker is not open
        p.openEditor();
        const auto command = model.newWindowAction();
        QCOMPARE(command.has_value(), offered.has_value());
        QList<QPair<ApplicationMenuAction, qint32>> opened;
        // The callback records which action and process the model asks to open, so the test can
        // check both.
        model.setOpenNewWindow([&](const ApplicationMenuAction &a, const RunningApplication &application) {
            opened.append({ a, application.processIdentifier });
        });
        model.openNewWindow();
        // With nothing offered, openNewWindow must not call the callback at all.
        if (!offered) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(command->action.kind, *offered);
        QCOMPARE(command->application.processIdentifier, p.editor);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first.kind, *offered);
        QCOMPARE(opened.first().second, p.editor);
    }

    void menuCommandsArrivingLaterUpdateTheHeader()
    {
        Picker p;
        WindowPickerViewModel &model = p.make();
        p.openEditor();
        p.clock.runPending();
        QVERIFY(!model.newWindowAction());
        QSignalSpy changed(&model, &WindowPickerViewModel::changed);
        p.cacheEditorActions({ Test::rawMenuAction(Kind::newWindow) });
        p.clock.runPending();
        // Actions cached after opening produce exactly one change, marked as a header change, on
        // the next turn.
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.first().first().toUInt() & WindowPickerViewModel::HeaderChanged);
        QVERIFY(model.newWindowAction());
    }

    // The hint stays 2.5 s, and goes at once when the picker switches app.
    void dragHint()
    {
        Picker p;
        WindowPickerViewModel &model = p.make();
        p.openEditor();
        // A refused drag shows the hint; it must last 2500 ms and end on the next millisecond.
        model.strip().dragRefused();
        QVERIFY(model.dragHint().isShowing());
        p.clock.advance(2499);
        QVERIFY(model.dragHint().isShowing());
        p.clock.advance(1);
        QVERIFY(!model.dragHint().isShowing());
        model.strip().dragRefused();
        p.clock.advance(1000);
        // Switching to Mail 1000 ms into a second hint ends it at once.
        p.openMail();
        QVERIFY(!model.dragHint().isShowing());
    }

    void screenRecordingRowAndEscape()
    {
        Picker p;
        // Permission starts denied and the simulated capture grants it when asked.
        p.capture.granted = false;
        p.capture.grantsOnRequest = true;
        WindowPickerViewModel &model = p.make();
        p.openEditor();
        p.store->permissions().setScreenCapturePermission(false);
        QVERIFY(model.showsScreenRecordingRow());
        // The request reaches the capture backend exactly once, and the grant hides the row.
        model.requestScreenCapturePermission();
        QCOMPARE(p.capture.requests, 1);
        QVERIFY(!model.showsScreenRecordingRow());

        // Dismissing clears both the picker's app and the displayed flyout's display.
        model.dismiss();
        QCOMPARE(p.picker().windowPickerAppID(), std::nullopt);
        QCOMPARE(p.store->flyouts().presentedDisplayID(), std::nullopt);
    }

    // The scroller lays out what the store displays, on the next turn.
    void scrollerFollowsTheStore()
    {
        Picker p(5);
        WindowPickerViewModel &model = p.make();
        model.scroller().setVisibleWidth(704);
        p.openEditor();
        p.clock.runPending();
        // With five cards the laid-out document is 1160 wide, and the previews are laid out in the
        // store's shown order.
        QCOMPARE(model.scroller().documentWidth(), 1160.0);
        QCOMPARE(model.scroller().laidOutPreviewIDs(), std::optional<QStringList>(p.shownIDs()));
        // A window asked for shows up: the store asks for it to be revealed.
        p.picker().setWindowPreviewIDToReveal(p.shownIDs().last());
        p.clock.runPending();
        p.clock.runPending();
        p.clock.advance(300);
        QCOMPARE(model.scroller().offset(), 1160 - 704.0);
    }
};

QTEST_GUILESS_MAIN(TestWindowPickerViewModel)
#include "tst_windowpickerviewmodel.moc"
