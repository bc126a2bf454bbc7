#include "app/instancerelauncher.h"
#include "app/singleinstance.h"
#include "platform/sim/virtualclock.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>

using namespace Velmora;

namespace {

// Refuses every relaunch: what the instance restart falls back to is not
// what these tests are about.
struct NoFallback : Relauncher
{
    int calls = 0;
    bool relaunchWhenExited(qint64, const QString &, const QStringList &) override
    {
        ++calls;
        return false;
    }
};

// Answers whoever holds `lockPath` now, from a separate open of the file.
bool isHeld(const QString &lockPath)
{
    SingleInstance other(SingleInstance::Place { lockPath, lockPath + ".unused" });
    return other.claim() == SingleInstance::Claim::Running;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void keysTheDisplayThisProcessDrawsOn_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("key");
        QTest::newRow("X11") << "xcb"
                             << ":140"
                             << ""
                             << "display-140";
        QTest::newRow("screen does not count") << ""
                                               << ":140.1"
                                               << ""
                                               << "display-140";
        QTest::newRow("unix is local") << "xcb"
                                       << "unix:140"
                                       << ""
                                       << "display-140";
        QTest::newRow("remote host") << "xcb"
                                     << "remote.example/x:10.0"
                                     << ""
                                     << "display-remote.example_x-10";
        QTest::newRow("X11 before Wayland") << ""
                                            << ":0"
                                            << "wayland-0"
                                            << "display-0";
        QTest::newRow("Wayland alone") << "wayland"
                                       << ":0"
                                       << "/run/w 1"
                                       << "wayland-_run_w_1";
        QTest::newRow("offscreen") << "offscreen"
                                   << ":0"
                                   << ""
                                   << "";
        QTest::newRow("no display") << "xcb"
                                    << ""
                                    << ""
                                    << "";
    }
    void keysTheDisplayThisProcessDrawsOn()
    {
        QFETCH(QString, platform);
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::displayKey(platform, x11, wayland).value_or(QString()), key);
    }

    // The real program, started a second time on a display that has its
    // Velmora: it hands the running one a reopen and ends with status 0
    // before it touches the display (there is no X server at ":9901").
    void aSecondStartHandsAReopenAndEnds()
    {
        QTemporaryDir runtime;
        const QString folder = runtime.filePath("velmora");
        SingleInstance first(SingleInstance::place(folder, "display-9901"));
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(first.listen());
        QCOMPARE(SingleInstance::holderOf(first.where().lockPath), std::optional(QCoreApplication::applicationPid()));
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("DISPLAY", ":9901");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        second.setProcessEnvironment(environment);
        second.start(VELMORA_EXECUTABLE, {});
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(reopened.count(), 1);
        QVERIFY(first.holdsLock());
    }

    // A Velmora that was killed leaves its lock file and its socket behind;
    // neither refuses the next start. While it lives, a start that gets no
    // answer does not take over.
    void aKilledInstanceRefusesNothing()
    {
        QTemporaryDir runtime;
        const SingleInstance::Place place = SingleInstance::place(runtime.path(), "display-9902");
        QVERIFY(QDir().mkpath(runtime.path()));
        // The lock held by flock itself (-o: not by the sleep it runs), as
        // Velmora holds it.
        QProcess holder;
        holder.start("flock", { "-o", place.lockPath, "sleep", "60" });
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(isHeld(place.lockPath));
        QFile stale(place.socketPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        SingleInstance next(place);
        QCOMPARE(next.claim(), SingleInstance::Claim::Running);
        QCOMPARE(next.reopenRunning(300), SingleInstance::Reopen::NoAnswer);
        QVERIFY(!next.holdsLock());

        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        QCOMPARE(next.reopenRunning(5000), SingleInstance::Reopen::HolderGone);
        QVERIFY(next.holdsLock());
        // Listening where the dead one's socket was left.
        QVERIFY(next.listen());
        QLocalSocket caller;
        caller.connectToServer(place.socketPath);
        QVERIFY(caller.waitForConnected(2000));
    }

    // A restart: the new instance inherits the lock, says it is up, and
    // goes on once this one has ended. The lock is held all along.
    void aRestartHandsTheLockOn()
    {
        QTemporaryDir runtime;
        const SingleInstance::Place place = SingleInstance::place(runtime.path(), "display-9903");
        const QString marker = runtime.filePath("up");
        auto old = std::make_unique<SingleInstance>(place);
        QCOMPARE(old->claim(), SingleInstance::Claim::First);
        QVERIFY(old->listen());
        NoFallback fallback;
        Sim::VirtualClock clock;
        InstanceRelauncher relauncher(old.get(), fallback, clock);

        QList<bool> reports;
        relauncher.relaunch(QCoreApplication::applicationPid(), PEER_EXECUTABLE,
            { runtime.path(), "display-9903", marker }, [&](bool started) { reports << started; });
        const qint64 successor = relauncher.pendingSuccessor();
        QVERIFY(successor > 0);
        QTRY_COMPARE_WITH_TIMEOUT(reports, QList<bool> { true }, 10000);
        // It waits for this one to end.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));

        // This instance ends; its lock lives on in the new one.
        old.reset();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QVERIFY(isHeld(place.lockPath));
        QCOMPARE(SingleInstance::holderOf(place.lockPath), std::optional(successor));
        QTRY_VERIFY(SingleInstance::askToReopen(place.socketPath, 1000));

        ::kill(pid_t(successor), SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(pid_t(successor), &status, 0), pid_t(successor));
        QVERIFY(!isHeld(place.lockPath));
        QCOMPARE(fallback.calls, 0);
    }

    // A new instance that cannot be started, ends before it is up or never
    // says so: the restart failed, this instance keeps its lock and runs on.
    void aRestartThatCannotStartKeepsThisInstance_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("missing") << "/nonexistent/velmora" << QStringList();
        QTest::newRow("ends at once") << "/bin/false" << QStringList();
        QTest::newRow("never says it is up") << "/bin/sleep" << QStringList { "60" };
    }
    void aRestartThatCannotStartKeepsThisInstance()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir runtime;
        SingleInstance instance(SingleInstance::place(runtime.path(), "display-9904"));
        QCOMPARE(instance.claim(), SingleInstance::Claim::First);
        QVERIFY(instance.listen());
        NoFallback fallback;
        Sim::VirtualClock clock;
        InstanceRelauncher relauncher(&instance, fallback, clock);

        QList<bool> reports;
        relauncher.relaunch(
            QCoreApplication::applicationPid(), program, arguments, [&](bool started) { reports << started; });
        const qint64 successor = relauncher.pendingSuccessor();
        // Time for a quick end to happen for real; then the checks run.
        QTest::qWait(300);
        for (int waited = 0; reports.isEmpty() && waited <= InstanceRelauncher::startTimeoutMs;
             waited += InstanceRelauncher::checkMs)
            clock.advance(InstanceRelauncher::checkMs);
        QCOMPARE(reports, QList<bool> { false });
        QVERIFY(instance.holdsLock());
        QCOMPARE(relauncher.pendingSuccessor(), 0);
        // Reaped: nothing of it is left.
        if (successor > 0)
            QVERIFY(::kill(pid_t(successor), 0) != 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
