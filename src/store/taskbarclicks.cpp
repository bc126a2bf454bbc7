/*
 * Turns clicks and menu choices on bar buttons into actions: own-window items go to OwnWindows or
 * the host, apps not running are launched, and running ones are brought forward, hidden, sent
 * Command-M or shown in the window picker. Window lists are read in the background or through the
 * preview cache, and an answer is dropped when a newer click (m_clickGeneration) or wait
 * (m_waitGeneration) has started since. Opening a new window from a menu arms the picker for a
 * placeholder card and polls the window-server numbers until a new one appears, the picker moves
 * on, or newWindowTimeoutMs passes. The destructor cancels a pending poll and waits for background
 * work.
 */
#include "store/taskbarclicks.h"

#include "platform/clock.h"
#include "platform/scheduler.h"
#include "platform/waitbudget.h"
#include "platform/windowlist.h"
#include "platform/workspace.h"
#include "services/applicationmenuactionprovider.h"
#include "services/minimizebuttonhittest.h"
#include "services/windowpreviewprovider.h"
#include "store/appitem.h"
#include "store/flyouts.h"
#include "store/keystrokes.h"
#include "store/onboardinghost.h"
#include "store/ownwindows.h"
#include "store/ownwindowshost.h"
#include "store/stillrunning.h"
#include "store/taskbartooltip.h"
#include "store/windowactions.h"
#include "store/windowguard.h"
#include "store/windowpicker.h"
#include "store/windowpreviewcache.h"

