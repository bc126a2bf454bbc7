#include "app/instancerelauncher.h"

#include "app/singleinstance.h"
#include "platform/linux/childstart.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

extern char **environ;

namespace Velmora {

namespace {

// Starts `program` with the open lock `lock` left open in it and named in
// its environment; 0 when it cannot be started. It is started as every
// child is, so it gets the open-files limit this instance was started with.
pid_t spawnWithLock(const QString &program, const QStringList &arguments, int lock)
{
    const QByteArray variable = QByteArray(SingleInstance::takeoverVariable) + '=';
    QList<QByteArray> environment;
    for (char **entry = environ; *entry; ++entry) {
        if (!QByteArrayView(*entry).startsWith(variable))
            environment.append(QByteArray(*entry));
    }
    environment.append(variable + QByteArray::number(lock));

    Linux::ChildStart::Request request;
    request.program = program;
    request.arguments = arguments;
    request.keepOpen = lock;
    request.environment = std::move(environment);
    return pid_t(Linux::ChildStart::start(request).value_or(0));
}

} // namespace

InstanceRelauncher::InstanceRelauncher(
    SingleInstance *instance, Relauncher &fallback, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_instance(instance)
    , m_fallback(fallback)
    , m_scheduler(scheduler)
{
    if (m_instance) {
        connect(m_instance, &SingleInstance::successorStarted, this, [this](qint64 pid) {
            if (pid == m_successor)
                finish(true);
        });
    }
}

InstanceRelauncher::~InstanceRelauncher() = default;

bool InstanceRelauncher::relaunchWhenExited(
    qint64 processIdentifier, const QString &program, const QStringList &arguments)
{
    return m_fallback.relaunchWhenExited(processIdentifier, program, arguments);
}

void InstanceRelauncher::relaunch(qint64 processIdentifier, const QString &program, const QStringList &arguments,
    std::function<void(bool started)> started)
{
    if (!m_instance || !m_instance->holdsLock()) {
        m_fallback.relaunch(processIdentifier, program, arguments, std::move(started));
        return;
    }
    if (m_successor != 0) {
        // One restart at a time; the one under way decides.
        if (started)
            started(false);
        return;
    }
    // A program that is gone or cannot run would leave nothing running.
    const pid_t pid
        = QFileInfo(program).isExecutable() ? spawnWithLock(program, arguments, m_instance->lockDescriptor()) : 0;
    if (pid <= 0) {
        if (started)
            started(false);
        return;
    }
    m_successor = pid;
    m_waitedMs = 0;
    m_started = std::move(started);
    m_instance->expectSuccessor(pid);
    m_check = m_scheduler.scheduleRepeating(checkMs, 0, this, [this] { check(); });
}

void InstanceRelauncher::check()
{
    if (m_successor == 0)
        return;
    m_waitedMs += checkMs;
    int status = 0;
    // Ended before it was up (no display to reach, a broken program):
    // reaped here, as nobody else will.
    if (::waitpid(pid_t(m_successor), &status, WNOHANG) == m_successor) {
        finish(false);
        return;
    }
    if (m_waitedMs >= startTimeoutMs) {
        ::kill(pid_t(m_successor), SIGKILL);
        ::waitpid(pid_t(m_successor), &status, 0);
        finish(false);
    }
}

void InstanceRelauncher::finish(bool started)
{
    m_scheduler.cancel(std::exchange(m_check, 0));
    m_successor = 0;
    if (m_instance)
        m_instance->expectSuccessor(0);
    const std::function<void(bool)> report = std::exchange(m_started, {});
    if (report)
        report(started);
}

} // namespace Velmora
