/*
 * Simulated desktop behind one facade: nearly every method runs a lambda through withLock, which
 * hands it the SimDesktopParts under the desktop's lock, and the lambda forwards to one part, with
 * world answering reads and parts such as lifecycle, activation, spaces, transitions, input and
 * registry making changes. Changes that views must notice also call host.changed inside the same
 * lock. Code from outside the desktop, such as tap callbacks, the blocking wait and tap gates,
 * runs only after the lock is released, so it may call back in. Timed work goes through m_host,
 * driven by the clock and scheduler passed in.
 */
#include "platform/sim/simdesktop.h"

#include "platform/waitbudget.h"

#include "platform/sim/virtualclock.h"

namespace Velmora::Sim {

// The host is built on m_lock and the parts on the host; attach then gives the host the parts, so
// only from that point can the host reach them, and the self process is put in place last, under
// the lock like any other change.
SimDesktop::SimDesktop(Clock &clock, Scheduler &scheduler, BlockingWait blockingWait, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_blockingWait(std::move(blockingWait))
    , m_host(*this, clock, scheduler, m_lock)
    , m_parts(m_host)
{
    // Registered so RunningApplication can be carried by queued signal connections and in a
    // QVariant.
    qRegisterMetaType<Velmora::RunningApplication>();
    m_host.attach(m_parts);
    withLock([](SimDesktopParts &d) { d.lifecycle.ensureSelfProcess(); });
}

// With a VirtualClock the same object is both clock and scheduler, and a blocking wait only
// elapses virtual time instead of sleeping; the lambda keeps a reference to the clock, so the
// clock must outlive the desktop.
SimDesktop::SimDesktop(VirtualClock &clock, QObject *parent)
    : SimDesktop(clock, clock, [&clock](qint64 ms) { clock.elapse(ms); }, parent)
{
}

SimDesktop::~SimDesktop() = default;

// --- Set-up -------------------------------------------------------------------

void SimDesktop::clear()
{
    // The set-up methods share one pattern: reads come from world, changes go through the part
    // that owns them, and each is done under a single lock, so no caller sees a change half made.
    withLock([](SimDesktopParts &d) { d.lifecycle.clear(); });
}

qint32 SimDesktop::selfPid() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.selfPid(); });
}

void SimDesktop::setSelfPid(qint32 pid)
{
    withLock([&](SimDesktopParts &d) { d.lifecycle.setSelfPid(pid); });
}

qint32 SimDesktop::addProcess(SimProcess process)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.addProcess(std::move(process)); });
}

quint32 SimDesktop::addWindow(SimWindow window)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.addWindow(std::move(window)); });
}

bool SimDesktop::removeWindow(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.removeWindow(number); });
}

void SimDesktop::addInstalledApplication(const SimInstalledApplication &application)
{
    // These setters write world directly and, unlike the permission and preference setters below,
    // call no host.changed.
    withLock([&](SimDesktopParts &d) { d.world.installedApplications().append(application); });
}

QList<SimInstalledApplication> SimDesktop::installedApplications() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.installedApplications(); });
}

void SimDesktop::setFavoriteFolders(const QList<FavoriteFolderEntry> &folders)
{
    withLock([&](SimDesktopParts &d) { d.world.favoriteFolders() = folders; });
}

QList<FavoriteFolderEntry> SimDesktop::favoriteFolders() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.favoriteFolders(); });
}

std::optional<SimProcess> SimDesktop::process(qint32 pid) const
{
    return withLock([&](const SimDesktopParts &d) {
        const SimProcess *found = d.world.process(pid);
        // The process is copied out while locked, so the caller keeps a snapshot later changes
        // can't alter; a null lookup gives nullopt.
        return found ? std::optional(*found) : std::nullopt;
    });
}

QList<SimProcess> SimDesktop::processes() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.processes(); });
}

