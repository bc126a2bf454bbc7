/*
 * Drives the onboarding window controller in a simulated desktop and checks what the user and the
 * system see. WindowWorld builds the store, an animator and a dock service on the shared virtual
 * clock and hands them to the controller. Each test shows the window with controller.show, then
 * reads the view, the footer, the saved defaults and the requests the simulated desktop recorded.
 * Model changes reach the view only after settle runs the clock's pending work and ends any page
 * slide, so checks of footer text or page state follow a settle.
 */
#include "bar/model/animator.h"
#include "onboarding/dockchoicebutton.h"
#include "onboarding/dockpageview.h"
#include "onboarding/model/onboardingviewmodel.h"
#include "onboarding/onboardingbutton.h"
#include "onboarding/onboardingfooterbar.h"
#include "onboarding/onboardingview.h"
#include "onboarding/onboardingwindow.h"
#include "onboarding/onboardingwindowcontroller.h"
#include "onboarding/permissionpage.h"
#include "platform/screencoordinates.h"
#include "services/dockposition.h"
#include "store/ownwindowplacement.h"

#include "../store/storeworld.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Velmora;

namespace {

struct WindowWorld : Test::StoreWorld
{
    std::unique_ptr<TaskbarStore> store;
    Animator animator{clock, clock};
    DockPosition dock{platform.applicationPreferences, [this](const QString &program, const QStringList &arguments) {
                          return platform.childProcesses.startDetached(program, arguments);
                      }};
    // Every dependency is a base or a member declared above, so the controller is built after them
    // and destroyed before them.
    OnboardingWindowController controller{{
        .defaults = defaults,
        .accessibility = accessibility,
        .dock = dock,
        .screenCapture = screenCapture,
        .workspace = workspace,
        .application = platform.ownApplication,
        .displays = displays,
        .scheduler = clock,
        .animator = animator,
    }};

    // Both permissions start refused, so the accessibility page's Continue starts disabled and
    // closing does not count as finishing.
    WindowWorld()
    {
        desktop.setAccessibilityTrusted(false);
        capture.granted = false;
        store = make(false);
    }

    // Null before the first show and again once a close has released the window.
    OnboardingView *view() const
    {
        return controller.window() ? controller.window()->findChild<OnboardingView *>() : nullptr;
    }
    // The integer detail of each SetActivationPolicy request the desktop recorded, in the order
    // the requests were made. It is compared with the regular and accessory constants below.
    QList<int> policies() const
    {
        QList<int> list;
        for (const Sim::SimRequest &request : desktop.requests(Sim::SimOperations::SetActivationPolicy))
            list << request.detail.toInt();
        return list;
    }
    // Delivers the model's changes to the view, as the next turn would.
    void settle()
    {
        clock.runPending();
        view()->finishSlide();
    }
    // Gives the back button's text only while it is shown, then every other footer button's text,
    // with a trailing - when that button is disabled. For example, the accessibility page before
    // trust reads Back, Open System Settings, Continue-.
    QStringList footerTitles() const
    {
        QStringList titles;
        if (!view()->footer()->backButton()->isHidden())
            titles << view()->footer()->backButton()->text();
        for (OnboardingButton *button : view()->footer()->buttons())
            titles << button->text() + (button->isEnabled() ? "" : "-");
        return titles;
    }
};

// Policies are compared as ints because policies() reads them from request details.
constexpr int regular = int(ActivationPolicy::Regular);

// Picks how the dock changes in the fade test: through the page's left card, through its auto-hide
// button, or through a preference change that the refresh picks up.
enum class DockAction { leftCard, autohideButton, systemSettings };
constexpr int accessory = int(ActivationPolicy::Accessory);

} // namespace

Q_DECLARE_METATYPE(DockAction)
Q_DECLARE_METATYPE(Velmora::DockPage::State)

