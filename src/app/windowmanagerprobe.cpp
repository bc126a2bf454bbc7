/*
 * Finds out whether a window manager runs on an X display by opening a connection of its own,
 * which `Disconnect` closes on every return. It uses the first screen's root, looks the check atom
 * up without creating it, reads the window the root names through that atom, and requires that
 * window to name itself through the same property.
 */
#include "app/windowmanagerprobe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Velmora {

namespace {

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// The window a WINDOW property of `window` names; nothing without one.
std::optional<xcb_window_t> windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    // Asks for one 32-bit WINDOW item without deleting the property.
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, false, window, property, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // The reply is null when the request fails, for example when the window is gone; the type,
    // format and length checks make the 4-byte read below stay inside the value.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

std::optional<bool> isWindowManagerRunning(const QString &display)
{
    const QByteArray name = display.toLocal8Bit();
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(name.constData(), nullptr));
    if (!connection || xcb_connection_has_error(connection.get()))
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    if (!screen)
        return std::nullopt;
    static constexpr char atomName[] = "_NET_SUPPORTING_WM_CHECK";
    // With only_if_exists set, the atom comes back as NONE when no client has ever interned the
    // name.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection.get(), xcb_intern_atom(connection.get(), true, sizeof atomName - 1, atomName), nullptr),
        &std::free);
    // No client ever asked for the name: nobody set it.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::optional<xcb_window_t> check = windowProperty(connection.get(), screen->root, atom->atom);
    // A missing check window gives false; a stale one fails either because reading it fails or
    // because it does not name itself.
    return check && windowProperty(connection.get(), *check, atom->atom) == check;
}

} // namespace Velmora
