/*
 * Builds WindowPickerView against a simulated picker world and checks its size, its strip of
 * window cards, its buttons and its look. Fixture makes the view over the world's store with an
 * instant animator, so layout follows data at once. Tests open the Editor app's picker, settle to
 * deliver store changes, then show the view and measure it. giveThumbnails supplies a captured
 * image for every preview, so the dark-look check and the on-screen harness draw pictures instead
 * of empty cards.
 */
#include "../bar/barfakes.h"
#include "cardfakes.h"
#include "platform/sim/scriptedfileicons.h"
#include "picker/newwindowbutton.h"
#include "picker/previewscrollknobview.h"
#include "picker/windowpickerview.h"
#include "picker/windowpreviewscroller.h"
#include "picker/windowpreviewstrip.h"
#include "pickerworld.h"
#include "support/menuactions.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace Velmora;

namespace {

// A transparent 64-point pixmap holding a rounded 56-point square inset by 4, used as the app
// icon.
QIcon squareIcon(const QColor &colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    return QIcon(pixmap);
}

// Every card showing a picture of its window, as captured thumbnails do.
void giveThumbnails(Test::PickerWorld &world)
{
    // Captures start once the popover's opening animation is over.
    world.clock.advance(WindowPicker::openingAnimationMs);
    // Background work runs after the opening delay; every capture recorded by then is completed
    // below with the same image map.
    world.background.runAll();
    WindowCapture::Thumbnails images;
    const QList<WindowPreviewItem> previews = world.picker().windowPreviews();
    for (int i = 0; i < previews.size(); ++i) {
        QImage image(420, 262, QImage::Format_ARGB32_Premultiplied);
        // Hue steps of 47 degrees give neighbouring cards different colours: card 0 at hue 0, card
        // 1 at 47, card 8 at 376 % 360 = 16.
        image.fill(QColor::fromHsv((i * 47) % 360, 120, 200));
        QPainter painter(&image);
        // A light 26-pixel strip across the top, then the window's title in black; each image is
        // keyed by preview id together with that title.
        painter.fillRect(QRect(0, 0, 420, 26), QColor(236, 236, 240));
        painter.setPen(Qt::black);
        painter.drawText(QRect(12, 40, 396, 200), Qt::AlignLeft | Qt::AlignTop, previews.at(i).title);
        painter.end();
        images.insert(previews.at(i).id, CapturedThumbnail { image, previews.at(i).title });
    }
    for (int c = 0; c < world.capture.captures.size(); ++c)
        world.capture.completeCapture(c, images);
}

struct Fixture : Test::PickerWorld
{
    Test::RecordingCardActions actions;
    Test::RecordingTooltip tooltip;
    std::unique_ptr<WindowPickerView> view;

    explicit Fixture(int count = 2)
        : PickerWorld(count)
    {
        // Animations finish at once, so sizes and positions can be read right after settle.
        animator.setInstant(true);
    }

    WindowPickerView &make()
    {
        view = std::make_unique<WindowPickerView>(WindowPreviewCard::Environment { *store, animator, actions, tooltip },
            appItem("Editor"), squareIcon(QColor(40, 120, 220)), 1, 159);
        return *view;
    }

    // Delivers the store's changes to the view, as the next turn would.
    void settle()
    {
        // Runs the clock's pending work twice, resizes a made view to its current hint, then runs
        // pending work once more. The size checks rely on the view being at its hint.
        clock.runPending();
        clock.runPending();
        if (view)
            view->resize(view->sizeHint());
        clock.runPending();
    }

    WindowPreviewStrip &strip() { return *view->scroller()->strip(); }
};

} // namespace

