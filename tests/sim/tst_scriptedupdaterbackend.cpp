#include "platform/sim/scriptedupdaterbackend.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Velmora;
using Sim::ScriptedUpdaterBackend;

class TestScriptedUpdaterBackend : public QObject
{
    Q_OBJECT
private slots:
    // An observer may end its own observation, or write the flag again,
    // from inside its call, as a real framework's observers do.
    void anObserverMayEndItselfOrWriteAgainFromItsCall()
    {
        ScriptedUpdaterBackend backend;
        int selfEnding = 0;
        std::unique_ptr<UpdaterBackend::Observation> once;
        once = backend.observeAutomaticallyChecks([&] {
            ++selfEnding;
            once.reset();
        });
        QList<bool> seen;
        const auto writer = backend.observeAutomaticallyChecks([&] {
            seen << backend.automaticallyChecksForUpdates();
            // The framework turning its flag back off, once.
            if (backend.automaticallyChecksForUpdates())
                backend.changeFlag(false);
        });

        backend.changeFlag(true);
        QCOMPARE(selfEnding, 1);
        QVERIFY(!once);
        QCOMPARE(seen, (QList<bool>{true, false}));
        QVERIFY(!backend.automaticallyChecksForUpdates());
        QCOMPARE(backend.writeCount(), 2);

        backend.changeFlag(false);
        QCOMPARE(selfEnding, 1);
        QCOMPARE(seen.size(), 3);
    }

    // Ending an observation on one thread waits for its delivery under way
    // on another; nothing reaches the observer afterwards.
    void endingWaitsForADeliveryElsewhere()
    {
        ScriptedUpdaterBackend backend;
        QSemaphore entered;
        QSemaphore release;
        std::atomic<int> calls = 0;
        auto observation = backend.observeAutomaticallyChecks([&] {
            ++calls;
            entered.release();
            release.acquire();
        });
        std::unique_ptr<QThread> framework(QThread::create([&] { backend.changeFlag(true); }));
        framework->start();
        QVERIFY(entered.tryAcquire(1, 5000));

        std::unique_ptr<QThread> ender(QThread::create([&] { observation.reset(); }));
        ender->start();
        // Still held by the delivery.
        QVERIFY(!ender->wait(100));
        release.release();
        QVERIFY(ender->wait(5000));
        QVERIFY(framework->wait(5000));

        backend.changeFlag(false);
        QCOMPARE(calls.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestScriptedUpdaterBackend)
#include "tst_scriptedupdaterbackend.moc"
