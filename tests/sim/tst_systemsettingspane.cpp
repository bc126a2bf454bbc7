/*
 * Drives the settings pane widget over a simulated desktop. The pane must open at the right
 * section from settings URLs and from the system's permission prompts. Its controls must flip the
 * accessibility and screen-recording permissions and the dock preferences. It must also stand in
 * for the settings application's window through launch, close and termination. Each test builds a
 * PaneWorld and advances its simulated clock to let delayed effects, such as a dock restart or an
 * application launch, take place.
 */
#include "simview/systemsettingspane.h"
#include "support/desktopworld.h"

#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;
using namespace Velmora::SimView;
using Velmora::Test::DesktopWorld;

namespace {

using Control = SystemSettingsPane::Control;

// The pane is a member, so it is constructed after the DesktopWorld base and receives an already
// built desktop.
struct PaneWorld : DesktopWorld
{
    SystemSettingsPane pane{desktop};

    // Every test starts with accessibility untrusted, screen capture undetermined and prompts that
    // grant nothing, so any permission change has to come from clicking the pane.
    PaneWorld()
    {
        desktop.setAccessibilityTrusted(false);
        desktop.setScreenCaptureAccess(SimPermission::NotDetermined);
        desktop.setGrantsAccessibilityOnPrompt(false);
    }

    void click(Control control)
    {
        // Clicks the centre of the control's rect in pane coordinates, rounded to an integer
        // point.
        QTest::mouseClick(&pane, Qt::LeftButton, {}, pane.controlRect(control).center().toPoint());
    }
};

} // namespace

