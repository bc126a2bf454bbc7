#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace Velmora {

// One Velmora per user and display. The first instance holds an exclusive
// lock on a file in the user's runtime folder and listens on a local socket
// beside it; a later start finds the lock taken, hands a reopen to the
// running instance through the socket and ends. The kernel drops the lock
// when its holder ends, however it ends, so a crash leaves nothing behind
// that would refuse the next start.
//
// A restart passes the lock on without ever letting go of it: the new
// instance inherits the open lock (its descriptor named by
// `takeoverVariable`), tells the old one it is up, and goes on once the old
// one has ended. Whoever waits for the lock to come free (scripts/run, the
// nested desktop) therefore waits for the last Velmora of that display.
//
// The lock file holds the pid of the instance that has it. Main thread only.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    struct Place
    {
        QString lockPath;
        QString socketPath;
    };

    enum class Claim {
        // This process is the one Velmora of the display.
        First,
        // Another one is; hand it a reopen.
        Running,
        // This process was started by a restart and holds the lock it inherited.
        Successor,
        // The lock cannot be made (no runtime folder): run unguarded.
        Unavailable,
    };

    enum class Reopen {
        Delivered,
        // The running instance ended meanwhile: this process now holds the lock.
        HolderGone,
        // It holds the lock but does not answer.
        NoAnswer,
    };

    // "descriptor" of the lock a restarted instance inherits.
    static constexpr char takeoverVariable[] = "VELMORA_TAKEOVER";

    // The display this process draws on, as a file name: the X display
    // without its screen ("display-140" for ":140.0"), else the Wayland
    // display. Nothing for platforms that draw on nobody's screen
    // (offscreen, minimal) or without any display.
    static std::optional<QString> displayKey(
        const QString &platform, const QString &x11Display, const QString &waylandDisplay);
    // The same from this process's environment.
    static std::optional<QString> displayKey();
    // "velmora" in the user's runtime folder.
    static QString runtimeFolder();
    static Place place(const QString &folder, const QString &key);
    // The pid of the instance that holds the lock at `lockPath`; nothing
    // while nobody holds it.
    static std::optional<qint64> holderOf(const QString &lockPath);
    // One try at handing a reopen to the instance listening at `socketPath`.
    static bool askToReopen(const QString &socketPath, int timeoutMs);

    explicit SingleInstance(Place place, QObject *parent = nullptr);
    ~SingleInstance() override;

    const Place &where() const { return m_place; }

    // Takes the lock, or adopts the one a restart handed down.
    Claim claim();
    bool holdsLock() const { return m_locked; }
    // The open lock, for a restart to hand down; -1 without it.
    int lockDescriptor() const { return m_locked ? m_fd : -1; }

    // A later start: asks the running instance to handle a reopen, trying
    // until it answers, the lock comes free, or `timeoutMs` have passed.
    Reopen reopenRunning(int timeoutMs);

    // A restarted instance: tells the one that started it that this one is
    // up, then waits until it has ended. False when it did not start this
    // process; true too when it had already gone.
    bool takeOver(int answerTimeoutMs);

    // Answers later starts from the event loop. False when the socket cannot be made.
    bool listen();
    // Stops answering and drops every connection (a restarted instance
    // that waits for this one goes on). The lock stays until destruction.
    void close();

    // The restart just started process `pid`: its word is taken.
    void expectSuccessor(qint64 pid) { m_expectedSuccessor = pid; }

signals:
    // Someone opened Velmora again.
    void reopenRequested();
    // The new instance of a restart is up and waits for this one to end.
    void successorStarted(qint64 pid);

private:
    bool adoptInheritedLock();
    bool tryLock();
    void writeHolder();
    void accept();
    void answer(QLocalSocket *socket);

    Place m_place;
    int m_fd = -1;
    bool m_locked = false;
    QLocalServer *m_server = nullptr;
    qint64 m_expectedSuccessor = 0;
};

} // namespace Velmora
