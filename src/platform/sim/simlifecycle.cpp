/*
 * Drives processes and windows through their lives in the simulated world. It adds and removes
 * them, applies edits, ends processes along with their windows, quits and launches after delays,
 * and handles the Command shortcuts that open, close or minimize windows. Each mutation goes
 * through the world, tells the accessibility registry, Dock, transitions and spaces as needed, and
 * ends with host.changed(). Deferred jobs capture a process's `life` and act only if the pid still
 * holds that life, so a reused pid is left alone. m_terminating marks processes quitting on a
 * delay, and m_ending marks those whose windows are being torn down.
 */
#include "platform/sim/simlifecycle.h"

#include "platform/axnames.h"
#include "platform/clock.h"
#include "platform/sim/simdesktopparts.h"
#include "platform/sim/simhost.h"

#include <algorithm>

namespace Velmora::Sim {

namespace {

// Command alone, whatever Caps Lock and the other state bits say.
bool isCommandOnly(quint64 flags)
{
    // Example: Command with Caps Lock passes, because Caps Lock lies outside the mask; Command
    // with Shift fails.
    constexpr quint64 modifiers = ShiftFlag | ControlFlag | AlternateFlag | CommandFlag;
    return (flags & modifiers) == CommandFlag;
}

const SimMenuItem *findMenuCommand(const QList<SimMenuItem> &items, const QString &character)
{
    for (const SimMenuItem &item : items) {
        // Only plain Command shortcuts qualify, since handleKey has already rejected other
        // modifiers. The search is depth first, checking a parent before its children.
        if (item.enabled && item.commandModifiers == 0 && !item.command.isEmpty()
            && item.commandCharacter.compare(character, Qt::CaseInsensitive) == 0)
            return &item;
        if (const SimMenuItem *found = findMenuCommand(item.children, character))
            return found;
    }
    return nullptr;
}

} // namespace

SimLifecycle::SimLifecycle(SimDesktopParts &parts)
    : m_parts(parts)
{
}

void SimLifecycle::clear()
{
    m_parts.world.clear();
    m_parts.dock.forget();
    m_parts.transitions.clear();
    m_parts.spaces.clear();
    m_terminating.clear();
    m_parts.registry.forgetAllFocus();
    // The own process is re-created after the wipe so the world always holds it; this announces it
    // as launched again.
    ensureSelfProcess();
    m_parts.host.changed();
}

void SimLifecycle::setSelfPid(qint32 pid)
{
    SimWorld &world = m_parts.world;
    if (world.selfPid() == pid)
        return;
    // The old own process is ended, with its windows and a Terminated announcement, before the pid
    // changes. If the new pid already names a process, ensureSelfProcess keeps that process as it
    // is.
    if (world.process(world.selfPid()))
        endProcess(world.selfPid());
    world.setSelfPid(pid);
    ensureSelfProcess();
}

void SimLifecycle::ensureSelfProcess()
{
    const qint32 self = m_parts.world.selfPid();
    if (m_parts.world.process(self))
        return;
    SimProcess process;
    process.pid = self;
    process.name = QStringLiteral("Velmora");
    process.bundleIdentifier = QStringLiteral("org.velmora.Velmora");
    process.policy = ActivationPolicy::Accessory;
    addProcess(process);
}

qint32 SimLifecycle::addProcess(SimProcess process)
{
    SimWorld &world = m_parts.world;
    const qint32 pid = world.addProcess(std::move(process), m_parts.host.clock().wallClockMs());
    // 0 means no process was added, and nothing is announced.
    if (pid == 0)
        return 0;
    const SimProcess &started = *world.process(pid);
    m_parts.host.announce(SimHost::ApplicationEvent::Launched, world.runningApplication(started));
    // A process with the Dock's bundle identifier becomes the Dock part's process.
    if (started.bundleIdentifier == SimWorld::DockBundleIdentifier)
        m_parts.dock.started(pid);
    m_parts.host.changed();
    return pid;
}

quint32 SimLifecycle::addWindow(SimWindow window)
{
    const quint32 number = m_parts.world.addWindow(std::move(window));
    if (number == 0)
        return 0;
    // A window owned by the Dock process makes the Dock lay out its strip again.
    if (m_parts.world.window(number)->ownerPid == m_parts.dock.pid())
        m_parts.dock.placeStrip();
    m_parts.registry.notifyWindow(number, AXNames::WindowCreated);
    m_parts.host.changed();
    return number;
}

bool SimLifecycle::updateWindow(quint32 number, const std::function<void(SimWindow &)> &change)
{
    SimWindow *found = m_parts.world.window(number);
    if (!found)
        return false;
    const SimWindow before = *found;
    change(*found);
    // The change may not renumber or reassign a window: these two fields are restored whatever it
    // did.
    found->number = before.number;
    found->ownerPid = before.ownerPid;
    // Whoever watches the window hears what changed, however it changed.
    const SimNode node = m_parts.registry.windowNode(*found);
    // Example: bounds (0,0,100,100) changed to (10,0,100,100) sends Moved only; changed to
    // (10,0,200,100) it sends Moved and Resized.
    notifyFrameChange(node, before.bounds, found->bounds);
    if (before.title != found->title)
        m_parts.registry.notify(node, AXNames::TitleChanged);
    if (before.minimized != found->minimized)
        m_parts.registry.notify(node, found->minimized ? AXNames::WindowMiniaturized : AXNames::WindowDeminiaturized);
    m_parts.host.changed();
    return true;
}

void SimLifecycle::notifyFrameChange(const SimNode &window, const QRectF &before, const QRectF &after)
{
    if (before.topLeft() != after.topLeft())
        m_parts.registry.notify(window, AXNames::Moved);
    if (before.size() != after.size())
        m_parts.registry.notify(window, AXNames::Resized);
}

bool SimLifecycle::updateProcess(qint32 pid, const std::function<void(SimProcess &)> &change)
{
    SimProcess *found = m_parts.world.process(pid);
    if (!found)
        return false;
    const SimProcess before = *found;
    change(*found);
    // Identity, life and the window list are managed by the world, so they are restored after the
    // caller's edit.
    found->pid = before.pid;
    found->life = before.life;
    found->windowOrder = before.windowOrder;
    if (before.hidden != found->hidden)
        m_parts.registry.notify({SimNode::Kind::Application, pid, found->life},
                                found->hidden ? AXNames::ApplicationHidden : AXNames::ApplicationShown);
    m_parts.host.changed();
    return true;
}

bool SimLifecycle::moveWindow(quint32 number, const QRectF &bounds)
{
    SimWindow *w = m_parts.world.window(number);
    if (!w)
        return false;
    const QRectF before = w->bounds;
    w->bounds = bounds;
    notifyFrameChange(m_parts.registry.windowNode(*w), before, bounds);
    m_parts.host.changed();
    return true;
}

void SimLifecycle::setStackingOrder(const QList<quint32> &frontToBack)
{
    m_parts.world.setStackingOrder(frontToBack);
    // The focused windows may have changed with it.
    m_parts.host.changed();
}

bool SimLifecycle::terminate(qint32 pid)
{
    const SimProcess *p = m_parts.world.process(pid);
    if (!p || pid == m_parts.world.selfPid())
        return false;
    // A second request while one is pending neither reschedules nor shortens the delay.
    if (m_terminating.contains(pid))
        return true;
    m_terminating.insert(pid);
    const quint64 life = p->life;
    // `life` is captured so that, if the pid is reused before the close delay ends, the new
    // process is left alone. The mark is removed either way.
    m_parts.host.laterLocked(p->closeDurationMs, [this, pid, life] {
        m_terminating.remove(pid);
        const SimProcess *p = m_parts.world.process(pid);
        if (p && p->life == life)
            endProcess(pid);
    });
    return true;
}

void SimLifecycle::killProcess(qint32 pid)
{
    // Dropping the mark lets a pending terminate job run harmlessly: it finds no process, or a
    // different life.
    m_terminating.remove(pid);
    if (m_parts.world.process(pid))
        endProcess(pid);
}

void SimLifecycle::killAll(const QString &name)
{
    // Pids are gathered first because ending a process changes the launch order being walked.
    QList<qint32> named;
    for (qint32 pid : m_parts.world.launchOrder()) {
        if (pid != m_parts.world.selfPid() && m_parts.world.process(pid)->name == name)
            named.append(pid);
    }
    for (qint32 pid : named) {
        const SimProcess *p = m_parts.world.process(pid);
        // When the Dock part restarts the Dock itself, the process is not killed here.
        if (p && p->bundleIdentifier == SimWorld::DockBundleIdentifier && m_parts.dock.restart())
            continue;
        killProcess(pid);
    }
}

void SimLifecycle::destroyWindow(quint32 number)
{
    if (!m_parts.world.window(number))
        return;
    // Destroyed is sent while the window still exists, so the registry can still resolve it.
    m_parts.registry.notifyWindow(number, AXNames::UIElementDestroyed);
    m_parts.world.removeWindow(number);
    m_parts.transitions.forget(number);
    m_parts.spaces.windowGone(number);
    m_parts.host.changed();
}

void SimLifecycle::endProcess(qint32 pid)
{
    SimWorld &world = m_parts.world;
    const SimProcess *p = world.process(pid);
    if (!p)
        return;
    // This is a copy, since destroyWindow changes the process's window list as it goes.
    const QList<quint32> windows = p->windowOrder;
    // Its windows go with it; focus does not move between them on the way out.
    m_ending.insert(pid);
    for (quint32 number : windows)
        destroyWindow(number);
    m_ending.remove(pid);
    // Frontmost is read before removal. A new frontmost is chosen only once the ended process is
    // gone, so it cannot be picked again.
    const bool wasFrontmost = world.frontmost() == pid;
    // The snapshot is taken before removal, then marked terminated and inactive for the
    // announcement.
    RunningApplication snapshot = world.runningApplication(*world.process(pid));
    world.removeProcess(pid);
    m_parts.registry.forgetFocus(pid);
    snapshot.isTerminated = true;
    snapshot.isActive = false;
    if (wasFrontmost)
        m_parts.activation.chooseNewFrontmost();
    m_parts.dock.ended(pid);
    m_parts.host.announce(SimHost::ApplicationEvent::Terminated, snapshot);
    m_parts.host.changed();
}

bool SimLifecycle::runCommand(qint32 pid, const QString &command)
{
    if (!m_parts.world.process(pid))
        return false;
    if (command == SimMenuItem::NewWindowCommand) {
        // A delay of zero or less opens the window at once.
        if (m_parts.knobs.newWindowDelayMs <= 0) {
            createWindowForCommand(pid, QStringLiteral("Untitled"));
            return true;
        }
        // The application takes a moment to open it.
        const quint64 life = m_parts.world.process(pid)->life;
        // Returns true once the job is scheduled, even if the process is gone when the delay ends
        // and no window appears.
        m_parts.host.laterLocked(m_parts.knobs.newWindowDelayMs, [this, pid, life] {
            const SimProcess *p = m_parts.world.process(pid);
            if (p && p->life == life)
                createWindowForCommand(pid, QStringLiteral("Untitled"));
        });
        return true;
    }
    const std::optional<quint32> focused = m_parts.world.focusedWindow(pid);
    if (command == SimMenuItem::CloseWindowCommand)
        return focused && m_parts.transitions.beginClose(*focused);
    if (command == SimMenuItem::MinimizeWindowCommand)
        return focused && m_parts.world.window(*focused)->hasMinimizeButton
            && m_parts.transitions.beginMinimize(*focused);
    return false;
}

bool SimLifecycle::handleKey(qint32 pid, const KeyEvent &event)
{
    const SimProcess *p = m_parts.world.process(pid);
    // A hung process handles no keys. Only key-down events with Command alone go further.
    if (!p || p->hung || event.type != InputEventType::KeyDown || !isCommandOnly(event.flags))
        return false;
    // Lowered so that Caps Lock does not change which command a letter maps to.
    const QString character = event.characters.toLower();
    // The application's own menu wins over the built-in Command-M, Command-W and Command-N
    // defaults.
    if (const SimMenuItem *item = findMenuCommand(p->menuBar, character))
        return runCommand(pid, item->command);
    if (character == QLatin1String("m"))
        return runCommand(pid, SimMenuItem::MinimizeWindowCommand);
    if (character == QLatin1String("w"))
        return runCommand(pid, SimMenuItem::CloseWindowCommand);
    if (character == QLatin1String("n"))
        return runCommand(pid, SimMenuItem::NewWindowCommand);
    return false;
}

void SimLifecycle::launch(const QString &bundlePath, bool activates, LaunchCompletion completion)
{
    SimWorld &world = m_parts.world;
    // Wraps a possibly empty completion so every path below can call it.
    auto answer = [completion](std::optional<qint32> pid) {
        if (completion)
            completion(pid);
    };
    for (qint32 pid : world.launchOrder()) {
        // An already running copy at the same path is reused unless it is quitting; an empty path
        // never matches here.
        if (!bundlePath.isEmpty() && world.process(pid)->bundlePath == bundlePath && !m_terminating.contains(pid)) {
            if (activates)
                m_parts.activation.activate(pid);
            // Opening the settings again brings their window back, even one the person closed.
            if (world.process(pid)->bundleIdentifier == SimWorld::SystemSettingsBundleIdentifier)
                m_parts.host.announceSystemSettingsOpened(QString());
            // The answer goes through a zero-delay job rather than a direct call, so the
            // completion runs outside the lock and after launch() has returned.
            m_parts.host.laterUnlocked(0, [answer, pid] { answer(pid); }, {});
            return;
        }
    }
    const QList<SimInstalledApplication> &installed = world.installedApplications();
    const auto found = std::find_if(installed.cbegin(), installed.cend(),
                                    [&](const SimInstalledApplication &a) { return a.bundlePath == bundlePath; });
    if (found == installed.cend()) {
        // A path not among the installed applications is answered with no pid.
        m_parts.host.laterUnlocked(0, [answer] { answer(std::nullopt); }, {});
        return;
    }
    const SimInstalledApplication application = *found;
    // The launch takes the application's launch duration. The job runs without the lock and takes
    // it only to build the process.
    m_parts.host.laterUnlocked(application.launchDurationMs, [this, application, activates, answer] {
        qint32 pid = 0;
        m_parts.host.runLocked([&] {
            SimProcess p;
            p.bundleIdentifier = application.bundleIdentifier;
            p.name = application.name;
            p.bundlePath = application.bundlePath;
            p.iconName = application.iconName;
            p.policy = application.policy;
            p.menuBar = application.menuBar;
            pid = addProcess(p);
            const bool settings = application.bundleIdentifier == SimWorld::SystemSettingsBundleIdentifier;
            // System Settings gets no titled windows here; its window comes forward through the
            // settings announcement instead.
            if (!settings) {
                for (const QString &title : application.windowTitles)
                    createWindowForCommand(pid, title);
            }
            if (activates)
                m_parts.activation.activate(pid);
            if (settings)
                m_parts.host.announceSystemSettingsOpened(QString());
        });
        // Called after runLocked returns, so the completion runs without the lock.
        answer(pid);
    }, {});
}

quint32 SimLifecycle::createWindowForCommand(qint32 pid, const QString &title)
{
    const SimWorld &world = m_parts.world;
    if (!world.process(pid))
        return 0;
    SimWindow w;
    w.ownerPid = pid;
    w.title = title;
    // Example: with the process's focused window at (120,90), the new one cascades to (144,114);
    // with no focused window it takes this default frame.
    QRectF bounds(120, 90, 900, 600);
    if (const std::optional<quint32> front = world.focusedWindow(pid))
        bounds = world.window(*front)->bounds.translated(24, 24);
    w.bounds = bounds;
    w.space = world.currentSpace();
    return addWindow(w);
}

bool SimLifecycle::removeWindow(quint32 number)
{
    if (!m_parts.world.window(number))
        return false;
    destroyWindow(number);
    return true;
}

SimLifecycle::Answer SimLifecycle::answer(qint32 pid, qint64 timeoutMs) const
{
    const SimProcess *p = m_parts.world.process(pid);
    if (!p)
        return {};
    // A hung process uses up the whole timeout and does not answer.
    if (p->hung)
        return {timeoutMs, false};
    const qint64 remaining
        = std::max<qint64>(0, p->busyUntilMs - m_parts.host.clock().monotonicMs()) + p->answerDelayMs;
    // An idle process gets the default Answer, as an unknown one does.
    if (remaining <= 0)
        return {};
    return remaining < timeoutMs ? Answer{remaining, true} : Answer{timeoutMs, false};
}

qint64 SimLifecycle::busyRemainingMs(qint32 pid) const
{
    const SimProcess *p = m_parts.world.process(pid);
    if (!p || p->hung)
        return 0;
    // The same sum as in answer(), without the timeout cap; 0 for a hung or unknown process.
    return std::max<qint64>(0, p->busyUntilMs - m_parts.host.clock().monotonicMs()) + p->answerDelayMs;
}

bool SimLifecycle::handleKeyOfFrontmost(const KeyEvent &event)
{
    const std::optional<qint32> front = m_parts.world.frontmost();
    if (!front)
        return false;
    // Returns true once a frontmost application received the key, whether or not it acted on it.
    handleKey(*front, event);
    return true;
}

} // namespace Velmora::Sim
