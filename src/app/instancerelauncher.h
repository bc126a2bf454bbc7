#pragma once

#include "platform/relauncher.h"
#include "platform/scheduler.h"

#include <QObject>

#include <functional>

namespace Velmora {

class SingleInstance;

// Restarts Velmora by handing its instance lock to a new instance: the new
// one is started at once with the open lock, says when it is up (it has
// reached its display) and waits for this one to end. Only then does this
// instance end; a new instance that dies or stays silent is reported as a
// restart that failed, and this one keeps running. The lock is never free
// in between, so whoever waits for the last Velmora of the display (the
// nested desktop, scripts/run) keeps the display up across the restart, and
// a start meanwhile reaches one of the two.
//
// Without an instance lock the restart is the fallback's.
class InstanceRelauncher final : public QObject, public Relauncher
{
    Q_OBJECT
public:
    static constexpr int startTimeoutMs = 20000;
    static constexpr int checkMs = 100;

    InstanceRelauncher(SingleInstance *instance, Relauncher &fallback, Scheduler &scheduler, QObject *parent = nullptr);
    ~InstanceRelauncher() override;

    bool relaunchWhenExited(qint64 processIdentifier, const QString &program, const QStringList &arguments) override;
    void relaunch(qint64 processIdentifier, const QString &program, const QStringList &arguments,
        std::function<void(bool started)> started) override;

    // The new instance being waited for; 0 when none.
    qint64 pendingSuccessor() const { return m_successor; }

private:
    void check();
    void finish(bool started);

    SingleInstance *m_instance;
    Relauncher &m_fallback;
    Scheduler &m_scheduler;
    Scheduler::JobId m_check = 0;
    qint64 m_successor = 0;
    qint64 m_waitedMs = 0;
    std::function<void(bool)> m_started;
};

} // namespace Velmora
