#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

namespace Velmora {

// Tells when the window manager sets or changes the frame it draws around
// one window (its _NET_FRAME_EXTENTS): the frame Qt reports for the window
// changes then, often after the window was placed, and without a move or
// resize of the window itself. Heard after Qt has taken the change in.
// Off X11 it never fires.
class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit FrameExtentsWatcher(QObject *parent = nullptr);
    ~FrameExtentsWatcher() override;

    // The window to watch; replaces the one before.
    void watch(const QWindow *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void extentsChanged();

private:
    quint32 m_atom = 0;
    quintptr m_window = 0;
};

} // namespace Velmora
