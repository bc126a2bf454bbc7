#pragma once

#include <QString>

#include <functional>

namespace Velmora::LaunchChoice {

// Where Velmora puts its simulated desktop.
enum class Launch {
    // On the display it was started on: a bare X server with nothing on it
    // (Xvfb, a nested server made for it), or a platform without a screen.
    Direct,
    // In a window of its own on the person's desktop: a nested X server with
    // the window manager, and Velmora inside it. Its desktop-type window and
    // bars would otherwise lie over the person's own desktop.
    Nested,
    // No display to draw on at all.
    NoDisplay,
};

struct Situation
{
    // QT_QPA_PLATFORM as set: empty for Qt's own choice.
    QString platform;
    // DISPLAY and WAYLAND_DISPLAY.
    QString x11Display;
    QString waylandDisplay;
    // The display made for Velmora alone (`ownDisplayVariable`): a nested
    // server or the one scripts/run starts, window manager and all.
    QString ownDisplay;
    // --nested: the login item, which starts inside a desktop session while
    // its window manager may still be coming up.
    bool nestedAsked = false;
};

// Names the display made for Velmora, so it runs directly there although a
// window manager runs in it.
inline constexpr char ownDisplayVariable[] = "VELMORA_OWN_DISPLAY";

// `windowManagerRunning` is asked only when its answer decides: a window
// manager on the X display means a person's desktop session.
Launch choose(const Situation &situation, const std::function<bool()> &windowManagerRunning);

// This process's situation.
Situation fromEnvironment(bool nestedAsked);

} // namespace Velmora::LaunchChoice
