/*
 * Builds the settings window and keeps its frame where the store asks, translating between the
 * store's frame rectangles and Qt's content geometry. Until createSettingsWindow has run, the
 * frame queries return nothing and setSettingsWindowFrame does nothing. Every placement goes
 * through placeFrame, which records the frame, the margins and the content size. When the window
 * manager's margins later differ from those recorded, one queued pass places the window again from
 * the records and asks the store to refit. The extents watcher or the move, resize and show events
 * can report that change.
 */
#include "app/appsettingswindowhost.h"

#include "app/model/fitandcenter.h"
#include "app/model/settingstexts.h"
#include "bar/frameextentswatcher.h"
#include "bar/hiddenwindowpixels.h"
#include "look/velmorapalette.h"
#include "platform/displays.h"
#include "platform/screencoordinates.h"
#include "services/velmoraownwindows.h"
#include "store/ownwindowplacement.h"

#include <QEvent>
#include <QHideEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace Velmora {

namespace {

// Each side's gap between the outer frame and the client area. For example, a 30-pixel title bar
// gives top 30.
QMargins measuredFrameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
}

// A span no longer than the area's and moved inside it, along one axis.
void keepInside(int &start, int &length, int areaStart, int areaLength)
{
    // Shrinking first keeps the clamp's range from being empty. With area 0..1000, start 900 and
    // length 300 give start 700. Length 1200 becomes 1000, with start 0.
    length = std::min(length, areaLength);
    start = std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

AppSettingsWindowHost::AppSettingsWindowHost(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

AppSettingsWindowHost::~AppSettingsWindowHost() = default;

double AppSettingsWindowHost::primaryHeight() const
{
    const QList<DisplayInfo> screens = m_env.displays.screens();
    // The reference height ScreenCoordinates converts with. It is 0 when no screens are listed.
    return screens.isEmpty() ? 0.0 : screens.first().frame.height();
}

QMargins AppSettingsWindowHost::frameMargins() const
{
    if (!m_window)
        return {};
    // An injected margin source wins over Qt's own measurement.
    return m_env.frameMargins ? m_env.frameMargins(*m_window) : measuredFrameMargins(*m_window);
}

void AppSettingsWindowHost::createSettingsWindow()
{
    // Held without a Qt parent, so m_window alone decides its lifetime. A second call destroys the
    // earlier window and its watcher.
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinMaxButtonsHint);
    window->setObjectName(VelmoraOwnWindows::settingsIdentifier);
    window->setWindowTitle(SettingsTexts::windowTitle);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, VelmoraPalette::windowNS());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setMinimumSize(540, 440);
    window->resize(initialContentWidth, initialContentHeight);
    // Creates the native window, so that windowHandle() exists for setRole and the extents
    // watcher.
    window->winId();
    VelmoraOwnWindows::setRole(window->windowHandle(), VelmoraOwnWindows::Role::Settings);
    // Without makePage, or when it returns null, the window stays empty and has no layout.
    if (QWidget *page = m_env.makePage ? m_env.makePage() : nullptr) {
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    }
    // Installed before the window is ever shown, so its first Show and the framing moves reach
    // eventFilter.
    window->installEventFilter(this);
    m_window = std::move(window);
    m_extents = std::make_unique<FrameExtentsWatcher>();
    m_extents->watch(m_window->windowHandle());
    connect(m_extents.get(), &FrameExtentsWatcher::extentsChanged, this, &AppSettingsWindowHost::frameMarginsChanged);

    // Centred on the screen under the pointer, else the main screen; shrunk
    // to fit, never grown.
    std::optional<DisplayInfo> screen = m_env.displays.mainScreen();
    // The screen under the pointer wins. The main screen is used only when the pointer is on no
    // listed screen.
    const QPointF pointer = m_env.displays.pointerLocation();
    for (const DisplayInfo &candidate : m_env.displays.screens()) {
        if (candidate.frame.contains(pointer)) {
            screen = candidate;
            break;
        }
    }
    // These may still be zero if the window manager has not framed the window yet. Later margins
    // are handled by placeAgainIfFramedAnew.
    const QMargins margins = frameMargins();
    if (screen) {
        // Content grown by the margins is the frame size. For example, 600 by 740 with a top
        // margin of 30 gives 600 by 770, which is fitted and centred in store coordinates and then
        // turned into Qt's.
        const QRectF fitted = fittedAndCentredFrame(QSizeF(m_window->size().grownBy(margins)), *screen);
        placeFrame(ScreenCoordinates(primaryHeight()).toQt(fitted));
    } else {
        // With no screen, the window stays where it is, with a frame reckoned around it.
        placeFrame(m_window->geometry().marginsAdded(margins));
    }
}

