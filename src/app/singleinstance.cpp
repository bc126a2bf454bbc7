#include "app/singleinstance.h"

#include "app/displayname.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora {

namespace {

// What the two sides say to each other, one line each.
constexpr QByteArrayView reopenWord = "reopen";
constexpr QByteArrayView takeoverWord = "takeover";
constexpr QByteArrayView yesWord = "ok";
constexpr QByteArrayView noWord = "no";
// A caller that says nothing is hung up on after this long.
constexpr int silentCallerMs = 5000;
// Between two tries at reaching an instance that is not listening yet.
constexpr int retryMs = 100;

bool sameFile(int fd, const QString &path)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool sendLine(QLocalSocket &socket, QByteArrayView line, int timeoutMs)
{
    socket.write(line.toByteArray() + '\n');
    return socket.waitForBytesWritten(timeoutMs);
}

QByteArray readAnswer(QLocalSocket &socket, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return socket.readLine(64).trimmed();
}

} // namespace

std::optional<QString> SingleInstance::displayKey(
    const QString &platform, const QString &x11Display, const QString &waylandDisplay)
{
    // "wayland;xcb" tries Wayland first; "xcb:option" carries options.
    const QString name = platform.section(u';', 0, 0).section(u':', 0, 0).trimmed().toLower();
    const bool x11 = name.isEmpty() || name == u"xcb";
    const bool wayland = name.isEmpty() || name.startsWith(u"wayland");
    if (x11 && !x11Display.isEmpty())
        return DisplayName::fileKey(x11Display);
    if (wayland && !waylandDisplay.isEmpty())
        return QStringLiteral("wayland-") + DisplayName::fileSafe(waylandDisplay);
    return std::nullopt;
}

std::optional<QString> SingleInstance::displayKey()
{
    return displayKey(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
        qEnvironmentVariable("WAYLAND_DISPLAY"));
}

QString SingleInstance::runtimeFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(base).filePath(QStringLiteral("velmora"));
}

SingleInstance::Place SingleInstance::place(const QString &folder, const QString &key)
{
    const QDir dir(folder);
    return { dir.filePath(key + QStringLiteral(".lock")), dir.filePath(key + QStringLiteral(".socket")) };
}

std::optional<qint64> SingleInstance::holderOf(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The pid written by an instance that has ended names nobody, or
    // somebody else by now.
    if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? std::optional(pid) : std::nullopt;
}

bool SingleInstance::askToReopen(const QString &socketPath, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(int(deadline.remainingTime())) && sendLine(socket, reopenWord, 1000)
        && readAnswer(socket, int(deadline.remainingTime())) == yesWord;
}

SingleInstance::SingleInstance(Place place, QObject *parent)
    : QObject(parent)
    , m_place(std::move(place))
{
}

SingleInstance::~SingleInstance()
{
    close();
    if (m_fd >= 0)
        ::close(m_fd);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (adoptInheritedLock())
        return Claim::Successor;
    if (m_fd < 0) {
        const QFileInfo lock(m_place.lockPath);
        // Private to the user: nobody else may hold or fake our lock.
        if (!QDir().mkpath(lock.path()))
            return Claim::Unavailable;
        QFile::setPermissions(lock.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_fd = ::open(QFile::encodeName(m_place.lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return Claim::Unavailable;
    }
    return tryLock() ? Claim::First : Claim::Running;
}

bool SingleInstance::adoptInheritedLock()
{
    const QByteArray handed = qgetenv(takeoverVariable);
    if (handed.isEmpty())
        return false;
    // Never passed on to what this instance starts.
    qunsetenv(takeoverVariable);
    bool ok = false;
    const int fd = handed.toInt(&ok);
    // Only the lock of this very display counts; flock on the inherited
    // descriptor succeeds because the lock it holds is that descriptor's own.
    if (!ok || fd < 0 || !sameFile(fd, m_place.lockPath) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_locked = true;
    writeHolder();
    return true;
}

bool SingleInstance::tryLock()
{
    if (m_locked)
        return true;
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_locked = true;
    writeHolder();
    return true;
}

void SingleInstance::writeHolder()
{
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(m_fd, 0) != 0)
        return;
    // A dozen bytes to a file of its own: they go in whole.
    [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0);
}

SingleInstance::Reopen SingleInstance::reopenRunning(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (askToReopen(m_place.socketPath, int(deadline.remainingTime())))
            return Reopen::Delivered;
        // Not listening yet (starting, or taking over from a restart), or just gone.
        if (tryLock())
            return Reopen::HolderGone;
        if (deadline.hasExpired())
            return Reopen::NoAnswer;
        QThread::msleep(retryMs);
    }
}

bool SingleInstance::takeOver(int answerTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_place.socketPath);
    // Not there: the old instance has already ended.
    if (!socket.waitForConnected(answerTimeoutMs))
        return true;
    const QByteArray hello = takeoverWord.toByteArray() + ' ' + QByteArray::number(QCoreApplication::applicationPid());
    if (!sendLine(socket, hello, answerTimeoutMs))
        return true;
    const QByteArray answer = readAnswer(socket, answerTimeoutMs);
    if (answer == noWord)
        return false;
    // Its last act is to drop this connection, once its windows are gone.
    if (socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(-1);
    writeHolder();
    return true;
}

bool SingleInstance::listen()
{
    if (!m_locked)
        return false;
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever is left at the path belonged to an instance that has ended:
    // the lock says so.
    QLocalServer::removeServer(m_place.socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!m_server->listen(m_place.socketPath)) {
        qWarning().noquote() << "Velmora: a later start cannot reach this one:" << m_server->errorString();
        return false;
    }
    return true;
}

void SingleInstance::close()
{
    if (!m_server)
        return;
    // The socket's name goes first: a new instance waiting for these
    // connections to drop listens under the same name right after.
    const QList<QLocalSocket *> connections = m_server->findChildren<QLocalSocket *>();
    m_server->close();
    for (QLocalSocket *socket : connections)
        socket->abort();
    delete m_server;
    m_server = nullptr;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(silentCallerMs, socket, [socket] {
            if (!socket->property("answered").toBool())
                socket->abort();
        });
    }
}

void SingleInstance::answer(QLocalSocket *socket)
{
    if (socket->property("answered").toBool() || !socket->canReadLine()) {
        // A line longer than any we know is nobody we talk to.
        if (socket->bytesAvailable() > 64)
            socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    const QByteArray line = socket->readLine(64).trimmed();
    if (line == reopenWord) {
        socket->write(yesWord.toByteArray() + '\n');
        socket->disconnectFromServer();
        emit reopenRequested();
        return;
    }
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    const qint64 pid = words.size() == 2 && words.first() == takeoverWord ? words.last().toLongLong(&ok) : 0;
    if (!ok || pid <= 0 || pid != m_expectedSuccessor) {
        socket->write(noWord.toByteArray() + '\n');
        socket->disconnectFromServer();
        return;
    }
    // Kept open until this instance ends: the new one waits for that.
    socket->write(yesWord.toByteArray() + '\n');
    socket->flush();
    m_expectedSuccessor = 0;
    emit successorStarted(pid);
}

} // namespace Velmora
