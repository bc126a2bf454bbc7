/*
 * Implements SimHost for SimDesktop by sending every deferred job through schedule(), which hands
 * it to the desktop thread's Scheduler, first hopping there by a queued call when needed. Locked
 * and guarded jobs wrap the caller's job before scheduling it. The announce methods and changed()
 * emit with zero delay, so signals fire from a later turn of the event loop rather than inside the
 * locked call that caused them. attach() must be called before changed(), which reads the attached
 * parts.
 */
#include "platform/sim/simdesktophost.h"

#include "platform/scheduler.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simlock.h"

#include <QMetaObject>
#include <QThread>

namespace Velmora::Sim {

SimHost::~SimHost() = default;

SimDesktopHost::SimDesktopHost(SimDesktop &desktop, Clock &clock, Scheduler &scheduler, SimLock &lock)
    : m_desktop(desktop)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_lock(lock)
{
}

void SimDesktopHost::schedule(qint64 delayMs, std::function<void()> job)
{
    // From another thread, scheduleOnce is called only when the queued hop arrives, so the delay
    // counts from then.
    if (QThread::currentThread() == m_desktop.thread()) {
        m_scheduler.scheduleOnce(delayMs, &m_desktop, std::move(job));
        return;
    }
    // The scheduler belongs to the desktop's thread.
    QMetaObject::invokeMethod(
        &m_desktop, [this, delayMs, job = std::move(job)] { m_scheduler.scheduleOnce(delayMs, &m_desktop, job); },
        Qt::QueuedConnection);
}

void SimDesktopHost::laterLocked(qint64 delayMs, std::function<void()> job)
{
    schedule(delayMs, [this, job = std::move(job)] {
        // The lock is taken on the desktop's thread when the job runs, and it is released when
        // `held` leaves scope.
        const SimLock::Held held(m_lock);
        job();
    });
}

void SimDesktopHost::laterUnlocked(qint64 delayMs, std::function<void()> job, const ReceiverGuard &receiver)
{
    schedule(delayMs, receiver.guarded(std::move(job)));
}

void SimDesktopHost::runLocked(const std::function<void()> &function)
{
    const SimLock::Held held(m_lock);
    function();
}

void SimDesktopHost::announce(ApplicationEvent event, const RunningApplication &application)
{
    // The lambda captures `application` by value, so the signal carries the application as it was
    // when announced.
    SimDesktop *desktop = &m_desktop;
    schedule(0, [desktop, event, application] {
        switch (event) {
        case ApplicationEvent::Launched:
            emit desktop->applicationLaunched(application);
            break;
        case ApplicationEvent::Terminated:
            emit desktop->applicationTerminated(application);
            break;
        case ApplicationEvent::Activated:
            emit desktop->applicationActivated(application);
            break;
        case ApplicationEvent::Deactivated:
            emit desktop->applicationDeactivated(application);
            break;
        case ApplicationEvent::Hidden:
            emit desktop->applicationHidden(application);
            break;
        case ApplicationEvent::Unhidden:
            emit desktop->applicationUnhidden(application);
            break;
        }
    });
}

void SimDesktopHost::announceActiveSpaceChanged()
{
    schedule(0, [desktop = &m_desktop] { emit desktop->activeSpaceChanged(); });
}

void SimDesktopHost::announceDisplaysChanged()
{
    schedule(0, [desktop = &m_desktop] { emit desktop->displaysChanged(); });
}

void SimDesktopHost::announceSystemSettingsOpened(const QString &anchor)
{
    schedule(0, [desktop = &m_desktop, anchor] { emit desktop->systemSettingsOpened(anchor); });
}

void SimDesktopHost::changed()
{
    // Focus notifications go out at once and skip processes the lifecycle is ending; only
    // worldChanged() is deferred and coalesced.
    m_parts->registry.notifyFocusChanges(m_parts->lifecycle.ending());
    // One signal per turn of the loop however many changes there were.
    if (m_changeSignalPending)
        return;
    m_changeSignalPending = true;
    schedule(0, [this] {
        // The job runs without the lock, so the flag is cleared under it. Clearing it before the
        // emit lets a change made by a worldChanged() slot schedule a fresh signal.
        runLocked([this] { m_changeSignalPending = false; });
        emit m_desktop.worldChanged();
    });
}

} // namespace Velmora::Sim
