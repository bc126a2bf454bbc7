/*
 * Tests ProcessActionsViewModel against simulated statistics, a simulated signaller and the
 * simulated desktop workspace, all driven by a virtual clock. It checks confirmation and failure
 * alert texts, the signal sent on confirm, revealing executables, footer text and web search
 * addresses. init rebuilds the signaller, monitor and view model before each test function. The
 * clock, platform and statistics are members that last for the whole run. A process counts as
 * running once it is registered in the statistics and paired with a ManagedProcess that has the
 * same pid, uid and start time.
 */
#include "platform/sim/simoperations.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simulatedsignaller.h"
#include "platform/sim/simulatedstatistics.h"
#include "platform/sim/simulatedterminallauncher.h"
#include "platform/sim/virtualclock.h"
#include "processfixtures.h"
#include "taskmanager/model/processactionsviewmodel.h"
#include "taskmanager/model/processbrowsersearch.h"
#include "taskmanager/sampling/processnetworkreader.h"
#include "taskmanager/sampling/systemmonitor.h"
#include "taskmanager/sampling/systemsampler.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Velmora;
using Test::managedProcess;
using Test::ownPid;
using Test::ownUid;
using Alert = ProcessActionsViewModel::Alert;

class TestProcessActions : public QObject
{
    Q_OBJECT

    Sim::VirtualClock m_clock;
    // The desktop request log lives here and is never cleared between tests. Request counts
    // therefore include every earlier test's requests of the same operation.
    Sim::SimPlatform m_platform { m_clock };
    Sim::SimulatedStatistics m_stats;
    // The signaller is rebuilt in init, so each test starts with an empty log of sent signals.
    std::unique_ptr<Sim::SimulatedSignaller> m_signaller;
    std::unique_ptr<SystemMonitor> m_monitor;
    // Rebuilt in init, so no pending request, end error or Finder error carries over from an
    // earlier test.
    std::unique_ptr<ProcessActionsViewModel> m_actions;

    // A process of ours that is running, with its executable at `path`.
    ManagedProcess running(qint32 pid, const QString &name, const std::optional<QString> &path, quint64 started = 1'000)
    {
        // Registers the process as owned by ownUid and started at `started`, then returns a
        // ManagedProcess with the same pid, uid and start time. Passing a different start time, as
        // the Finder test does, makes the registered process a different run from the listed one.
        Sim::SimulatedStatistics::Process p;
        p.statistics.identity = ProcessIdentity { ownUid, started, false, false };
        p.statistics.name = name;
        p.executable = path;
        m_stats.setProcess(pid, p);
        return managedProcess(pid, name, 1.0, 1, "ada", ownUid, started);
    }

    // Keeps the log's order, so first() is the earliest matching request.
    QList<Sim::SimRequest> requests(QLatin1String operation) const
    {
        QList<Sim::SimRequest> found;
        for (const Sim::SimRequest &request : m_platform.desktop.requests()) {
            if (request.operation == operation)
                found.append(request);
        }
        return found;
    }

private slots:
    // QTest calls init before every test function. The view model receives ownPid and ownUid,
    // which the footer test uses to mark this application and other users' processes as Protected.
    void init()
    {
        m_signaller = std::make_unique<Sim::SimulatedSignaller>(ownPid, ownUid);
        m_monitor = std::make_unique<SystemMonitor>(
            SystemMonitor::Environment { &m_clock, &m_clock, &m_stats, m_signaller.get(), {} });
        m_actions = std::make_unique<ProcessActionsViewModel>(
            ProcessActionsViewModel::Environment { m_monitor.get(), &m_stats, &m_platform.workspace, ownPid, ownUid });
    }

    // Each row gives the force flag and the exact alert for a process named Editor with PID 512.
    void confirmationTexts_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<Alert>("alert");
        QTest::newRow("end") << false
                             << Alert { "End Editor?",
                                    "Editor (PID 512) will receive a termination request. Unsaved work may be lost. "
                                    "If it remains running, use Force Quit.",
                                    { "Cancel", "End Task" } };
        QTest::newRow("force quit") << true
                                    << Alert { "Force quit Editor?",
                                           "Editor (PID 512) will receive an immediate kill signal. Unsaved work may "
                                           "be lost.",
                                           { "Cancel", "Force Quit" } };
    }
    void confirmationTexts()
    {
        QFETCH(bool, force);
        QFETCH(Alert, alert);
        QCOMPARE(ProcessActionsViewModel::confirmation(managedProcess(512, "Editor"), force), alert);
        // Without a process, only the title is checked, and it falls back to a generic wording
        // that still depends on the force flag.
        QCOMPARE(ProcessActionsViewModel::confirmation(std::nullopt, force).title,
            force ? QStringLiteral("Force quit process?") : QStringLiteral("End process?"));
    }

