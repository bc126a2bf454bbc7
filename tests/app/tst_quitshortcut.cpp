#include "app/quitshortcut.h"
#include "services/velmoraownwindows.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace Velmora;

class TestQuitShortcut : public QObject
{
    Q_OBJECT

private slots:
    // Control+Q quits once, the way "Quit Velmora" does, wherever one of
    // Velmora's own windows has the keyboard; in the drawn desktop it is the
    // simulated applications' Command-Q and goes to them.
    void quitsFromVelmorasOwnWindows_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<bool>("isFlyout");
        QTest::addColumn<bool>("quits");
        QTest::newRow("titled window (settings, Task Manager)") << Qt::WindowFlags(Qt::Window) << false << true;
        QTest::newRow("flyout (Start menu)") << (Qt::Tool | Qt::FramelessWindowHint) << true << true;
        QTest::newRow("drawn desktop") << (Qt::Window | Qt::FramelessWindowHint) << false << false;
    }
    void quitsFromVelmorasOwnWindows()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(bool, isFlyout);
        QFETCH(bool, quits);
        int quitCalls = 0;
        QuitShortcut shortcut([&] { ++quitCalls; });
        QWidget window(nullptr, flags);
        auto *field = new QLineEdit(&window);
        // A shortcut of the window's own for the same key does not run as well.
        int ownShortcut = 0;
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        window.addAction(action);
        connect(action, &QAction::triggered, this, [&] { ++ownShortcut; });
        window.winId();
        if (isFlyout)
            VelmoraOwnWindows::setRole(window.windowHandle(), VelmoraOwnWindows::Role::Popover);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quitCalls, quits ? 1 : 0);
        QCOMPARE(ownShortcut, quits ? 0 : 1);
        // Other keys with Control are left alone.
        QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(quitCalls, quits ? 1 : 0);
    }

    // The status menu shows Control+Q beside "Quit Velmora": with the menu
    // open the key quits, and the menu closes first.
    void quitsWithTheStatusMenuOpen()
    {
        int quitCalls = 0;
        QuitShortcut shortcut([&] { ++quitCalls; });
        QMenu menu;
        menu.addAction(QStringLiteral("Settings"));
        menu.addAction(QStringLiteral("Quit Velmora"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quitCalls, 1);
        QTRY_VERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(TestQuitShortcut)
#include "tst_quitshortcut.moc"