std::optional<SimWindow> SimDesktop::window(quint32 number) const
{
    return withLock([&](const SimDesktopParts &d) {
        const SimWindow *found = d.world.window(number);
        return found ? std::optional(*found) : std::nullopt;
    });
}

QList<SimWindow> SimDesktop::windows() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.windows(); });
}

void SimDesktop::forEachWindow(const std::function<void(const SimWindow &)> &visit) const
{
    // visit runs with the lock held, unlike the tap callbacks, which run only after it is
    // released.
    withLock([&](const SimDesktopParts &d) { d.world.forEachWindow(visit); });
}

QList<quint32> SimDesktop::stackingOrder() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.stackingOrder(); });
}

bool SimDesktop::updateWindow(quint32 number, const std::function<void(SimWindow &)> &change)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.updateWindow(number, change); });
}

bool SimDesktop::updateProcess(qint32 pid, const std::function<void(SimProcess &)> &change)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.updateProcess(pid, change); });
}

void SimDesktop::setStackingOrder(const QList<quint32> &frontToBack)
{
    withLock([&](SimDesktopParts &d) { d.lifecycle.setStackingOrder(frontToBack); });
}

void SimDesktop::setHung(qint32 pid, bool hung)
{
    // Goes through updateProcess and drops its bool, so nothing tells the caller whether pid was
    // known.
    updateProcess(pid, [hung](SimProcess &p) { p.hung = hung; });
}

void SimDesktop::setBusyFor(qint32 pid, qint64 ms)
{
    // Stored as a monotonic deadline, not a length: at 1000 ms, setBusyFor(pid, 250) stores 1250,
    // so the busy spell ends as the clock moves, with no further call. The clock is read before
    // the lock is taken.
    const qint64 until = m_clock.monotonicMs() + ms;
    updateProcess(pid, [until](SimProcess &p) { p.busyUntilMs = until; });
}

void SimDesktop::setAnswerDelay(qint32 pid, qint64 ms)
{
    // Negative delays are clamped: -50 stores 0, while 300 stores 300.
    updateProcess(pid, [ms](SimProcess &p) { p.answerDelayMs = std::max<qint64>(0, ms); });
}

qint64 SimDesktop::busyRemainingMs(qint32 pid) const
{
    return withLock([&](const SimDesktopParts &d) { return d.lifecycle.busyRemainingMs(pid); });
}

int SimDesktop::currentSpace() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.currentSpace(); });
}

void SimDesktop::setCurrentSpace(int space)
{
    // Space changes go through spaces rather than world, as do the full-screen changes below.
    withLock([&](SimDesktopParts &d) { d.spaces.setCurrentSpace(space); });
}

int SimDesktop::spaceShownOn(quint32 displayId) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.spaceShownOn(displayId); });
}

bool SimDesktop::setFullScreen(quint32 number, bool on)
{
    return withLock([&](SimDesktopParts &d) { return d.spaces.setFullScreen(number, on); });
}

QList<SimFullScreenSpace> SimDesktop::fullScreenSpaces() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.fullScreenSpaces().values(); });
}

void SimDesktop::addFullScreenSpace(const SimFullScreenSpace &space, bool shown)
{
    withLock([&](SimDesktopParts &d) { d.spaces.addFullScreenSpace(space, shown); });
}

QList<DisplayInfo> SimDesktop::displays() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.displays(); });
}

void SimDesktop::setDisplays(const QList<DisplayInfo> &displays)
{
    withLock([&](SimDesktopParts &d) { d.screens.setDisplays(displays); });
}

QPointF SimDesktop::pointer() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.pointer(); });
}

void SimDesktop::setPointer(const QPointF &globalPoint)
{
    withLock([&](SimDesktopParts &d) { d.world.setPointer(globalPoint); });
}

bool SimDesktop::isAccessibilityTrusted() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().accessibilityTrusted; });
}

