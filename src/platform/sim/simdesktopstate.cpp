/*
 * Converts the simulated desktop's remembered settings between a live SimDesktop (of, applyTo) and
 * JSON (fromJson, toJson). Every field is optional. Each reader fills a field only when the source
 * holds a value of the expected type, so an absent or malformed entry leaves it empty, and applyTo
 * then leaves that setting as the desktop has it. toJson writes into a given object rather than
 * building a fresh one.
 */
#include "platform/sim/simdesktopstate.h"

#include "platform/applicationpreferences.h"
#include "platform/sim/simdesktop.h"

#include <QJsonValue>

#include <array>
#include <utility>

namespace Velmora::Sim {

namespace {

const QString dockKey = QStringLiteral("dock");
const QString permissionsKey = QStringLiteral("permissions");
const QString accessibilityKey = QStringLiteral("accessibility");
const QString screenCaptureKey = QStringLiteral("screenCapture");

// Both directions use this one table, so every name permissionNamed accepts maps back to the same
// text through nameOf.
constexpr std::array<std::pair<SimPermission, QLatin1String>, 3> permissionNames{{
    {SimPermission::Granted, QLatin1String("granted")},
    {SimPermission::Denied, QLatin1String("denied")},
    {SimPermission::NotDetermined, QLatin1String("notDetermined")},
}};

std::optional<SimPermission> permissionNamed(const QJsonValue &value)
{
    for (const auto &[permission, name] : permissionNames) {
        if (value.isString() && value.toString() == name)
            return permission;
    }
    return std::nullopt;
}

QString nameOf(SimPermission permission)
{
    for (const auto &[known, name] : permissionNames) {
        if (known == permission)
            return name;
    }
    return {};
}

std::optional<bool> boolean(const QJsonValue &value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

} // namespace

SimDesktopState SimDesktopState::of(const SimDesktop &desktop)
{
    SimDesktopState state;
    // A preference that is missing or stored with another type leaves the field empty rather than
    // being converted.
    const QVariant orientation
        = desktop.preference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockOrientationKey);
    if (orientation.typeId() == QMetaType::QString)
        state.dockOrientation = orientation.toString();
    const QVariant autohide
        = desktop.preference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey);
    if (autohide.typeId() == QMetaType::Bool)
        state.dockAutohide = autohide.toBool();
    state.accessibilityTrusted = desktop.isAccessibilityTrusted();
    state.screenCapture = desktop.screenCaptureAccess();
    return state;
}

SimDesktopState SimDesktopState::fromJson(const QJsonObject &object)
{
    SimDesktopState state;
    // toObject() gives an empty object when the key is missing or holds something other than an
    // object, so every lookup below then fails and its field stays empty.
    const QJsonObject dock = object.value(dockKey).toObject();
    if (const QJsonValue orientation = dock.value(ApplicationPreferences::DockOrientationKey); orientation.isString())
        state.dockOrientation = orientation.toString();
    state.dockAutohide = boolean(dock.value(ApplicationPreferences::DockAutohideKey));
    const QJsonObject permissions = object.value(permissionsKey).toObject();
    state.accessibilityTrusted = boolean(permissions.value(accessibilityKey));
    state.screenCapture = permissionNamed(permissions.value(screenCaptureKey));
    return state;
}

QJsonObject SimDesktopState::toJson(const QJsonObject &base) const
{
    QJsonObject root = base;
    // A member of the wrong kind where ours belongs is replaced as a whole.
    QJsonObject dock = root.value(dockKey).toObject();
    if (dockOrientation)
        dock.insert(ApplicationPreferences::DockOrientationKey, *dockOrientation);
    if (dockAutohide)
        dock.insert(ApplicationPreferences::DockAutohideKey, *dockAutohide);
    // An empty dock object is not written back. Example: base {"dock": 3, "other": 1} with only
    // dockAutohide set gives a dock object holding just the autohide key, plus "other": 1. With
    // nothing set, base comes back unchanged, including the 3.
    if (!dock.isEmpty())
        root.insert(dockKey, dock);
    QJsonObject permissions = root.value(permissionsKey).toObject();
    if (accessibilityTrusted)
        permissions.insert(accessibilityKey, *accessibilityTrusted);
    if (screenCapture)
        permissions.insert(screenCaptureKey, nameOf(*screenCapture));
    if (!permissions.isEmpty())
        root.insert(permissionsKey, permissions);
    return root;
}

void SimDesktopState::applyTo(SimDesktop &desktop) const
{
    if (dockOrientation)
        desktop.setPreference(
            ApplicationPreferences::DockDomain, ApplicationPreferences::DockOrientationKey, *dockOrientation);
    if (dockAutohide)
        desktop.setPreference(ApplicationPreferences::DockDomain, ApplicationPreferences::DockAutohideKey, *dockAutohide);
    // The Dock is reloaded once, after both preferences are written, so it picks up orientation
    // and autohide together without a restart.
    if (dockOrientation || dockAutohide)
        desktop.reloadDockPreferences();
    if (accessibilityTrusted)
        desktop.setAccessibilityTrusted(*accessibilityTrusted);
    if (screenCapture)
        desktop.setScreenCaptureAccess(*screenCapture);
}

} // namespace Velmora::Sim
