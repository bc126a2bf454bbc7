#include "simview/windowspread.h"

#include "platform/ownwindowregistry.h"
#include "platform/screencoordinates.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simspreadlayout.h"
#include "platform/sim/simwindowpainter.h"
#include "simview/desktopbackdrop.h"
#include "simview/desktopbackdrops.h"
#include "simview/desktopscene.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace Velmora::SimView {

namespace {

// Room kept free around the tiles, inside the display's usable area.
constexpr double sideMargin = 48;
constexpr double topMargin = 36;
constexpr double bottomMargin = 28;
constexpr QColor dimming(0, 0, 0, 165);
constexpr QColor highlight(90, 160, 255);

// The display holding most of `bounds`; none when it lies on no display.
std::optional<DisplayInfo> displayOf(const QList<DisplayInfo> &displays, const QRectF &bounds)
{
    std::optional<DisplayInfo> best;
    double bestArea = 0;
    for (const DisplayInfo &display : displays) {
        const QRectF common = display.bounds.intersected(bounds);
        const double area = common.width() * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = display;
        }
    }
    return best;
}

// Whether the windows in both stacks lie in the same order in each.
bool sameOrder(const QList<quint32> &before, const QList<quint32> &after)
{
    QList<quint32> kept;
    for (quint32 number : before) {
        if (after.contains(number))
            kept.append(number);
    }
    qsizetype next = 0;
    for (quint32 number : after) {
        if (next < kept.size() && kept[next] == number)
            ++next;
        else if (before.contains(number))
            return false;
    }
    return next == kept.size();
}

} // namespace

