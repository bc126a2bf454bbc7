#include "support/desktopworld.h"

#include "platform/sim/simdesktopstate.h"

#include <QJsonDocument>
#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;
using Velmora::Test::DesktopWorld;

Q_DECLARE_METATYPE(Velmora::Sim::SimDesktopState)

namespace {

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QVariant dockPreference(const SimDesktop &desktop, QLatin1String key)
{
    return desktop.preference(ApplicationPreferences::DockDomain, key);
}

} // namespace

class TestSimDesktopState : public QObject
{
    Q_OBJECT
private slots:
    // Each key stands on its own: a value of the wrong kind, a text it does
    // not know or a member that is not an object leaves that value unknown
    // and takes the others.
    void readsEachKeyOnItsOwn_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<SimDesktopState>("expected");
        QTest::newRow("everything")
            << object(R"({"dock": {"orientation": "left", "autohide": true},
                          "permissions": {"accessibility": false, "screenCapture": "notDetermined"}})")
            << SimDesktopState{QStringLiteral("left"), true, false, SimPermission::NotDetermined};
        QTest::newRow("wrong kinds")
            << object(R"({"dock": {"orientation": 3, "autohide": "yes"},
                          "permissions": {"accessibility": 1, "screenCapture": "Granted"}})")
            << SimDesktopState{};
        QTest::newRow("some wrong, some right")
            << object(R"({"dock": {"orientation": ["left"], "autohide": false},
                          "permissions": {"accessibility": "true", "screenCapture": "denied"}})")
            << SimDesktopState{std::nullopt, false, std::nullopt, SimPermission::Denied};
        QTest::newRow("members that are not objects")
            << object(R"({"dock": "left", "permissions": [true]})") << SimDesktopState{};
        QTest::newRow("an edge the Dock does not know is still the person's")
            << object(R"({"dock": {"orientation": "top"}})")
            << SimDesktopState{QStringLiteral("top"), std::nullopt, std::nullopt, std::nullopt};
        QTest::newRow("empty") << QJsonObject() << SimDesktopState{};
    }
    void readsEachKeyOnItsOwn()
    {
        QFETCH(QJsonObject, json);
        QFETCH(SimDesktopState, expected);
        QCOMPARE(SimDesktopState::fromJson(json), expected);
    }

    // Written over what the file held: our values replace theirs, members
    // of a later version stay, and reading it back gives the same state.
    void writesOverWhatTheFileHeld()
    {
        const SimDesktopState state{QStringLiteral("right"), false, true, SimPermission::Granted};
        const QJsonObject base = object(R"({"dock": {"orientation": 7, "tilesize": 48},
                                            "permissions": {"microphone": true}, "later": [1, 2]})");
        const QJsonObject written = state.toJson(base);
        QCOMPARE(SimDesktopState::fromJson(written), state);
        QCOMPARE(written.value("later"), base.value("later"));
        QCOMPARE(written.value("dock").toObject().value("tilesize"), QJsonValue(48));
        QCOMPARE(written.value("permissions").toObject().value("microphone"), QJsonValue(true));
        // Nothing known: the file's members are left as they were, not emptied.
        QCOMPARE(SimDesktopState{}.toJson(base), base);
    }

    // Laid over a desktop at start: the running Dock takes the kept edge at
    // once (no restart, no Dock missing for a moment), the permissions
    // change, and what the state does not know stays as the desktop had it.
    void laidOverTheDesktop()
    {
        DesktopWorld world;
        const qint32 dock = world.addDock();
        world.desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockOrientationKey,
                                    QStringLiteral("bottom"));
        world.desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey, true);
        world.desktop.setScreenCaptureAccess(SimPermission::Granted);
        const QRectF bottomFrame = world.displays.screens().at(0).visibleFrame;

        SimDesktopState{QStringLiteral("left"), std::nullopt, false, std::nullopt}.applyTo(world.desktop);

        QCOMPARE(dockPreference(world.desktop, ApplicationPreferences::DockOrientationKey), QVariant("left"));
        QCOMPARE(dockPreference(world.desktop, ApplicationPreferences::DockAutohideKey), QVariant(true));
        QVERIFY(!world.desktop.isAccessibilityTrusted());
        QCOMPARE(world.desktop.screenCaptureAccess(), SimPermission::Granted);
        QVERIFY(world.desktop.process(dock));
        const QRectF leftFrame = world.displays.screens().at(0).visibleFrame;
        QVERIFY2(leftFrame.left() > bottomFrame.left(), "the Dock's strip is on the left now");
        QCOMPARE(SimDesktopState::of(world.desktop),
                 (SimDesktopState{QStringLiteral("left"), true, false, SimPermission::Granted}));
    }
};

QTEST_GUILESS_MAIN(TestSimDesktopState)
#include "tst_simdesktopstate.moc"
