/*
 * Interns `_NET_FRAME_EXTENTS` on Qt's own X11 connection and installs itself as an
 * application-wide native event filter. Each X event is then checked for a property change of that
 * atom on the one watched window, which emits `extentsChanged` through the event queue. Without an
 * X11 connection or the atom, the filter is never installed and `m_atom` stays 0.
 */
#include "bar/frameextentswatcher.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Velmora {

FrameExtentsWatcher::FrameExtentsWatcher(QObject *parent)
    : QObject(parent)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr),
        &std::free);
    if (!atom)
        return;
    m_atom = atom->atom;
    qGuiApp->installNativeEventFilter(this);
}

FrameExtentsWatcher::~FrameExtentsWatcher()
{
    // `m_atom` is nonzero only when the filter was installed, so only then is it removed.
    if (m_atom != 0 && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void FrameExtentsWatcher::watch(const QWindow *window)
{
    // Stores the native id; a null window stores 0, which stops all notifications.
    m_window = window ? window->winId() : 0;
}

bool FrameExtentsWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_window == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events sent through SendEvent; masking it off lets those count as well.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    // Queued: Qt reads the new extents while it handles this very event.
    if (property->window == m_window && property->atom == m_atom)
        QMetaObject::invokeMethod(this, &FrameExtentsWatcher::extentsChanged, Qt::QueuedConnection);
    // Never consumes the event, so Qt still handles it.
    return false;
}

} // namespace Velmora