class TestWindowPickerView : public QObject
{
    Q_OBJECT
private slots:
    // Height 237 is 14 + 24 + 12 + 173 + 14. Up to three cards the width follows the strip. From
    // four cards it stays at 740 and the scroll knob shows, which makes the scroller 197 tall
    // instead of 183.
    void sizeAndCards_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("knob");
        // 14 + 24 header + 12 + 173 strip slot + 14.
        QTest::newRow("1") << 1 << QSize(266, 237) << false;
        QTest::newRow("3") << 3 << QSize(726, 237) << false;
        QTest::newRow("4") << 4 << QSize(740, 237) << true;
        QTest::newRow("10") << 10 << QSize(740, 237) << true;
    }
    void sizeAndCards()
    {
        QFETCH(int, windows);
        QFETCH(QSize, size);
        QFETCH(bool, knob);
        Fixture f(windows);
        f.store->permissions().setScreenCapturePermission(true);
        WindowPickerView &view = f.make();
        QCOMPARE(view.sizeHint(), QSize(260, 237)); // nothing displayed yet
        f.openEditor();
        f.settle();
        view.show();
        QCOMPARE(view.sizeHint(), size);
        QCOMPARE(f.strip().cards().size(), windows);
        // Cards are 224 wide with 10 between them, so 3 cards give 3 × 224 + 2 × 10 = 692.
        QCOMPARE(f.strip().width(), 224 * windows + 10 * (windows - 1));
        QCOMPARE(view.scroller()->height(), knob ? 197 : 183);
        QCOMPARE(view.scroller()->knobView()->isVisible(), knob);
        // The strip's slots: the second card's body starts one slot in.
        if (windows > 1) {
            const QString second = f.shownIDs().at(1);
            // One slot is 224 + 10 = 234, so the second card's body starts at x 234.
            QCOMPARE(f.strip().card(second)->bodyPosition(), QPoint(234, 8));
        }
    }

    // Cards come and go with the store's previews; the placeholder joins the
    // end while a new window is awaited.
    void stripFollowsTheStore()
    {
        Fixture f(3);
        WindowPickerView &view = f.make();
        f.openEditor();
        f.settle();
        view.show();
        QPointer<WindowPreviewCard> first = f.strip().card(f.shownIDs().first());
        QVERIFY(first);
        f.picker().setAwaitingNewWindow(true);
        f.settle();
        QVERIFY(f.strip().placeholder());
        // The placeholder takes the slot after three cards, at 3 × 234 = 702, while the view's
        // width stays at 740.
        QCOMPARE(f.strip().placeholder()->bodyPosition(), QPoint(3 * 234, 8));
        QCOMPARE(view.sizeHint().width(), 740);
        // The card is reused, not rebuilt.
        QCOMPARE(f.strip().card(f.shownIDs().first()), first.data());

        // Dismissing clears the strip; the old card is deleted only when deferred deletions run.
        f.picker().dismissWindowPicker();
        f.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.strip().cards().isEmpty());
        QVERIFY(!f.strip().placeholder());
        QVERIFY(!first);
    }

    void newWindowButton()
    {
        Fixture f;
        const ApplicationMenuAction command = Test::menuAction(ApplicationMenuAction::Kind::newWindow, "New Window");
        WindowPickerView &view = f.make();
        QStringList opened;
        view.model().setOpenNewWindow(
            [&](const ApplicationMenuAction &action, const RunningApplication &) { opened << action.title; });
        f.openEditor();
        f.settle();
        view.show();
        QVERIFY(!view.newWindowButton()->isVisible());
        f.store->menuActions().cacheApplicationMenuActions({ { f.editor, { command } } }, { f.editor });
        f.settle();
        QVERIFY(view.newWindowButton()->isVisible());
        QCOMPARE(view.newWindowButton()->accessibleName(), QStringLiteral("New Window"));
        // At 496 wide the button sits 14 in from the right edge and from the top: x = 496 - 14 -
        // 24 = 458.
        QCOMPARE(view.newWindowButton()->geometry(), QRect(496 - 14 - 24, 14, 24, 24));
        QTest::mouseClick(view.newWindowButton(), Qt::LeftButton);
        QCOMPARE(opened, QStringList { "New Window" });
    }

    void screenRecordingRow()
    {
        Fixture f;
        f.capture.granted = false;
        f.capture.grantsOnRequest = true;
        WindowPickerView &view = f.make();
        f.openEditor();
        f.store->permissions().setScreenCapturePermission(false);
        f.settle();
        view.show();
        QVERIFY(view.allowButton()->isVisible());
        QCOMPARE(view.allowButton()->text(), QStringLiteral("Allow\u2026"));
        // The permission row adds 12 + 20 = 32 to the 237-point height and goes away once access
        // is granted.
        QCOMPARE(view.sizeHint().height(), 237 + 12 + 20);
        QTest::mouseClick(view.allowButton(), Qt::LeftButton);
        QCOMPARE(f.capture.requests, 1);
        f.settle();
        QVERIFY(!view.allowButton()->isVisible());
        QCOMPARE(view.sizeHint().height(), 237);
    }

    void escapeClosesThePicker()
    {
        Fixture f;
        WindowPickerView &view = f.make();
        f.openEditor();
        f.settle();
        view.show();
        QTest::keyClick(&view, Qt::Key_Escape);
        // Escape clears the store's picker app id, closing the picker.
        QCOMPARE(f.picker().windowPickerAppID(), std::nullopt);
    }

    // The bar's popover makes the picker through the factory it is handed; its
    // "+" asks the store, which shows the placeholder while it waits.
    void madeByTheBarsFactory()
    {
        Fixture f;
        Test::RecordingBarActions barActions;
        Sim::ScriptedFileIcons icons;
        const ApplicationMenuAction command = Test::menuAction(ApplicationMenuAction::Kind::newWindow, "New Window");
        f.store->menuActions().cacheApplicationMenuActions({ { f.editor, { command } } }, { f.editor });
        f.openEditor();
        // The factory makes the same view type from the bar popover's input. After one runPending
        // it is 496 wide with two windows, and the cached New Window action makes the + button
        // visible.
        std::unique_ptr<QWidget> content(WindowPickerContent::create(
            WindowPickerView::contentFactory(f.animator, icons, f.tooltip),
            { *f.store, barActions, Test::StoreWorld::appItem("Editor"), 1, 159 }, nullptr));
        auto *view = qobject_cast<WindowPickerView *>(content.get());
        QVERIFY(view);
        f.clock.runPending();
        view->resize(view->sizeHint());
        view->show();
        QCOMPARE(view->sizeHint().width(), 496);
        QVERIFY(view->newWindowButton()->isVisible());
        QTest::mouseClick(view->newWindowButton(), Qt::LeftButton);
        // Clicking + marks the store as awaiting a new window; the next pending run gives the
        // strip its placeholder.
        QVERIFY(f.picker().isAwaitingNewWindow());
        f.clock.runPending();
        QVERIFY(view->scroller()->strip()->placeholder());
    }

    // The picker is dark whatever the desktop: the background, the app's
    // name in white, and the cards.
    void looksDark()
    {
        Fixture f(4);
        f.store->permissions().setScreenCapturePermission(true);
        WindowPickerView &view = f.make();
        f.openEditor();
        giveThumbnails(f);
        f.settle();
        view.show();
        const QImage image = view.grab().toImage();
        const QColor corner = image.pixelColor(3, 3);
        // The corner pixel must be dark; its colour name appears in the failure message.
        QVERIFY2(corner.lightness() < 60, qPrintable(corner.name()));
        // Some pixel of the name row is bright.
        bool bright = false;
        // The scan starts at 14 + 22 + 9 = 45, past the left margin and the icon, and covers rows
        // 18 to 33 of the name row.
        for (int x = 14 + 22 + 9; x < 100 && !bright; ++x) {
            for (int y = 18; y < 34 && !bright; ++y)
                bright = image.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY(bright);
        // The grab is saved only when the variable names a folder.
        const QString folder = qEnvironmentVariable("VELMORA_PICKER_SHOTS");
        if (!folder.isEmpty())
            image.save(folder + QStringLiteral("/windowpickerview.png"));
    }

    // Not a check: under a display server, shows the picker with live
    // thumbnails over a desktop for VELMORA_PICKER_HOLD_MS, so a screenshot
    // can be taken of what a person sees.
    void screenshotHarness()
    {
        const int hold = qEnvironmentVariableIntValue("VELMORA_PICKER_HOLD_MS");
        if (hold <= 0)
            QSKIP("set VELMORA_PICKER_HOLD_MS to show the picker on screen");
        Fixture f(5);
        f.store->permissions().setScreenCapturePermission(true);
        const ApplicationMenuAction command = Test::menuAction(ApplicationMenuAction::Kind::newWindow, "New Window");
        f.store->menuActions().cacheApplicationMenuActions({ { f.editor, { command } } }, { f.editor });
        // A plain 1440 by 900 window filled with a blue-grey colour is shown behind the frameless,
        // always-on-top picker as a desktop.
        QWidget desktop;
        desktop.setGeometry(0, 0, 1440, 900);
        QPalette palette = desktop.palette();
        palette.setColor(QPalette::Window, QColor(58, 92, 132));
        desktop.setPalette(palette);
        desktop.setAutoFillBackground(true);
        desktop.show();
        WindowPickerView &view = f.make();
        f.openEditor();
        giveThumbnails(f);
        f.settle();
        view.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        view.move(200, 500);
        view.show();
        view.model().strip().dragRefused();
        f.settle();
        // Keeps the event loop running for the given milliseconds so the picture can be captured.
        QTest::qWait(hold);
    }
};

QTEST_MAIN(TestWindowPickerView)
#include "tst_windowpickerview.moc"
