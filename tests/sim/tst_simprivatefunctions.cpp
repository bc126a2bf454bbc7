/*
 * Tests the simulated private-function table on an InterleavedWorld. The desktop can mark a
 * function unavailable by name, after which its accessor returns an empty callable while the
 * others remain. The Dock notification function spreads the front application's windows for one
 * notification only. Functions that are present answer from desktop state, and each can be made to
 * fail once by injecting a CallPrivateFunction failure under its name. Calls are recorded as
 * desktop requests under the function name, which the tests read back.
 */
#include "support/desktopworld.h"

#include "platform/sim/simoperations.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using namespace Velmora;
using namespace Velmora::Sim;
using Velmora::Test::InterleavedWorld;

class TestSimPrivateFunctions : public QObject
{
    Q_OBJECT
private slots:
    void anAbsentFunctionIsEmptyAndTheOthersStay()
    {
        InterleavedWorld world;
        // A reference, so availability changes on the desktop show through this same table.
        auto &functions = world.platform.privateFunctions;
        QVERIFY(functions.getProcessForPID());
        world.desktop.setPrivateFunctionAvailable(PrivateFunctions::GetProcessForPIDName, false);
        world.desktop.setPrivateFunctionAvailable(PrivateFunctions::SLPSPostEventRecordToName, false);

        QVERIFY(!functions.isAvailable(PrivateFunctions::GetProcessForPIDName));
        QVERIFY(!functions.getProcessForPID());
        QVERIFY(functions.slpsSetFrontProcessWithOptions());
        // Systems export the event-record poster under one of two names.
        QVERIFY(!functions.slpsPostEventRecordTo(PrivateFunctions::SLPSPostEventRecordToName));
        QVERIFY(functions.slpsPostEventRecordTo(PrivateFunctions::SLPSPostEventRecordToAlternateName));
        QVERIFY(!functions.slpsPostEventRecordTo("SomethingElse"));
    }

    // Asked to show the front application's windows, the Dock spreads them
    // out for whoever draws them; nothing moves until the person picks one.
    // Other notifications, and a call that fails, spread nothing.
    void theDockSpreadsTheFrontApplicationsWindows()
    {
        InterleavedWorld world;
        // The callable is fetched once; the failure injected later still affects it, so failures
        // are evidently checked on each call.
        const auto notify = world.platform.privateFunctions.coreDockSendNotification();
        const QString name = PrivateFunctions::CoreDockSendNotificationName;
        QSignalSpy spread(&world.desktop, &SimDesktop::windowsSpread);
        world.desktop.makeFrontmost(world.alpha);
        // Snapshot of stacking and frontmost state, to show the spread moves nothing.
        const QStringList before = world.stackAndFrontmost();

        notify(QStringLiteral("com.apple.expose.front.awake"), 0);
        world.clock.advance(2000);
        QCOMPARE(spread.size(), 1);
        QCOMPARE(spread.first().first().toInt(), world.alpha);
        QCOMPARE(world.stackAndFrontmost(), before);
        // Each call is recorded as a request whose detail map carries the notification string.
        QCOMPARE(world.desktop.requests(name).size(), 1);
        QCOMPARE(world.desktop.requests(name).first().detail.toMap().value("notification").toString(),
                 QStringLiteral("com.apple.expose.front.awake"));

        // A different notification is recorded but spreads nothing.
        notify(QStringLiteral("com.apple.expose.awake"), 0);
        // The next call under this function name returns -1, so the second front notification
        // fails and spreads nothing.
        world.desktop.injectFailure(
            SimFailure::on(SimOperations::CallPrivateFunction, name).withStatus(-1).once());
        notify(QStringLiteral("com.apple.expose.front.awake"), 0);
        world.clock.advance(2000);
        QCOMPARE(spread.size(), 1);
        // Three requests: both successful calls plus the failed one, whose result is the injected
        // status.
        QCOMPARE(world.desktop.requests(name).size(), 3);
        QCOMPARE(world.desktop.requests(name).last().result, -1);
        QCOMPARE(world.stackAndFrontmost(), before);
    }

    void presentFunctionsAnswerAndCanFail()
    {
        InterleavedWorld world;
        auto &functions = world.platform.privateFunctions;
        quint32 number = 0;
        QCOMPARE(functions.axUIElementGetWindow()(world.desktop.windowElement(world.a2), &number), AXError::Success);
        QCOMPARE(number, world.a2);
        // An application element is not a window, so the call returns IllegalArgument and sets the
        // out-number to 0.
        QCOMPARE(functions.axUIElementGetWindow()(world.platform.accessibility.applicationElement(world.alpha),
                                                   &number),
                 AXError::IllegalArgument);
        QCOMPARE(number, 0u);

        // Only the first call returns -50; the next one succeeds with 0, and a pid with no process
        // gives ProcessNotFound.
        world.desktop.injectFailure(SimFailure::on(SimOperations::CallPrivateFunction,
                                                   PrivateFunctions::GetProcessForPIDName)
                                        .withStatus(-50)
                                        .once());
        ProcessSerialNumber psn;
        QCOMPARE(functions.getProcessForPID()(world.alpha, &psn), -50);
        QCOMPARE(functions.getProcessForPID()(world.alpha, &psn), 0);
        QCOMPARE(functions.getProcessForPID()(4242, &psn), SimPrivateFunctions::ProcessNotFound);

        // A window on another Space is found by its remote token.
        world.desktop.updateWindow(world.a2, [](SimWindow &w) {
            w.space = 2;
            w.remoteElementId = 1234;
        });
        // A 20-byte token: the pid little-endian at offset 0, RemoteTokenMagic at 8 and a 64-bit
        // element id at 12; bytes 4 to 7 stay zero.
        QByteArray token(20, '\0');
        auto *bytes = reinterpret_cast<uchar *>(token.data());
        qToLittleEndian<qint32>(world.alpha, bytes);
        qToLittleEndian<quint32>(SimPrivateFunctions::RemoteTokenMagic, bytes + 8);
        qToLittleEndian<quint64>(1233, bytes + 12);
        // An id of 1233 does not match the window's remoteElementId of 1234, so no element is
        // created.
        QVERIFY(!functions.axUIElementCreateWithRemoteToken()(token));
        qToLittleEndian<quint64>(1234, bytes + 12);
        QCOMPARE(functions.axUIElementCreateWithRemoteToken()(token), world.desktop.windowElement(world.a2));
        // The result lists Space 2, the Space the window was moved to above.
        const auto spaces = functions.slsCopySpacesForWindows()(functions.slsMainConnectionID()(), 7, {world.a2});
        QCOMPARE(spaces->toList(), QVariantList{2});
    }
};

QTEST_GUILESS_MAIN(TestSimPrivateFunctions)
#include "tst_simprivatefunctions.moc"
