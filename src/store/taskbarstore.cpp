/*
 * Keeps the state behind a taskbar and Start menu: taskbar pins, Start pins, bar order, running
 * apps, recents, installed apps, search text and display settings. The constructor builds the
 * window parts, each with the services it needs from the environment, then wires their signals,
 * reads stored settings and computes the bar once. When it observes the system, it also follows
 * workspace notifications, window watchers and a repeating tick, all of which feed the running-app
 * list. The bar list m_taskbarApps is derived from a fixed set of inputs and rebuilt by
 * publishBarInput whenever one of them changes. Persistent values go out through m_settingsWrites.
 */
#include "store/taskbarstore.h"

#include "platform/accessibility.h"
#include "platform/applicationbundles.h"
#include "platform/scheduler.h"
#include "platform/screencapture.h"
#include "platform/userdefaults.h"
#include "platform/workspace.h"
#include "services/windowworkareaobserver.h"
#include "store/applists.h"
#include "store/finderfavoritesmodel.h"
#include "store/focusrecorder.h"
#include "store/publish.h"
#include "store/settingswindowhost.h"
#include "store/stillrunning.h"
#include "store/taskmanageropenstate.h"
#include "store/windowguard.h"
#include "store/windowwatchers.h"

#include <QFileInfo>
#include <QSet>

