/*
 * Carries out the bar's actions on the program's own windows through an optional OwnWindowsHost,
 * and restarts the program through an optional Relauncher. Methods that need the host return
 * without effect when it is missing. isFrontmostWindow reads the window list to tell whether an
 * own window is in front, and the toggle here and the taskbar click use that answer to choose
 * between miniaturizing and showing. A relaunch is asynchronous: m_isRelaunching stays set until
 * relaunchEnded, which either terminates this instance or beeps and emits relaunchFailed.
 */
#include "store/ownwindows.h"

#include "platform/relauncher.h"
#include "platform/scheduler.h"
#include "platform/windowlist.h"
#include "store/ownwindowplacement.h"
#include "store/settingswindowhost.h"

#include <QCoreApplication>
#include <QPointer>

namespace Velmora {

OwnWindows::OwnWindows(Services services)
    : m_services(std::move(services))
{
}

void OwnWindows::observeOwnWindows()
{
    OwnWindowsHost *host = m_services.ownWindows;
    if (!host)
        return;
    // The handler captures a QPointer, so a notification that arrives after this object is
    // destroyed does nothing.
    const QPointer<OwnWindows> self(this);
    host->setWindowsChangedHandler([self] {
        if (!self)
            return;
        // After the change that caused the notification has completed: a
        // window about to close is still listed while it is told so.
        self->m_services.scheduler.scheduleOnce(0, self, [self] { self->refreshOtherVelmoraWindows(); });
    });
    // One refresh right away, so the bar has a title before the first change is reported.
    refreshOtherVelmoraWindows();
}

void OwnWindows::showSettingsWindow()
{
    OwnWindowsHost *host = m_services.ownWindows;
    // Without a host or a settings window nothing is shown and settingsWindowShown is not emitted.
    const std::optional<OwnWindowsHost::Window> window = host ? host->settingsWindow() : std::nullopt;
    if (!window)
        return;
    emit settingsWindowShown();
    host->activate();
    host->show(window->number);
    // Every show also grows the window to the last measured content height, if one has been set.
    fitSettingsWindowToContent();
}

void OwnWindows::openSettings()
{
    OwnWindowsHost *host = m_services.ownWindows;
    if (!host)
        return;
    // Creation is skipped when a settings window exists, so repeated commands reuse the same
    // window.
    if (!host->settingsWindow())
        host->createSettingsWindow();
    showSettingsWindow();
}

void OwnWindows::refreshOtherVelmoraWindows()
{
    if (OwnWindowsHost *host = m_services.ownWindows)
        emit otherVelmoraWindowTitleRead(host->otherWindowsButtonTitle());
}

void OwnWindows::showOtherVelmoraWindows()
{
    OwnWindowsHost *host = m_services.ownWindows;
    if (!host)
        return;
    host->activate();
    for (const OwnWindowsHost::Window &window : host->otherWindows())
        host->show(window.number);
}

void OwnWindows::toggleOtherVelmoraWindows()
{
    OwnWindowsHost *host = m_services.ownWindows;
    if (!host)
        return;
    // Only the first own window found in front is miniaturized; the others are left as they are.
    for (const OwnWindowsHost::Window &window : host->otherWindows()) {
        if (isFrontmostWindow(window)) {
            host->miniaturize(window.number);
            return;
        }
    }
    showOtherVelmoraWindows();
}

bool OwnWindows::isFrontmostWindow(const OwnWindowsHost::Window &window) const
{
    // Hidden, miniaturized and unnumbered windows (number below 1) never count as in front.
    if (!window.isVisible || window.isMiniaturized || window.number < 1)
        return false;
    // Without a window list, or when it cannot be read, the answer is false, so a toggle falls
    // back to showing.
    const WindowList *windowList = m_services.windowList;
    const std::optional<QList<WindowListEntry>> entries = windowList
        ? windowList->copyWindowInfo(WindowList::OnScreenExceptDesktop, WindowList::NoWindow)
        : std::nullopt;
    if (!entries)
        return false;
    // In front when no normal window of anyone lies before it; panels,
    // popovers and menus above it do not count.
    for (const WindowListEntry &entry : *entries) {
        // Example: entries [a menu at layer 25, this window at layer 0] give true; [another app's
        // window at layer 0, this window] give false.
        if (entry.number() == window.number)
            return true;
        if (entry.layer() == 0)
            return false;
    }
    return false;
}

void OwnWindows::fitSettingsWindowToContent()
{
    SettingsWindowHost &host = m_services.settingsWindow;
    // The negated comparison also rejects a NaN height, not only zero or negative ones.
    if (!(m_settingsContentHeight > 0))
        return;
    const std::optional<QRectF> frame = host.settingsWindowFrame();
    if (!frame)
        return;
    const std::optional<DisplayInfo> screen = host.settingsWindowScreen();
    if (!screen)
        return;
    const QRectF area = OwnWindowPlacement::barFreeArea(*screen);
    const double wanted = host.frameHeightForContentHeight(m_settingsContentHeight);
    // When grownToHeight yields no frame, the window keeps its current frame.
    if (const auto grown = OwnWindowPlacement::grownToHeight(*frame, wanted, area))
        host.setSettingsWindowFrame(*grown);
}

void OwnWindows::relaunchApp()
{
    // One at a time: a second request while the new instance is starting
    // would start a second one.
    if (m_isRelaunching)
        return;
    // The new instance reads the settings file at start: it must hold
    // everything this one knows before this one goes.
    emit aboutToRelaunch();
    const Services &env = m_services;
    // aboutToRelaunch has already been emitted; without a relauncher the failure path runs at
    // once: the flag was never set, and relaunchEnded beeps and emits relaunchFailed.
    if (!env.relauncher) {
        relaunchEnded(false);
        return;
    }
    m_isRelaunching = true;
    // The arguments without the program path, which is passed separately.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QPointer<OwnWindows> self(this);
    // The completion captures a QPointer, so if this object is gone by then, nothing else happens.
    env.relauncher->relaunch(
        QCoreApplication::applicationPid(), QCoreApplication::applicationFilePath(), arguments, [self](bool started) {
            if (self)
                self->relaunchEnded(started);
        });
}

void OwnWindows::relaunchEnded(bool started)
{
    // The flag is cleared on both outcomes, so a later request can try again after a failure.
    m_isRelaunching = false;
    if (OwnWindowsHost *host = m_services.ownWindows) {
        if (started)
            host->terminate();
        else
            host->beep();
    }
    if (!started)
        emit relaunchFailed();
}

} // namespace Velmora