namespace Velmora {

namespace {

std::optional<QString> localPath(const std::optional<QUrl> &url)
{
    // Only file URLs give a path; a URL with any other scheme counts as no location.
    if (url && url->isLocalFile())
        return url->toLocalFile();
    return std::nullopt;
}

} // namespace

TaskbarClicks::TaskbarClicks(Services services, Parts parts)
    : m_services(std::move(services))
    , m_parts(parts)
    , m_background(m_services.backgroundRunner)
{
}

TaskbarClicks::~TaskbarClicks()
{
    // The pending poll captures this, so it is cancelled here, and background work is waited for
    // before the members go.
    if (m_pollJob)
        m_services.scheduler.cancel(*m_pollJob);
    m_background.waitForDone();
}

void TaskbarClicks::handleTaskbarClick(const AppItem &app, quint32 displayID)
{
    const Services &env = m_services;
    // The budget lasts the whole click; per ApplicationWaits, all of one action's waits on other
    // applications add up to at most actionBudgetMs.
    const WaitBudget budget(env.clock, ApplicationWaits::actionBudgetMs);
    env.tooltip.hide();
    // Every click bumps the generation, so previews that arrive after a later click are ignored.
    const quint64 click = ++m_clickGeneration;
    // Read before dismissFlyouts, which closes the picker and would hide that this click landed on
    // its button.
    const bool pickerWasOpen = m_parts.picker.isWindowPickerOpen(app.id, displayID);
    m_parts.flyouts.dismissFlyouts();
    // The click that lands on the button of an open picker only closes it.
    if (pickerWasOpen)
        return;
    if (openOwnWindow(app, true))
        return;

    const QList<RunningApplication> running
        = app.bundleIdentifier ? env.workspace.runningApplications(*app.bundleIdentifier) : QList<RunningApplication>();
    // With no bundle identifier, or no running instance, open() takes over and launches the app.
    if (running.isEmpty()) {
        open(app);
        return;
    }
    // With several instances, only the first listed is acted on.
    const RunningApplication application = running.first();
    // Windows the application does not list at once arrive from the
    // background; the click then goes on as if they had been there.
    m_parts.cache.withWindowPreviews(
        application, this, [this, app, displayID, application, click](const QList<WindowPreviewItem> &listed) {
            // Dropped when another click came meanwhile or the application quit before its windows
            // arrived.
            if (click != m_clickGeneration || !isStillRunning(m_services.workspace, application))
                return;
            clickRunningApplication(app, displayID, application, m_parts.picker.orderedWindowPreviews(listed));
        });
}

void TaskbarClicks::clickRunningApplication(const AppItem &app, quint32 displayID,
    const RunningApplication &application, const QList<WindowPreviewItem> &previews)
{
    const Services &env = m_services;
    // Its own action when the windows arrived from the background.
    const WaitBudget budget(env.clock, ApplicationWaits::actionBudgetMs);
    WindowPicker &picker = m_parts.picker;
    const std::optional<RunningApplication> front = env.workspace.frontmostApplication();
    // A hidden application never counts as in front, so a click on it does not hide it or put its
    // window away.
    const bool isFrontmost
        = front && front->processIdentifier == application.processIdentifier && !application.isHidden;
    if (isFrontmost) {
        if (previews.size() == 1) {
            const WindowPreviewItem &only = previews.first();
            // A preview with a window ID is checked through the guard; one without an ID counts as
            // on screen unless it is minimized.
            const bool onScreen = only.windowID ? m_parts.guard.isOnScreen(*only.windowID) : !only.isMinimized;
            if (onScreen) {
                // A second click on the app in front puts its only window away.
                Keystrokes::postCommandM(env.eventTaps, application.processIdentifier);
                m_parts.cache.refreshWindowPreviewCacheAfterTransition(application);
                return;
            }
        } else if (previews.isEmpty() && hasOnScreenWindow(application)) {
            env.workspace.hide(application.processIdentifier);
            return;
        }
    }
    // At or above the threshold the picker opens, even for the frontmost app, and nothing is
    // brought forward.
    if (previews.size() >= WindowPicker::pickerThreshold) {
        picker.presentWindowPicker(app, previews, displayID);
        return;
    }
    bringForward(application);
    m_parts.cache.refreshWindowPreviewCacheAfterTransition(application);
}

bool TaskbarClicks::openOwnWindow(const AppItem &app, bool fromClick)
{
    OwnWindowsHost *host = m_services.ownWindows;
    OwnWindows &own = m_parts.ownWindows;
    if (app.id == AppItem::taskManagerID) {
        // Own ids return true even without a host, so they are never treated as apps to launch.
        if (!host)
            return true;
        const std::optional<OwnWindowsHost::Window> window = host->taskManagerWindow();
        // fromClick separates a bar click, which miniaturizes the window when it is in front, from
        // open(), which only shows it.
        if (fromClick && window && own.isFrontmostWindow(*window))
            host->miniaturize(window->number);
        else
            host->presentTaskManager();
        return true;
    }
    if (app.id == AppItem::settingsID) {
        const std::optional<OwnWindowsHost::Window> window = host ? host->settingsWindow() : std::nullopt;
        if (fromClick && window && own.isFrontmostWindow(*window))
            host->miniaturize(window->number);
        else
            own.showSettingsWindow();
        return true;
    }
    if (app.id == AppItem::setupID) {
        if (OnboardingHost *onboarding = m_services.onboarding)
            onboarding->presentOnboarding();
        return true;
    }
    if (app.id == AppItem::ownWindowsID) {
        if (fromClick)
            own.toggleOtherVelmoraWindows();
        else
            own.showOtherVelmoraWindows();
        return true;
    }
    return false;
}

void TaskbarClicks::open(const AppItem &app)
{
    // Unlike a click, opening checks no frontmost state and never opens the picker: a running
    // instance is brought forward, otherwise the app is launched.
    m_parts.flyouts.dismissFlyouts();
    if (openOwnWindow(app, false))
        return;
    if (app.bundleIdentifier) {
        const QList<RunningApplication> running
            = m_services.workspace.runningApplications(*app.bundleIdentifier);
        if (!running.isEmpty()) {
            bringForward(running.first());
            return;
        }
    }
    launch(app);
}

void TaskbarClicks::launch(const AppItem &app)
{
    Workspace &workspace = m_services.workspace;
    // A local URL wins; the workspace is asked only when the item has none, and with neither
    // nothing happens.
    std::optional<QString> location = localPath(app.url);
    if (!location && app.bundleIdentifier)
        location = workspace.urlForApplication(*app.bundleIdentifier);
    if (!location)
        return;
    Workspace::OpenConfiguration configuration;
    configuration.activates = true;
    // No context and no completion, so the outcome of the launch is not followed.
    workspace.openApplication(*location, configuration, nullptr, {});
}

void TaskbarClicks::bringForward(const RunningApplication &application)
{
    // Listing another application's windows waits on that application, so it
    // happens in the background; the bar stays responsive meanwhile.
    WindowPreviewProvider &provider = m_services.windowPreviews;
    m_background.run<QList<WindowPreviewItem>>(
        this, [&provider, application] { return provider.windows(application); },
        [this, application](QList<WindowPreviewItem> listed) {
            const QList<WindowPreviewItem> previews = m_parts.picker.orderedWindowPreviews(listed);
            if (!previews.isEmpty()) {
                // A single minimized window is restored; otherwise the first ordered preview is
                // focused as it is.
                const bool restoresOnlyWindow = previews.size() == 1 && previews.first().isMinimized;
                m_parts.windowActions.focusRequestedWindow(previews.first(), application, restoresOnlyWindow);
                return;
            }
            Workspace &workspace = m_services.workspace;
            // No windows listed: unhide first, then activate when a normal-size window is on
            // screen, otherwise ask the application to reopen.
            if (application.isHidden)
                workspace.unhide(application.processIdentifier);
            if (hasOnScreenWindow(application))
                workspace.activate(application.processIdentifier, 0);
            else
                requestNativeReopen(application);
        });
}

void TaskbarClicks::requestNativeReopen(const RunningApplication &application)
{
    Workspace &workspace = m_services.workspace;
    std::optional<QString> location;
    // The location comes from the bundle identifier first and from the recorded bundle path
    // second.
    if (!application.bundleIdentifier.isEmpty())
        location = workspace.urlForApplication(application.bundleIdentifier);
    if (!location && !application.bundlePath.isEmpty())
        location = application.bundlePath;
    if (!location)
        return;
    Workspace::OpenConfiguration configuration;
    configuration.activates = true;
    // createsNewApplicationInstance is false, so the running instance is addressed instead of a
    // second one being started.
    configuration.createsNewApplicationInstance = false;
    workspace.openApplication(*location, configuration, this,
        [this, application](std::optional<RunningApplication> answered, const QString &) {
            // The application may have ended while the workspace answered.
            Workspace &workspace = m_services.workspace;
            std::optional<RunningApplication> target = answered;
            // When the workspace answers with no application, the clicked one is looked up again
            // by process id, if it still runs.
            if (!target && isStillRunning(m_services.workspace, application))
                target = workspace.application(application.processIdentifier);
            if (!target || target->isTerminated)
                return;
            if (target->isHidden)
                workspace.unhide(target->processIdentifier);
            workspace.activate(target->processIdentifier, 0);
        });
}

bool TaskbarClicks::hasOnScreenWindow(const RunningApplication &application) const
{
    const WindowList *windowList = m_services.windowList;
    if (!windowList)
        return false;
    const std::optional<QList<WindowListEntry>> entries
        = windowList->copyWindowInfo(WindowList::OnScreenExceptDesktop, WindowList::NoWindow);
    if (!entries)
        return false;
    // Only this process's windows count; windows at other layers and windows not of normal size do
    // not.
    return std::any_of(entries->cbegin(), entries->cend(), [&](const WindowListEntry &entry) {
        const std::optional<QRectF> bounds = entry.bounds();
        // An on-screen window the click counts: layer 0, of a normal window's size.
        return entry.ownerPID() == application.processIdentifier && entry.layer() == 0 && bounds
            && MinimizeButtonHitTest::isNormalSize(*bounds);
    });
}

void TaskbarClicks::beginAwaitingNewWindow()
{
    WindowPicker &picker = m_parts.picker;
    // The cards shown now are remembered so the new window's card can be told apart; the picker
    // then stays open until keepPickerOpenMs from now and reveals the placeholder card.
    QSet<QString> shown;
    for (const WindowPreviewItem &preview : picker.windowPreviews())
        shown.insert(preview.id);
    picker.setWindowPreviewIDsBeforeNewWindow(shown);
    picker.setKeepWindowPickerOpenUntil(m_services.clock.wallClockMs() + keepPickerOpenMs);
    picker.setAwaitingNewWindow(true);
    picker.setWindowPreviewIDToReveal(QString::fromLatin1(WindowPicker::placeholderPreviewID));
}

void TaskbarClicks::openNewWindow(const ApplicationMenuAction &action, const RunningApplication &application)
{
    const Services &env = m_services;
    beginAwaitingNewWindow();

    // A later request takes over the wait.
    const quint64 generation = ++m_waitGeneration;
    if (m_pollJob) {
        env.scheduler.cancel(*m_pollJob);
        m_pollJob.reset();
    }
    m_wait.reset();
    WindowPreviewProvider &provider = env.windowPreviews;
    const qint32 pid = application.processIdentifier;
    m_background.run<QSet<quint32>>(
        this, [&provider, pid] { return provider.windowServerWindowIDs(pid); },
        [this, generation, application](QSet<quint32> snapshot) {
            if (generation != m_waitGeneration)
                return;
            // The wait starts only once the snapshot arrives, and its start time is taken then, so
            // the timeout counts from there.
            m_wait = NewWindowWait { generation, application, snapshot, m_services.clock.wallClockMs(), false };
            pollForNewWindow(generation);
        });

    env.tooltip.hide();
    // The menu action runs at once, without waiting for the snapshot.
    env.menuActions.perform(action, application);
}

void TaskbarClicks::pollForNewWindow(quint64 generation)
{
    if (!m_wait || m_wait->generation != generation)
        return;
    const Services &env = m_services;
    if (env.clock.wallClockMs() - m_wait->startedAtMs >= newWindowTimeoutMs) {
        endNewWindowWait(true);
        return;
    }
    m_pollJob = env.scheduler.scheduleOnce(newWindowPollMs, this, [this, generation] {
        m_pollJob.reset();
        if (!m_wait || m_wait->generation != generation)
            return;
        const WindowPicker &picker = m_parts.picker;
        // The picker closed, or the new window's card arrived.
        if (!picker.windowPickerAppID() || !picker.windowPreviewIDsBeforeNewWindow()) {
            endNewWindowWait(false);
            return;
        }
        // Once a new number has been seen, each later tick fetches previews instead of numbers.
        if (m_wait->found) {
            fetchNewWindowPreviews();
            pollForNewWindow(generation);
            return;
        }
        WindowPreviewProvider &provider = m_services.windowPreviews;
        const qint32 pid = m_wait->application.processIdentifier;
        m_background.run<QSet<quint32>>(
            this, [&provider, pid] { return provider.windowServerWindowIDs(pid); },
            [this, generation](QSet<quint32> numbers) { newWindowNumbersRead(generation, numbers); });
    });
}

void TaskbarClicks::newWindowNumbersRead(quint64 generation, const QSet<quint32> &numbers)
{
    if (!m_wait || m_wait->generation != generation)
        return;
    const qint64 elapsed = m_services.clock.wallClockMs() - m_wait->startedAtMs;
    // Window numbers are cheap to read; the windows are listed only once a
    // new number shows up, or once a window without one may have.
    if (QSet<quint32>(numbers).subtract(m_wait->snapshot).isEmpty() && elapsed <= newWindowNumbersOnlyMs) {
        pollForNewWindow(generation);
        return;
    }
    m_wait->found = true;
    fetchNewWindowPreviews();
    pollForNewWindow(generation);
}

void TaskbarClicks::fetchNewWindowPreviews()
{
    // One fetch per process at a time: a fetch under way answers this one too.
    m_parts.cache.refreshWindowPreviewCache(m_wait->application, false);
}

void TaskbarClicks::endNewWindowWait(bool timedOut)
{
    m_wait.reset();
    // Only a timeout clears the picker's waiting state; a wait ended because the picker closed or
    // its snapshot was cleared only drops m_wait.
    if (!timedOut)
        return;
    WindowPicker &picker = m_parts.picker;
    if (!picker.windowPreviewIDsBeforeNewWindow())
        return;
    picker.setWindowPreviewIDsBeforeNewWindow(std::nullopt);
    picker.setAwaitingNewWindow(false);
    // The reveal is cleared only while it is still the placeholder, so a real card chosen
    // meanwhile stays.
    if (picker.windowPreviewIDToReveal() == QString::fromLatin1(WindowPicker::placeholderPreviewID))
        picker.setWindowPreviewIDToReveal(std::nullopt);
}

void TaskbarClicks::revealApplicationInFinder(const AppItem &app)
{
    Workspace &workspace = m_services.workspace;
    // The location is found as in launch: a local URL first, then the workspace by bundle
    // identifier.
    std::optional<QString> location = localPath(app.url);
    if (!location && app.bundleIdentifier)
        location = workspace.urlForApplication(*app.bundleIdentifier);
    if (location)
        workspace.activateFileViewerSelecting({ *location });
}

} // namespace Velmora
