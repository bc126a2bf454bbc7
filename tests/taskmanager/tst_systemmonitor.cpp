/*
 * Tests a SystemMonitor assembled from simulated parts: a virtual clock that is both wall clock
 * and main-thread scheduler, a second virtual clock that paces measurement while processes are
 * hidden, simulated statistics, a simulated signaller and a simulated terminal launcher.
 * makeMonitor wires these into an Environment whose makeSampler wraps a ProcessNetworkReader in a
 * SystemSampler and keeps a pointer to that reader, so tests can feed tool output through the
 * simulated terminal. tick moves both clocks one interval and waits until no measurement is
 * running. The fixture's clocks, statistics and signaller live across all test functions, so tests
 * compare timer counts against baselines and use the signaller's last request.
 */
#include "platform/sim/simulatedsignaller.h"
#include "platform/sim/simulatedstatistics.h"
#include "platform/sim/simulatedterminallauncher.h"
#include "platform/sim/virtualclock.h"
#include "taskmanager/sampling/systemmonitor.h"
#include "taskmanager/sampling/systemsampler.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace Velmora;
using Outcome = ProcessSignaller::Outcome;

namespace {

// The pid the simulated signaller treats as this application; the "this application" row expects
// ending it to be refused.
constexpr qint32 ownPid = 4000;
// Uid of this user; listed processes and simulated identities default to it, and the "another
// user's" row uses 0 to differ.
constexpr quint32 ownUid = 501;

// A process as the list shows it. Its uid and start time are later compared with the identity the
// statistics report now: a listed start of 1000 against a current 2000 makes the "pid reused" row
// count as exited.
ManagedProcess listed(qint32 pid, quint64 started = 1'000, quint32 uid = ownUid)
{
    return ManagedProcess { pid, QStringLiteral("Editor"), QStringLiteral("ada"), uid, started, {}, {} };
}

// Counts the queued calls delivered to an object: each is a wake-up of the
// main thread.
struct QueuedCallCounter : QObject
{
    int count = 0;
    // Returning false lets every event through; the filter only counts queued calls.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

} // namespace

class TestSystemMonitor : public QObject
{
    Q_OBJECT

    Sim::VirtualClock m_clock;
    // The pace kept off the main thread while nothing is shown; it moves in
    // step with m_clock.
    Sim::VirtualClock m_hiddenTicks;
    Sim::SimulatedStatistics m_stats;
    Sim::SimulatedSignaller m_signaller { ownPid, ownUid };
    Sim::SimulatedTerminalLauncher m_terminals;
    // Not owned: points at the reader inside the sampler built most recently, and is set only when
    // makeSampler runs.
    ProcessNetworkReader *m_reader = nullptr;

    std::unique_ptr<SystemMonitor> makeMonitor()
    {
        SystemMonitor::Environment environment;
        environment.clock = &m_clock;
        environment.scheduler = &m_clock;
        environment.statistics = &m_stats;
        environment.signaller = &m_signaller;
        environment.hiddenScheduler = &m_hiddenTicks;
        // Each call builds a new reader whose command runs through the simulated launcher, then
        // records it in m_reader.
        environment.makeSampler = [this] {
            auto reader = std::make_unique<ProcessNetworkReader>(
                m_terminals, m_clock, ProcessNetworkReader::Command { "tool", {}, {} });
            m_reader = reader.get();
            return std::make_unique<SystemSampler>(m_stats, m_clock, std::move(reader));
        };
        return std::make_unique<SystemMonitor>(environment);
    }

    // One tick of the monitor's timer, and its result applied.
    bool tick(SystemMonitor &monitor)
    {
        // Both clocks move, since the timer lives on m_hiddenTicks while hidden and on m_clock
        // while shown; the result is false if a measurement is still running after five seconds.
        m_clock.advance(SystemMonitor::intervalMs);
        m_hiddenTicks.advance(SystemMonitor::intervalMs);
        return QTest::qWaitFor([&] { return !monitor.isMeasuring(); }, 5000);
    }

    // The identity matches listed()'s defaults (ownUid, started 1000). Raising cpuTicks between
    // measurements, say 100 then 150, gives a difference from which a CPU value can come.
    void setProcess(qint32 pid, quint64 ticks, quint64 started = 1'000)
    {
        Sim::SimulatedStatistics::Process p;
        p.statistics.identity = ProcessIdentity { ownUid, started, false, false };
        p.statistics.name = QStringLiteral("browser");
        p.statistics.cpuTicks = ticks;
        m_stats.setProcess(pid, p);
    }

private slots:
    void hiddenItMeasuresButPublishesNothing()
    {
        auto monitor = makeMonitor();
        QSignalSpy samples(monitor.get(), &SystemMonitor::sampleChanged);
        QSignalSpy histories(monitor.get(), &SystemMonitor::historyChanged);
        setProcess(10, 100);
        monitor->start();
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // Seventy ticks is more than the history holds, so opening must show only the newest
        // historyLength.
        for (int i = 0; i < 70; ++i)
            QVERIFY(tick(*monitor));
        QCOMPARE(samples.size(), 0);
        QCOMPARE(histories.size(), 0);
        QVERIFY(monitor->history().isEmpty());

        // Opening shows the last 61 at once, without processes or top lists.
        monitor->setProcessesVisible(true);
        QCOMPARE(monitor->history().size(), SystemMonitor::historyLength);
        for (const SystemSample &sample : monitor->history())
            QVERIFY(sample.processes.isEmpty() && !sample.top.isAvailable);
        QCOMPARE(monitor->sample().timestamp, monitor->history().last().timestamp);

        // The first measurement with processes has no CPU value for any.
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        QCOMPARE(monitor->sample().processes.size(), 1);
        QVERIFY(!monitor->sample().processes.first().cpu);
        QCOMPARE(monitor->history().size(), SystemMonitor::historyLength);
        // The earlier measurement saw 100 ticks; with 150 the next one has a difference, so the
        // process gets a CPU value.
        setProcess(10, 150);
        QVERIFY(tick(*monitor));
        QVERIFY(monitor->sample().processes.first().cpu);

        // Hiding again empties the published list and ends the network tool.
        monitor->setProcessesVisible(false);
        QVERIFY(monitor->sample().processes.isEmpty());
        m_reader->waitForIdle();
        // write fails once no tool is running in the simulated terminal, which shows hiding ended
        // it.
        QVERIFY(!m_terminals.write(",bytes_in,bytes_out,\n"));
    }

    void hiddenTheMainThreadSleepsAndOpeningTakesEveryResult()
    {
        auto monitor = makeMonitor();
        QueuedCallCounter queued;
        monitor->installEventFilter(&queued);
        QSignalSpy samples(monitor.get(), &SystemMonitor::sampleChanged);
        // Jobs of the monitors of earlier tests are dropped only when due.
        m_clock.advance(SystemMonitor::intervalMs);
        m_hiddenTicks.advance(SystemMonitor::intervalMs);
        // Baselines, because jobs left by monitors of earlier tests are still pending on these
        // shared clocks.
        const int mainJobs = m_clock.pendingJobCount();
        const int hiddenJobs = m_hiddenTicks.pendingJobCount();
        monitor->start();
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // Hidden, the pace is kept off the main thread: no timer there, and
        // no result handed to it.
        QCOMPARE(m_clock.pendingJobCount(), mainJobs);
        QCOMPARE(m_hiddenTicks.pendingJobCount(), hiddenJobs + 1);
        // One timestamp for the measurement made by start and one per tick: four in all, which the
        // history must equal once shown.
        QList<qint64> times { m_clock.wallClockMs() };
        for (int i = 0; i < 3; ++i) {
            QVERIFY(tick(*monitor));
            times.append(m_clock.wallClockMs());
        }
        QTest::qWait(20);
        QCOMPARE(queued.count, 0);

        // Showing takes the kept results, in order, none lost, and hands the
        // pace back to the main thread.
        monitor->setProcessesVisible(true);
        QList<qint64> shown;
        for (const SystemSample &sample : monitor->history())
            shown.append(sample.timestamp);
        QCOMPARE(shown, times);
        QCOMPARE(m_clock.pendingJobCount(), mainJobs + 1);
        QCOMPARE(m_hiddenTicks.pendingJobCount(), hiddenJobs);
        // Shown, each result is published as soon as it is measured.
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // Exactly one queued call: the result of the measurement that showing started.
        QCOMPARE(queued.count, 1);
        // The four kept results plus the one just measured.
        QCOMPARE(monitor->history().size(), 5);
        QCOMPARE(monitor->sample().timestamp, monitor->history().last().timestamp);
        QVERIFY(samples.size() >= 2);

        // Hidden again, the queue takes the pace back.
        monitor->setProcessesVisible(false);
        QCOMPARE(m_clock.pendingJobCount(), mainJobs);
        QCOMPARE(m_hiddenTicks.pendingJobCount(), hiddenJobs + 1);
        QVERIFY(tick(*monitor));
        QTest::qWait(20);
        // The hidden tick handed nothing to the main thread; its result appears only on showing,
        // making six.
        QCOMPARE(queued.count, 1);
        monitor->setProcessesVisible(true);
        QCOMPARE(monitor->history().size(), 6);
    }

    void hiddenKeepsNoMoreThanTheHistoryHolds()
    {
        auto monitor = makeMonitor();
        monitor->start();
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // With the first measurement this makes historyLength + 10 results; only the newest
        // historyLength stay, so with 61 and a 1000 ms interval the oldest is 60000 ms before the
        // newest.
        for (int i = 0; i < SystemMonitor::historyLength + 9; ++i)
            QVERIFY(tick(*monitor));
        const qint64 newest = m_clock.wallClockMs();
        monitor->setProcessesVisible(true);
        QCOMPARE(monitor->history().size(), SystemMonitor::historyLength);
        QCOMPARE(monitor->history().last().timestamp, newest);
        QCOMPARE(monitor->history().first().timestamp,
            newest - (SystemMonitor::historyLength - 1) * SystemMonitor::intervalMs);
    }

    void keepsOneTimerOfOneSecond()
    {
        // Fresh clocks, so the first job has id 1 and no other monitor's jobs are counted.
        Sim::VirtualClock clock;
        Sim::VirtualClock hiddenTicks;
        SystemMonitor::Environment environment { &clock, &clock, &m_stats, &m_signaller,
            [&] {
                return std::make_unique<SystemSampler>(m_stats, clock,
                    std::make_unique<ProcessNetworkReader>(
                        m_terminals, clock, ProcessNetworkReader::Command { "tool", {}, {} }));
            },
            &hiddenTicks };
        SystemMonitor monitor(environment);
        // Hidden on the queue's side, shown on the main thread's; the first
        // job of each fresh clock.
        monitor.start();
        // A second start must not add a second timer: the hidden clock still holds one job.
        monitor.start();
        QCOMPARE(clock.pendingJobCount(), 0);
        QCOMPARE(hiddenTicks.pendingJobCount(), 1);
        // The timer repeats every 1000 ms and may fire up to 200 ms late.
        QCOMPARE(hiddenTicks.intervalOf(1), 1000);
        QCOMPARE(hiddenTicks.toleranceOf(1), 200);
        monitor.setProcessesVisible(true);
        QCOMPARE(clock.pendingJobCount(), 1);
        QCOMPARE(hiddenTicks.pendingJobCount(), 0);
        QCOMPARE(clock.intervalOf(1), 1000);
        QCOMPARE(clock.toleranceOf(1), 200);
        QVERIFY(QTest::qWaitFor([&] { return !monitor.isMeasuring(); }, 5000));
    }

    void ticksDoNotQueueBehindAMeasurement()
    {
        auto monitor = makeMonitor();
        monitor->setProcessesVisible(true);
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        QCOMPARE(monitor->history().size(), 1);
        // Three ticks while the first result has not been applied yet.
        m_clock.advance(SystemMonitor::intervalMs);
        QVERIFY(monitor->isMeasuring());
        // Two more intervals pass mid-measurement; they must not queue up, so the history grows
        // from 1 to 2, not to 4.
        m_clock.advance(2 * SystemMonitor::intervalMs);
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // Time for any queued extra measurement to finish and be counted.
        QTest::qWait(20);
        QCOMPARE(monitor->history().size(), 2);
    }

    void lateNetworkListRevisesItsSample()
    {
        auto monitor = makeMonitor();
        setProcess(10, 1);
        monitor->setProcessesVisible(true);
        QVERIFY(QTest::qWaitFor([&] { return !monitor->isMeasuring(); }, 5000));
        // The tool must be running in the simulated terminal before the write below can reach it.
        m_reader->waitForIdle();
        // The tool reports the second before the first measurement only now.
        QVERIFY(m_terminals.write(
            ",bytes_in,bytes_out,\n,bytes_in,bytes_out,\nbrowser.10,600,400,\n,bytes_in,bytes_out,\n"));
        m_reader->waitForIdle();
        QVERIFY(monitor->history().first().top.network.isEmpty());

        QVERIFY(tick(*monitor));
        QCOMPARE(monitor->history().size(), 2);
        // The next tick revises the first sample: 600 bytes in plus 400 out give 1000 bytes per
        // second for "browser".
        QCOMPARE(monitor->history().first().top.network, (QList { AppUsage { "browser", {}, {}, 1000 } }));
        QVERIFY(monitor->sample().top.network.isEmpty());
        QVERIFY(!monitor->sample().revisedNetwork);
    }

    void terminate_data()
    {
        QTest::addColumn<ManagedProcess>("process");
        QTest::addColumn<std::optional<ProcessIdentity>>("current");
        QTest::addColumn<ProcessSignaller::Result>("result");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("signalled");

        // The identity listed() assumes: this user, started 1000, neither a kernel thread nor a
        // zombie.
        const ProcessIdentity same { ownUid, 1'000, false, false };
        const ProcessSignaller::Result delivered { Outcome::Delivered, 0 };
        const QString protectedText("This process is protected or belongs to another user.");
        const QString exitedText("This process has already exited. The process list will refresh automatically.");

        // Rows up to "zombie" must be refused before any signal; the last two send one and report
        // what the signaller returned.
        QTest::newRow("ends") << listed(77) << std::optional(same) << delivered << std::optional<QString>() << true;
        QTest::newRow("pid 0") << listed(0) << std::optional(same) << delivered << std::optional(protectedText)
                               << false;
        QTest::newRow("pid 1") << listed(1) << std::optional(same) << delivered << std::optional(protectedText)
                               << false;
        QTest::newRow("this application")
            << listed(ownPid) << std::optional(same) << delivered << std::optional(protectedText) << false;
        QTest::newRow("another user's") << listed(77, 1'000, 0) << std::optional(ProcessIdentity { 0, 1'000 })
                                        << delivered << std::optional(protectedText) << false;
        QTest::newRow("kernel thread") << listed(77) << std::optional(ProcessIdentity { ownUid, 1'000, true, false })
                                       << delivered << std::optional(protectedText) << false;
        QTest::newRow("gone") << listed(77) << std::optional<ProcessIdentity>() << delivered
                              << std::optional(exitedText) << false;
        QTest::newRow("pid reused") << listed(77) << std::optional(ProcessIdentity { ownUid, 2'000 }) << delivered
                                    << std::optional(exitedText) << false;
        QTest::newRow("zombie") << listed(77) << std::optional(ProcessIdentity { ownUid, 1'000, false, true })
                                << delivered << std::optional(exitedText) << false;
        // The process passed every check, so a signal was sent; ESRCH from it is reported as
        // already exited.
        QTest::newRow("exits before the signal")
            << listed(77) << std::optional(same) << ProcessSignaller::Result { Outcome::NoSuchProcess, ESRCH }
            << std::optional(exitedText) << true;
        QTest::newRow("refused") << listed(77) << std::optional(same)
                                 << ProcessSignaller::Result { Outcome::Failed, EPERM }
                                 << std::optional(QStringLiteral("Could not end Editor: ") + qt_error_string(EPERM))
                                 << true;
    }

    void terminate()
    {
        QFETCH(ManagedProcess, process);
        QFETCH(std::optional<ProcessIdentity>, current);
        QFETCH(ProcessSignaller::Result, result);
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, signalled);

        Sim::SimulatedSignaller signaller(ownPid, ownUid);
        signaller.setNextResult(result);
        Sim::SimulatedStatistics stats;
        if (current) {
            Sim::SimulatedStatistics::Process p;
            p.statistics.identity = *current;
            stats.setProcess(process.id, p);
        }
        // No makeSampler: terminate needs only statistics and the signaller.
        SystemMonitor::Environment environment { &m_clock, &m_clock, &stats, &signaller, {} };
        SystemMonitor monitor(environment);
        QSignalSpy errors(&monitor, &SystemMonitor::errorChanged);

        // false asks for SIGTERM; forceQuitKills passes true and expects SIGKILL.
        monitor.terminate(process, false);
        QCOMPARE(monitor.error(), error);
        QCOMPARE(errors.size(), error ? 1 : 0);
        QCOMPARE(signaller.requests().size(), signalled ? 1 : 0);
        if (signalled)
            QCOMPARE(signaller.requests().first(),
                (Sim::SimulatedSignaller::Request { process.id, process.started, process.uid, SIGTERM }));
    }

    void forceQuitKills()
    {
        Sim::SimulatedStatistics stats;
        Sim::SimulatedStatistics::Process p;
        p.statistics.identity = ProcessIdentity { ownUid, 1'000 };
        stats.setProcess(77, p);
        SystemMonitor monitor(SystemMonitor::Environment { &m_clock, &m_clock, &stats, &m_signaller, {} });
        monitor.terminate(listed(77), true);
        // m_signaller is shared across tests, so only its newest request belongs to this one.
        QCOMPARE(m_signaller.requests().last().signal, SIGKILL);
        QVERIFY(!monitor.error());
    }

    void rateText_data()
    {
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<QString>("text");
        // Absent is a dash; negative and sub-byte rates show 0 bytes/s; 1500.7 rounds to 2 KB/s
        // and 2,500,000 shows as 2.5 MB/s.
        QTest::newRow("absent") << std::optional<double>() << QStringLiteral("\u2014");
        QTest::newRow("negative") << std::optional(-5.0) << QStringLiteral("0 bytes/s");
        QTest::newRow("fraction of a byte") << std::optional(0.9) << QStringLiteral("0 bytes/s");
        QTest::newRow("kilobytes") << std::optional(1'500.7) << QStringLiteral("2 KB/s");
        QTest::newRow("megabytes") << std::optional(2'500'000.0) << QStringLiteral("2.5 MB/s");
    }

    void rateText()
    {
        QFETCH(std::optional<double>, rate);
        QFETCH(QString, text);
        QCOMPARE(SystemMonitor::rateText(rate), text);
    }
};

QTEST_GUILESS_MAIN(TestSystemMonitor)
#include "tst_systemmonitor.moc"
