/*
 * Chooses direct, nested or no display from environment variables, testing the cheap facts first
 * and probing for a window manager only last.
 */
#include "app/launchchoice.h"

#include "app/displayname.h"

namespace Velmora::LaunchChoice {

Launch choose(const Situation &situation, const std::function<bool()> &windowManagerRunning)
{
    // Only the first plugin name counts: "xcb:arg;wayland" reads as "xcb".
    const QString platform = situation.platform.section(u';', 0, 0).section(u':', 0, 0).trimmed().toLower();
    // Offscreen, minimal and their kind draw on nobody's screen.
    if (!platform.isEmpty() && platform != u"xcb" && !platform.startsWith(u"wayland"))
        return Launch::Direct;
    // The simulated desktop is drawn on X11, nested or not.
    if (situation.x11Display.isEmpty())
        return Launch::NoDisplay;
    // On a display made for Velmora it runs directly, even with a window manager there.
    if (!situation.ownDisplay.isEmpty() && DisplayName::sameX11Display(situation.ownDisplay, situation.x11Display))
        return Launch::Direct;
    // Wayland means a person's session, so the desktop is nested without probing.
    if (situation.nestedAsked || !situation.waylandDisplay.isEmpty())
        return Launch::Nested;
    // A missing probe counts as no window manager.
    return windowManagerRunning && windowManagerRunning() ? Launch::Nested : Launch::Direct;
}

Situation fromEnvironment(bool nestedAsked)
{
    return Situation {
        .platform = qEnvironmentVariable("QT_QPA_PLATFORM"),
        .x11Display = qEnvironmentVariable("DISPLAY"),
        .waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY"),
        .ownDisplay = qEnvironmentVariable(ownDisplayVariable),
        .nestedAsked = nestedAsked,
    };
}

} // namespace Velmora::LaunchChoice