namespace Velmora {

namespace {

// Turns a Latin-1 settings key name into the QString that UserDefaults and SettingsWrites take;
// every SettingsKeys lookup goes through it.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// Members initialise in declaration order, not the order written here, so each part must be
// declared after the parts it is handed by reference. windowGuard() is called during
// initialisation and reads only m_env. The onboarding lambda given to m_permissions reads
// m_isOnboardingOpen when called, not at construction.
TaskbarStore::TaskbarStore(UserDefaults &defaults, TaskManagerOpenState *taskManagerOpen, bool observesSystem,
    TaskbarStoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_settingsWrites(defaults)
    , m_env(std::move(environment))
    , m_observesSystem(observesSystem)
    , m_flyouts(m_env.finderFavorites)
    , m_permissions({
          .accessibility = m_env.accessibility,
          .windowCapture = m_env.windowCapture,
          .workspace = m_env.workspace,
          .defaults = m_defaults,
          .isOnboardingOpen = [this] { return m_isOnboardingOpen; },
      })
    , m_windowPreviewCache({
          .windowPreviews = m_env.windowPreviews,
          .clock = m_env.clock,
          .scheduler = m_env.scheduler,
          .workspace = m_env.workspace,
          .backgroundRunner = m_env.backgroundRunner,
      })
    , m_customWindowNames(m_env.workspace, m_env.tooltip, m_windowPreviewCache)
    , m_windowPicker(
          {
              .clock = m_env.clock,
              .scheduler = m_env.scheduler,
              .windowPreviews = m_env.windowPreviews,
              .workspace = m_env.workspace,
              .tooltip = m_env.tooltip,
              .focusRecorder = m_env.focusRecorder,
              .backgroundRunner = m_env.backgroundRunner,
          },
          m_flyouts, m_windowPreviewCache, m_customWindowNames)
    , m_thumbnails(
          {
              .windowCapture = m_env.windowCapture,
              .windowPreviews = m_env.windowPreviews,
              .clock = m_env.clock,
              .scheduler = m_env.scheduler,
          },
          m_permissions, m_windowPicker)
    , m_menuActions({
          .menuActions = m_env.menuActions,
          .accessibility = m_env.accessibility,
          .clock = m_env.clock,
          .scheduler = m_env.scheduler,
          .workspace = m_env.workspace,
          .backgroundRunner = m_env.backgroundRunner,
      })
    , m_minimizeTakeover(
          {
              .workspace = m_env.workspace,
              .accessibility = m_env.accessibility,
              .clock = m_env.clock,
              .scheduler = m_env.scheduler,
              .windowPreviews = m_env.windowPreviews,
              .eventTaps = m_env.eventTaps,
              .sleeper = m_env.sleeper,
              .ownWindows = m_env.ownWindows,
              .backgroundRunner = m_env.backgroundRunner,
          },
          windowGuard(), m_windowPreviewCache)
    , m_windowActions(
          {
              .workspace = m_env.workspace,
              .accessibility = m_env.accessibility,
              .clock = m_env.clock,
              .sleeper = m_env.sleeper,
              .dockMinimizedWindows = m_env.dockMinimizedWindows,
              .ownWindows = m_env.ownWindows,
              .eventTaps = m_env.eventTaps,
              .backgroundRunner = m_env.backgroundRunner,
          },
          windowGuard(), m_windowPreviewCache, m_windowPicker, m_minimizeTakeover)
    , m_windowClosing(
          {
              .accessibility = m_env.accessibility,
              .workspace = m_env.workspace,
              .clock = m_env.clock,
              .scheduler = m_env.scheduler,
              .tooltip = m_env.tooltip,
              .windowPreviews = m_env.windowPreviews,
              .closeConfirmation = m_env.closeConfirmation,
              .fileIcons = m_env.fileIcons,
              .backgroundRunner = m_env.backgroundRunner,
          },
          m_windowPicker, m_customWindowNames)
    , m_ownWindows({
          .scheduler = m_env.scheduler,
          .settingsWindow = m_env.settingsWindow,
          .ownWindows = m_env.ownWindows,
          .windowList = m_env.windowList,
          .relauncher = m_env.relauncher,
      })
    , m_clicks(
          {
              .workspace = m_env.workspace,
              .clock = m_env.clock,
              .scheduler = m_env.scheduler,
              .windowPreviews = m_env.windowPreviews,
              .tooltip = m_env.tooltip,
              .menuActions = m_env.menuActions,
              .windowList = m_env.windowList,
              .eventTaps = m_env.eventTaps,
              .ownWindows = m_env.ownWindows,
              .onboarding = m_env.onboarding,
              .backgroundRunner = m_env.backgroundRunner,
          },
          {
              .guard = windowGuard(),
              .flyouts = m_flyouts,
              .cache = m_windowPreviewCache,
              .picker = m_windowPicker,
              .windowActions = m_windowActions,
              .ownWindows = m_ownWindows,
          })
{
    // Wiring comes before readSettings so that a failed write during first-launch pinning already
    // reaches settingsProblemChanged.
    wireParts();
    readSettings();
    // A null taskManagerOpen falls back to the environment's own Task Manager window state.
    subscribeToTaskManager(taskManagerOpen ? *taskManagerOpen : m_env.taskManagerWindow);
    // The bar is computed here so it reflects the stored pins even when the store does not observe
    // the system, because refreshRunningApps then returns at once.
    updateTaskbarApps();

    connect(&m_env.finderFavorites, &FinderFavoritesModel::favoritesChanged, this,
        &TaskbarStore::finderFavoritesChanged);

    // A store that does not observe the system stops here: no favorites load, no workspace or
    // window observation, no tick and no installed-app scan, so the running list stays empty.
    if (!m_observesSystem)
        return;
    m_env.finderFavorites.load();
    // Runs before observeOpenWindows, so m_windowWatchers is still null and the Finder-window
    // refresh in refreshRunningApps is skipped on this first pass.
    refreshRunningApps();
    observeWorkspace();
    observeOpenWindows();
    m_ownWindows.observeOwnWindows();
    startRefreshTimer();
    loadInstalledApps();
}

TaskbarStore::~TaskbarStore()
{
    // The watchers hold references to m_minimizeTakeover, m_permissions and the guard; resetting
    // them first destroys them while those parts still exist.
    m_windowWatchers.reset();
    // Connections to the workspace and the Task Manager end with this object;
    // the tick is bound to it as its context, but cancel it outright anyway.
    if (m_windowRefreshTimer)
        m_env.scheduler.cancel(*m_windowRefreshTimer);
}

// ---- Start-up -------------------------------------------------------------

void TaskbarStore::wireParts()
{
    // Write failures are forwarded as the store's own settingsProblemChanged signal.
    connect(&m_settingsWrites, &SettingsWrites::problemChanged, this, &TaskbarStore::settingsProblemChanged);
    // Closing the flyouts forgets the search, then closes the picker.
    connect(&m_flyouts, &Flyouts::dismissed, this, [this] { setSearchText(QString()); });
    connect(&m_flyouts, &Flyouts::dismissed, &m_windowPicker, &WindowPicker::dismissWindowPicker);

    // Freshly fetched previews are matched against what the picker currently shows.
    connect(&m_windowPreviewCache, &WindowPreviewCache::windowPreviewsFetched, &m_windowPicker,
        &WindowPicker::reconcilePresentedWindowPreviews);
    connect(&m_windowPreviewCache, &WindowPreviewCache::thumbnailPrefetchWanted, &m_thumbnails,
        &WindowThumbnails::prefetchThumbnails);
    connect(&m_windowPicker, &WindowPicker::thumbnailsWanted, &m_thumbnails, &WindowThumbnails::loadWindowThumbnails);
    // A new screen-capture grant reloads thumbnails only when the picker is open for an app; with
    // no picker app nothing is loaded.
    connect(&m_permissions, &Permissions::screenCaptureRequestGranted, &m_thumbnails, [this] {
        if (const std::optional<QString> appID = m_windowPicker.windowPickerAppID())
            m_thumbnails.loadWindowThumbnails(*appID);
    });
    connect(
        &m_customWindowNames, &CustomWindowNames::windowRenamed, &m_windowPicker, &WindowPicker::reorderWindowPreviews);

    connect(&m_minimizeTakeover, &MinimizeTakeover::flyoutPressed, &m_windowActions, &WindowActions::recordFlyoutPress);
    // Before a window action moves a window, work-area adjustments for that window are suppressed
    // for workAreaSuppressionMs; with no watchers there is no observer and nothing happens.
    connect(&m_windowActions, &WindowActions::windowAboutToMove, this, [this](const AXElement &window) {
        if (WindowWorkAreaObserver *observer = windowWorkAreaObserver())
            observer->suppressAdjustments(window, WindowActions::workAreaSuppressionMs);
    });

    connect(&m_ownWindows, &OwnWindows::settingsWindowShown, this, [this] { setSettingsWindowOpen(true); });
    // Failed settings writes are retried before a relaunch, through saveSettings.
    connect(&m_ownWindows, &OwnWindows::aboutToRelaunch, this, &TaskbarStore::saveSettings);
    connect(&m_ownWindows, &OwnWindows::otherVelmoraWindowTitleRead, this, &TaskbarStore::setOtherVelmoraWindowTitle);
}

// Each setting is applied only when present in the defaults; an absent key leaves the member's
// initial value or a built-in fallback.
void TaskbarStore::readSettings()
{
    // Values are taken as stored: nothing is written back here, so a value
    // this version cannot read survives for a version that can.
    if (const auto recents = m_defaults.stringListValue(key(SettingsKeys::recentApps))) {
        // Repeats are dropped first, then the list is cut to maxRecentApps, keeping its front
        // entries.
        m_recentAppIdentifiers = AppLists::withoutRepeats(*recents);
        if (m_recentAppIdentifiers.size() > AppLists::maxRecentApps)
            m_recentAppIdentifiers.resize(AppLists::maxRecentApps);
    }

    const auto storedPins = m_defaults.stringListValue(key(SettingsKeys::pinnedApps));
    // A stored list, even an empty one, is used as it is, so a user who removed every pin gets no
    // pins; only a missing key leads to first-launch pins.
    m_pinnedApps = storedPins ? storedPinnedApps(key(SettingsKeys::pinnedApps), *storedPins) : firstLaunchPinnedApps();

    const auto storedStartPins = m_defaults.stringListValue(key(SettingsKeys::startPinnedApps));
    // Start pins that were never stored start as a copy of the taskbar pins just read.
    m_startPinnedApps
        = storedStartPins ? storedPinnedApps(key(SettingsKeys::startPinnedApps), *storedStartPins) : m_pinnedApps;

    // With no stored order, the bar order is the pins' ids in pin order.
    if (const auto order = m_defaults.stringListValue(key(SettingsKeys::taskbarOrder))) {
        m_taskbarAppOrder = AppLists::withoutRepeats(*order);
    } else {
        for (const AppItem &pin : std::as_const(m_pinnedApps))
            m_taskbarAppOrder.append(pin.id);
    }

    // A stored sort order that cannot be parsed falls back to Fixed; a missing key keeps the
    // picker's own order.
    if (const auto raw = m_defaults.stringValue(key(SettingsKeys::windowPreviewSortOrder)))
        m_windowPicker.setSortOrder(Velmora::windowPreviewSortOrder(*raw).value_or(WindowPreviewSortOrder::Fixed));
    // An unreadable alignment becomes Center; a missing key leaves m_buttonAlignment as
    // initialised.
    if (const auto raw = m_defaults.stringValue(key(SettingsKeys::buttonAlignment)))
        m_buttonAlignment = taskbarButtonAlignment(*raw).value_or(TaskbarButtonAlignment::Center);
    // These three flags default to true when not stored.
    m_showStartButton = m_defaults.boolValue(key(SettingsKeys::showStartButton)).value_or(true);
    m_showSearch = m_defaults.boolValue(key(SettingsKeys::showSearchButton)).value_or(true);
    m_minimizeTakeover.setKeepsWindowOrder(m_defaults.boolValue(key(SettingsKeys::keepWindowOrder)).value_or(true));
}

QList<AppItem> TaskbarStore::pinnedApps(const QStringList &identifiers) const
{
    // Maps each default pin's bundle identifier to its item; every default pin must carry a bundle
    // identifier for the dereference below.
    QHash<QString, AppItem> defaultsByBundle;
    for (const AppItem &pin : AppItem::pinnedDefaults())
        defaultsByBundle.insert(*pin.bundleIdentifier, pin);

    QList<AppItem> pins;
    // Duplicates are removed before resolving, so each identifier yields at most one pin.
    for (const QString &identifier : AppLists::withoutRepeats(identifiers)) {
        // The seven defaults stand even when their application is missing.
        if (const auto found = defaultsByBundle.constFind(identifier); found != defaultsByBundle.cend()) {
            pins.append(*found);
            continue;
        }
        // Any other identifier needs an application location from the workspace; one that has none
        // is dropped from the result.
        const std::optional<QString> path = applicationLocation(identifier);
        if (!path)
            continue;
        const std::optional<BundleInfo> info = m_env.bundles.info(*path);
        // The built item is not marked running, and its name comes from the bundle info read at
        // that path.
        pins.append(AppItem { identifier, ApplicationBundles::displayName(*path, info), identifier,
            QUrl::fromLocalFile(*path), false, std::nullopt });
    }
    return pins;
}

// Resolves a stored pin list and hands m_settingsWrites both the stored list and the identifiers
// that did not resolve. For example, stored [A, B] where only A is a default or has an application
// location gives pins [A] and unresolved {B}.
QList<AppItem> TaskbarStore::storedPinnedApps(const QString &settingsKey, const QStringList &stored)
{
    const QList<AppItem> pins = pinnedApps(stored);
    // Default pins always resolve, so only non-default identifiers with no application location
    // end up unresolved.
    const QStringList resolved = AppLists::bundleIdentifiers(pins);
    QSet<QString> unresolved;
    for (const QString &identifier : stored) {
        if (!resolved.contains(identifier))
            unresolved.insert(identifier);
    }
    m_settingsWrites.rememberStoredList(settingsKey, stored, unresolved);
    return pins;
}

std::optional<QString> TaskbarStore::applicationLocation(const QString &bundleIdentifier) const
{
    return m_env.workspace.urlForApplication(bundleIdentifier);
}

QList<AppItem> TaskbarStore::firstLaunchPinnedApps()
{
    // The Dock is asked only when observing the system and a Dock reader is supplied.
    if (m_observesSystem && m_env.dockPinnedBundleIdentifiers) {
        const QList<AppItem> dockPins = pinnedApps(m_env.dockPinnedBundleIdentifiers());
        // A Dock list whose pins are all Finder, or that resolves to nothing, does not count; for
        // example [Finder] falls back to the defaults, while [Finder, X] with X installed is used.
        const bool holdsMoreThanFinder = std::any_of(dockPins.cbegin(), dockPins.cend(),
            [](const AppItem &pin) { return pin.bundleIdentifier != QLatin1String(AppLists::finderBundleIdentifier); });
        if (holdsMoreThanFinder) {
            // Storing the Dock pins means later starts read them from settings instead of asking
            // the Dock.
            m_settingsWrites.write(key(SettingsKeys::pinnedApps), AppLists::bundleIdentifiers(dockPins));
            return dockPins;
        }
    }
    // Nothing is stored, so a later start asks the Dock again.
    return AppItem::pinnedDefaults();
}

void TaskbarStore::subscribeToTaskManager(TaskManagerOpenState &state)
{
    // The current state is applied before connecting, so the bar starts with the right value and
    // later changes follow through the signal.
    setTaskManagerOpen(state.isOpen());
    connect(&state, &TaskManagerOpenState::isOpenChanged, this, &TaskbarStore::setTaskManagerOpen);
}

void TaskbarStore::observeWorkspace()
{
    // Launch additionally refreshes window work areas; termination only refreshes lists and the
    // observed applications.
    Workspace *workspace = &m_env.workspace;
    // Queued, so the store reacts after the notification's other receivers have run.
    const auto refreshObserved = [this] {
        if (WindowWorkAreaObserver *observer = windowWorkAreaObserver())
            observer->refreshApplications();
    };
    connect(
        workspace, &Workspace::applicationLaunched, this,
        [this, refreshObserved] {
            refreshRunningApps();
            refreshObserved();
            refreshWindowWorkAreas();
        },
        Qt::QueuedConnection);
    connect(
        workspace, &Workspace::applicationTerminated, this,
        [this, refreshObserved] {
            refreshRunningApps();
            refreshObserved();
        },
        Qt::QueuedConnection);
    connect(
        workspace, &Workspace::applicationActivated, this,
        [this, refreshObserved](const RunningApplication &application) {
            // The running list is refreshed first, then the focused window, recents and menu
            // actions are recorded for the activated application, and only then is the activation
            // itself handled.
            refreshRunningApps();
            refreshObserved();
            m_env.focusRecorder.recordFocusedWindow(application.processIdentifier);
            recordRecentApp(application);
            m_menuActions.refreshIncompleteMenuActions(application);
            handleApplicationActivation(application);
        },
        Qt::QueuedConnection);
}

void TaskbarStore::observeOpenWindows()
{
    // All three services are required; if any is missing m_windowWatchers stays null, and every
    // call that depends on it (work areas, Finder windows, taps) becomes a no-op.
    if (!m_env.eventTaps || !m_env.windowList || !m_env.displays)
        return;
    m_windowWatchers = std::make_unique<WindowWatchers>(
        WindowWatchers::Services {
            .eventTaps = *m_env.eventTaps,
            .workspace = m_env.workspace,
            .accessibility = m_env.accessibility,
            .displays = *m_env.displays,
            .windowList = *m_env.windowList,
            .clock = m_env.clock,
            .scheduler = m_env.scheduler,
        },
        m_minimizeTakeover, windowGuard(), m_permissions,
        WindowWatchers::Reports {
            .workAreas =
                [this](int inspected, int adjusted) {
                    setInspectedWindowCount(inspected);
                    setAdjustedWindowCount(adjusted);
                },
            .finderHasWindows = [this](bool hasWindows) { setFinderHasWindows(hasWindows); },
        });
    // Taps start at once when the window-order preference is on and accessibility is already
    // trusted.
    startMinimizeInterceptorIfTrusted();
}

// Returns null whenever no watchers were created.
WindowWorkAreaObserver *TaskbarStore::windowWorkAreaObserver() const
{
    return m_windowWatchers ? &m_windowWatchers->workAreaObserver() : nullptr;
}

void TaskbarStore::refreshWindowWorkAreas()
{
    if (m_windowWatchers)
        m_windowWatchers->refreshWindowWorkAreas();
}

void TaskbarStore::startRefreshTimer()
{
    // The returned handle is kept so the destructor can cancel the tick, and the store is passed
    // as the tick's context.
    m_windowRefreshTimer
        = m_env.scheduler.scheduleRepeating(refreshIntervalMs, refreshToleranceMs, this, [this] { refreshTick(); });
}

// Each tick refreshes running apps, the settings window flag, other Velmora windows and work-area
// monitoring, in that order.
void TaskbarStore::refreshTick()
{
    refreshRunningApps();
    refreshSettingsWindowState();
    m_ownWindows.refreshOtherVelmoraWindows();
    refreshWindowWorkAreaMonitoring();
}

void TaskbarStore::refreshSettingsWindowState()
{
    // Polled each tick; setSettingsWindowOpen republishes only when the value differs.
    setSettingsWindowOpen(m_env.settingsWindow.isSettingsWindowOpen());
}

void TaskbarStore::refreshWindowWorkAreaMonitoring()
{
    // Trust is read before refreshing it, so a change from untrusted to trusted can be seen within
    // this one tick.
    const bool wasTrusted = m_permissions.isAccessibilityTrusted();
    m_permissions.refreshAccessibilityTrust();
    if (WindowWorkAreaObserver *observer = windowWorkAreaObserver())
        observer->refreshApplications();
    // A permission granted while the bar runs takes effect within one tick.
    startMinimizeInterceptorIfTrusted();
    // Only on that change is a full work-area refresh run; a tick that stays trusted or untrusted
    // skips it.
    if (!wasTrusted && m_permissions.isAccessibilityTrusted())
        refreshWindowWorkAreas();
}

QList<FinderFavorite> TaskbarStore::finderFavorites() const
{
    // The model is read only by this store: at creation when it observes the
    // system, and by each refresh.
    return m_env.finderFavorites.favorites();
}

// Asks the model to refresh; results come back through favoritesChanged, which is forwarded as
// finderFavoritesChanged.
void TaskbarStore::refreshFinderFavorites()
{
    m_env.finderFavorites.refresh();
}

// ---- Running apps and the bar --------------------------------------------

QList<RunningApplication> TaskbarStore::regularApplications() const
{
    // Keeps only regular applications with a non-empty bundle identifier that are not this
    // application itself.
    QList<RunningApplication> regular;
    for (const RunningApplication &application : m_env.workspace.runningApplications()) {
        if (application.activationPolicy == ActivationPolicy::Regular && !application.bundleIdentifier.isEmpty()
            && application.bundleIdentifier != m_env.ownBundleIdentifier)
            regular.append(application);
    }
    return regular;
}

void TaskbarStore::refreshRunningApps()
{
    if (!m_observesSystem)
        return;
    // Builds the process list the bar needs; an empty localized name is stored as no name.
    const QList<RunningApplication> regular = regularApplications();
    QList<AppLists::RunningProcess> processes;
    processes.reserve(regular.size());
    for (const RunningApplication &application : regular) {
        processes.append(AppLists::RunningProcess { application.processIdentifier, application.bundleIdentifier,
            application.localizedName.isEmpty() ? std::nullopt : std::optional<QString>(application.localizedName),
            application.bundlePath });
    }
    // The running apps are republished only when the process list differs, so an unchanged tick
    // neither emits nor rebuilds the bar.
    if (processes != m_runningProcesses) {
        m_runningProcesses = processes;
        setRunningApps(AppLists::runningAppItems(processes));
    }
    // Every process of a running application keeps its caches, not only the
    // one the bar shows.
    QSet<qint32> running;
    // Caches of processes no longer in this set are dropped by each part's retainProcesses.
    running.reserve(regular.size());
    for (const RunningApplication &application : regular)
        running.insert(application.processIdentifier);
    m_windowPreviewCache.retainProcesses(running);
    m_thumbnails.retainProcesses(running);
    m_windowPicker.ordering().retainProcesses(running);
    m_customWindowNames.retainProcesses(running);
    m_menuActions.refreshApplicationMenuActionCache(regular);
    m_env.focusRecorder.refreshApplications(regular);
    // Finder's events reach only the process being watched: a Finder that
    // started since is found here.
    if (m_windowWatchers)
        m_windowWatchers->refreshFinderWindows();
}

void TaskbarStore::updateTaskbarApps()
{
    // Copies every bar input into one BarInputs; each setter that goes through publishBarInput
    // changes one of these fields.
    AppLists::BarInputs inputs;
    inputs.pinnedApps = m_pinnedApps;
    inputs.runningApps = m_runningApps;
    inputs.finderHasWindows = m_finderHasWindows;
    inputs.isSettingsWindowOpen = m_isSettingsWindowOpen;
    inputs.isOnboardingOpen = m_isOnboardingOpen;
    inputs.otherVelmoraWindowTitle = m_otherVelmoraWindowTitle;
    inputs.isTaskManagerOpen = m_isTaskManagerOpen;
    inputs.order = m_taskbarAppOrder;
    publish(this, m_taskbarApps, AppLists::taskbarApps(inputs), &TaskbarStore::taskbarAppsChanged);
}

// Treats publish's result as whether the field changed, and rebuilds the bar only then.
template<typename T> void TaskbarStore::publishBarInput(T &field, const T &value, void (TaskbarStore::*changed)())
{
    if (publish(this, field, value, changed))
        updateTaskbarApps();
}

void TaskbarStore::reorderTaskbarApps(const QStringList &leadingIDs)
{
    // Changes only the in-memory order during a move; nothing is written until
    // finishTaskbarAppMove.
    setTaskbarAppOrder(AppLists::reorderedTaskbarOrder(leadingIDs, taskbarApps(), m_taskbarAppOrder));
}

void TaskbarStore::finishTaskbarAppMove()
{
    // The order is written first; then the pins are rearranged to follow the bar, which rebuilds
    // the bar, and the pin list is saved.
    m_settingsWrites.write(key(SettingsKeys::taskbarOrder), m_taskbarAppOrder);
    setPinnedApps(AppLists::pinsInBarOrder(m_pinnedApps, taskbarApps()));
    savePinnedApps();
}

bool TaskbarStore::isAppRunning(const AppItem &app) const
{
    // An item already flagged running, or one with no bundle identifier, is judged by its own
    // flag; otherwise any running app with the same bundle identifier counts, e.g. a pin for X not
    // flagged running but with X in m_runningApps gives true.
    if (!app.bundleIdentifier || app.isRunning)
        return app.isRunning;
    return std::any_of(m_runningApps.cbegin(), m_runningApps.cend(),
        [&](const AppItem &running) { return running.bundleIdentifier == app.bundleIdentifier; });
}

bool TaskbarStore::isStillRunning(const RunningApplication &application) const
{
    return Velmora::isStillRunning(m_env.workspace, application);
}

// ---- Pins, recents, installed apps and search -----------------------------

bool TaskbarStore::isPinned(const AppItem &app) const
{
    return std::any_of(
        m_pinnedApps.cbegin(), m_pinnedApps.cend(), [&](const AppItem &pin) { return AppLists::matchesPin(pin, app); });
}

void TaskbarStore::pin(const AppItem &app)
{
    // An item with no bundle identifier cannot be pinned, and an existing pin is not added twice.
    if (isPinned(app) || !app.bundleIdentifier)
        return;
    setPinnedApps(m_pinnedApps + QList<AppItem> { AppLists::pinFor(app) });
    // The new id is appended to the bar order, and written, only when the order does not already
    // hold it.
    if (!m_taskbarAppOrder.contains(app.id)) {
        setTaskbarAppOrder(m_taskbarAppOrder + QStringList { app.id });
        m_settingsWrites.write(key(SettingsKeys::taskbarOrder), m_taskbarAppOrder);
    }
    savePinnedApps();
}

void TaskbarStore::unpin(const AppItem &app)
{
    // Every pin matching the item is removed; the bar order keeps the id, and the pin list is
    // saved even when nothing was removed.
    QList<AppItem> kept = m_pinnedApps;
    kept.removeIf([&](const AppItem &pin) { return AppLists::matchesPin(pin, app); });
    setPinnedApps(kept);
    savePinnedApps();
}

bool TaskbarStore::isPinnedToStart(const AppItem &app) const
{
    // Start pins are matched by bundle identifier alone, so items without one never count as
    // pinned to Start.
    if (!app.bundleIdentifier)
        return false;
    return std::any_of(m_startPinnedApps.cbegin(), m_startPinnedApps.cend(),
        [&](const AppItem &pin) { return pin.bundleIdentifier == app.bundleIdentifier; });
}

void TaskbarStore::pinToStart(const AppItem &app)
{
    if (isPinnedToStart(app) || !app.bundleIdentifier)
        return;
    setStartPinnedApps(m_startPinnedApps + QList<AppItem> { AppLists::pinFor(app) });
    saveStartPinnedApps();
}

void TaskbarStore::unpinFromStart(const AppItem &app)
{
    if (!app.bundleIdentifier)
        return;
    QList<AppItem> kept = m_startPinnedApps;
    kept.removeIf([&](const AppItem &pin) { return pin.bundleIdentifier == app.bundleIdentifier; });
    setStartPinnedApps(kept);
    saveStartPinnedApps();
}

void TaskbarStore::reorderStartPinnedApps(const QStringList &ids)
{
    const QList<AppItem> reordered = AppLists::reorderedStartPins(m_startPinnedApps, ids);
    // An unchanged order emits nothing and writes nothing.
    if (reordered == m_startPinnedApps)
        return;
    setStartPinnedApps(reordered);
    saveStartPinnedApps();
}

void TaskbarStore::savePinnedApps()
{
    m_settingsWrites.writeList(key(SettingsKeys::pinnedApps), AppLists::bundleIdentifiers(m_pinnedApps));
}

void TaskbarStore::saveStartPinnedApps()
{
    m_settingsWrites.writeList(key(SettingsKeys::startPinnedApps), AppLists::bundleIdentifiers(m_startPinnedApps));
}

void TaskbarStore::recordRecentApp(const RunningApplication &application)
{
    // Uses the same filter as regularApplications, so background apps and this application never
    // become recents.
    if (application.activationPolicy != ActivationPolicy::Regular || application.bundleIdentifier.isEmpty()
        || application.bundleIdentifier == m_env.ownBundleIdentifier)
        return;
    const QStringList updated = AppLists::recentsAfterActivation(m_recentAppIdentifiers, application.bundleIdentifier);
    // When the activation does not change the list, no signal is sent and nothing is written.
    if (updated == m_recentAppIdentifiers)
        return;
    setRecentAppIdentifiers(updated);
    m_settingsWrites.write(key(SettingsKeys::recentApps), m_recentAppIdentifiers);
}

std::optional<AppItem> TaskbarStore::resolvedRecentApp(
    const QString &bundleIdentifier, const QHash<QString, AppItem> &installedByBundle) const
{
    // An installed app is preferred; otherwise the workspace location supplies a name from the
    // file name without its app extensions, and an identifier with no location gives no item.
    if (const auto found = installedByBundle.constFind(bundleIdentifier); found != installedByBundle.cend())
        return *found;
    const std::optional<QString> path = applicationLocation(bundleIdentifier);
    if (!path)
        return std::nullopt;
    const QString name = AppLists::nameWithoutAppExtensions(QFileInfo(*path).fileName());
    return AppItem { bundleIdentifier, name, bundleIdentifier, QUrl::fromLocalFile(*path), false, std::nullopt };
}

QList<AppItem> TaskbarStore::recentApps() const
{
    QHash<QString, AppItem> installedByBundle;
    // When several installed apps share a bundle identifier, the first in m_installedApps wins.
    for (const AppItem &app : m_installedApps) {
        if (app.bundleIdentifier && !installedByBundle.contains(*app.bundleIdentifier))
            installedByBundle.insert(*app.bundleIdentifier, app);
    }
    QList<AppItem> recents;
    // Candidates come from the stored recents together with the running apps; any candidate that
    // cannot be resolved is left out.
    for (const QString &identifier : AppLists::recentCandidates(m_recentAppIdentifiers, m_runningApps)) {
        if (auto app = resolvedRecentApp(identifier, installedByBundle))
            recents.append(std::move(*app));
    }
    return recents;
}

QList<AppItem> TaskbarStore::searchResults() const
{
    // Derived on each call from the installed apps and the current search text.
    return AppLists::searchResults(m_installedApps, m_storedSearchText);
}

void TaskbarStore::loadInstalledApps()
{
    // The loader is created and connected once; later calls reuse it, and results arrive through
    // its loaded signal.
    if (!m_installedAppsLoader) {
        m_installedAppsLoader = std::make_unique<InstalledAppsLoader>(m_env.bundles);
        connect(m_installedAppsLoader.get(), &InstalledAppsLoader::loaded, this, &TaskbarStore::setInstalledApps);
    }
    std::optional<QUrl> finder;
    // Finder's location is passed separately and is absent when the workspace cannot find it.
    if (const auto path = applicationLocation(QString::fromLatin1(AppLists::finderBundleIdentifier)))
        finder = QUrl::fromLocalFile(*path);
    m_installedAppsLoader->load(m_env.applicationFolders, finder);
}

// ---- Search ----------------------------------------------------------------

void TaskbarStore::setSearchText(const QString &text)
{
    publish(this, m_storedSearchText, text, &TaskbarStore::searchTextChanged);
}

// ---- Settings --------------------------------------------------------------

void TaskbarStore::setButtonAlignment(TaskbarButtonAlignment alignment)
{
    // The setting is written even when the alignment is unchanged.
    publish(this, m_buttonAlignment, alignment, &TaskbarStore::buttonAlignmentChanged);
    m_settingsWrites.write(key(SettingsKeys::buttonAlignment), rawValue(alignment));
}

void TaskbarStore::setShowStartButton(bool show)
{
    publish(this, m_showStartButton, show, &TaskbarStore::showStartButtonChanged);
    // Written on every call, like the other display flags.
    m_settingsWrites.write(key(SettingsKeys::showStartButton), show);
    // The Start menu hangs off the Start button; without the button it cannot stay.
    if (!show && m_flyouts.isStartMenuPresented())
        m_flyouts.dismissFlyouts();
}

void TaskbarStore::setShowSearch(bool show)
{
    publish(this, m_showSearch, show, &TaskbarStore::showSearchChanged);
    m_settingsWrites.write(key(SettingsKeys::showSearchButton), show);
}

void TaskbarStore::setKeepWindowOrder(bool keep)
{
    // An unchanged value returns early: no signal, no write and no change to the taps.
    if (keep == m_minimizeTakeover.keepsWindowOrder())
        return;
    m_minimizeTakeover.setKeepsWindowOrder(keep);
    emit keepWindowOrderChanged();
    m_settingsWrites.write(key(SettingsKeys::keepWindowOrder), keep);
    applyWindowOrderingPreference();
}

void TaskbarStore::setWindowPreviewSortOrder(WindowPreviewSortOrder order)
{
    if (order == m_windowPicker.sortOrder())
        return;
    // The picker takes the new order first, so the signal and the re-sort below both see it.
    m_windowPicker.setSortOrder(order);
    emit windowPreviewSortOrderChanged();
    m_settingsWrites.write(key(SettingsKeys::windowPreviewSortOrder), rawValue(order));
    // An open picker re-sorts at once.
    m_windowPicker.reorderWindowPreviews();
}

bool TaskbarStore::saveSettings()
{
    // Returns the result of retrying writes that failed earlier.
    return m_settingsWrites.retryFailed();
}

void TaskbarStore::applyWindowOrderingPreference()
{
    // Turning the preference on starts the taps if trusted; turning it off stops them and clears
    // any pending native minimize request and handoff.
    if (m_minimizeTakeover.keepsWindowOrder()) {
        startMinimizeInterceptorIfTrusted();
        return;
    }
    if (m_windowWatchers)
        m_windowWatchers->stopTaps();
    m_minimizeTakeover.setNativeMinimizeRequest(std::nullopt);
    m_minimizeTakeover.setPendingMinimizeHandoff(std::nullopt);
}

void TaskbarStore::startMinimizeInterceptorIfTrusted()
{
    // All three conditions must hold: the preference is on, the process is trusted, and watchers
    // exist.
    if (m_minimizeTakeover.keepsWindowOrder() && m_env.accessibility.isProcessTrusted() && m_windowWatchers)
        m_windowWatchers->startTaps();
}

// ---- Own windows -----------------------------------------------------------

WindowGuard &TaskbarStore::windowGuard() const
{
    // Without a guard in the environment the inert guard is used, so callers always get a
    // reference.
    return m_env.windowGuard ? *m_env.windowGuard : WindowGuard::inert();
}

void TaskbarStore::presentOnboarding()
{
    // Does nothing when the environment supplies no onboarding.
    if (m_env.onboarding)
        m_env.onboarding->presentOnboarding();
}

// ---- Plain setters -----------------------------------------------------------

void TaskbarStore::setFinderHasWindows(bool hasWindows)
{
    publishBarInput(m_finderHasWindows, hasWindows, &TaskbarStore::finderHasWindowsChanged);
}

void TaskbarStore::setSettingsWindowOpen(bool open)
{
    publishBarInput(m_isSettingsWindowOpen, open, &TaskbarStore::isSettingsWindowOpenChanged);
}

void TaskbarStore::setOnboardingOpen(bool open)
{
    publishBarInput(m_isOnboardingOpen, open, &TaskbarStore::isOnboardingOpenChanged);
}

void TaskbarStore::setOtherVelmoraWindowTitle(const std::optional<QString> &title)
{
    publishBarInput(m_otherVelmoraWindowTitle, title, &TaskbarStore::otherVelmoraWindowTitleChanged);
}

void TaskbarStore::setInspectedWindowCount(int count)
{
    // The inspected and adjusted counts are not bar inputs, so they use plain publish and never
    // rebuild the bar.
    publish(this, m_inspectedWindowCount, count, &TaskbarStore::inspectedWindowCountChanged);
}

void TaskbarStore::setAdjustedWindowCount(int count)
{
    publish(this, m_adjustedWindowCount, count, &TaskbarStore::adjustedWindowCountChanged);
}

void TaskbarStore::setPinnedApps(const QList<AppItem> &pins)
{
    publishBarInput(m_pinnedApps, pins, &TaskbarStore::pinnedAppsChanged);
}

void TaskbarStore::setStartPinnedApps(const QList<AppItem> &pins)
{
    // Start pins do not feed the bar, so changing them does not rebuild it.
    publish(this, m_startPinnedApps, pins, &TaskbarStore::startPinnedAppsChanged);
}

void TaskbarStore::setTaskbarAppOrder(const QStringList &order)
{
    publishBarInput(m_taskbarAppOrder, order, &TaskbarStore::taskbarAppOrderChanged);
}

void TaskbarStore::setRunningApps(const QList<AppItem> &apps)
{
    publishBarInput(m_runningApps, apps, &TaskbarStore::runningAppsChanged);
}

void TaskbarStore::setInstalledApps(const QList<AppItem> &apps)
{
    // Not a bar input; recentApps and searchResults read it each time they are called.
    publish(this, m_installedApps, apps, &TaskbarStore::installedAppsChanged);
}

void TaskbarStore::setRecentAppIdentifiers(const QStringList &ids)
{
    // Callers write the recents to settings themselves after publishing them.
    publish(this, m_recentAppIdentifiers, ids, &TaskbarStore::recentAppIdentifiersChanged);
}

void TaskbarStore::setTaskManagerOpen(bool open)
{
    publishBarInput(m_isTaskManagerOpen, open, &TaskbarStore::isTaskManagerOpenChanged);
}

} // namespace Velmora
