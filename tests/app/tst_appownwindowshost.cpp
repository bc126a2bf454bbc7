#include "app/appownwindowshost.h"
#include "app/appsettingswindowhost.h"
#include "app/ownwindowmirror.h"
#include "app/taskbarpanel.h"
#include "platform/screencoordinates.h"
#include "store/ownwindowplacement.h"
#include "support/desktopworld.h"

#include <QLineEdit>
#include <QMoveEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Velmora;
using Velmora::Test::DesktopWorld;

class TestAppOwnWindowsHost : public QObject
{
    Q_OBJECT

private slots:
    // Our titled windows close with Control+W wherever the keyboard is in
    // them; a bar or flyout does not.
    void titledWindowsCloseWithTheCloseShortcut()
    {
        DesktopWorld world;
        OwnWindowMirror mirror(world.platform.ownWindows);
        TaskbarPanel panel;
        AppSettingsWindowHost settingsHost({world.displays, {}});
        AppOwnWindowsHost host({mirror, settingsHost, [] { return nullptr; }, [&] { return &panel; }});
        QWidget window;
        window.setWindowTitle(QStringLiteral("Task Manager"));
        auto *field = new QLineEdit(&window);
        QWidget flyout(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.show();
        flyout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClick(&flyout, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(flyout.isVisible());
        QTest::keyClick(field, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(window.isVisible());
        QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window.isVisible());
    }

    void theSettingsWindowAndOtherWindows()
    {
        DesktopWorld world;
        OwnWindowMirror mirror(world.platform.ownWindows);
        mirror.start();
        TaskbarPanel panel;
        panel.show();
        AppSettingsWindowHost settingsHost({world.displays, {}});
        AppOwnWindowsHost host({mirror, settingsHost, [] { return nullptr; }, [&] { return &panel; }});
        int changes = 0;
        host.setWindowsChangedHandler([&] { ++changes; });

        QVERIFY(!host.settingsWindow());
        host.createSettingsWindow();
        QWidget *settings = host.settingsWidget();
        QCOMPARE(settings->windowTitle(), QStringLiteral("Velmora Settings"));
        QCOMPARE(settings->objectName(), QStringLiteral("Velmora.Settings"));
        QCOMPARE(settings->size(), QSize(600, 740));
        // Centred on the screen above the bar (y 57 to 875 in screen coordinates).
        QCOMPARE(settings->geometry(), QRect(420, 64, 600, 740));
        QVERIFY(!host.settingsWindow()->isVisible);
        QVERIFY(!settingsHost.isSettingsWindowOpen());
        // Known by a number before it is first shown, so the store can show it.
        QVERIFY(host.settingsWindow()->number != 0);
        host.show(host.settingsWindow()->number);
        QVERIFY(settings->isVisible());
        settings->hide();

        settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        const OwnWindowsHost::Window shown = *host.settingsWindow();
        QVERIFY(shown.number != 0 && shown.isVisible);
        // One host answers for the window: the store's refresh sees it open.
        QVERIFY(settingsHost.isSettingsWindowOpen());
        QTRY_VERIFY(changes > 0);

        host.miniaturize(shown.number);
        QVERIFY(host.settingsWindow()->isMiniaturized);
        QVERIFY(settingsHost.isSettingsWindowOpen());
        host.show(shown.number);
        QVERIFY(!host.settingsWindow()->isMiniaturized);

        // The panel is not one of the windows the "other windows" button shows;
        // a plain titled window is.
        QVERIFY(host.otherWindows().isEmpty());
        QCOMPARE(host.otherWindowsButtonTitle(), std::nullopt);
        QWidget other;
        other.setWindowTitle(QStringLiteral("About Velmora"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(host.otherWindows().size(), 1);
        QCOMPARE(host.otherWindowsButtonTitle(), std::optional<QString>(QStringLiteral("About Velmora")));
        // A window without a title is named after the product.
        other.setWindowTitle(QString());
        QCOMPARE(host.otherWindowsButtonTitle(), std::optional<QString>(QStringLiteral("Velmora")));
        other.hide();
        QVERIFY(host.otherWindows().isEmpty());
        QCOMPARE(host.otherWindowsButtonTitle(), std::nullopt);

        // No Task Manager yet: nothing to show, nothing breaks.
        QVERIFY(!host.taskManagerWindow());
        host.presentTaskManager();
        QVERIFY(!host.taskManagerWindow());
    }

    // Showing one of our windows makes Velmora the active application of
    // the desktop, not only that window the active one of Velmora.
    void activatingMakesVelmoraTheActiveApplication()
    {
        DesktopWorld world;
        const qint32 finder = world.addApp("Finder");
        world.desktop.makeFrontmost(finder);
        OwnWindowMirror mirror(world.platform.ownWindows);
        AppSettingsWindowHost settingsHost({ world.displays, {} });
        AppOwnWindowsHost host({ mirror, settingsHost, [] { return nullptr; }, [] { return nullptr; },
            [&] { world.platform.ownApplication.activateIgnoringOtherApps(); } });
        host.activate();
        QCOMPARE(world.desktop.frontmostPid(), std::optional(world.desktop.selfPid()));
    }

    // The window manager's frame may become known after the window was
    // placed, through a notice of its own or with a move. The window is
    // placed again: its content keeps its 600 points of width and its
    // height, as far as the area above the bar allows, the whole frame
    // stays in that area, and the content is fitted once more.
    void placedAgainWhenItsFrameBecomesKnown_data()
    {
        QTest::addColumn<bool>("byNotice");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QRect>("content");
        // Qt's coordinates on the 1440 by 900 display: the area above the
        // bar and below the menu bar runs from y 25 to 843.
        QTest::newRow("as tall as the area, by notice") << true << QRect(420, 25, 600, 818) << QRect(421, 47, 600, 788);
        QTest::newRow("as tall as the area, with a move")
            << false << QRect(420, 25, 600, 818) << QRect(421, 47, 600, 788);
        QTest::newRow("at the area's bottom") << true << QRect(420, 300, 600, 543) << QRect(421, 292, 600, 543);
        QTest::newRow("room around it") << true << QRect(420, 100, 600, 500) << QRect(421, 122, 600, 500);
    }
    void placedAgainWhenItsFrameBecomesKnown()
    {
        QFETCH(bool, byNotice);
        QFETCH(QRect, placed);
        QFETCH(QRect, content);
        DesktopWorld world;
        QMargins margins;
        int refits = 0;
        AppSettingsWindowHost host({
            .displays = world.displays,
            .makePage = {},
            .refit = [&] { ++refits; },
            .frameMargins = [&](const QWidget &) { return margins; },
        });
        host.createSettingsWindow();
        QWidget *window = host.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Fitted by the store before the window manager framed it.
        const ScreenCoordinates coordinates(900);
        host.setSettingsWindowFrame(coordinates.fromQt(placed));
        QCOMPARE(window->geometry(), placed);
        QCoreApplication::processEvents();
        QCOMPARE(refits, 0);

        margins = QMargins(1, 22, 1, 8);
        if (byNotice) {
            host.frameMarginsChanged();
        } else {
            QMoveEvent move(window->pos(), window->pos());
            QCoreApplication::sendEvent(window, &move);
        }
        QTRY_COMPARE(refits, 1);
        QCOMPARE(window->geometry(), content);
        const QRect area = coordinates.toQt(OwnWindowPlacement::barFreeArea(*world.displays.mainScreen()));
        QVERIFY(area.contains(window->geometry().marginsAdded(margins)));
        QCOMPARE(host.frameHeightForContentHeight(100), 130.0);

        // Known now: further moves leave it where it is.
        QCoreApplication::processEvents();
        QCOMPARE(refits, 1);
    }
};

QTEST_MAIN(TestAppOwnWindowsHost)
#include "tst_appownwindowshost.moc"
