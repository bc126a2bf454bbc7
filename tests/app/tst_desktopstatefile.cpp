#include "app/desktopstatefile.h"
#include "platform/sim/simdesktopstate.h"
#include "support/desktopworld.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

using namespace Velmora;
using namespace Velmora::Sim;

Q_DECLARE_METATYPE(Velmora::Sim::SimDesktopState)

namespace {

// A desktop as a scenario builds it: the Dock at the bottom, shown, and
// both permissions granted; the state file in a folder not made yet.
struct StateWorld : Test::DesktopWorld
{
    QTemporaryDir home;
    QString path = home.filePath(QStringLiteral("velmora/desktop.json"));

    StateWorld()
    {
        addDock();
        desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockOrientationKey,
                              QStringLiteral("bottom"));
        desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey, false);
        desktop.setAccessibilityTrusted(true);
        desktop.setScreenCaptureAccess(SimPermission::Granted);
        clock.runPending();
    }

    static SimDesktopState built()
    {
        return {QStringLiteral("bottom"), false, true, SimPermission::Granted};
    }

    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes()).object(); }
    SimDesktopState fileState() const { return SimDesktopState::fromJson(fileObject()); }
    SimDesktopState desktopState() const { return SimDesktopState::of(desktop); }

    // What a person does in the drawn System Settings.
    void personChangesEverything()
    {
        desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockOrientationKey,
                              QStringLiteral("left"));
        desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey, true);
        desktop.killAll(QStringLiteral("Dock"));
        desktop.setAccessibilityTrusted(false);
        desktop.setScreenCaptureAccess(SimPermission::Denied);
        clock.advance(desktop.knobs().dockRestartMs + 1);
    }
};

const SimDesktopState changedByPerson{QStringLiteral("left"), true, false, SimPermission::Denied};

