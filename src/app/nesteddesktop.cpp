/*
 * Runs Velmora on a nested X server shown as a window on the person's desktop. start checks that
 * Xephyr, openbox and flock are installed, starts Xephyr on the first free display from 20 to 99,
 * waits for openbox to manage that display, then starts Velmora with DISPLAY pointing at it. When
 * that Velmora ends, flock waits on the nested display's single-instance lock, which a restarted
 * instance can still hold. Only when that wait returns, or the server window is closed with
 * nothing left inside, does shutDown end the window manager and the server and emit finished.
 */
#include "app/nesteddesktop.h"

#include "app/displayname.h"
#include "app/launchchoice.h"
#include "app/singleinstance.h"
#include "app/windowmanagerprobe.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <unistd.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function, which the
// constructor calls.
static void initNestedDesktopResources()
{
    Q_INIT_RESOURCE(nesteddesktop);
}

namespace Velmora {

namespace {

// How long the server and the window manager get to come up, and Velmora
// inside to end once asked to.
constexpr int serverStartMs = 5000;
constexpr int windowManagerStartMs = 5000;
constexpr int velmoraStopMs = 10000;
// The step between checks while waiting for the server's socket or for the window manager.
constexpr int pollMs = 50;

// A display counts as taken when either its Unix socket or its lock file exists. Those are the two
// files an X server creates for display N.
bool displayTaken(int number)
{
    return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
        || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number));
}

// In a session of its own: Ctrl+C in the terminal that started Velmora
// reaches Velmora, which ends before its server does.
void startInOwnSession(QProcess &process)
{
    // setsid runs in the child before exec. The child then leaves the terminal's process group, so
    // Ctrl+C does not signal it.
    process.setChildProcessModifier([] { ::setsid(); });
}

// Sends SIGTERM and waits up to 3 s, then SIGKILL and up to 1 s more. It returns at once for a
// process that is not running, and it blocks the caller while it waits.
void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

} // namespace

const QString NestedDesktop::windowTitle = QStringLiteral("Velmora (simulated desktop)");

// For example, " 1920x1080 " gives 1920 by 1080. "800x400" falls below the 480 minimum height, and
// "abc" splits into one part; both give defaultScreenSize.
QSize NestedDesktop::screenSize(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'x');
    bool wide = false;
    bool tall = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&tall)) : QSize();
    return wide && tall && size.width() >= 640 && size.height() >= 480 ? size : defaultScreenSize;
}

NestedDesktop::NestedDesktop(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    initNestedDesktopResources();
    connect(&m_velmora, &QProcess::finished, this, &NestedDesktop::velmoraEnded);
    connect(&m_lockWaiter, &QProcess::finished, this, &NestedDesktop::shutDown);
    // The person closed the server's window: Velmora inside ends with it.
    connect(&m_server, &QProcess::finished, this, [this] {
        // Otherwise shutDown comes from the ending of Velmora or of the lock waiter.
        if (m_velmora.state() == QProcess::NotRunning && m_lockWaiter.state() == QProcess::NotRunning)
            shutDown();
    });
}

// Velmora ends first, then the window manager, while its server is still there.
NestedDesktop::~NestedDesktop()
{
    endProcess(m_velmora);
    endProcess(m_windowManager);
    endProcess(m_server);
}

