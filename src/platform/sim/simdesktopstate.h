#pragma once

#include "platform/sim/simworld.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace Velmora::Sim {

class SimDesktop;

// What a person changes on the simulated desktop and expects to find again
// at the next start: where the Dock sits, whether it hides itself, and the
// two permissions the product asks for. A value that is absent was not known
// (a scenario without it, a file without it or with something else there)
// and is left as the desktop has it.
//
// As JSON, in the shape of a scenario's own keys:
//   {"dock": {"orientation": "left", "autohide": false},
//    "permissions": {"accessibility": true, "screenCapture": "granted" | "denied" | "notDetermined"}}
struct SimDesktopState
{
    std::optional<QString> dockOrientation;
    std::optional<bool> dockAutohide;
    std::optional<bool> accessibilityTrusted;
    // A grant still waiting for a restart counts as granted: the state is
    // only ever laid over a desktop when the product starts, which is that restart.
    std::optional<SimPermission> screenCapture;

    // The desktop as it is now.
    static SimDesktopState of(const SimDesktop &desktop);
    // Values of the wrong type, unknown texts and anything that is not an
    // object are left out, each key on its own.
    static SimDesktopState fromJson(const QJsonObject &object);
    // `base` with this state's values written over it: whatever else it
    // holds stays as it was.
    QJsonObject toJson(const QJsonObject &base = {}) const;

    // Lays the known values over the desktop, as a desktop that starts with
    // them: the Dock takes its place at once, without a restart.
    void applyTo(SimDesktop &desktop) const;

    friend bool operator==(const SimDesktopState &, const SimDesktopState &) = default;
};

} // namespace Velmora::Sim
