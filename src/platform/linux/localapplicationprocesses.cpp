/*
 * Finds, ends and starts programs for the application on Linux. runningInstances walks the
 * numbered folders of the proc root and keeps those whose exe link points at the configured
 * executable; run goes through runWithin, which starts the child via ChildStart with its output
 * discarded and its errors forwarded, then waits, and kills it on timeout. Detached starts also go
 * through ChildStart, and terminateApplication queues a quit on the event loop.
 */
#include "platform/linux/localapplicationprocesses.h"

#include "platform/linux/childstart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace Velmora::Linux {

LocalApplicationProcesses::LocalApplicationProcesses(QString bundleIdentifier, QString executable, QString procRoot)
    : m_bundleIdentifier(std::move(bundleIdentifier))
    , m_executable(std::move(executable))
    , m_procRoot(std::move(procRoot))
{
}

qint64 LocalApplicationProcesses::currentProcessIdentifier() const
{
    return QCoreApplication::applicationPid();
}

QList<qint64> LocalApplicationProcesses::runningInstances(const QString &bundleIdentifier) const
{
    QList<qint64> instances;
    // Only the own identifier is looked up; an empty executable is refused because an unreadable
    // link yields an empty target and would match.
    if (bundleIdentifier != m_bundleIdentifier || m_executable.isEmpty())
        return instances;
    const QDir proc(m_procRoot);
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // Entries such as "self" fail the conversion and are skipped.
        const qint64 pid = name.toLongLong(&isNumber);
        // Another user's process, or one that has gone, has no readable link.
        if (isNumber && QFileInfo(proc.filePath(name + QStringLiteral("/exe"))).symLinkTarget() == m_executable)
            instances += pid;
    }
    return instances;
}

bool LocalApplicationProcesses::terminate(qint64 processIdentifier)
{
    // A pid of 0 or below would signal a whole process group, so it is refused.
    return processIdentifier > 0 && ::kill(pid_t(processIdentifier), SIGTERM) == 0;
}

ApplicationProcesses::RunResult LocalApplicationProcesses::run(const QString &program, const QStringList &arguments,
                                                               int timeoutMs)
{
    return runWithin(program, arguments, timeoutMs);
}

ApplicationProcesses::RunResult LocalApplicationProcesses::runWithin(const QString &program,
                                                                     const QStringList &arguments, int timeoutMs,
                                                                     bool *succeeded)
{
    if (succeeded)
        *succeeded = false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    ChildStart::prepare(process);
    process.start(program, arguments);
    // The timeout counts once for starting and once more for finishing: 5000 ms can take up to
    // about 11 s with the kill.
    if (!process.waitForStarted(timeoutMs))
        return RunResult::FailedToStart;
    if (process.waitForFinished(timeoutMs)) {
        if (succeeded)
            *succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return RunResult::Finished;
    }
    process.kill();
    // Reaps the killed child before the QProcess goes out of scope.
    process.waitForFinished(1000);
    return RunResult::TimedOut;
}

bool LocalApplicationProcesses::startDetached(const QString &program, const QStringList &arguments)
{
    return ChildStart::startDetached(program, arguments);
}

bool LocalApplicationProcesses::openApplication(const QString &path)
{
    return ChildStart::startDetached(path, {});
}

void LocalApplicationProcesses::activateIgnoringOtherApps()
{
    // Nothing to bring forward: the alert that follows raises itself.
}

void LocalApplicationProcesses::terminateApplication()
{
    // Queued, so the quit happens when the event loop next runs rather than inside the caller.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace Velmora::Linux
