#pragma once

#include <QObject>
#include <QProcess>
#include <QSize>
#include <QStringList>

#include <memory>

class QTimer;

namespace Velmora {

// The simulated desktop in a window of its own on a person's desktop: a
// nested X server (Xephyr) the size of the simulated main display, the
// window manager in it (so Velmora's own windows have frames) and Velmora
// inside, started directly there. The nested server and its window manager
// stay up until no Velmora of that server is left, a restart included, and
// go once the last one has ended. Closing the server's window ends Velmora
// inside it.
class NestedDesktop : public QObject
{
    Q_OBJECT
public:
    struct Environment
    {
        // Velmora itself and the arguments for the one inside.
        QString program;
        QStringList arguments;
        // "1512x982"; anything else gives the built-in desktop's main display.
        QString screenSize;
        // Where the instances of the nested display keep their lock.
        QString runtimeFolder;
    };

    static constexpr QSize defaultScreenSize { 1512, 982 };
    static constexpr int firstDisplay = 20;
    static constexpr int lastDisplay = 99;
    // "Velmora (simulated desktop)": the server names its window in Latin-1, so no dash.
    static const QString windowTitle;

    static QSize screenSize(const QString &text);

    explicit NestedDesktop(Environment environment, QObject *parent = nullptr);
    ~NestedDesktop() override;

    // Starts the server, the window manager and Velmora. False, with the
    // reason in `error`, when the server cannot be started.
    bool start(QString *error);
    // The nested display, once started (":20").
    QString display() const { return m_display; }

    // Hands a reopen to the Velmora inside.
    void forwardReopen();
    // Ends Velmora inside, then the window manager and the server.
    void stop();

signals:
    // Everything has ended; the status Velmora inside ended with.
    void finished(int status);

private:
    bool startServer(QString *error);
    void startWindowManager();
    void startVelmora();
    void velmoraEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void waitForLastVelmora();
    void shutDown();
    QString innerLockPath() const;

    Environment m_env;
    QString m_display;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_velmora;
    // Returns once no Velmora holds the nested display's lock.
    QProcess m_lockWaiter;
    QTimer *m_stopDeadline = nullptr;
    int m_status = 0;
    bool m_finished = false;
};

} // namespace Velmora
