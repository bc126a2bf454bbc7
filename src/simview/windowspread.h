#pragma once

#include "platform/displayinfo.h"
#include "platform/sim/simwindow.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace Velmora::Sim {
class SimDesktop;
}

namespace Velmora::SimView {

class DesktopBackdrops;

// The Dock's spread of one application's windows, as the modelled desktop
// shows it when asked to (SimDesktop::windowsSpread): the windows on screen
// side by side over the dimmed desktop, the minimized ones (and those of a
// hidden application) in a row below, each with its title, the one under the
// pointer highlighted. It covers the display where the application's front
// window is, below the menu bar, and takes the mouse and keys while it shows: a click on a window
// brings that window forward and ends the spread, Escape or a click anywhere
// else ends it and nothing moves.
//
// It follows the world while it shows (a window closing leaves the spread)
// and ends by itself when nothing of the application is left to show, or
// another application or a window comes forward some other way. Nothing
// repaints while nothing changes.
class WindowSpread : public QWidget
{
    Q_OBJECT
public:
    struct Tile {
        Sim::SimWindow window;
        // In the widget's coordinates.
        QRectF rect;
        bool inBottomRow = false;
    };

    // `backdrops`, when given, get the keyboard back when the spread ends,
    // so typing goes on in the window in front.
    explicit WindowSpread(
        Sim::SimDesktop &desktop, DesktopBackdrops *backdrops = nullptr, QWidget *parent = nullptr);

    // Spreads out the windows of `pid`; an application without a window to
    // show gets no spread.
    void open(qint32 pid);
    // Ends the spread; nothing moves.
    void dismiss();
    // Brings `window` forward (its application active, a minimized window
    // restored) and ends the spread.
    void choose(quint32 window);

    std::optional<qint32> application() const { return m_pid; }
    const DisplayInfo &display() const { return m_display; }
    const QList<Tile> &tiles() const { return m_tiles; }
    std::optional<quint32> windowAt(const QPointF &point) const;
    std::optional<quint32> hoveredWindow() const { return m_hovered; }
    // Paints counted since creation (for the idle check).
    int paintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Reads the application's windows again and lays them out; false when
    // there is nothing to show.
    bool refresh();
    // Where the spread lies on the desktop: its display below the menu bar.
    QRectF area() const;
    void follow();
    void setHovered(std::optional<quint32> window);
    void paintTile(QPainter &painter, const Tile &tile, bool hovered) const;

    Sim::SimDesktop &m_desktop;
    DesktopBackdrops *m_backdrops = nullptr;
    std::optional<qint32> m_pid;
    // The desktop's stacking order as the spread last saw it.
    QList<quint32> m_stack;
    DisplayInfo m_display;
    QList<Tile> m_tiles;
    std::optional<quint32> m_hovered;
    // The window the left button went down on; none for a press elsewhere.
    std::optional<quint32> m_pressed;
    bool m_pressing = false;
    // The dimmed desktop, drawn once per change of the world.
    QPixmap m_background;
    int m_paintCount = 0;
};

} // namespace Velmora::SimView
