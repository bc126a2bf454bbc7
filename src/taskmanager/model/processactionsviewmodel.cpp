/*
 * Carries out the actions on a process: ending it after confirmation, revealing its executable in
 * the file manager, searching the web for its name, and finding the executable path shown in the
 * footer for the selected process. requestEnd stores a pending process and a force flag.
 * confirmPending or cancelPending clears them, and only confirmPending calls the monitor. Path
 * look-ups run as jobs on one serial queue, created on first use, and post their results back to
 * this object with a queued call. The footer uses a generation counter to drop stale answers.
 * Errors are kept as optional strings and announced by change signals.
 */
#include "taskmanager/model/processactionsviewmodel.h"

#include "platform/workspace.h"
#include "taskmanager/model/processbrowsersearch.h"
#include "taskmanager/model/taskmanagerviewtexts.h"
#include "taskmanager/sampling/processdisplayname.h"
#include "taskmanager/sampling/processmetadataresolver.h"
#include "taskmanager/sampling/systemmonitor.h"
#include "taskmanager/sampling/taskmanagertexts.h"

namespace Velmora {

using namespace TaskManagerViewText;

ProcessActionsViewModel::ProcessActionsViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(environment)
{
    // The monitor's own error is the end error, so its changes are passed on as endErrorChanged.
    if (m_env.monitor)
        connect(m_env.monitor, &SystemMonitor::errorChanged, this, &ProcessActionsViewModel::endErrorChanged);
}

ProcessActionsViewModel::~ProcessActionsViewModel()
{
    if (m_lookups)
        m_lookups->shutdown();
}

void ProcessActionsViewModel::lookUp(std::function<void()> job)
{
    // Created on the first look-up, so no queue exists until a path is needed.
    if (!m_lookups)
        m_lookups = std::make_unique<SerialQueue>(TaskManagerText::processPathQueue);
    m_lookups->post(std::move(job));
}

void ProcessActionsViewModel::requestEnd(const ManagedProcess &process, bool force)
{
    // A second request replaces the pending process and its force flag.
    m_force = force;
    m_pending = process;
    emit pendingChanged();
}

void ProcessActionsViewModel::confirmPending()
{
    if (!m_pending)
        return;
    // Copied before the reset, so pendingChanged listeners already see nothing pending when the
    // monitor is asked to terminate.
    const ManagedProcess process = *m_pending;
    const bool force = m_force;
    m_pending.reset();
    emit pendingChanged();
    if (m_env.monitor)
        m_env.monitor->terminate(process, force);
}

void ProcessActionsViewModel::cancelPending()
{
    if (!m_pending)
        return;
    m_pending.reset();
    emit pendingChanged();
}

ProcessActionsViewModel::Alert ProcessActionsViewModel::confirmation(
    const std::optional<ManagedProcess> &process, bool force)
{
    // Without a process the title reads, for example, "End process?" and the message stays empty;
    // the buttons are always cancel plus the chosen action.
    const QString name = process ? process->name : QStringLiteral("process");
    Alert alert;
    alert.title = (force ? QStringLiteral("Force quit ") : QStringLiteral("End ")) + name + QLatin1Char('?');
    if (process) {
        alert.message = process->name + QStringLiteral(" (PID ") + QString::number(process->id)
            + QStringLiteral(") will receive ")
            + (force ? QStringLiteral("an immediate kill signal") : QStringLiteral("a termination request"))
            + QStringLiteral(". Unsaved work may be lost.");
        if (!force)
            alert.message += QStringLiteral(" If it remains running, use Force Quit.");
    }
    alert.buttons = { cancel, force ? forceQuit : endTask };
    return alert;
}

void ProcessActionsViewModel::showInFinder(const ManagedProcess &process)
{
    SystemStatistics *statistics = m_env.statistics;
    // Without statistics no path can be resolved, so the error is reported at once.
    if (!statistics) {
        setFinderError(executableMissing(process.name));
        return;
    }
    // Each request runs to its end: a later one does not cancel it. The
    // destructor waits for the look-up under way, and an answer queued to an
    // object that is gone by then is dropped with it.
    lookUp([this, statistics, process] {
        // Runs on the queue's thread; the queued call brings the result back to this object's
        // thread before any state is touched.
        const std::optional<QString> path = ProcessMetadataResolver::executablePath(*statistics, process);
        QMetaObject::invokeMethod(
            this,
            [this, process, path] {
                if (!path) {
                    setFinderError(executableMissing(process.name));
                    return;
                }
                // With no workspace the request ends without an error.
                if (!m_env.workspace)
                    return;
                const QString shown = *path;
                m_env.workspace->revealFiles({ shown }, this, [this, shown](bool revealed) {
                    if (!revealed)
                        setFinderError(fileManagerUnavailable(ProcessDisplayName::of(shown)));
                });
            },
            Qt::QueuedConnection);
    });
}

void ProcessActionsViewModel::dismissFinderError()
{
    setFinderError(std::nullopt);
}

void ProcessActionsViewModel::setFinderError(const std::optional<QString> &error)
{
    // An equal error is not announced twice.
    if (error == m_finderError)
        return;
    m_finderError = error;
    emit finderErrorChanged();
}

ProcessActionsViewModel::Alert ProcessActionsViewModel::finderFailure(const QString &message)
{
    return Alert { finderFailureTitle, message, { ok } };
}

std::optional<QString> ProcessActionsViewModel::endError() const
{
    return m_env.monitor ? m_env.monitor->error() : std::nullopt;
}

void ProcessActionsViewModel::dismissEndError()
{
    // Clears only an error that is set, so the monitor is not asked for a needless change.
    if (m_env.monitor && m_env.monitor->error())
        m_env.monitor->setError(std::nullopt);
}

ProcessActionsViewModel::Alert ProcessActionsViewModel::endFailure(const QString &message)
{
    return Alert { endFailureTitle, message, { ok } };
}

void ProcessActionsViewModel::searchWeb(const ManagedProcess &process)
{
    // Nothing opens when ProcessBrowserSearch yields no URL.
    if (const auto url = ProcessBrowserSearch::url(process.name); url && m_env.workspace)
        m_env.workspace->openUrl(*url);
}

void ProcessActionsViewModel::setFooterProcess(const std::optional<ManagedProcess> &process)
{
    // The identity joins pid and start time, for example "412:9001", so a reused pid with a new
    // start time counts as a new process.
    const QString identity
        = process ? QString::number(process->id) + QLatin1Char(':') + QString::number(process->started) : QString();
    if (identity == m_footerIdentity)
        return;
    m_footerIdentity = identity;
    // Each new selection raises the generation and clears the path, so the footer shows the
    // unavailable text until its own look-up answers.
    const quint64 generation = ++m_footerGeneration;
    setSelectedExecutablePath(std::nullopt);
    SystemStatistics *statistics = m_env.statistics;
    if (!process || !statistics)
        return;
    lookUp([this, statistics, generation, process = *process] {
        const std::optional<QString> path = ProcessMetadataResolver::executablePath(*statistics, process);
        QMetaObject::invokeMethod(
            this,
            [this, generation, path] {
                // Another process was selected meanwhile: this path is not its.
                if (generation == m_footerGeneration)
                    setSelectedExecutablePath(path);
            },
            Qt::QueuedConnection);
    });
}

void ProcessActionsViewModel::setSelectedExecutablePath(const std::optional<QString> &path)
{
    if (path == m_selectedExecutablePath)
        return;
    m_selectedExecutablePath = path;
    emit selectedExecutablePathChanged();
}

bool ProcessActionsViewModel::isProtected(const ManagedProcess &process) const
{
    // Protected means pid 0 or 1, this program's own pid, or a process of another user.
    return process.id < 2 || process.id == m_env.ownPid || process.uid != m_env.ownUid;
}

QString ProcessActionsViewModel::footerTitle(const ManagedProcess &process) const
{
    // Protected processes get a suffix after the name and pid.
    return process.name + pidSeparator + QString::number(process.id)
        + (isProtected(process) ? protectedSuffix : QString());
}

QString ProcessActionsViewModel::footerPath() const
{
    // A folder on the way may be named as deceptively as a process.
    return m_selectedExecutablePath ? ProcessDisplayName::of(*m_selectedExecutablePath) : executableUnavailable;
}

} // namespace Velmora