void SimDesktop::setAccessibilityTrusted(bool trusted)
{
    // The flag and host.changed happen under one lock; the prompt and request setters below change
    // their flags without calling it.
    withLock([&](SimDesktopParts &d) {
        d.world.permissions().accessibilityTrusted = trusted;
        d.host.changed();
    });
}

SimDesktop::Permission SimDesktop::screenCaptureAccess() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().screenCapture; });
}

void SimDesktop::setScreenCaptureAccess(Permission permission)
{
    withLock([&](SimDesktopParts &d) {
        // Screen-capture access is set through settingsPane, not written into world as
        // accessibility is.
        d.settingsPane.setScreenCaptureAccess(permission);
        d.host.changed();
    });
}

void SimDesktop::setGrantsScreenCaptureOnRequest(bool grants)
{
    withLock([&](SimDesktopParts &d) { d.world.permissions().grantsScreenCaptureOnRequest = grants; });
}

bool SimDesktop::grantsScreenCaptureOnRequest() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().grantsScreenCaptureOnRequest; });
}

void SimDesktop::setGrantsAccessibilityOnPrompt(bool grants)
{
    withLock([&](SimDesktopParts &d) { d.world.permissions().grantsAccessibilityOnPrompt = grants; });
}

bool SimDesktop::grantsAccessibilityOnPrompt() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().grantsAccessibilityOnPrompt; });
}

void SimDesktop::openSystemSettings(const QString &anchor)
{
    // Only emits a signal: no lock is taken and no state changes; spreadWindows does the same.
    emit systemSettingsOpened(anchor);
}

void SimDesktop::spreadWindows(qint32 pid)
{
    emit windowsSpread(pid);
}

bool SimDesktop::screenCapturePreflight() const
{
    // Preflight is answered by settingsPane, not read from world as screenCaptureAccess is.
    return withLock([](const SimDesktopParts &d) { return d.settingsPane.screenCapturePreflight(); });
}

bool SimDesktop::screenCaptureAwaitsRestart() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().screenCaptureAwaitsRestart; });
}

void SimDesktop::setScreenCaptureAwaitsRestart()
{
    withLock([](SimDesktopParts &d) {
        d.settingsPane.grantedAwaitingRestart();
        d.host.changed();
    });
}

void SimDesktop::grantScreenCaptureInSettings()
{
    withLock([](SimDesktopParts &d) { d.settingsPane.grantScreenCapture(); });
}

void SimDesktop::grantAccessibilityInSettings()
{
    withLock([](SimDesktopParts &d) { d.settingsPane.grantAccessibility(); });
}

void SimDesktop::relaunch()
{
    withLock([](SimDesktopParts &d) { d.settingsPane.relaunched(); });
}

bool SimDesktop::reducesMotion() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.reducesMotion(); });
}

void SimDesktop::setReducesMotion(bool reduces)
{
    withLock([&](SimDesktopParts &d) { d.world.setReducesMotion(reduces); });
}

bool SimDesktop::postEventAccess() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.permissions().postEventAccess; });
}

void SimDesktop::setPostEventAccess(bool allowed)
{
    withLock([&](SimDesktopParts &d) { d.world.permissions().postEventAccess = allowed; });
}

bool SimDesktop::isPrivateFunctionAvailable(const QString &name) const
{
    // Availability is kept as a collection of missing names, so any name never marked unavailable
    // counts as available.
    return withLock([&](const SimDesktopParts &d) { return !d.world.missingPrivateFunctions().contains(name); });
}

void SimDesktop::setPrivateFunctionAvailable(const QString &name, bool available)
{
    withLock([&](SimDesktopParts &d) { d.world.setPrivateFunctionAvailable(name, available); });
}

QStringList SimDesktop::missingPrivateFunctions() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.missingPrivateFunctionNames(); });
}

