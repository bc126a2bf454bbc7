/*
 * Checks how LaunchChoice::choose turns a Situation into Nested, Direct or NoDisplay, and when it
 * calls the window-manager probe it is given. Each row fixes both the result and whether the probe
 * ran, which is counted in a captured integer. It also checks that isWindowManagerRunning gives no
 * answer at all for a display nobody serves. Last, it checks how NestedDesktop::screenSize reads a
 * size text, falling back to one default size for any text it does not take.
 */
#include "app/launchchoice.h"
#include "app/nesteddesktop.h"
#include "app/windowmanagerprobe.h"

#include <QTest>

using namespace Velmora;
using LaunchChoice::Launch;

// Registers Launch with the meta-type system so it can be a test column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(LaunchChoice::Launch)

class TestLaunchChoice : public QObject
{
    Q_OBJECT

private slots:
    // Inside a person's desktop session Velmora never lays its desktop over
    // theirs; a server with nothing on it, or made for it, it uses directly.
    void choosesWhereTheSimulatedDesktopGoes_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("nestedAsked");
        QTest::addColumn<bool>("windowManager");
        // The last two columns are the expected outcome: the launch chosen, and whether the probe
        // must be called, exactly once, to reach it.
        QTest::addColumn<Launch>("launch");
        QTest::addColumn<bool>("asksForWindowManager");

        QTest::newRow("desktop session") << ""
                                         << ":0"
                                         << ""
                                         << "" << false << true << Launch::Nested << true;
        QTest::newRow("bare server (Xvfb)") << "xcb"
                                            << ":140"
                                            << ""
                                            << "" << false << false << Launch::Direct << true;
        // Here own is the X11 display with a screen suffix, ":21.0" against ":21", and the row
        // still expects Direct without probing, so the suffix does not stop the match.
        QTest::newRow("server made for it, with its window manager")
            << "xcb"
            << ":21"
            << ""
            << ":21.0" << false << true << Launch::Direct << false;
        // An own display that differs from the X11 one counts for nothing: result and probe are as
        // in the plain desktop session.
        QTest::newRow("made for another display") << ""
                                                  << ":0"
                                                  << ""
                                                  << ":21" << false << true << Launch::Nested << true;
        // With a Wayland display present the choice is Nested without consulting the probe, so its
        // false answer never matters.
        QTest::newRow("Wayland session") << ""
                                         << ":0"
                                         << "wayland-0"
                                         << "" << false << false << Launch::Nested << false;
        // Asking for nested also skips the probe, so a window manager that is not up yet cannot
        // turn the choice to Direct.
        QTest::newRow("login item, window manager not up yet") << ""
                                                               << ":0"
                                                               << ""
                                                               << "" << true << false << Launch::Nested << false;
        // Even when nested is asked, running on the display made for it wins and gives Direct.
        QTest::newRow("login item inside its own server") << "xcb"
                                                          << ":21"
                                                          << ""
                                                          << ":21" << true << true << Launch::Direct << false;
        // The offscreen platform gives Direct whatever the display variables and the flag say,
        // again without probing.
        QTest::newRow("offscreen") << "offscreen"
                                   << ":0"
                                   << "wayland-0"
                                   << "" << true << true << Launch::Direct << false;
        // Without an X11 display the result is NoDisplay; the next row shows that a Wayland
        // display alone does not change that.
        QTest::newRow("no display") << ""
                                    << ""
                                    << ""
                                    << "" << false << false << Launch::NoDisplay << false;
        QTest::newRow("Wayland without X") << ""
                                           << ""
                                           << "wayland-0"
                                           << "" << false << false << Launch::NoDisplay << false;
    }
    void choosesWhereTheSimulatedDesktopGoes()
    {
        QFETCH(QString, platform);
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, own);
        QFETCH(bool, nestedAsked);
        QFETCH(bool, windowManager);
        QFETCH(Launch, launch);
        QFETCH(bool, asksForWindowManager);
        int asked = 0;
        // Brace initialisation is positional, so the fetched values must follow Situation's field
        // order.
        const LaunchChoice::Situation situation { platform, x11, wayland, own, nestedAsked };
        // The probe captures by reference so it can count its calls and answer with the row's
        // windowManager value.
        QCOMPARE(LaunchChoice::choose(situation,
                     [&] {
                         ++asked;
                         return windowManager;
                     }),
            launch);
        // Compares a count, not a flag: a second probe call in a row that expects one fails here
        // too.
        QCOMPARE(asked, asksForWindowManager ? 1 : 0);
    }

    // Nothing answers at a display without a server: no answer, rather than "no".
    void aDisplayWithoutServerGivesNoAnswer()
    {
        // Assumes no X server listens at display :9905; the probe must then report nullopt rather
        // than false.
        QCOMPARE(isWindowManagerRunning(QStringLiteral(":9905")), std::nullopt);
    }

    void theNestedScreenSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("given") << "1920x1080" << QSize(1920, 1080);
        // An empty, unreadable or too small text falls back to 1512 by 982; only a usable size
        // such as 1920x1080 is taken as given.
        QTest::newRow("unset") << "" << QSize(1512, 982);
        QTest::newRow("not a size") << "big" << QSize(1512, 982);
        QTest::newRow("too small") << "100x100" << QSize(1512, 982);
    }
    void theNestedScreenSize()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(NestedDesktop::screenSize(text), size);
    }
};

// A GUI-less main is enough here, since no window is shown.
QTEST_GUILESS_MAIN(TestLaunchChoice)
#include "tst_launchchoice.moc"
