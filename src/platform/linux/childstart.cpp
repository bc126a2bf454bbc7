/*
 * Starts programs with fork and exec, so each child gets default signal handling, no blocked
 * signals and the open-files limit Velmora was started with. Every string the child needs is built
 * before the fork, because the child may only make calls that cannot lock. A close-on-exec pipe
 * carries the child's errno back: end of file means exec succeeded, a whole int means it failed. A
 * detached start forks twice, so the grandchild is never ours to reap. prepare gives QProcess
 * children the same open-files limit.
 */
#include "platform/linux/childstart.h"

#include "platform/linux/openfileslimit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Velmora::Linux {

namespace {

// In the child, between fork and exec, only what cannot lock may run: the
// parent has other threads, whose locks the child inherits held.
void becomeAsStarted() noexcept
{
    // SIGKILL and SIGSTOP cannot be changed. Signals are unblocked only after every handler is
    // back to the default, so no handler inherited from the parent can run in the child.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &defaults, nullptr);
    }
    OpenFilesLimit::restoreInChild();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// errno is saved before write can change it; _exit skips the exit handlers and buffered output
// copied from the parent.
[[noreturn]] void failInChild(int report) noexcept
{
    const int error = errno;
    ssize_t ignored = ::write(report, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

// Reaps `pid`, retrying when a signal interrupts the wait; the exit status is not needed.
void waitFor(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
}

} // namespace

std::optional<qint64> ChildStart::start(const Request &request, QString *error)
{
    const auto fail = [error](int code) -> std::optional<qint64> {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return std::nullopt;
    };
    // Everything the child needs is made before the fork.
    const QString path = request.program.contains(QLatin1Char('/')) ? request.program
                                                                    : QStandardPaths::findExecutable(request.program);
    if (path.isEmpty())
        return fail(ENOENT);
    // argv points into `storage`, which must outlive exec. argv[0] is the resolved path.
    std::vector<QByteArray> storage { QFile::encodeName(path) };
    for (const QString &argument : request.arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentStorage;
    std::vector<char *> envp;
    if (request.environment) {
        // Without a given environment envp stays empty and execv passes on ours.
        environmentStorage.assign(request.environment->cbegin(), request.environment->cend());
        for (QByteArray &entry : environmentStorage)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
    }

    // The child writes errno here when exec fails; exec closes it otherwise.
    int report[2];
    // Both ends are close-on-exec, so a successful exec closes the child's write end.
    if (::pipe2(report, O_CLOEXEC) != 0)
        return fail(errno);
    // If /dev/null cannot be opened, `null` is -1 and the child keeps our standard error.
    const int null = request.standardErrorToNull ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;

    // No handler of ours may run in the child before its dispositions are
    // the defaults again.
    sigset_t all;
    sigset_t previous;
    // Blocks every signal in this thread only, so no handler runs in the child before
    // becomeAsStarted; `previous` is restored in the parent.
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        if (request.newSession)
            ::setsid();
        if ((request.standardInput >= 0 && ::dup2(request.standardInput, STDIN_FILENO) < 0)
            || (request.standardOutput >= 0 && ::dup2(request.standardOutput, STDOUT_FILENO) < 0)
            || (null >= 0 && ::dup2(null, STDERR_FILENO) < 0))
            failInChild(report[1]);
        // Clearing close-on-exec lets this descriptor survive exec under its own number.
        if (request.keepOpen >= 0 && ::fcntl(request.keepOpen, F_SETFD, 0) != 0)
            failInChild(report[1]);
        becomeAsStarted();
        // The intermediate child exits at once. The grandchild still holds the pipe's write end,
        // so its exec failure still reaches the parent.
        if (request.detached) {
            const pid_t grandchild = ::fork();
            if (grandchild < 0)
                failInChild(report[1]);
            if (grandchild > 0)
                ::_exit(0);
        }
        if (request.environment)
            ::execve(argv[0], argv.data(), envp.data());
        else
            ::execv(argv[0], argv.data());
        failInChild(report[1]);
    }
    // Saved right after fork, before pthread_sigmask or close can overwrite errno.
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(report[1]);
    if (null >= 0)
        ::close(null);
    if (pid < 0) {
        ::close(report[0]);
        return fail(forkError);
    }
    // The one in between ends at once, leaving the child to init.
    if (request.detached)
        waitFor(pid);

    // Blocks until the child execs, which closes the pipe, or reports its errno.
    int childError = 0;
    ssize_t n;
    do
        n = ::read(report[0], &childError, sizeof childError);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // A whole int means exec or setup failed. A non-detached child exited with 127 and is reaped
    // here; a detached intermediate was reaped above.
    if (n == ssize_t(sizeof childError)) {
        if (!request.detached)
            waitFor(pid);
        return fail(childError);
    }
    // A detached child's process id is unknown here, so 0 is returned.
    return request.detached ? 0 : qint64(pid);
}

// The error text is discarded; only success is reported.
bool ChildStart::startDetached(const QString &program, const QStringList &arguments)
{
    Request request;
    request.program = program;
    request.arguments = arguments;
    request.newSession = true;
    request.detached = true;
    return start(request).has_value();
}

// The modifier runs in QProcess's child between fork and exec and restores only the open-files
// limit, not signal handling.
void ChildStart::prepare(QProcess &process)
{
    process.setChildProcessModifier([] { OpenFilesLimit::restoreInChild(); });
}

} // namespace Velmora::Linux