QVariant SimDesktop::preference(const QString &domain, const QString &key) const
{
    // An unknown domain gives an empty map, so an unknown domain or key reads back as an invalid
    // QVariant.
    return withLock([&](const SimDesktopParts &d) { return d.world.preferences().value(domain).value(key); });
}

void SimDesktop::setPreference(const QString &domain, const QString &key, const QVariant &value)
{
    withLock([&](SimDesktopParts &d) {
        d.world.setPreference(domain, key, value);
        d.host.changed();
    });
}

void SimDesktop::reloadDockPreferences()
{
    withLock([](SimDesktopParts &d) {
        // A running dock is passed through started again with its own pid; a stopped one is left
        // alone, but host.changed is called either way.
        if (d.dock.isRunning())
            d.dock.started(d.dock.pid());
        d.host.changed();
    });
}

QMap<QString, QVariantMap> SimDesktop::preferences() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.preferences(); });
}

SimKnobs SimDesktop::knobs() const
{
    return withLock([](const SimDesktopParts &d) { return d.knobs; });
}

void SimDesktop::setKnobs(const SimKnobs &knobs)
{
    withLock([&](SimDesktopParts &d) { d.knobs = knobs; });
}

// --- What happens on the desktop ----------------------------------------------

std::optional<qint32> SimDesktop::frontmostPid() const
{
    return withLock([](const SimDesktopParts &d) { return d.world.frontmost(); });
}

bool SimDesktop::activate(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.activate(pid); });
}

bool SimDesktop::makeFrontmost(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.makeFrontmost(pid); });
}

bool SimDesktop::focusWindow(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.focusWindow(number); });
}

bool SimDesktop::raiseWindow(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.raiseWindow(number); });
}

bool SimDesktop::placeInFrontOfSiblings(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.placeInFrontOfSiblings(number); });
}

bool SimDesktop::moveWindow(quint32 number, const QRectF &bounds)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.moveWindow(number, bounds); });
}

bool SimDesktop::hide(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.hide(pid); });
}

bool SimDesktop::unhide(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.unhide(pid); });
}

bool SimDesktop::terminate(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.terminate(pid); });
}

void SimDesktop::killProcess(qint32 pid)
{
    withLock([&](SimDesktopParts &d) { d.lifecycle.killProcess(pid); });
}

void SimDesktop::killAll(const QString &name)
{
    withLock([&](SimDesktopParts &d) { d.lifecycle.killAll(name); });
}

bool SimDesktop::beginMinimize(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.transitions.beginMinimize(number); });
}

bool SimDesktop::beginRestore(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.transitions.beginRestore(number); });
}

bool SimDesktop::beginClose(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.transitions.beginClose(number); });
}

bool SimDesktop::answerSheet(quint32 number, bool close)
{
    return withLock([&](SimDesktopParts &d) { return d.transitions.answerSheet(number, close); });
}

bool SimDesktop::frontProcess(qint32 pid, quint32 window, quint32 options)
{
    return withLock([&](SimDesktopParts &d) { return d.activation.frontProcess(pid, window, options); });
}

void SimDesktop::postEventRecord(qint32 pid, const QByteArray &record)
{
    withLock([&](SimDesktopParts &d) { d.activation.eventRecord(pid, record); });
}

bool SimDesktop::runCommand(qint32 pid, const QString &command)
{
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.runCommand(pid, command); });
}

void SimDesktop::launch(const QString &bundlePath, bool activates,
                        std::function<void(std::optional<qint32> pid)> completion)
{
    withLock([&](SimDesktopParts &d) { d.lifecycle.launch(bundlePath, activates, std::move(completion)); });
}

// --- User input ----------------------------------------------------------------

