#include "platform/sim/simspreadlayout.h"
#include "platform/sim/simwindowpainter.h"
#include "simview/windowspread.h"
#include "support/desktopworld.h"

#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;
using namespace Velmora::SimView;
using Velmora::Test::DesktopWorld;

namespace {

// Alpha with two windows on screen and one minimized, behind Beta's window,
// and the spread that draws them.
struct SpreadWorld : DesktopWorld
{
    qint32 alpha = addApp(QStringLiteral("Alpha"));
    qint32 beta = addApp(QStringLiteral("Beta"));
    quint32 a3 = addWindow(alpha, QRectF(200, 200, 500, 400), QStringLiteral("Alpha Three"),
        [](SimWindow &w) { w.minimized = true; });
    quint32 a2 = addWindow(alpha, QRectF(150, 150, 600, 400), QStringLiteral("Alpha Two"));
    quint32 a1 = addWindow(alpha, QRectF(100, 100, 600, 400), QStringLiteral("Alpha One"));
    quint32 b1 = addWindow(beta, QRectF(400, 300, 600, 400), QStringLiteral("Beta One"));
    WindowSpread spread{desktop};

    SpreadWorld()
    {
        desktop.makeFrontmost(beta);
        clock.runPending();
    }

    // What "Show All Windows" does: Alpha frontmost, then the Dock asked.
    void showAllWindows(qint32 pid)
    {
        desktop.makeFrontmost(pid);
        privateFunctions.coreDockSendNotification()(QStringLiteral("com.apple.expose.front.awake"), 0);
        clock.runPending();
        QCoreApplication::processEvents();
    }

    QRectF tileOf(quint32 window) const
    {
        for (const WindowSpread::Tile &tile : spread.tiles()) {
            if (tile.window.number == window)
                return tile.rect;
        }
        return {};
    }

    QList<quint32> onScreenStack() const
    {
        QList<quint32> stack;
        for (quint32 number : desktop.stackingOrder()) {
            if (desktop.isOnScreen(*desktop.window(number)))
                stack.append(number);
        }
        return stack;
    }
};

} // namespace

