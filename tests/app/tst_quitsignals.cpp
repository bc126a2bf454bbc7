/*
 * Tests QuitSignals, which turns the process's quit signals into a quitRequested signal delivered
 * from the event loop. The in-process tests raise each handled signal and watch for the emission.
 * They also check that a signal ignored before construction stays ignored, and that only the first
 * live instance installs handlers. The end-to-end test starts the built Velmora executable, uses
 * /proc to wait until it catches the signal, and sends that signal. It then expects a normal exit
 * with code 0 and every child seen beforehand to have ended.
 */
#include "app/quitsignals.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Velmora;

namespace {

// Whether the process has a handler of its own for `signal`, from /proc.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // An unreadable status file, as for a process that is gone, counts as not catching.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // SigCgt is a hex mask of caught signals where bit n-1 stands for signal n, so SIGTERM,
        // 15, is bit 14; mid(7) skips the seven characters of the label.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    // Children are listed per thread in /proc/pid/task/tid/children, so every thread's file is
    // read and unreadable ones are skipped.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The file is space-separated and may end in blank tokens, which are dropped.
        for (const QByteArray &child : file.readAll().split(' ')) {
            if (!child.trimmed().isEmpty())
                children.append(child.trimmed().toLongLong());
        }
    }
    return children;
}

// Gone, or a zombie nobody has reaped yet: either way it runs no more.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means the process is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name sits in parentheses and may contain them itself, so the last ')' is found;
    // the state letter follows after one space, and Z marks a zombie.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    // A SIG_IGN disposition survives exec into the started application, and QuitSignals leaves
    // ignored signals alone, as a later test shows.
    void initTestCase()
    {
        // Whoever runs the tests may ignore some of them; the application started here must not.
        for (const int signal : QuitSignals::handledSignals)
            std::signal(signal, SIG_DFL);
    }

    void eachSignalAsksForAQuitFromTheEventLoop()
    {
        // A fresh instance for each signal, destroyed at the end of each pass, since only one
        // instance installs handlers at a time.
        for (const int signal : QuitSignals::handledSignals) {
            QuitSignals signals_;
            QVERIFY(signals_.isInstalled());
            QSignalSpy spy(&signals_, &QuitSignals::quitRequested);
            // raise returns after the handler has run in this thread, so the spy can be checked at
            // once.
            std::raise(signal);
            // Nothing runs inside the handler: the request comes from the loop.
            QCOMPARE(spy.count(), 0);
            QTRY_COMPARE(spy.count(), 1);
            // The request carries the signal's number.
            QCOMPARE(spy.first().first().toInt(), signal);
        }
    }

    void aSignalIgnoredAtStartStaysIgnored()
    {
        std::signal(SIGHUP, SIG_IGN);
        {
            QuitSignals signals_;
            QSignalSpy spy(&signals_, &QuitSignals::quitRequested);
            // Raised while ignored, the signal reaches no handler: 50 ms of event processing bring
            // no request.
            std::raise(SIGHUP);
            QTest::qWait(50);
            QCOMPARE(spy.count(), 0);
        }
        // Restores the default disposition for the tests that follow and for the application they
        // start.
        std::signal(SIGHUP, SIG_DFL);
    }

    void onlyOneInstanceHandlesTheSignals()
    {
        QuitSignals first;
        // Built while the first instance still lives, so it must stay uninstalled.
        QuitSignals second;
        QVERIFY(first.isInstalled());
        QVERIFY(!second.isInstalled());
    }

    void theRunningApplicationQuitsCleanlyOnASignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void theRunningApplicationQuitsCleanlyOnASignal()
    {
        QFETCH(int, signal);
        QTemporaryDir config;
        QTemporaryDir runtime;
        // Writes a settings file with onboarding marked completed under the temporary config
        // directory.
        QDir(config.path()).mkpath(QStringLiteral("velmora"));
        QFile settings(config.filePath(QStringLiteral("velmora/settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"OnboardingCompleted": true})");
        settings.close();

        QProcess velmora;
        velmora.setProcessEnvironment(Test::velmoraEnvironment(config.path(), runtime.path()));
        // Forwards the application's standard error into the test output.
        velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        velmora.start(QStringLiteral(VELMORA_EXECUTABLE), {});
        QVERIFY(velmora.waitForStarted());

        // Polls for up to 30 s until the child's SigCgt bit shows the handler installed; a signal
        // sent earlier would meet the default action and kill it instead of asking for a quit.
        QTRY_VERIFY_WITH_TIMEOUT(catches(velmora.processId(), signal), 30000);
        // Let start-up run: the bars, the system monitor and its children.
        QTest::qWait(1500);
        // Children are listed before the signal, while /proc still has the parent.
        const QList<qint64> children = childrenOf(velmora.processId());

        ::kill(pid_t(velmora.processId()), signal);
        QElapsedTimer quitting;
        quitting.start();
        // A second is what a person waits; the sanitizers' exit checks get more.
        QVERIFY(velmora.waitForFinished(10000));
        qInfo() << "quit in" << quitting.elapsed() << "ms";
        // A normal exit with code 0 shows the quit went through the handler rather than the signal
        // killing the process.
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 0);
        // Each listed child must stop running, gone or a zombie, polled within QTRY's timeout.
        for (const qint64 child : children)
            QTRY_VERIFY2(hasEnded(child), qPrintable(QStringLiteral("child %1 left behind").arg(child)));
    }
};

QTEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