bool SimDesktop::pressKey(const KeyEvent &event)
{
    // Runs in two locked steps with the taps in between: the input is noted and the enabled key
    // taps and knobs are copied, the taps then run unlocked so they may call back in, and only
    // when passesKeyTaps returns true is the key handed to the frontmost process under a fresh
    // lock.
    const auto [taps, knobs] = withLock([&](SimDesktopParts &d) {
        d.input.noteInput({event.type, d.world.pointer(), event.flags, event.keyCode, m_clock.monotonicMs()});
        // Taps are consulted only for KeyDown; every other key type is checked against an empty
        // list.
        return std::pair(event.type == InputEventType::KeyDown ? d.input.enabledKeyTaps() : QList<KeyTap>(), d.knobs);
    });
    // setTapEnabled takes the lock itself, and the lock is free while passesKeyTaps runs, so a tap
    // can be switched off from inside it.
    const auto turnOff = [this](quint64 tap) { setTapEnabled(tap, false); };
    if (!SimInput::passesKeyTaps(taps, event, knobs, turnOff))
        return false;
    return withLock([&](SimDesktopParts &d) { return d.lifecycle.handleKeyOfFrontmost(event); });
}

void SimDesktop::deliverKey(qint32 pid, const KeyEvent &event)
{
    // Unlike pressKey, goes straight to pid: no taps run and nothing is noted as input.
    withLock([&](SimDesktopParts &d) { d.lifecycle.handleKey(pid, event); });
}

void SimDesktop::click(const QPointF &globalPoint)
{
    // A click is a down and then an up at the same point, each through the whole of mouseEvent.
    mouseEvent(InputEventType::LeftMouseDown, globalPoint);
    mouseEvent(InputEventType::LeftMouseUp, globalPoint);
}

void SimDesktop::mouseEvent(InputEventType type, const QPointF &globalPoint)
{
    // Under the lock the event is noted, the pointer moved and the taps for this type copied; the
    // taps then run unlocked, and transitions sees the button under a new lock only after every
    // tap has run.
    const QList<MouseTap> taps = withLock([&](SimDesktopParts &d) {
        d.input.noteInput({type, globalPoint, 0, 0, m_clock.monotonicMs()});
        d.world.setPointer(globalPoint);
        return d.input.mouseTapsFor(type);
    });
    for (const MouseTap &tap : taps)
        SimInput::dispatch(tap, {type, globalPoint});
    withLock([&](SimDesktopParts &d) { d.transitions.mouseButton(type, globalPoint); });
}

qint64 SimDesktop::lastInputMs(std::optional<InputEventType> type) const
{
    return withLock([&](const SimDesktopParts &d) { return d.input.lastInputMs(type); });
}

quint32 SimDesktop::pressedMouseButtons() const
{
    return withLock([](const SimDesktopParts &d) { return d.input.pressedMouseButtons(); });
}

std::optional<InputEvent> SimDesktop::currentEvent() const
{
    return withLock([](const SimDesktopParts &d) { return d.input.currentEvent(); });
}

void SimDesktop::disableEventTaps(InputEventType reason)
{
    // disableAll hands back the taps it disabled; they are told outside the lock, and pointer()
    // takes the lock again on its own.
    const auto taps = withLock([](SimDesktopParts &d) { return d.input.disableAll(); });
    SimInput::tellDisabled(taps, reason, pointer());
}

// --- Failures and the log ----------------------------------------------------------

void SimDesktop::injectFailure(const SimFailure &failure)
{
    withLock([&](SimDesktopParts &d) { d.failures.inject(failure); });
}

void SimDesktop::clearFailures()
{
    withLock([](SimDesktopParts &d) { d.failures.clear(); });
}

std::optional<SimFailure> SimDesktop::takeFailure(const QString &operation, const QString &name, qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.failures.take(operation, name, pid); });
}

bool SimDesktop::refuses(const QString &operation, const QString &name, qint32 pid, const QVariant &detail)
{
    return withLock([&](SimDesktopParts &d) {
        // Checking and logging share one lock: a matching failure makes this call refuse and logs
        // -1, otherwise 0 is logged, so the log shows each request with its outcome.
        const bool fails = d.failures.take(operation, name, pid).has_value();
        d.log.append({m_clock.monotonicMs(), operation, pid, name, detail, fails ? -1 : 0});
        return fails;
    });
}