class TestWindowSpread : public QObject
{
    Q_OBJECT

private slots:
    // The spread covers the display and shows the application's windows as
    // the screen draws them, the minimized one below; a click on one brings
    // that one forward, its application active, and ends the spread.
    void pickingAWindowBringsItForward_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::newRow("a window behind its sibling") << QStringLiteral("a2");
        QTest::newRow("a minimized window") << QStringLiteral("a3");
    }
    void pickingAWindowBringsItForward()
    {
        QFETCH(QString, picked);
        SpreadWorld world;
        const quint32 window = picked == "a2" ? world.a2 : world.a3;
        world.showAllWindows(world.alpha);

        QVERIFY(world.spread.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&world.spread));
        QCOMPARE(world.spread.application(), world.alpha);
        // The display below the menu bar.
        QCOMPARE(world.spread.geometry(), QRect(0, 25, 1440, 875));
        QCOMPARE(world.spread.tiles().size(), 3);
        const QRectF minimized = world.tileOf(world.a3);
        QVERIFY(minimized.top() > world.tileOf(world.a1).bottom());
        QVERIFY(minimized.top() > world.tileOf(world.a2).bottom());
        // Nothing moved yet.
        QCOMPARE(world.onScreenStack(), (QList<quint32>{world.b1, world.a1, world.a2}));
        // The tile is the window as the screen draws it: its title bar in Alpha's colour.
        const QRectF a1 = world.tileOf(world.a1);
        const QPoint titleBar = (a1.topLeft() + QPointF(a1.width() * 0.75, 4)).toPoint();
        QCOMPARE(world.spread.grab().toImage().pixel(titleBar),
            SimWindowPainter::titleBarColour(QStringLiteral("com.example.Alpha")).rgb());

        QTest::mouseClick(&world.spread, Qt::LeftButton, {}, world.tileOf(window).center().toPoint());
        world.clock.advance(2000);
        QVERIFY(!world.spread.isVisible());
        QCOMPARE(world.desktop.frontmostPid(), world.alpha);
        QVERIFY(!world.desktop.window(window)->minimized);
        QCOMPARE(world.onScreenStack().first(), window);
    }

    // Escape, or a click away from the windows, ends the spread and nothing moves.
    void endingWithoutAChoiceMovesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("click on the desktop") << QStringLiteral("desktop");
        QTest::newRow("right-click on a window") << QStringLiteral("right");
    }
    void endingWithoutAChoiceMovesNothing()
    {
        QFETCH(QString, how);
        SpreadWorld world;
        world.showAllWindows(world.alpha);
        QVERIFY(QTest::qWaitForWindowExposed(&world.spread));
        const QList<quint32> before = world.onScreenStack();

        if (how == "escape") {
            QTest::keyClick(&world.spread, Qt::Key_Escape);
        } else if (how == "desktop") {
            const QPoint away(10, 860);
            QVERIFY(!world.spread.windowAt(away));
            QTest::mouseClick(&world.spread, Qt::LeftButton, {}, away);
        } else {
            QTest::mouseClick(&world.spread, Qt::RightButton, {}, world.tileOf(world.a2).center().toPoint());
        }
        world.clock.advance(2000);
        QVERIFY(!world.spread.isVisible());
        QCOMPARE(world.onScreenStack(), before);
        QCOMPARE(world.desktop.frontmostPid(), world.alpha);
        QVERIFY(world.desktop.window(world.a3)->minimized);
    }

    // The pointer highlights the window under it; while nothing changes
    // nothing is painted.
    void hoverHighlightsAndIdleSpreadPaintsNothing()
    {
        SpreadWorld world;
        world.showAllWindows(world.alpha);
        QVERIFY(QTest::qWaitForWindowExposed(&world.spread));
        QTest::mouseMove(&world.spread, world.tileOf(world.a2).center().toPoint());
        QCOMPARE(world.spread.hoveredWindow(), world.a2);
        QTest::mouseMove(&world.spread, QPoint(10, 860));
        QCOMPARE(world.spread.hoveredWindow(), std::nullopt);

        QCoreApplication::processEvents();
        const int painted = world.spread.paintCount();
        world.clock.advance(5000);
        QTest::qWait(50);
        QCOMPARE(world.spread.paintCount(), painted);
    }

    // No spread for an application with nothing to show. The spread follows
    // a window that closes meanwhile, and ends by itself when the last one
    // goes, or a window or another application comes forward some other way.
    void theSpreadFollowsTheApplication()
    {
        SpreadWorld world;
        const qint32 empty = world.addApp(QStringLiteral("Empty"));
        world.showAllWindows(empty);
        QVERIFY(!world.spread.isVisible());

        world.showAllWindows(world.alpha);
        QVERIFY(world.spread.isVisible());
        world.desktop.removeWindow(world.a2);
        world.clock.runPending();
        QCOMPARE(world.spread.tiles().size(), 2);
        QVERIFY(world.spread.isVisible());
        world.desktop.removeWindow(world.a1);
        world.desktop.removeWindow(world.a3);
        world.clock.runPending();
        QVERIFY(!world.spread.isVisible());

        world.addWindow(world.alpha, QRectF(100, 100, 600, 400));
        world.showAllWindows(world.alpha);
        QCOMPARE(world.spread.tiles().size(), 1);
        world.desktop.raiseWindow(world.b1);
        world.clock.runPending();
        QVERIFY(!world.spread.isVisible());

        world.showAllWindows(world.alpha);
        QVERIFY(world.spread.isVisible());
        world.desktop.activate(world.beta);
        world.clock.runPending();
        QVERIFY(!world.spread.isVisible());
    }
};

QTEST_MAIN(TestWindowSpread)
#include "tst_windowspread.moc"