using Change = std::function<void(StateWorld &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestDesktopStateFile : public QObject
{
    Q_OBJECT
private slots:
    // No file yet: the desktop keeps its values and they are written at
    // once; then each change the person makes, alone, is kept as it
    // happens, in the turn the desktop announces it.
    void keepsWhatThePersonChanges_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<SimDesktopState>("kept");
        QTest::newRow("the Dock to the left") << Change([](StateWorld &world) {
            world.desktop.setPreference(ApplicationPreferences::DockDomain,
                                        ApplicationPreferences::DockOrientationKey, QStringLiteral("left"));
            world.desktop.killAll(QStringLiteral("Dock"));
        }) << SimDesktopState{QStringLiteral("left"), false, true, SimPermission::Granted};
        QTest::newRow("auto-hide on") << Change([](StateWorld &world) {
            world.desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey,
                                        true);
        }) << SimDesktopState{QStringLiteral("bottom"), true, true, SimPermission::Granted};
        QTest::newRow("Accessibility turned off") << Change([](StateWorld &world) {
            world.desktop.setAccessibilityTrusted(false);
        }) << SimDesktopState{QStringLiteral("bottom"), false, false, SimPermission::Granted};
        QTest::newRow("Screen Recording turned off") << Change([](StateWorld &world) {
            world.desktop.setScreenCaptureAccess(SimPermission::Denied);
        }) << SimDesktopState{QStringLiteral("bottom"), false, true, SimPermission::Denied};
        // Kept as granted: the next start is the restart it waits for.
        QTest::newRow("Screen Recording turned on, waiting for a restart")
            << Change([](StateWorld &world) {
                   world.desktop.setScreenCaptureAccess(SimPermission::NotDetermined);
                   world.desktop.grantScreenCaptureInSettings();
               })
            << SimDesktopState{QStringLiteral("bottom"), false, true, SimPermission::Granted};
    }
    void keepsWhatThePersonChanges()
    {
        QFETCH(Change, change);
        QFETCH(SimDesktopState, kept);
        StateWorld world;
        DesktopStateFile file(world.desktop, world.path);
        file.start();
        QCOMPARE(world.desktopState(), StateWorld::built());
        QCOMPARE(world.fileState(), StateWorld::built());

        change(world);
        world.clock.runPending();
        QCOMPARE(world.fileState(), kept);
    }

    // Most changes of the desktop are windows moving: they write nothing.
    void writesOnlyWhenItsValuesChange()
    {
        StateWorld world;
        DesktopStateFile file(world.desktop, world.path);
        file.start();
        QVERIFY(QFile::remove(world.path));
        const quint32 window = world.addWindow(world.addApp(QStringLiteral("Notes")), QRectF(10, 40, 400, 300));
        world.desktop.moveWindow(window, QRectF(50, 60, 400, 300));
        world.clock.runPending();
        QVERIFY(!QFile::exists(world.path));
    }

    // A file from an earlier run is laid over the desktop (the Dock on its
    // edge at once); a load and a save of this version lose nothing of it.
    void laysTheFileOverTheDesktop()
    {
        StateWorld world;
        const QByteArray text = R"({"dock": {"orientation": "left", "autohide": true, "tilesize": 48},
            "permissions": {"accessibility": false, "screenCapture": "denied"}, "later": {"a": [1]}})";
        world.writeFile(text);
        const QRectF bottom = world.displays.screens().at(0).visibleFrame;

        DesktopStateFile file(world.desktop, world.path);
        file.start();
        world.clock.runPending();
        QCOMPARE(world.desktopState(), changedByPerson);
        QVERIFY(world.displays.screens().at(0).visibleFrame.left() > bottom.left());
        QCOMPARE(world.fileBytes(), text);

        world.desktop.setAccessibilityTrusted(true);
        world.clock.runPending();
        const QJsonObject written = world.fileObject();
        QCOMPARE(written.value("later"), QJsonDocument::fromJson(text).object().value("later"));
        QCOMPARE(written.value("dock").toObject().value("tilesize"), QJsonValue(48));
        QCOMPARE(world.fileState(), (SimDesktopState{QStringLiteral("left"), true, true, SimPermission::Denied}));
    }

    // A file that cannot be read may hold what the person set: it is left as
    // it is for the whole run, and the desktop keeps its own values.
    void leavesAnUnreadableFileAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("over the bound") << "large";
        QTest::newRow("no permission") << "locked";
    }
    void leavesAnUnreadableFileAlone()
    {
        QFETCH(QString, kind);
        if (kind == "locked" && ::geteuid() == 0)
            QSKIP("permissions do not stop root; the other rows stand for it");
        StateWorld world;
        QByteArray bytes;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(world.path));
        } else {
            bytes = QByteArray("{\"permissions\": {\"accessibility\": false}, \"padding\": \"")
                + QByteArray(kind == "large" ? DesktopStateFile::maxFileBytes : 10, 'x') + QByteArray("\"}");
            world.writeFile(bytes);
            if (kind == "locked")
                QVERIFY(QFile::setPermissions(world.path, QFileDevice::WriteOwner));
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("can't read the simulated desktop's state"));
        DesktopStateFile file(world.desktop, world.path);
        file.start();
        world.personChangesEverything();
        file.flush();

        QCOMPARE(world.desktopState(), changedByPerson);
        if (kind == "folder") {
            QVERIFY(QFileInfo(world.path).isDir());
        } else {
            QFile::setPermissions(world.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(world.fileBytes(), bytes);
        }
    }

    // What cannot be used is passed over, key by key; the next change
    // writes a whole, valid file.
    void passesOverWhatItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("told");
        QTest::addColumn<SimDesktopState>("loaded");
        QTest::newRow("not JSON") << QByteArray(R"({"dock": {"orientation": "left")") << true << StateWorld::built();
        QTest::newRow("not an object") << QByteArray(R"(["left"])") << true << StateWorld::built();
        QTest::newRow("wrong kinds beside right ones")
            << QByteArray(R"({"dock": {"orientation": "left", "autohide": "yes"},
                             "permissions": {"accessibility": 0, "screenCapture": "denied"}})")
            << false << SimDesktopState{QStringLiteral("left"), false, true, SimPermission::Denied};
    }
    void passesOverWhatItCannotUse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, told);
        QFETCH(SimDesktopState, loaded);
        StateWorld world;
        world.writeFile(text);
        if (told)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a JSON object"));

        DesktopStateFile file(world.desktop, world.path);
        file.start();
        world.clock.runPending();
        QCOMPARE(world.desktopState(), loaded);

        world.personChangesEverything();
        QCOMPARE(world.fileState(), changedByPerson);
    }

    // A write that fails leaves the old file, is told once however often
    // it fails, and is tried again before the end.
    void aFailedWriteIsToldOnceAndTriedAgain()
    {
        StateWorld world;
        // A file where the folder should be: nothing can be written under it.
        QFile blocker(QFileInfo(world.path).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("can't keep the simulated desktop's state"));
        QTest::failOnWarning(QRegularExpression("can't keep"));
        DesktopStateFile file(world.desktop, world.path);
        file.start();
        world.personChangesEverything();
        file.flush();

        QVERIFY(blocker.remove());
        file.flush();
        QCOMPARE(world.fileState(), changedByPerson);
    }

    // The application itself: a fresh settings folder starts with nothing
    // granted and remembers it; settings without a kept desktop start with
    // the desktop as it was built. Either way the state is written at start.
    void theApplicationKeepsTheStateItStartsWith_data()
    {
        QTest::addColumn<bool>("hasSettings");
        QTest::addColumn<QString>("accessibility");
        QTest::addColumn<QString>("screenCapture");
        QTest::newRow("fresh settings folder") << false << "false" << "notDetermined";
        QTest::newRow("settings, no kept desktop") << true << "true" << "granted";
    }
    void theApplicationKeepsTheStateItStartsWith()
    {
        QFETCH(bool, hasSettings);
        QFETCH(QString, accessibility);
        QFETCH(QString, screenCapture);
        QTemporaryDir config;
        QTemporaryDir runtime;
        QDir(config.path()).mkpath(QStringLiteral("velmora"));
        if (hasSettings) {
            QFile settings(config.filePath(QStringLiteral("velmora/settings.json")));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(R"({"OnboardingCompleted": true})");
        }

        QProcess velmora;
        velmora.setProcessEnvironment(Test::velmoraEnvironment(config.path(), runtime.path()));
        velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        velmora.start(QStringLiteral(VELMORA_EXECUTABLE), {QStringLiteral("--quit-after-start")});
        QVERIFY(velmora.waitForFinished(60000));
        QCOMPARE(velmora.exitCode(), 0);

        QFile state(config.filePath(QStringLiteral("velmora/desktop.json")));
        QVERIFY(state.open(QIODevice::ReadOnly));
        const QJsonObject permissions = QJsonDocument::fromJson(state.readAll()).object().value("permissions").toObject();
        QCOMPARE(permissions.value("accessibility").toVariant().toString(), accessibility);
        QCOMPARE(permissions.value("screenCapture").toString(), screenCapture);
    }
};

QTEST_GUILESS_MAIN(TestDesktopStateFile)
#include "tst_desktopstatefile.moc"