void SimDesktop::log(const QString &operation, qint32 pid, const QString &name, const QVariant &detail, int result)
{
    // The time logged is the clock's monotonic reading when the entry is added.
    withLock([&](SimDesktopParts &d) { d.log.append({m_clock.monotonicMs(), operation, pid, name, detail, result}); });
}

QList<SimRequest> SimDesktop::requests() const
{
    return withLock([](const SimDesktopParts &d) { return d.log.requests(); });
}

QList<SimRequest> SimDesktop::requests(const QString &operation) const
{
    return withLock([&](const SimDesktopParts &d) { return d.log.requests(operation); });
}

void SimDesktop::clearRequests()
{
    withLock([](SimDesktopParts &d) { d.log.clear(); });
}

bool SimDesktop::isRequestLogEnabled() const
{
    return withLock([](const SimDesktopParts &d) { return d.log.isEnabled(); });
}

void SimDesktop::setRequestLogEnabled(bool enabled)
{
    withLock([&](SimDesktopParts &d) { d.log.setEnabled(enabled); });
}

void SimDesktop::setRequestLogByteBudget(qsizetype bytes)
{
    withLock([&](SimDesktopParts &d) { d.log.setByteBudget(bytes); });
}

// --- For the views -----------------------------------------------------------------

void SimDesktop::later(qint64 delayMs, std::function<void()> job, QObject *context)
{
    // No lock is taken here: the job is wrapped by ReceiverGuard for context and scheduled through
    // the host, delayMs from now.
    m_host.schedule(delayMs, ReceiverGuard(context).guarded(std::move(job)));
}

bool SimDesktop::waitForAnswer(qint32 pid, qint64 timeoutMs)
{
    // The caller's budget may leave less than its time-out.
    timeoutMs = WaitBudget::limit(timeoutMs);
    // lifecycle.answer decides under the lock whether pid answers within timeoutMs and how long
    // the caller is held before that answer; the hold itself happens only after the lock is
    // released.
    const SimLifecycle::Answer answer
        = withLock([&](const SimDesktopParts &d) { return d.lifecycle.answer(pid, timeoutMs); });
    // Never wait with the world locked: other threads go on meanwhile.
    if (answer.waitMs > 0 && m_blockingWait)
        m_blockingWait(answer.waitMs);
    // Without a blocking wait the answer comes back at once, with no time spent.
    return answer.answered;
}

AXElement SimDesktop::element(const SimNode &node)
{
    // element and applicationElement use the parts non-const, while resolve and isLive only read
    // them.
    return withLock([&](SimDesktopParts &d) { return d.registry.element(node); });
}

std::optional<SimNode> SimDesktop::resolve(const AXElement &element) const
{
    return withLock([&](const SimDesktopParts &d) { return d.registry.resolve(element); });
}

bool SimDesktop::isLive(const SimNode &node) const
{
    return withLock([&](const SimDesktopParts &d) { return d.registry.isLive(node); });
}

AXElement SimDesktop::applicationElement(qint32 pid)
{
    return withLock([&](SimDesktopParts &d) { return d.registry.applicationElement(pid); });
}

AXElement SimDesktop::windowElement(quint32 number)
{
    return withLock([&](SimDesktopParts &d) { return d.registry.windowElement(number); });
}

double SimDesktop::messagingTimeout(const AXElement &element) const
{
    return withLock([&](const SimDesktopParts &d) { return d.registry.messagingTimeout(element); });
}

double SimDesktop::ownMessagingTimeout(const AXElement &element) const
{
    return withLock([&](const SimDesktopParts &d) { return d.registry.ownMessagingTimeout(element); });
}

void SimDesktop::setMessagingTimeout(const AXElement &element, double seconds)
{
    withLock([&](SimDesktopParts &d) { d.registry.setMessagingTimeout(element, seconds); });
}