bool NestedDesktop::start(QString *error)
{
    // All three tools are checked before anything starts, so a missing one leaves no process
    // running.
    for (const char *tool : { "Xephyr", "openbox", "flock" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *error = QStringLiteral("Velmora shows its simulated desktop in a window of its own, and that needs %1 "
                                    "(Debian packages xserver-xephyr, openbox and util-linux).")
                         .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    if (!startServer(error))
        return false;
    startWindowManager();
    startVelmora();
    return true;
}

bool NestedDesktop::startServer(QString *error)
{
    const QSize size = screenSize(m_env.screenSize);
    startInOwnSession(m_server);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    // Numbers are tried in order: with :20 and :21 taken, the server starts on :22.
    for (int number = firstDisplay; number <= lastDisplay; ++number) {
        if (displayTaken(number))
            continue;
        m_server.start(QStringLiteral("Xephyr"),
            { QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("-title"), windowTitle,
                QStringLiteral("-no-host-grab") });
        // A failure to launch Xephyr at all ends the search instead of trying the next number.
        if (!m_server.waitForStarted(serverStartMs)) {
            *error = QStringLiteral("The nested X server could not be started: %1").arg(m_server.errorString());
            return false;
        }
        // Another server may have taken the number meanwhile: it then ends at once.
        QDeadlineTimer deadline(serverStartMs);
        // Checks every 50 ms, for up to 5 s, until the socket appears or the server exits.
        // waitForFinished works as a sleep that also notices an early exit.
        while (!deadline.hasExpired() && m_server.state() == QProcess::Running
            && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            m_server.waitForFinished(pollMs);
        if (m_server.state() == QProcess::Running
            && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            m_display = QStringLiteral(":%1").arg(number);
            return true;
        }
        // A server that exited or never made its socket is ended before the next number is tried.
        endProcess(m_server);
    }
    *error = QStringLiteral("No nested X server could be started on a free display between :%1 and :%2.")
                 .arg(firstDisplay)
                 .arg(lastDisplay);
    return false;
}

void NestedDesktop::startWindowManager()
{
    // Its configuration travels inside the program.
    QDir().mkpath(m_env.runtimeFolder);
    const QString config = QDir(m_env.runtimeFolder).filePath(QStringLiteral("window-manager.xml"));
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(config);
    QFile::copy(QStringLiteral(":/velmora/window-manager.xml"), config);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    startInOwnSession(m_windowManager);
    m_windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--config-file"), config });
    // Velmora's windows are framed from the first one on.
    QDeadlineTimer deadline(windowManagerStartMs);
    // The loop keeps waiting on any answer other than a plain true, and it blocks this thread for
    // up to 5 s.
    while (!deadline.hasExpired() && m_windowManager.state() != QProcess::NotRunning
        && isWindowManagerRunning(m_display) != true)
        QThread::msleep(pollMs);
}

void NestedDesktop::startVelmora()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QString::fromLatin1(LaunchChoice::ownDisplayVariable), m_display);
    // Forces Qt's X11 backend inside, whatever session the host runs.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_velmora.setProcessEnvironment(environment);
    m_velmora.setProcessChannelMode(QProcess::ForwardedChannels);
    m_velmora.start(m_env.program, m_env.arguments);
}

QString NestedDesktop::innerLockPath() const
{
    // The lock path comes from the runtime folder and a key derived from the display name.
    return SingleInstance::place(m_env.runtimeFolder, DisplayName::fileKey(m_display)).lockPath;
}

void NestedDesktop::velmoraEnded(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A crash or kill gives 1; a normal exit passes on its own code, so exit 3 gives 3.
    m_status = exitStatus == QProcess::NormalExit ? exitCode : 1;
    waitForLastVelmora();
}

void NestedDesktop::waitForLastVelmora()
{
    // Does nothing after shutdown or while a wait already runs, so a second ending starts no
    // second flock.
    if (m_finished || m_lockWaiter.state() != QProcess::NotRunning)
        return;
    // A restart hands the lock on before the old instance ends: it comes
    // free only once no Velmora is left on the nested display. Ctrl+C in the
    // terminal reaches that Velmora, not the wait for it.
    startInOwnSession(m_lockWaiter);
    // flock blocks until it gets the lock, runs true and exits, which releases the lock and
    // triggers shutDown.
    m_lockWaiter.start(QStringLiteral("flock"), { innerLockPath(), QStringLiteral("true") });
    if (!m_lockWaiter.waitForStarted())
        shutDown();
}

void NestedDesktop::forwardReopen()
{
    // Before a server has started the display is empty, so there is nothing to reach.
    if (!m_display.isEmpty())
        SingleInstance::askToReopen(
            SingleInstance::place(m_env.runtimeFolder, DisplayName::fileKey(m_display)).socketPath, 2000);
}

void NestedDesktop::stop()
{
    if (m_finished)
        return;
    // The instance started here is terminated directly. Otherwise the lock holder is signalled,
    // such as an instance started by a restart. With neither present, shutDown runs at once.
    if (m_velmora.state() != QProcess::NotRunning)
        m_velmora.terminate();
    else if (const std::optional<qint64> holder = SingleInstance::holderOf(innerLockPath()))
        ::kill(pid_t(*holder), SIGTERM);
    else
        shutDown();
    // One that does not end in time ends with its server.
    if (!m_stopDeadline) {
        m_stopDeadline = new QTimer(this);
        m_stopDeadline->setSingleShot(true);
        connect(m_stopDeadline, &QTimer::timeout, this, &NestedDesktop::shutDown);
        m_stopDeadline->start(velmoraStopMs);
    }
}

void NestedDesktop::shutDown()
{
    // m_finished keeps finished from being emitted more than once.
    if (m_finished)
        return;
    m_finished = true;
    endProcess(m_windowManager);
    endProcess(m_server);
    endProcess(m_lockWaiter);
    emit finished(m_status);
}

} // namespace Velmora