class TestOnboardingWindowController : public QObject
{
    Q_OBJECT
private slots:
    // A second show while the window is open reuses it and restores it from minimized. The
    // activation policy is requested only once, but activation is requested on each show, hence
    // two ActivateIgnoringOtherApps calls.
    void twoShowsGiveOneWindow()
    {
        WindowWorld world;
        world.controller.show(*world.store);
        OnboardingWindow *window = world.controller.window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Welcome to Velmora"));
        QVERIFY(world.store->isOnboardingOpen());
        QCOMPARE(world.policies(), QList<int>{regular});
        QCOMPARE(world.platform.ownApplication.activationPolicy(), ActivationPolicy::Regular);

        window->showMinimized();
        world.controller.show(*world.store);
        QCOMPARE(world.controller.window(), window);
        QVERIFY(!window->isMinimized());
        QCOMPARE(world.policies(), QList<int>{regular});
        QCOMPARE(world.callsTo(Sim::SimOperations::ActivateIgnoringOtherApps), 2);
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows += qobject_cast<OnboardingWindow *>(top) ? 1 : 0;
        QCOMPARE(windows, 1);
    }

    // A stored step of 3 reopens on screen recording; 7, -1 and a missing value all fall back to
    // welcome.
    void opensAtTheSavedStep_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<OnboardingStep>("step");
        QTest::newRow("3") << QVariant(qint64(3)) << OnboardingStep::screenRecording;
        QTest::newRow("7") << QVariant(qint64(7)) << OnboardingStep::welcome;
        QTest::newRow("-1") << QVariant(qint64(-1)) << OnboardingStep::welcome;
        QTest::newRow("missing") << QVariant() << OnboardingStep::welcome;
    }
    void opensAtTheSavedStep()
    {
        QFETCH(QVariant, stored);
        QFETCH(OnboardingStep, step);
        WindowWorld world;
        if (stored.isValid())
            world.defaults.setValue("OnboardingStep", stored);
        world.controller.show(*world.store);
        QCOMPARE(world.controller.viewModel()->step(), step);
        const bool screenRecording = step == OnboardingStep::screenRecording;
        // Among these rows only the screen-recording step has a permission page.
        QCOMPARE(world.view()->permissionPage() != nullptr, screenRecording);
        if (screenRecording)
            QCOMPARE(world.view()->permissionPage()->permission(), AppPermission::screenRecording);
    }

    void closingWithTheCloseButton_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("untrusted: the step stays for the next launch") << false;
        QTest::newRow("trusted: the setup is over") << true;
    }
    // Closing at step 3 always switches the policy back to accessory and clears the store's open
    // flag. Only a trusted accessibility grant writes OnboardingCompleted and removes the saved
    // step.
    void closingWithTheCloseButton()
    {
        QFETCH(bool, trusted);
        WindowWorld world;
        world.defaults.setValue("OnboardingStep", qint64(3));
        world.desktop.setAccessibilityTrusted(trusted);
        world.controller.show(*world.store);
        QPointer<OnboardingWindow> window = world.controller.window();

        QVERIFY(window->close());
        QCOMPARE(world.defaults.value("OnboardingCompleted"), trusted ? QVariant(true) : QVariant());
        QCOMPARE(world.defaults.contains("OnboardingStep"), !trusted);
        QVERIFY(!world.controller.window());
        QVERIFY(!world.store->isOnboardingOpen());
        QCOMPARE(world.policies(), (QList<int>{regular, accessory}));
        // Released once its close is over, not inside it.
        QVERIFY(window);
        // The window survives until posted deferred deletions are delivered, so it is not deleted
        // during its own close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);

        // Opened again: a new window, back at the saved step or at the start.
        world.controller.show(*world.store);
        QCOMPARE(world.controller.viewModel()->step(),
            trusted ? OnboardingStep::welcome : OnboardingStep::screenRecording);
    }

    // Step 4's footer has a single forward button. Clicking it completes onboarding even though
    // both permissions are still refused in this world.
    void finishingWritesCompletionWhateverWasGranted()
    {
        WindowWorld world;
        world.defaults.setValue("OnboardingStep", qint64(4));
        world.controller.show(*world.store);
        QPointer<OnboardingWindow> window = world.controller.window();
        QCOMPARE(world.footerTitles(), (QStringList{"Back", "Start Using Velmora"}));
        world.view()->footer()->buttons().first()->click();
        QCOMPARE(world.defaults.value("OnboardingCompleted"), QVariant(true));
        QVERIFY(!world.defaults.contains("OnboardingStep"));
        QVERIFY(!world.controller.window());
        QVERIFY(!world.store->isOnboardingOpen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // Escape acts as Back only when Back is shown. Return or Enter act on the forward button only
    // when there is an enabled default. The trace runs welcome, dock, accessibility and back to
    // dock.
    void returnAndEscapeFollowTheFooter()
    {
        WindowWorld world;
        world.controller.show(*world.store);
        OnboardingWindow *window = world.controller.window();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));

        QCOMPARE(world.footerTitles(), QStringList{"Get Started"});
        QTest::keyClick(window, Qt::Key_Escape);
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::welcome);
        QTest::keyClick(window, Qt::Key_Return);
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::dock);
        // The Dock at the bottom: no default button, so Return does nothing.
        QCOMPARE(world.footerTitles(), (QStringList{"Back", "Keep It at the Bottom", "Open Dock Settings"}));
        QTest::keyClick(window, Qt::Key_Return);
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::dock);
        world.view()->footer()->buttons().first()->click();
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::accessibility);
        QCOMPARE(world.footerTitles(), (QStringList{"Back", "Open System Settings", "Continue-"}));
        QTest::keyClick(window, Qt::Key_Enter);
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::accessibility);

        // Trusted in the settings: the next tick enables Continue.
        world.desktop.setAccessibilityTrusted(true);
        // One refresh interval on the clock lets the view model read the new trust state; Open
        // System Settings then leaves the footer.
        world.clock.advance(OnboardingViewModel::refreshIntervalMs);
        world.settle();
        QCOMPARE(world.footerTitles(), (QStringList{"Back", "Continue"}));
        QTest::keyClick(window, Qt::Key_Escape);
        world.settle();
        QCOMPARE(world.controller.viewModel()->step(), OnboardingStep::dock);
        QVERIFY(world.view()->dockPage());
    }

    // Step 1 is the dock page. Clicking the left card writes orientation left to the Dock's
    // preferences and moves the page to atSideHidden, where the left card no longer exists. The
    // pointing-hand cursor belonged to the card, so no application override cursor is left behind.
    void theDockPageMovesTheDockAndKeepsNoCursorPushed()
    {
        WindowWorld world;
        world.addDock();
        world.defaults.setValue("OnboardingStep", qint64(1));
        world.controller.show(*world.store);
        DockPageView *page = world.view()->dockPage();
        QVERIFY(page);
        QCOMPARE(page->state(), DockPage::State::atBottom);
        DockChoiceButton *left = page->choice(DockEdge::left);
        QCOMPARE(left->cursor().shape(), Qt::PointingHandCursor);
        left->click();
        world.settle();
        QCOMPARE(page->state(), DockPage::State::atSideHidden);
        QVERIFY(!page->choice(DockEdge::left));
        QCOMPARE(world.footerTitles(), (QStringList{"Back", "Continue"}));
        // The pointing hand was the card's own: nothing stays pushed.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(world.desktop.preference("com.apple.dock", "orientation"), QVariant("left"));
    }

    // The page eases into the state its own buttons brought about, a
    // cross-fade of 0.2 s; a change the refresh finds shows at once.
    void theDockPageFadesIntoTheStateItsButtonsBringAbout_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<DockAction>("action");
        QTest::addColumn<DockPage::State>("after");
        QTest::addColumn<bool>("fades");
        // Changes made by the page's own buttons fade over dockChangeMs. A change the refresh
        // finds after a preference edit jumps straight to progress 1.
        QTest::newRow("Move to the Left") << "bottom" << DockAction::leftCard << DockPage::State::atSideHidden << true;
        QTest::newRow("Turn On Auto-hide")
            << "right" << DockAction::autohideButton << DockPage::State::atSideHidden << true;
        QTest::newRow("moved in the system's settings")
            << "bottom" << DockAction::systemSettings << DockPage::State::atSideVisible << false;
    }
    void theDockPageFadesIntoTheStateItsButtonsBringAbout()
    {
        QFETCH(QString, orientation);
        QFETCH(DockAction, action);
        QFETCH(DockPage::State, after);
        QFETCH(bool, fades);
        WindowWorld world;
        world.addDock();
        world.desktop.setPreference("com.apple.dock", "orientation", orientation);
        world.defaults.setValue("OnboardingStep", qint64(1));
        world.controller.show(*world.store);
        DockPageView *page = world.view()->dockPage();
        // A freshly shown page starts with its change already complete.
        QCOMPARE(page->changeProgress(), 1.0);

        switch (action) {
        case DockAction::leftCard:
            page->choice(DockEdge::left)->click();
            break;
        case DockAction::autohideButton:
            page->autohideButton()->click();
            break;
        case DockAction::systemSettings:
            world.desktop.setPreference("com.apple.dock", "orientation", "left");
            world.clock.advance(OnboardingViewModel::refreshIntervalMs);
            break;
        }
        world.settle();
        QCOMPARE(page->state(), after);
        if (fades) {
            // 96 ms into the fade the progress lies strictly between 0 and 1; a further
            // dockChangeMs makes sure it has finished.
            world.clock.advance(96);
            QVERIFY(page->changeProgress() > 0 && page->changeProgress() < 1);
            world.clock.advance(OnboardingViewModel::dockChangeMs);
        }
        QCOMPARE(page->changeProgress(), 1.0);
    }

    // Display 2 spans x 1440 to 3360, so the pointer at x 2000 picks it. The window's Qt geometry
    // is converted with a 900-point reference height before it is compared with the bar-free area.
    // Its centre must lie within 1 point of the area's centre and its width must equal idealWidth.
    void opensCentredOnTheScreenUnderThePointer()
    {
        WindowWorld world;
        world.desktop.setDisplays(
            {Test::display(1, QRectF(0, 0, 1440, 900)), Test::display(2, QRectF(1440, 0, 1920, 1080))});
        world.desktop.setPointer(QPointF(2000, 500));
        world.controller.show(*world.store);
        const DisplayInfo screen = *world.displays.screen(2);
        const QRectF area = OwnWindowPlacement::barFreeArea(screen);
        const QRectF frame = ScreenCoordinates(900).fromQt(world.controller.window()->geometry());
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        QCOMPARE(frame.width(), double(OnboardingView::idealWidth));
    }

    // Two advances and a settle reach a page whose content needs more height than the first window
    // had. The window grows to that height and keeps its top. In Qt's downward y, 900 - 57 = 843
    // is the top of the bar's strip.
    void growsToATallerPage()
    {
        WindowWorld world;
        world.controller.show(*world.store);
        OnboardingWindow *window = world.controller.window();
        const QRect before = window->geometry();
        world.controller.viewModel()->advance();
        world.controller.viewModel()->advance();
        world.settle();
        QCoreApplication::processEvents();
        const QSize needed = world.view()->contentMinimumSize(window->width());
        QVERIFY(needed.height() > before.height());
        // The top stays; the window grows down, within the screen above the bar.
        QCOMPARE(window->geometry().top(), before.top());
        QCOMPARE(window->height(), needed.height());
        QVERIFY(window->geometry().bottom() < 900 - 57);

        // A page taller than the screen: as tall as the area above the bar.
        world.controller.viewModel()->advance();
        world.settle();
        QCoreApplication::processEvents();
        QVERIFY(world.view()->contentMinimumSize(window->width()).height() > 900 - 25 - 57);
        QCOMPARE(window->frameGeometry().top(), 25);
        QCOMPARE(window->frameGeometry().height(), 900 - 25 - 57);
        QCOMPARE(window->geometry().left(), before.left());

        // What does not fit scrolls, above a footer that stays at the
        // window's bottom: the page's last line can be brought into view.
        OnboardingView *view = world.view();
        // Lets the view's layout catch up with the new window size before it is measured.
        QCoreApplication::processEvents();
        QCOMPARE(view->height(), window->height());
        QCOMPARE(view->footer()->geometry().bottom(), view->rect().bottom());
        QScrollBar *scroller = view->pageScroller()->verticalScrollBar();
        QVERIFY(scroller->maximum() > 0);
        // The page's bottom in the view's coordinates. It starts below the footer's top and rises
        // above it once the page is scrolled to the maximum, while the footer's bottom stays at
        // the view's bottom.
        const auto pageBottom = [view] { return view->page()->mapTo(view, QPoint(0, view->page()->height())).y(); };
        QVERIFY(pageBottom() > view->footer()->y());
        scroller->setValue(scroller->maximum());
        QVERIFY(pageBottom() <= view->footer()->y());
        QCOMPARE(view->footer()->geometry().bottom(), view->rect().bottom());
    }
};

QTEST_MAIN(TestOnboardingWindowController)
#include "tst_onboardingwindowcontroller.moc"