bool SimDesktop::isOnScreen(const SimWindow &window) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.isOnScreen(window); });
}

std::optional<quint32> SimDesktop::focusedWindow(qint32 pid) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.focusedWindow(pid); });
}

QList<quint32> SimDesktop::accessibleWindows(qint32 pid) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.accessibleWindows(pid); });
}

RunningApplication SimDesktop::runningApplication(const SimProcess &process) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.runningApplication(process); });
}

QRectF SimDesktop::buttonFrame(const SimWindow &window, SimNode::Kind button)
{
    // Static and lock-free: the frame is computed from the given window alone.
    return SimWorld::buttonFrame(window, button);
}

std::optional<quint32> SimDesktop::windowForRemoteElement(qint32 pid, quint64 remoteElementId) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.windowForRemoteElement(pid, remoteElementId); });
}

std::optional<quint32> SimDesktop::windowAt(const QPointF &globalPoint) const
{
    return withLock([&](const SimDesktopParts &d) { return d.world.windowAt(globalPoint); });
}

quint64 SimDesktop::addObserver(qint32 pid, QObject *context, ObserverCallback callback)
{
    // Observers and notifications live in registry and taps in input; each add returns the id that
    // the matching remove takes.
    return withLock([&](SimDesktopParts &d) { return d.registry.addObserver(pid, context, std::move(callback)); });
}

void SimDesktop::removeObserver(quint64 observer)
{
    withLock([&](SimDesktopParts &d) { d.registry.removeObserver(observer); });
}

AXError SimDesktop::addObserverNotification(quint64 observer, const AXElement &element, const QString &name)
{
    return withLock([&](SimDesktopParts &d) { return d.registry.addNotification(observer, element, name); });
}

AXError SimDesktop::removeObserverNotification(quint64 observer, const AXElement &element, const QString &name)
{
    return withLock([&](SimDesktopParts &d) { return d.registry.removeNotification(observer, element, name); });
}

quint64 SimDesktop::addMouseTap(MouseTap tap)
{
    return withLock([&](SimDesktopParts &d) { return d.input.addMouseTap(std::move(tap)); });
}

quint64 SimDesktop::addKeyTap(KeyTap tap)
{
    return withLock([&](SimDesktopParts &d) { return d.input.addKeyTap(std::move(tap)); });
}

void SimDesktop::removeTap(quint64 tap)
{
    // A null gate means there is nothing to close; closing a real one waits until the lock is
    // released.
    const std::shared_ptr<SimInput::TapGate> gate =
        withLock([&](SimDesktopParts &d) { return d.input.removeTap(tap); });
    // Outside the lock: a callback under way on another thread may be calling this desktop.
    if (gate)
        gate->close();
}

void SimDesktop::setTapEnabled(quint64 tap, bool enabled)
{
    withLock([&](SimDesktopParts &d) { d.input.setTapEnabled(tap, enabled); });
}

bool SimDesktop::isTapEnabled(quint64 tap) const
{
    return withLock([&](const SimDesktopParts &d) { return d.input.isTapEnabled(tap); });
}

void SimDesktop::postDistributedNotification(const QString &name, const QString &object, const QVariantMap &userInfo)
{
    // The signals are queued through the host with no delay instead of emitted here; name, object
    // and userInfo are copied into the job, and this is captured, so the job must not outlive the
    // desktop.
    m_host.schedule(0, [this, name, object, userInfo] {
        emit distributedNotificationPosted(name, object, userInfo);
        // The search toggle also gets its own signal, after the general one.
        if (name == SearchToggleNotification)
            emit searchToggled();
    });
}

quint32 SimDesktop::revealInFinder(const QStringList &paths)
{
    return withLock([&](SimDesktopParts &d) { return d.finder.reveal(paths); });
}

} // namespace Velmora::Sim
