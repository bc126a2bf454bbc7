/*
 * Runs the start-up sequence and keeps one TaskbarWindowController per display ID, creating,
 * moving and closing them as the screen list changes. Each panel's content comes from a single
 * TaskbarStore, which is created lazily by the startup steps. Panels on displays that report a
 * full-screen window are hidden. This is checked on a slow repeating poll, plus a short frame-rate
 * burst after each Space change. Workspace activations are tracked so frontmostAppBeforeClick can
 * tell which application was in front before a click on the bar.
 */
#include "app/appdelegate.h"

#include "app/endapplication.h"
#include "app/startupsteps.h"
#include "app/taskbarpanel.h"
#include "platform/clock.h"
#include "platform/displays.h"
#include "platform/workspace.h"
#include "store/ownwindows.h"
#include "store/taskbarstore.h"
#include "store/taskbartooltip.h"

#include <QHash>
#include <QMessageBox>

#include <memory>

namespace Velmora {

// Seeding the current frontmost application means a later activation of that same process counts
// as no change.
AppDelegate::AppDelegate(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_currentFrontmostApp(m_env.workspace.frontmostApplication())
{
}

AppDelegate::~AppDelegate() = default;

TaskbarStore &AppDelegate::store()
{
    if (!m_store) {
        // Because m_store is set before connecting, this connection is made only once, however
        // often store() is called.
        m_store = &m_env.steps.createStore();
        // From the status menu or a permission row alike.
        connect(&m_store->ownWindows(), &OwnWindows::relaunchFailed, this, &AppDelegate::reportRestartFailure);
    }
    return *m_store;
}

TaskbarWindowController *AppDelegate::taskbarController(quint32 displayID) const
{
    const auto it = m_taskbarControllers.find(displayID);
    // Displays without a panel give nullptr, so callers must check the result.
    return it == m_taskbarControllers.end() ? nullptr : it->second.get();
}

void AppDelegate::applicationDidFinishLaunching()
{
    StartupSteps &steps = m_env.steps;
    steps.setAccessoryActivationPolicy();
    steps.installApplicationIcon();
    // A move and relaunch under way: this instance is ending and shows nothing.
    if (steps.offerMoveIfNeeded())
        return;
    steps.startUpdater();
    steps.makeStatusItem();
    steps.enableBackgroundCursor();
    steps.installActivationParking();
    steps.startSystemMonitor();
    observeFrontmostApp();
    observeFullScreenDisplays();
    synchronizeTaskbars();
    refreshTaskbarVisibility();
    if (!steps.isOnboardingCompleted())
        steps.showOnboarding(store());
    // The flag keeps a second run of this method from connecting screensChanged twice, which would
    // synchronize twice per change.
    if (!m_observesScreens) {
        m_observesScreens = true;
        connect(&m_env.displays, &Displays::screensChanged, this, &AppDelegate::synchronizeTaskbars);
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    Q_UNUSED(hasVisibleWindows)
    if (m_env.steps.hasOnboardingWindow())
        m_env.steps.showOnboarding(store());
    // Always false, whether or not onboarding was brought forward.
    return false;
}

void AppDelegate::showOnboardingFromStatusMenu()
{
    store().presentOnboarding();
}

void AppDelegate::showSettingsFromStatusMenu()
{
    store().ownWindows().openSettings();
}

void AppDelegate::restartFromStatusMenu()
{
    store().ownWindows().relaunchApp();
}

void AppDelegate::reportRestartFailure()
{
    // An injected reporter replaces the message box entirely.
    if (m_env.reportRestartFailure) {
        m_env.reportRestartFailure();
        return;
    }
    // Not modal: the bar keeps working while the message is up.
    auto *message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora"),
        QStringLiteral("Velmora couldn’t restart."), QMessageBox::Ok);
    message->setInformativeText(QStringLiteral("Velmora keeps running. Quit it and open it again to restart it."));
    // The box is heap-allocated without a parent, so closing it is what frees it.
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->show();
}

void AppDelegate::quitFromStatusMenu()
{
    // Settings are written before either way of ending the process.
    store().saveSettings();
    if (m_env.terminate)
        m_env.terminate();
    else
        endApplication();
}

void AppDelegate::synchronizeTaskbars()
{
    TaskbarStore &taskbarStore = store();
    const QList<DisplayInfo> screens = m_env.displays.screens();
    // The first screen's height is passed to every panel; with no screens it is 0.0.
    const double primaryHeight = screens.isEmpty() ? 0.0 : screens.first().bounds.height();

    QHash<quint32, DisplayInfo> present;
    for (const DisplayInfo &screen : screens) {
        // Screens with ID 0 are skipped, and for a repeated ID only the first entry is kept.
        if (screen.displayId != 0 && !present.contains(screen.displayId))
            present.insert(screen.displayId, screen);
    }

    const std::optional<quint32> flyoutDisplay = taskbarStore.flyouts().presentedDisplayID();
    // A flyout on a display that is gone is dismissed before that display's controller is
    // destroyed.
    if (flyoutDisplay && !present.contains(*flyoutDisplay))
        taskbarStore.flyouts().dismissFlyouts();

    for (auto it = m_taskbarControllers.begin(); it != m_taskbarControllers.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // The controller is moved out so that erase can return a valid next iterator. Its window
        // is closed only after it has left the map.
        std::unique_ptr<TaskbarWindowController> gone = std::move(it->second);
        it = m_taskbarControllers.erase(it);
        gone->window()->close();
    }

    for (const DisplayInfo &screen : screens) {
        const quint32 displayID = screen.displayId;
        if (displayID == 0 || present.value(displayID) != screen)
            continue; // no id, or the second screen with one id
        // A screen that has no geometry yet gets its bar at the next change;
        // one that had a bar keeps it where it was.
        const bool hasGeometry = !screen.frame.isEmpty();
        // For example, a display that already has a panel and now reports an empty frame keeps its
        // panel where it was, with no setScreen call.
        if (TaskbarWindowController *controller = taskbarController(displayID)) {
            if (hasGeometry)
                controller->setScreen(screen, primaryHeight);
            continue;
        }
        if (!hasGeometry)
            continue;
        // A new panel is made only for a screen with a non-empty frame, and it is shown before
        // being stored under its display ID.
        auto controller = std::make_unique<TaskbarWindowController>(
            taskbarStore, screen, primaryHeight, displayID, m_env.barContent);
        controller->showWindow();
        m_taskbarControllers.emplace(displayID, std::move(controller));
    }

    refreshTaskbarVisibility();
}

void AppDelegate::refreshTaskbarVisibility()
{
    // Before the store or any panel exists, there is nothing to hide or restore.
    if (!m_store || m_taskbarControllers.empty())
        return;
    // Without a detector the set is empty, so every panel hidden for full screen is shown again.
    const QSet<quint32> fullScreen = m_env.fullScreenDisplayIDs ? m_env.fullScreenDisplayIDs() : QSet<quint32>();
    for (const auto &[displayID, controller] : m_taskbarControllers) {
        if (fullScreen.contains(displayID)) {
            // Repeated on every refresh while the display stays full screen:
            // a flyout or tooltip opened meanwhile goes too.
            controller->setHiddenForFullScreen(true);
            dismissFlyoutsOn(displayID);
            if (TaskbarTooltip *tooltip = m_env.tooltip ? m_env.tooltip() : nullptr)
                tooltip->hide();
            controller->orderOut();
        } else if (controller->isHiddenForFullScreen()) {
            controller->setHiddenForFullScreen(false);
            // The panel is placed before it is shown, so it reappears in its proper position.
            controller->placeOnScreen();
            controller->showWindow();
        }
    }
}

void AppDelegate::dismissFlyoutsOn(quint32 displayID)
{
    // m_store is non-null here because refreshTaskbarVisibility returns early without it.
    if (m_store->flyouts().presentedDisplayID() == displayID)
        m_store->flyouts().dismissFlyouts();
}

void AppDelegate::observeFullScreenDisplays()
{
    // A non-zero job ID means the poll and the Space connection already exist.
    if (m_fullScreenMonitor != 0)
        return;
    connect(&m_env.workspace, &Workspace::activeSpaceChanged, this, &AppDelegate::monitorFullScreenTransition);
    m_fullScreenMonitor = m_env.scheduler.scheduleRepeating(
        fullScreenPollMs, fullScreenPollToleranceMs, this, [this] { refreshTaskbarVisibility(); });
}

void AppDelegate::monitorFullScreenTransition()
{
    // A new Space change restarts the burst: the old job is cancelled and the deadline moves 2000
    // ms ahead.
    m_env.scheduler.cancel(m_fullScreenTransitionMonitor);
    m_transitionDeadlineMs = m_env.clock.monotonicMs() + fullScreenBurstMs;
    // The job's own ID is known only after scheduling, so it is shared through this pointer and
    // filled in on the next line.
    auto self = std::make_shared<Scheduler::JobId>(0);
    *self = m_env.scheduler.scheduleRepeating(fullScreenBurstIntervalMs, 0, this, [this, self] {
        refreshTaskbarVisibility();
        if (m_env.clock.monotonicMs() < m_transitionDeadlineMs)
            return;
        m_env.scheduler.cancel(*self);
        // The member is cleared only if it still names this job and not a newer burst.
        if (m_fullScreenTransitionMonitor == *self)
            m_fullScreenTransitionMonitor = 0;
    });
    m_fullScreenTransitionMonitor = *self;
    // The first check happens at once, not after the first 16 ms interval.
    refreshTaskbarVisibility();
}

bool AppDelegate::isMonitoringFullScreenTransition() const
{
    // A job that has ended no longer counts, even if the ID is still stored.
    return m_fullScreenTransitionMonitor != 0 && m_env.scheduler.isScheduled(m_fullScreenTransitionMonitor);
}

void AppDelegate::observeFrontmostApp()
{
    // UniqueConnection keeps a second call from doubling the slot.
    connect(&m_env.workspace, &Workspace::applicationActivated, this, &AppDelegate::frontmostApplicationChanged,
        Qt::UniqueConnection);
}

void AppDelegate::frontmostApplicationChanged(const RunningApplication &application)
{
    // A re-activation of the same process ID leaves the previous application and the timestamp
    // untouched.
    if (m_currentFrontmostApp && m_currentFrontmostApp->processIdentifier == application.processIdentifier)
        return;
    m_previousFrontmostApp = m_currentFrontmostApp;
    m_currentFrontmostApp = application;
    m_frontmostChangedAtMs = m_env.clock.monotonicMs();
    refreshTaskbarVisibility();
}

std::optional<RunningApplication> AppDelegate::frontmostAppBeforeClick() const
{
    const std::optional<RunningApplication> frontmost = m_env.workspace.frontmostApplication();
    const auto pid = [](const std::optional<RunningApplication> &app) {
        return app ? std::optional<qint32>(app->processIdentifier) : std::nullopt;
    };
    // If the workspace's frontmost process ID differs from the last one recorded, the recorded one
    // is what the user saw before clicking.
    if (pid(frontmost) != pid(m_currentFrontmostApp))
        return m_currentFrontmostApp;
    // The click may itself have made this application frontmost a moment ago.
    if (m_frontmostChangedAtMs && m_env.clock.monotonicMs() - *m_frontmostChangedAtMs < frontmostChangeWindowMs)
        return m_previousFrontmostApp;
    // With no recent change, the current frontmost application was already in front before the
    // click.
    return frontmost;
}

} // namespace Velmora