class TestSystemSettingsPane : public QObject
{
    Q_OBJECT
private slots:
    void opensWhereTheProductSendsThePerson()
    {
        PaneWorld world;
        QVERIFY(world.pane.isHidden());
        // The scheme plus an extension identifier picks the section; opening the URL alone makes
        // the pane visible.
        world.workspace.openUrl(QUrl("x-apple.systempreferences:com.apple.Desktop-Settings.extension"));
        QVERIFY(world.pane.isVisible());
        QCOMPARE(world.pane.section(), SystemSettingsPane::Section::desktopAndDock);
        world.click(Control::close);
        QVERIFY(world.pane.isHidden());

        // The query after the question mark names a privacy subsection, and the section reported
        // is privacy.
        world.workspace.openUrl(
            QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"));
        QCOMPARE(world.pane.section(), SystemSettingsPane::Section::privacy);
        world.pane.hide();

        // The system's own prompts lead there too, once the answer is the person's.
        world.accessibility.isProcessTrustedWithPrompt(true);
        QVERIFY(world.pane.isVisible());
        world.pane.hide();
        // The first screen-capture request returns false and opens the pane. The repeat request
        // below leaves the pane hidden.
        QVERIFY(!world.screenCapture.requestAccess());
        QVERIFY(world.pane.isVisible());
        world.pane.hide();
        world.screenCapture.requestAccess();
        QVERIFY(world.pane.isHidden());
        // Other addresses are not the settings.
        world.workspace.openUrl(QUrl("https://example.com/settings"));
        QVERIFY(world.pane.isHidden());
    }

    void switchesThePermissionsOnAndOff()
    {
        PaneWorld world;
        // open takes the same subsection string that the URL query carries.
        world.pane.open("Privacy_Accessibility");
        // Each click toggles the permission. The first click trusts the process, as seen by both
        // the desktop and the accessibility API; the second click removes the trust.
        world.click(Control::accessibility);
        QVERIFY(world.desktop.isAccessibilityTrusted());
        QVERIFY(world.accessibility.isProcessTrusted());
        world.click(Control::accessibility);
        QVERIFY(!world.desktop.isAccessibilityTrusted());

        // Starting from NotDetermined, one click grants and the next denies rather than returning
        // to undetermined. Preflight then reports no access.
        world.click(Control::screenRecording);
        QCOMPARE(world.desktop.screenCaptureAccess(), SimPermission::Granted);
        world.click(Control::screenRecording);
        QCOMPARE(world.desktop.screenCaptureAccess(), SimPermission::Denied);
        QVERIFY(!world.screenCapture.preflightAccess());
    }

    void movesAndHidesTheDock()
    {
        PaneWorld world;
        const qint32 dock = world.addDock();
        // A window on layer 20 stands in for the dock strip; the strip lambda finds it by that
        // layer in a fresh window list on each call.
        world.addWindow(dock, QRectF(400, 830, 640, 70), "Dock", [](SimWindow &w) { w.layer = 20; });
        world.pane.open("com.apple.Desktop-Settings.extension");
        const auto strip = [&world]() -> std::optional<SimWindow> {
            for (const SimWindow &window : world.desktop.windows()) {
                if (window.layer == 20)
                    return window;
            }
            return std::nullopt;
        };

        // The click writes the preference at once, but the strip moves only after the clock passes
        // the dock restart delay, ending at x 0 for the left side.
        world.click(Control::dockLeft);
        QCOMPARE(world.desktop.preference("com.apple.dock", "orientation"), QVariant("left"));
        world.clock.advance(world.desktop.knobs().dockRestartMs);
        QCOMPARE(strip()->bounds.left(), 0.0);
        QVERIFY(strip()->visible);

        // Autohide follows the same pattern: the preference is true immediately, and the strip
        // becomes invisible only after the restart delay.
        world.click(Control::dockAutohide);
        QCOMPARE(world.desktop.preference("com.apple.dock", "autohide"), QVariant(true));
        world.clock.advance(world.desktop.knobs().dockRestartMs);
        QVERIFY(!strip()->visible);
    }

    void isTheSettingsApplicationsWindow()
    {
        PaneWorld world;
        const SimInstalledApplication settings = Test::systemSettingsApplication();
        world.desktop.addInstalledApplication(settings);
        // Left at the privacy section by an earlier visit.
        world.pane.open("Privacy_Accessibility");
        // Hidden while still set to the privacy section, to show that a launch resets the section.
        world.pane.hide();

        // Launching the settings application shows the pane once the launch duration passes,
        // opened at desktop and dock.
        world.workspace.openApplication(settings.bundlePath, {}, this, {});
        world.clock.advance(settings.launchDurationMs);
        QVERIFY(world.pane.isVisible());
        QCOMPARE(world.pane.section(), SystemSettingsPane::Section::desktopAndDock);
        const auto running = [&world]() -> std::optional<SimProcess> {
            for (const SimProcess &process : world.desktop.processes()) {
                if (process.bundleIdentifier == SimDesktop::SystemSettingsBundleIdentifier)
                    return process;
            }
            return std::nullopt;
        };
        QVERIFY(running());
        // The running settings process owns none of the desktop's windows; the pane is its only
        // window.
        for (const SimWindow &window : world.desktop.windows())
            QVERIFY(window.ownerPid != running()->pid);

        // Closing the window quits the application, as with its only window.
        world.click(Control::close);
        QVERIFY(world.pane.isHidden());
        // The close click hides the pane immediately, while the process disappears only after its
        // close duration.
        world.clock.advance(running()->closeDurationMs);
        QVERIFY(!running());

        // Quitting it from elsewhere takes the window away.
        world.workspace.openApplication(settings.bundlePath, {}, this, {});
        world.clock.advance(settings.launchDurationMs);
        QVERIFY(world.pane.isVisible());
        // running() is evaluated again after terminate, so the process must still be listed until
        // its close duration has passed.
        world.desktop.terminate(running()->pid);
        world.clock.advance(running()->closeDurationMs);
        QVERIFY(world.pane.isHidden());
    }
};

QTEST_MAIN(TestSystemSettingsPane)
#include "tst_systemsettingspane.moc"
