/*
 * Focuses, restores and minimizes other applications' windows for the window picker, through
 * accessibility writes and the window guard. Blocking calls go to the background runner: run's
 * first callback does the work off the calling path, and the second receives its result. After a
 * focus or restore, armNativeMinimizeRequest records the window's minimize button and the
 * application that was in front, for the keep-window-order takeover. Minimizing presses that
 * button itself when a window below is known, and otherwise falls back to Command-M. The
 * application pressed from while a flyout opened is held in m_flyoutPressSource for a short time.
 */
#include "store/windowactions.h"

#include "platform/accessibility.h"
#include "platform/axnames.h"
#include "platform/clock.h"
#include "platform/sleeper.h"
#include "platform/waitbudget.h"
#include "platform/workspace.h"
#include "services/axreads.h"
#include "services/dockminimizedwindows.h"
#include "services/messagingtimeoutscope.h"
#include "store/keystrokes.h"
#include "store/minimizetakeover.h"
#include "store/ownwindowshost.h"
#include "store/stillrunning.h"
#include "store/windowguard.h"
#include "store/windowpicker.h"
#include "store/windowpreviewcache.h"

#include <algorithm>

namespace Velmora {

namespace {

void setFlag(Accessibility &accessibility, const AXElement &element, const QString &attribute, bool value)
{
    // Writes to another application's window are fire-and-forget: what
    // counts is checked where it decides something.
    accessibility.setAttributeValue(element, attribute, AXValue::fromBool(value));
}

} // namespace

// Keeps references to the guard, cache, picker and takeover, so each must outlive this object.
WindowActions::WindowActions(
    Services services, WindowGuard &guard, WindowPreviewCache &cache, WindowPicker &picker, MinimizeTakeover &takeover)
    : m_services(std::move(services))
    , m_guard(guard)
    , m_cache(cache)
    , m_picker(picker)
    , m_takeover(takeover)
    , m_background(m_services.backgroundRunner)
{
}

WindowActions::~WindowActions()
{
    // Background work captures references to the accessibility service and the guard, and its
    // completions capture this, so every task must end before the members go.
    m_background.waitForDone();
}

bool WindowActions::isThisProcess(const RunningApplication &application) const
{
    // Decides whether a window is the product's own: those go through OwnWindowsHost, not
    // accessibility.
    return application.processIdentifier == m_services.workspace.currentProcessIdentifier();
}

void WindowActions::bringProcessForward(qint32 processIdentifier)
{
    m_guard.makeFrontmost(processIdentifier);
}

// Takes one of three paths: the application's own activation, focusing a window already on screen,
// or restoring a minimized or hidden one.
void WindowActions::focusRequestedWindow(
    const WindowPreviewItem &preview, const RunningApplication &application, bool useNativeRestoreActivation)
{
    const Services &env = m_services;
    Accessibility &accessibility = env.accessibility;
    WindowGuard &guard = m_guard;
    const AXElement &element = preview.accessibilityElement;
    const qint32 pid = application.processIdentifier;

    // Read before unhiding or activating, since both change which application is frontmost.
    const std::optional<RunningApplication> previous = applicationBeforeFlyoutAction();
    const std::optional<RunningApplication> now = env.workspace.application(pid);
    // The workspace's current state wins over the possibly older snapshot in `application`.
    const bool wasHidden = now ? now->isHidden : application.isHidden;
    if (wasHidden)
        env.workspace.unhide(pid);
    const WaitBudget budget(env.clock, ApplicationWaits::actionBudgetMs);
    // We are about to move the window ourselves.
    emit windowAboutToMove(element);
    MessagingTimeoutScope scope(accessibility, mainThreadTimeoutSeconds);
    scope.limit(element);

    if (useNativeRestoreActivation) {
        // The application's own activation restores its only window best.
        setFlag(accessibility, element, AXNames::Main, true);
        env.workspace.activate(pid, Workspace::ActivateAllWindows);
        setFlag(accessibility, element, AXNames::Minimized, false);
        setFlag(accessibility, element, AXNames::Focused, true);
        armNativeMinimizeRequest(preview, application, previous);
        return;
    }

    // With a window ID the guard decides; without one the preview's minimized flag does, so an
    // ID-less preview that is not minimized counts as on screen.
    const bool onScreen = preview.windowID ? guard.isOnScreen(*preview.windowID) : !preview.isMinimized;
    if (onScreen) {
        setFlag(accessibility, element, AXNames::Minimized, false);
        setFlag(accessibility, element, AXNames::Main, true);
        setFlag(accessibility, element, AXNames::Focused, true);
        if (preview.windowID)
            guard.watchFocus(element, *preview.windowID, application);
        // The whole application is activated when there is no window ID, when the window is the
        // product's own, or when the guard could not focus the window.
        if (!preview.windowID || isThisProcess(application) || !guard.focus(*preview.windowID, application))
            env.workspace.activate(pid, 0);
        accessibility.performAction(element, AXNames::Raise);
        armNativeMinimizeRequest(preview, application, previous);
        return;
    }

    // Only when another application covered the spot and the window is minimized or has no ID does
    // a restore need guarding.
    if (previous && (!preview.windowID || preview.isMinimized) && previous->processIdentifier != pid) {
        // The window that covers the spot now must stay where it is while the
        // restored window's siblings try to rise with it.
        const QList<WindowGuard::StackEntry> stack = guard.stackEntries();
        const auto covered = std::find_if(stack.cbegin(), stack.cend(), [&](const WindowGuard::StackEntry &entry) {
            return entry.processIdentifier == previous->processIdentifier;
        });
        const qint32 own = env.workspace.currentProcessIdentifier();
        // Skipped when either side is this process.
        if (covered != stack.cend() && pid != own && previous->processIdentifier != own)
            guard.watchRestore(element, preview.windowID, application, cachedWindowIDs(application),
                covered->windowID, *previous);
    }
    // A hidden application was just unhidden, so the Dock restore is not allowed for it: wasHidden
    // true passes false here.
    restoreMinimizedWindow(preview, application, previous, !wasHidden);
}

void WindowActions::restoreOwnWindow(const WindowPreviewItem &preview)
{
    OwnWindowsHost *host = m_services.ownWindows;
    // Without a host or a window ID nothing happens, and no minimize request is armed.
    if (!host || !preview.windowID)
        return;
    host->show(*preview.windowID);
    host->activate();
}

void WindowActions::restoreMinimizedWindow(const WindowPreviewItem &preview, const RunningApplication &application,
    const std::optional<RunningApplication> &previousApplication, bool allowsDockRestore)
{
    if (isThisProcess(application)) {
        restoreOwnWindow(preview);
        return;
    }
    // A tile stands for a window only by its title: with two minimized
    // windows of that title the Dock could restore the wrong one.
    bool titleIsShared = false;
    // For example, two minimized windows both titled "Untitled" make titleIsShared true, and the
    // Dock is then not used.
    if (const WindowPreviewCache::Entry *entry = m_cache.entry(application.processIdentifier)) {
        titleIsShared = std::any_of(entry->previews.cbegin(), entry->previews.cend(), [&](const WindowPreviewItem &other) {
            return other.id != preview.id && other.isMinimized && other.title == preview.title;
        });
    }
    const Services &env = m_services;
    Accessibility &accessibility = env.accessibility;
    WindowGuard &guard = m_guard;
    DockMinimizedWindows *dock = allowsDockRestore && !titleIsShared ? env.dockMinimizedWindows : nullptr;
    const AXElement element = preview.accessibilityElement;
    const QString title = preview.title;
    const qint32 pid = application.processIdentifier;
    // The work copies the element, title and pid and holds the services by reference; it returns
    // true on every path, and the completion ignores the value.
    m_background.run<bool>(
        this,
        [&accessibility, &guard, dock, element, title, pid] {
            const std::optional<bool> minimized = AXReads::boolean(accessibility, element, AXNames::Minimized);
            // Compared with false so that a failed read (no value) falls through to a full
            // restore.
            if (minimized == false) {
                // Restored meanwhile: only bring it forward.
                setFlag(accessibility, element, AXNames::Main, true);
                accessibility.performAction(element, AXNames::Raise);
                guard.makeFrontmost(pid);
                return true;
            }
            if (dock) {
                // When the Dock has no tile of that title, the accessibility writes below restore
                // the window instead.
                if (const std::optional<AXElement> tile = dock->item(title)) {
                    accessibility.performAction(*tile, AXNames::Press);
                    return true;
                }
            }
            // Unminimized first, then made main, then its process frontmost, then focused and
            // raised.
            setFlag(accessibility, element, AXNames::Minimized, false);
            setFlag(accessibility, element, AXNames::Main, true);
            guard.makeFrontmost(pid);
            setFlag(accessibility, element, AXNames::Focused, true);
            accessibility.performAction(element, AXNames::Raise);
            return true;
        },
        [this, preview, application, previousApplication](bool) {
            // Armed only after the restore finished, with the application that was in front
            // before.
            armNativeMinimizeRequest(preview, application, previousApplication);
        });
}

// Arms the takeover only while keepWindowOrder is on and the earlier application differs from this
// one, is a regular application and still runs; every other case, and any failed read, clears the
// request.
void WindowActions::armNativeMinimizeRequest(const WindowPreviewItem &preview, const RunningApplication &application,
    const std::optional<RunningApplication> &previousApplication)
{
    const auto disarm = [this] { m_takeover.setNativeMinimizeRequest(std::nullopt); };
    if (!m_takeover.keepsWindowOrder() || !previousApplication
        || previousApplication->processIdentifier == application.processIdentifier
        || previousApplication->activationPolicy != ActivationPolicy::Regular
        || !isStillRunning(m_services.workspace, *previousApplication)) {
        disarm();
        return;
    }
    Accessibility &accessibility = m_services.accessibility;
    const WaitBudget budget(m_services.clock, ApplicationWaits::actionBudgetMs);
    MessagingTimeoutScope scope(accessibility, mainThreadTimeoutSeconds);
    // The minimize button's frame comes from two reads, position and size; either missing disarms.
    const std::optional<AXElement> button
        = AXReads::element(accessibility, scope.limit(preview.accessibilityElement), AXNames::MinimizeButton);
    if (!button) {
        disarm();
        return;
    }
    scope.limit(*button);
    const std::optional<QPointF> position = AXReads::point(accessibility, *button, AXNames::Position);
    const std::optional<QSizeF> size = position ? AXReads::size(accessibility, *button, AXNames::Size) : std::nullopt;
    if (!position || !size) {
        disarm();
        return;
    }
    NativeMinimizeRequest request;
    request.button = *button;
    request.targetProcessIdentifier = application.processIdentifier;
    request.windowID = preview.windowID;
    request.minimizeButtonFrame = QRectF(*position, *size);
    request.previousApplication = previousApplication;
    m_takeover.setNativeMinimizeRequest(request);
}

// True only for the front window of the application that was in front, with no earlier window in
// the stack overlapping it.
bool WindowActions::isFocusedWindow(const WindowPreviewItem &preview, const RunningApplication &application) const
{
    const std::optional<RunningApplication> previous = applicationBeforeFlyoutAction();
    if (!previous || previous->processIdentifier != application.processIdentifier || application.isHidden
        || !preview.windowID)
        return false;
    // The application's front window, and nothing in front of it covers any
    // of it: a person who picks a covered window wants it in front, not gone.
    QList<QRectF> inFront;
    // Walks the stack front to back, collecting the bounds of windows in front; the first entry of
    // this application decides. If its window 7 is the preview's but another application's window
    // overlaps it, the answer is false.
    for (const WindowGuard::StackEntry &entry : m_guard.stackEntries()) {
        if (entry.processIdentifier == application.processIdentifier) {
            return entry.windowID == *preview.windowID
                && std::none_of(inFront.cbegin(), inFront.cend(),
                    [&](const QRectF &bounds) { return bounds.intersects(entry.bounds); });
        }
        inFront.append(entry.bounds);
    }
    // No window of the application is in the stack.
    return false;
}

// The frontmost application when it is not this process; else the one recorded at a flyout press,
// if recorded less than flyoutPressValidityMs ago and still running; else the frontmost as it is,
// which may be this process or none.
std::optional<RunningApplication> WindowActions::applicationBeforeFlyoutAction() const
{
    const Services &env = m_services;
    const std::optional<RunningApplication> front = env.workspace.frontmostApplication();
    if (front && front->processIdentifier != env.workspace.currentProcessIdentifier())
        return front;
    if (m_flyoutPressSource && env.clock.monotonicMs() - m_flyoutPressSource->second < flyoutPressValidityMs
        && isStillRunning(m_services.workspace, m_flyoutPressSource->first))
        return m_flyoutPressSource->first;
    return front;
}

void WindowActions::recordFlyoutPress(const RunningApplication &application)
{
    // Stamped on the monotonic clock, against which applicationBeforeFlyoutAction measures the
    // validity window.
    m_flyoutPressSource = std::make_pair(application, m_services.clock.monotonicMs());
}

QSet<quint32> WindowActions::cachedWindowIDs(const RunningApplication &application) const
{
    return m_cache.cachedWindowIDs(application.processIdentifier);
}

// Presses the window's own minimize button only while keepWindowOrder is on, no other application
// is frontmost and the window has an ID; any failed step falls back to minimizeNatively.
void WindowActions::minimizeFocusedWindow(const WindowPreviewItem &preview, const RunningApplication &application)
{
    const Services &env = m_services;
    Accessibility &accessibility = env.accessibility;
    WindowGuard &guard = m_guard;
    const qint32 own = env.workspace.currentProcessIdentifier();
    const auto fallBack = [&] { minimizeNatively(preview, application); };

    const std::optional<RunningApplication> front = env.workspace.frontmostApplication();
    if (!m_takeover.keepsWindowOrder() || (front && front->processIdentifier != own) || !preview.windowID)
        return fallBack();
    const quint32 windowID = *preview.windowID;
    const WaitBudget budget(env.clock, ApplicationWaits::actionBudgetMs);
    std::optional<AXElement> button;
    {
        MessagingTimeoutScope scope(accessibility, mainThreadTimeoutSeconds);
        button = AXReads::element(accessibility, scope.limit(preview.accessibilityElement), AXNames::MinimizeButton);
        // A button reported disabled is dropped; a failed read of Enabled keeps it.
        if (button && AXReads::boolean(accessibility, scope.limit(*button), AXNames::Enabled) == false)
            button.reset();
    }
    if (!button)
        return fallBack();

    const QList<WindowGuard::StackEntry> entries = guard.stackEntries();
    const std::optional<qsizetype> index = WindowGuard::indexOf(entries, windowID);
    const std::optional<WindowGuard::StackEntry> below
        = index ? guard.windowBelow(*index, entries, own) : std::nullopt;
    if (!below)
        return fallBack();

    std::function<void()> watch;
    // When the next window down is the same application's, the guard watches for that window
    // taking the front; otherwise the takeover watches a request naming the application below.
    if (below->processIdentifier == application.processIdentifier) {
        // The application's next window takes the front; its siblings stay.
        const QList<WindowPreviewItem> previews
            = m_picker.orderedWindowPreviews(m_cache.cachedOrFetchedWindowPreviews(application));
        const auto next = std::find_if(previews.cbegin(), previews.cend(),
            [&](const WindowPreviewItem &candidate) { return candidate.windowID == below->windowID; });
        // The window below must also be among the picker's ordered previews, or the minimize falls
        // back.
        if (next == previews.cend())
            return fallBack();
        const AXElement nextElement = next->accessibilityElement;
        const quint32 nextID = below->windowID;
        watch = [this, windowID, application, nextElement, nextID] {
            // Checked again when the watch runs, after the press.
            if (!isThisProcess(application))
                m_guard.watchMinimize(windowID, application, nextElement, nextID);
        };
    } else {
        const std::optional<RunningApplication> applicationBelow = guard.applicationBelow(*index, entries);
        if (!applicationBelow)
            return fallBack();
        NativeMinimizeRequest request;
        request.targetProcessIdentifier = application.processIdentifier;
        request.windowID = windowID;
        request.previousApplication = applicationBelow;
        watch = [this, request, application] { m_takeover.watchMinimize(request, application, true); };
    }

    // Any request armed by an earlier focus is cleared before the press.
    m_takeover.setNativeMinimizeRequest(std::nullopt);
    const AXElement pressed = *button;
    m_background.run<bool>(
        this,
        [&accessibility, pressed] {
            MessagingTimeoutScope scope(accessibility, buttonPressTimeoutSeconds);
            // The press runs in the background under its own timeout, buttonPressTimeoutSeconds.
            const AXError result = accessibility.performAction(scope.limit(pressed), AXNames::Press);
            // "Cannot complete" comes back from an application that minimized
            // the window but answered late.
            return result == AXError::Success || result == AXError::CannotComplete;
        },
        [this, watch, preview, application](bool done) {
            // Only a successful press starts the watch; a failed one falls back to Command-M.
            if (done)
                watch();
            else
                minimizeNatively(preview, application);
        });
}

// Focuses the window through the guard, or brings the whole process forward, waits in the
// background for the process to become frontmost, then posts Command-M to it.
void WindowActions::minimizeNatively(const WindowPreviewItem &preview, const RunningApplication &application)
{
    const Services &env = m_services;
    const qint32 pid = application.processIdentifier;
    if (!preview.windowID || !m_guard.focus(*preview.windowID, application))
        bringProcessForward(pid);
    Accessibility &accessibility = env.accessibility;
    const Clock &clock = env.clock;
    Sleeper *sleeper = env.sleeper;
    m_background.run<bool>(
        this,
        [&accessibility, &clock, sleeper, pid] {
            // The wait's outcome is not checked: the keystroke is posted either way.
            ApplicationWaits::waitUntilFrontmost(accessibility, clock, sleeper, pid, true);
            return true;
        },
        [this, pid](bool) { Keystrokes::postCommandM(m_services.eventTaps, pid); });
}

} // namespace Velmora