    // A process names itself: nothing in its name may change how the text
    // around it reads. Measured as the Task Manager measures, and shown in
    // the confirmation and the footer, every line break, control character
    // and bidirectional format character is visible for what it is.
    void namesCannotPassForAnothersInTheTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The line break becomes U+FFFD, so the text after it cannot read as a second line naming
        // PID 1 as another process.
        QTest::newRow("line break") << QStringLiteral("innocent-update\n(PID 1) init \u2013 system process")
                                    << QStringLiteral("innocent-update\ufffd(PID 1) init \u2013 system process");
        QTest::newRow("carriage return and tab") << QStringLiteral("a\rb\tc") << QStringLiteral("a\ufffdb\ufffdc");
        QTest::newRow("escape and delete") << QStringLiteral("a\x1b[2Jb\x7f") << QStringLiteral("a\ufffd[2Jb\ufffd");
        QTest::newRow("C1 next line") << QStringLiteral("a\u0085b") << QStringLiteral("a\ufffdb");
        QTest::newRow("C1 control sequence") << QStringLiteral("a\u009bb") << QStringLiteral("a\ufffdb");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\ufffdb");
        // Each directional mark, embedding, override and isolate character gets its own row, named
        // by its code point. Each one sits where a reordering would change how the rest of the
        // name reads.
        for (const char16_t format : { u'\u200e', u'\u200f', u'\u202a', u'\u202b', u'\u202c', u'\u202d', u'\u202e',
                 u'\u2066', u'\u2067', u'\u2068', u'\u2069' }) {
            const QString c(QChar { format });
            QTest::addRow("U+%04X", unsigned(format)) << QStringLiteral("quiet-processor") + c
                    + QStringLiteral("exe.gnp") << QStringLiteral("quiet-processor\ufffdexe.gnp");
        }
        // Accented and right-to-left letters are printable, so they pass unchanged; only control
        // and format characters are replaced.
        QTest::newRow("nothing to show") << QStringLiteral("Caf\u00e9 \u05e9\u05dc\u05d5\u05dd")
                                         << QStringLiteral("Caf\u00e9 \u05e9\u05dc\u05d5\u05dd");
    }
    void namesCannotPassForAnothersInTheTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The sampler reads names from m_stats, so the name is checked after measurement, not as
        // it was registered.
        Sim::SimulatedTerminalLauncher terminals;
        SystemSampler sampler(m_stats, m_clock,
            std::make_unique<ProcessNetworkReader>(
                terminals, m_clock, ProcessNetworkReader::Command { "tool", {}, QString() }));
        // No executable path is given; only the name matters here.
        running(77, name, std::nullopt);
        const SystemSample sample = sampler.sample(true);
        const auto measured = std::find_if(sample.processes.cbegin(), sample.processes.cend(),
            [](const ManagedProcess &process) { return process.id == 77; });
        // The row for pid 77 must be present before its name is dereferenced.
        QVERIFY(measured != sample.processes.cend());
        QCOMPARE(measured->name, shown);

        // The already-replaced name must reach the title, the message and the footer unchanged,
        // with no second replacement and no original characters.
        const Alert alert = ProcessActionsViewModel::confirmation(*measured, false);
        QCOMPARE(alert.title, "End " + shown + "?");
        QCOMPARE(alert.message,
            shown
                + " (PID 77) will receive a termination request. Unsaved work may be lost. If it remains running, "
                  "use Force Quit.");
        QCOMPARE(m_actions->footerTitle(*measured), shown + QStringLiteral(" \u00b7 PID 77"));
    }

    void confirmingSignalsTheProcessAsRequested()
    {
        const ManagedProcess editor = running(512, "Editor", std::nullopt);
        QSignalSpy pending(m_actions.get(), &ProcessActionsViewModel::pendingChanged);
        // The second request replaces the first. After it, isForce is true and only one request is
        // pending.
        m_actions->requestEnd(editor, false);
        m_actions->requestEnd(editor, true); // the newer request wins
        QVERIFY(m_actions->isForce());
        m_actions->confirmPending();
        QVERIFY(!m_actions->pending());
        // Three changes: the first request, the replacing request, and confirmPending clearing it.
        QCOMPARE(pending.size(), 3);
        // A single SIGKILL carries the pid, the start time 1000 from running() and our uid, so the
        // signaller can tell this run from a later one.
        QCOMPARE(m_signaller->requests(), (QList { Sim::SimulatedSignaller::Request { 512, 1'000, ownUid, SIGKILL } }));

        m_actions->requestEnd(editor, false);
        // Cancelling sends nothing, so the log still holds the one earlier signal.
        m_actions->cancelPending();
        QCOMPARE(m_signaller->requests().size(), 1);
    }

    void aRefusedEndIsReportedAndDismissed()
    {
        QSignalSpy errors(m_actions.get(), &ProcessActionsViewModel::endErrorChanged);
        // PID 1 is refused: confirming reports one end error and sends no signal at all.
        m_actions->requestEnd(managedProcess(1, "launchd"), false);
        m_actions->confirmPending();
        QCOMPARE(errors.size(), 1);
        // The error is turned into alert text by a static function; dismissing then clears it.
        const Alert alert = ProcessActionsViewModel::endFailure(*m_actions->endError());
        QCOMPARE(alert.title, QStringLiteral("Unable to end process"));
        QCOMPARE(alert.message, QStringLiteral("This process is protected or belongs to another user."));
        QCOMPARE(alert.buttons, QStringList { "OK" });
        m_actions->dismissEndError();
        QVERIFY(!m_actions->endError());
        QVERIFY(m_signaller->requests().isEmpty());
    }

    void showInFinderRevealsTheExecutableOrSaysWhyNot()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("editor");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file exists, so the reveal goes ahead. The request may come after showInFinder
        // returns, so QTRY_COMPARE polls for it.
        m_actions->showInFinder(running(512, "Editor", path));
        QTRY_COMPARE(requests(Sim::SimOperations::RevealFiles).size(), 1);
        QCOMPARE(requests(Sim::SimOperations::RevealFiles).first().detail, QVariant(QStringList { path }));
        QVERIFY(!m_actions->finderError());

        // Ended since it was listed: its id now names another run.
        const ManagedProcess ended = managedProcess(600, "Helper", 1.0, 1, "ada", ownUid, 7);
        // The statistics now say pid 600 started at 8, while the listed process started at 7. The
        // mismatch yields the unavailable message, and the request count stays at one.
        running(600, "Helper", path, 8);
        m_actions->showInFinder(ended);
        QTRY_VERIFY(m_actions->finderError());
        const Alert alert = ProcessActionsViewModel::finderFailure(*m_actions->finderError());
        QCOMPARE(alert.title, QStringLiteral("Unable to show process in Finder"));
        QCOMPARE(alert.message,
            QStringLiteral("The executable for Helper is unavailable. The process may have exited or access may be "
                           "restricted."));
        m_actions->dismissFinderError();
        QVERIFY(!m_actions->finderError());
        QCOMPARE(requests(Sim::SimOperations::RevealFiles).size(), 1);

        // The executable is there but no file manager shows it: said so, not
        // taken for done.
        m_platform.desktop.injectFailure(Sim::SimFailure::on(Sim::SimOperations::RevealFiles).once());
        m_actions->showInFinder(running(512, "Editor", path));
        QTRY_VERIFY(m_actions->finderError());
        QCOMPARE(*m_actions->finderError(), QStringLiteral("No file manager could show ") + path + QLatin1Char('.'));
        QCOMPARE(requests(Sim::SimOperations::RevealFiles).size(), 2);
    }

    void footerFollowsTheSelectedProcess()
    {
        QTemporaryDir dir;
        for (const char *name : { "a", "b" }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const ManagedProcess a = running(10, "a", dir.filePath("a"));
        const ManagedProcess b = running(11, "b", dir.filePath("b"));
        m_actions->setFooterProcess(a);
        // Another selection before the first path arrived: only its path shows.
        m_actions->setFooterProcess(b);
        // While b's path is still being looked up, the footer shows the placeholder, not a's path.
        QCOMPARE(m_actions->footerPath(), QStringLiteral("Executable location unavailable"));
        QTRY_COMPARE(m_actions->selectedExecutablePath(), std::optional(dir.filePath("b")));
        // Waiting gives a late result for a the chance to arrive; the footer must still show b's
        // path.
        QTest::qWait(20);
        QCOMPARE(m_actions->footerPath(), dir.filePath("b"));
        // Clearing the selection also clears the looked-up path.
        m_actions->setFooterProcess(std::nullopt);
        QVERIFY(!m_actions->selectedExecutablePath());
    }

    void footerTitle_data()
    {
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<quint32>("uid");
        QTest::addColumn<QString>("title");
        QTest::newRow("ours") << 512 << ownUid << QStringLiteral("Editor \u00b7 PID 512");
        // Uid 0 differs from ownUid, so the process belongs to another user and gets the Protected
        // suffix.
        QTest::newRow("another user's") << 512 << 0u << QStringLiteral("Editor \u00b7 PID 512 \u00b7 Protected");
        QTest::newRow("the first process") << 1 << ownUid << QStringLiteral("Editor \u00b7 PID 1 \u00b7 Protected");
        // ownPid is this application itself (4000 in the fixture), which is also marked Protected.
        QTest::newRow("this application")
            << ownPid << ownUid << QStringLiteral("Editor \u00b7 PID 4000 \u00b7 Protected");
    }
    void footerTitle()
    {
        QFETCH(qint32, pid);
        QFETCH(quint32, uid);
        QFETCH(QString, title);
        QCOMPARE(m_actions->footerTitle(managedProcess(pid, "Editor", 1.0, 1, "ada", uid)), title);
    }

    void webSearchAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url"); // empty: no search
        const QString base = QStringLiteral("https://www.google.com/search?q=");
        // A raw + would be read as a space in a query, so it must be encoded as %2B, with the
        // space as %20.
        QTest::newRow("plus is not a space") << "Sync+ Agent" << base + "Sync%2B%20Agent";
        QTest::newRow("delimiters stay inside the value") << "a&b=c#d" << base + "a%26b%3Dc%23d";
        // Leading and trailing spaces are kept and encoded. A name of only spaces gives no address
        // at all.
        QTest::newRow("untrimmed") << " mds " << base + "%20mds%20";
        QTest::newRow("not ASCII") << "caf\u00e9" << base + "caf%C3%A9";
        QTest::newRow("only spaces") << "   " << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void webSearchAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        const auto address = ProcessBrowserSearch::url(name);
        // FullyEncoded compares the exact percent-encoded form; a missing address compares as an
        // empty string.
        QCOMPARE(address ? address->toString(QUrl::FullyEncoded) : QString(), url);
    }

    void webSearchOpensTheAddress()
    {
        m_actions->searchWeb(managedProcess(5, "Sync+ Agent"));
        // A blank name opens nothing, so exactly one OpenUrl request is logged across both calls.
        m_actions->searchWeb(managedProcess(6, "  "));
        const auto opened = requests(Sim::SimOperations::OpenUrl);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().detail.toUrl(), *ProcessBrowserSearch::url("Sync+ Agent"));
    }
};

// Runs the tests under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestProcessActions)
#include "tst_processactions.moc"