std::optional<QRectF> AppSettingsWindowHost::settingsWindowFrame() const
{
    if (!m_window)
        return std::nullopt;
    return ScreenCoordinates(primaryHeight()).fromQt(m_window->geometry().marginsAdded(frameMargins()));
}

bool AppSettingsWindowHost::isSettingsWindowOpen() const
{
    // A minimized window counts as open. A closed window still exists but reports closed.
    return m_window && (m_window->isVisible() || m_window->isMinimized());
}

double AppSettingsWindowHost::frameHeightForContentHeight(double contentHeight) const
{
    const QMargins margins = frameMargins();
    // For example, content 700 with top margin 30 and bottom 2 gives 732.
    return contentHeight + margins.top() + margins.bottom();
}

std::optional<DisplayInfo> AppSettingsWindowHost::settingsWindowScreen() const
{
    if (const std::optional<QRectF> frame = settingsWindowFrame()) {
        for (const DisplayInfo &screen : m_env.displays.screens()) {
            if (screen.frame.contains(frame->center()))
                return screen;
        }
    }
    // With no window, or a centre on no screen, this falls back to the main screen.
    return m_env.displays.mainScreen();
}

void AppSettingsWindowHost::setSettingsWindowFrame(const QRectF &frame)
{
    if (m_window)
        placeFrame(ScreenCoordinates(primaryHeight()).toQt(frame));
}

void AppSettingsWindowHost::placeFrame(const QRect &frame)
{
    const QMargins margins = frameMargins();
    const QRect content = frame.marginsRemoved(margins);
    // These records let a later margin change rebuild the frame without losing the content size.
    m_placedFrame = frame;
    m_placedMargins = margins;
    m_placedContent = content.size();
    m_window->setGeometry(content);
}

void AppSettingsWindowHost::frameMarginsChanged()
{
    placeAgainIfFramedAnew();
}

void AppSettingsWindowHost::placeAgainIfFramedAnew()
{
    // Once per turn, after the window system's events have been taken in.
    if (m_placeAgainPending)
        return;
    // Many triggers in one turn collapse into one queued run. The flag clears first, so a later
    // change can schedule again.
    m_placeAgainPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeAgainPending = false;
            // A hidden window is left alone; its next Show event checks again.
            if (!m_window || !m_window->isVisible())
                return;
            const QMargins margins = frameMargins();
            // Since placeFrame records the current margins, the move and resize it causes stop
            // here instead of looping.
            if (margins == m_placedMargins)
                return;
            // The content keeps its size; the frame around it starts where the
            // placed frame started and stays above the bar.
            QRect frame(m_placedFrame.topLeft(), m_placedContent.grownBy(margins));
            if (const std::optional<DisplayInfo> screen = settingsWindowScreen()) {
                // The bar-free area in Qt coordinates. For example, a frame at top 950 and 200
                // high in an area 0..1000 moves up to top 800.
                const QRect area = ScreenCoordinates(primaryHeight()).toQt(OwnWindowPlacement::barFreeArea(*screen));
                int left = frame.left();
                int top = frame.top();
                int width = frame.width();
                int height = frame.height();
                keepInside(left, width, area.left(), area.width());
                keepInside(top, height, area.top(), area.height());
                frame = QRect(left, top, width, height);
            }
            placeFrame(frame);
            // The content's height may want more room now that the frame is known.
            if (m_env.refit)
                m_env.refit();
        },
        Qt::QueuedConnection);
}

bool AppSettingsWindowHost::eventFilter(QObject *watched, QEvent *event)
{
    if (m_window && watched == m_window.get()) {
        switch (event->type()) {
        case QEvent::Hide:
            releaseHiddenWindowPixels(*m_window, *static_cast<QHideEvent *>(event));
            break;
        // Moved or resized by the window manager as it frames the window.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            // Only a margin change matters; a move with the same margins leaves the placement
            // alone.
            if (m_window->isVisible() && frameMargins() != m_placedMargins)
                placeAgainIfFramedAnew();
            break;
        default:
            break;
        }
    }
    // Events are never swallowed; the window still receives each one.
    return QObject::eventFilter(watched, event);
}

} // namespace Velmora