WindowSpread::WindowSpread(Sim::SimDesktop &desktop, DesktopBackdrops *backdrops, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_desktop(desktop)
    , m_backdrops(backdrops)
{
    setWindowTitle(QStringLiteral("Velmora Window Spread"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Part of the drawn desktop, not a window on it.
    setProperty(OwnWindowRegistry::notOnDesktopProperty, true);
    connect(&m_desktop, &Sim::SimDesktop::windowsSpread, this, &WindowSpread::open);
    connect(&m_desktop, &Sim::SimDesktop::worldChanged, this, &WindowSpread::follow);
    connect(&m_desktop, &Sim::SimDesktop::displaysChanged, this, &WindowSpread::dismiss);
}

void WindowSpread::open(qint32 pid)
{
    if (pid == m_desktop.selfPid())
        return;
    m_pid = pid;
    m_stack = m_desktop.stackingOrder();
    m_hovered.reset();
    m_pressing = false;
    if (!refresh()) {
        dismiss();
        return;
    }
    setGeometry(area().toAlignedRect());
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void WindowSpread::dismiss()
{
    // The keys go back to the drawn desktop, and so to the application in front.
    const bool hadKeys = isActiveWindow();
    m_pid.reset();
    m_stack.clear();
    m_tiles.clear();
    m_hovered.reset();
    m_pressing = false;
    m_background = QPixmap();
    hide();
    if (hadKeys && m_backdrops) {
        if (DesktopBackdrop *backdrop = m_backdrops->backdrop(m_display.displayId))
            backdrop->activateWindow();
    }
}

void WindowSpread::choose(quint32 number)
{
    const std::optional<Sim::SimWindow> window = m_desktop.window(number);
    dismiss();
    if (!window)
        return;
    // A minimized window comes back out of the Dock, which brings it to the
    // front; any other comes forward alone, its application with it.
    if (window->minimized)
        m_desktop.beginRestore(number);
    else
        m_desktop.focusWindow(number);
}

bool WindowSpread::refresh()
{
    const std::optional<Sim::SimProcess> owner = m_pid ? m_desktop.process(*m_pid) : std::nullopt;
    const QList<DisplayInfo> displays = m_desktop.displays();
    if (!owner || displays.isEmpty())
        return false;

    QList<Sim::SimWindow> onScreen;
    QList<Sim::SimWindow> bottomRow;
    const int space = m_desktop.currentSpace();
    for (const Sim::SimWindow &window : m_desktop.windows()) {
        if (window.ownerPid != owner->pid || window.layer != 0 || window.desktopElement || !window.visible)
            continue;
        if (window.minimized)
            bottomRow.append(window);
        else if (m_desktop.isOnScreen(window))
            onScreen.append(window);
        // A hidden application's windows wait in the bottom row as the minimized ones do.
        else if (owner->hidden && (window.space == 0 || window.space == space))
            bottomRow.append(window);
    }
    if (onScreen.isEmpty() && bottomRow.isEmpty())
        return false;

    // Where the front window is, else the main display.
    m_display = displays.first();
    if (!onScreen.isEmpty()) {
        if (const std::optional<DisplayInfo> display = displayOf(displays, onScreen.first().bounds))
            m_display = *display;
    }
    const ScreenCoordinates coordinates(displays.first().frame.height());
    QRectF usable = coordinates.toGlobal(m_display.visibleFrame).intersected(m_display.bounds);
    if (usable.isEmpty())
        usable = m_display.bounds;
    usable.adjust(sideMargin, topMargin, -sideMargin, -bottomMargin);

    QList<QSizeF> onScreenSizes;
    for (const Sim::SimWindow &window : std::as_const(onScreen))
        onScreenSizes.append(window.bounds.size());
    QList<QSizeF> bottomSizes;
    for (const Sim::SimWindow &window : std::as_const(bottomRow))
        bottomSizes.append(window.bounds.size());
    const Sim::SimSpreadLayout::Result layout = Sim::SimSpreadLayout::layout(onScreenSizes, bottomSizes, usable);

    const QPointF origin = area().topLeft();
    m_tiles.clear();
    for (qsizetype i = 0; i < onScreen.size(); ++i)
        m_tiles.append({onScreen[i], layout.windows[i].translated(-origin), false});
    for (qsizetype i = 0; i < bottomRow.size(); ++i)
        m_tiles.append({bottomRow[i], layout.minimized[i].translated(-origin), true});
    return true;
}

void WindowSpread::follow()
{
    if (!m_pid)
        return;
    // Another application coming forward takes the screen back; this
    // application's own windows (the bar's) may come and go meanwhile.
    const std::optional<qint32> front = m_desktop.frontmostPid();
    if (front && *front != *m_pid && *front != m_desktop.selfPid()) {
        dismiss();
        return;
    }
    // So does a window brought forward some other way (the bar's menu, a
    // key): the spread itself moves nothing. Windows opening or closing
    // leave the others' order as it was.
    const QList<quint32> stack = m_desktop.stackingOrder();
    if (!sameOrder(m_stack, stack)) {
        dismiss();
        return;
    }
    m_stack = stack;
    const DisplayInfo shownOn = m_display;
    if (!refresh()) {
        dismiss();
        return;
    }
    if (!(m_display == shownOn))
        setGeometry(area().toAlignedRect());
    if (m_hovered && !windowAt(mapFromGlobal(QCursor::pos())))
        m_hovered.reset();
    m_background = QPixmap();
    update();
}

QRectF WindowSpread::area() const
{
    // The front application's menu bar stays in sight above the spread, as
    // do the bars: a window covering the whole display would be taken for a
    // full-screen one and put above them.
    return m_display.bounds.adjusted(0, DesktopScene::menuBarHeight, 0, 0);
}

std::optional<quint32> WindowSpread::windowAt(const QPointF &point) const
{
    for (const Tile &tile : m_tiles) {
        // The title under a tile belongs to it.
        if (tile.rect.adjusted(0, 0, 0, Sim::SimSpreadLayout::captionHeight).contains(point))
            return tile.window.number;
    }
    return std::nullopt;
}

void WindowSpread::setHovered(std::optional<quint32> window)
{
    if (window == m_hovered)
        return;
    m_hovered = window;
    update();
}

void WindowSpread::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    ++m_paintCount;
    const qreal ratio = devicePixelRatioF();
    if (m_background.isNull() || m_background.size() != size() * ratio) {
        m_background = QPixmap(size() * ratio);
        m_background.setDevicePixelRatio(ratio);
        QPainter scene(&m_background);
        scene.translate(m_display.bounds.topLeft() - area().topLeft());
        DesktopScene::paint(scene, m_desktop, m_display);
        scene.resetTransform();
        scene.fillRect(rect(), dimming);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    for (const Tile &tile : std::as_const(m_tiles))
        paintTile(painter, tile, m_hovered == tile.window.number);
}

void WindowSpread::paintTile(QPainter &painter, const Tile &tile, bool hovered) const
{
    if (tile.rect.isEmpty() || tile.window.bounds.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Sim::SimWindowPainter::cornerRadius * tile.rect.width() / tile.window.bounds.width() + 4;
    if (hovered) {
        painter.setPen(QPen(highlight, 3));
        painter.setBrush(QColor(255, 255, 255, 36));
        painter.drawRoundedRect(tile.rect.adjusted(-5, -5, 5, 5), radius, radius);
    } else {
        // A soft shadow lifts the tile off the dimmed desktop.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(tile.rect.translated(0, 3).adjusted(-2, -1, 2, 2), radius, radius);
    }

    // The window drawn as the screen draws it, scaled into its tile.
    Sim::SimWindow still = tile.window;
    still.animatedFrame = QRectF();
    const std::optional<Sim::SimProcess> owner = m_desktop.process(still.ownerPid);
    const Sim::SimWindowPainter::Owner look{
        owner ? owner->name : QString(), owner ? owner->bundleIdentifier : QString(), true};
    painter.save();
    painter.translate(tile.rect.topLeft());
    painter.scale(tile.rect.width() / still.bounds.width(), tile.rect.height() / still.bounds.height());
    painter.translate(-still.bounds.topLeft());
    Sim::SimWindowPainter::paint(painter, still, look);
    painter.restore();

    QFont font = painter.font();
    font.setPixelSize(tile.inBottomRow ? 12 : 13);
    font.setWeight(hovered ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    const QString title = tile.inBottomRow && !still.dockTitle.isEmpty() ? still.dockTitle : still.title;
    const double captionWidth = std::max(tile.rect.width(), 120.0);
    const QString shown = painter.fontMetrics().elidedText(title, Qt::ElideRight, int(captionWidth));
    const double textWidth = painter.fontMetrics().horizontalAdvance(shown);
    const QRectF caption(tile.rect.center().x() - textWidth / 2 - 8, tile.rect.bottom() + 4, textWidth + 16,
        Sim::SimSpreadLayout::captionHeight - 6);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlight);
        painter.drawRoundedRect(caption, caption.height() / 2, caption.height() / 2);
    }
    painter.setPen(QColor(255, 255, 255, hovered ? 255 : 225));
    painter.drawText(caption, Qt::AlignCenter, shown);
    painter.restore();
}

void WindowSpread::mousePressEvent(QMouseEvent *event)
{
    m_pressing = true;
    m_pressed = event->button() == Qt::LeftButton ? windowAt(event->position()) : std::nullopt;
}

void WindowSpread::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(windowAt(event->position()));
}

void WindowSpread::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that ends a press begun before the spread opened is not a click on it.
    if (!m_pressing)
        return;
    m_pressing = false;
    const std::optional<quint32> pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed) {
        dismiss();
        return;
    }
    // Let go somewhere else, the press picks nothing and the spread stays.
    if (event->button() == Qt::LeftButton && windowAt(event->position()) == pressed)
        choose(*pressed);
}

void WindowSpread::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    event->ignore();
}

void WindowSpread::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(std::nullopt);
}

} // namespace Velmora::SimView
