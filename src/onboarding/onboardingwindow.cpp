#include "onboarding/onboardingwindow.h"

#include "bar/frameextentswatcher.h"
#include "look/velmorapalette.h"
#include "onboarding/model/onboardinggrowth.h"
#include "platform/displays.h"
#include "platform/screencoordinates.h"
#include "services/velmoraownwindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace Velmora {

const QString OnboardingWindow::title = QStringLiteral("Welcome to Velmora");

OnboardingWindow::OnboardingWindow(const Displays *displays, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
              | Qt::WindowMaximizeButtonHint)
    , m_displays(displays)
    , m_extents(new FrameExtentsWatcher(this))
{
    setWindowTitle(title);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VelmoraPalette::windowNS());
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The minimum size is the content's, set by setContentMinSize().
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    winId();
    VelmoraOwnWindows::setRole(windowHandle(), VelmoraOwnWindows::Role::Onboarding);
    // The title bar may become known after the window was placed: placed again then.
    m_extents->watch(windowHandle());
    connect(m_extents, &FrameExtentsWatcher::extentsChanged, this, &OnboardingWindow::growToContentMinSize);
}

void OnboardingWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    growIfFramedAnew();
}

void OnboardingWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    growIfFramedAnew();
}

void OnboardingWindow::growIfFramedAnew()
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins decoration(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom());
    if (isVisible() && decoration != m_decoration)
        QMetaObject::invokeMethod(this, &OnboardingWindow::growToContentMinSize, Qt::QueuedConnection);
}

void OnboardingWindow::setContentView(QWidget *view)
{
    layout()->addWidget(view);
    resize(view->size());
}

void OnboardingWindow::setContentMinSize(const QSize &size)
{
    m_contentMinSize = size;
    growToContentMinSize();
}

void OnboardingWindow::growToContentMinSize()
{
    const QList<DisplayInfo> screens = m_displays ? m_displays->screens() : QList<DisplayInfo>();
    const QRect qtFrame = frameGeometry();
    const QRect client = geometry();
    const QMargins decoration(client.left() - qtFrame.left(), client.top() - qtFrame.top(),
        qtFrame.right() - client.right(), qtFrame.bottom() - client.bottom());
    const ScreenCoordinates convert(screens.isEmpty() ? 0.0 : screens.first().frame.height());
    const QRectF frame = convert.fromQt(qtFrame);

    // The screen it is on: the one it overlaps most.
    std::optional<DisplayInfo> screen;
    double overlap = 0;
    for (const DisplayInfo &candidate : screens) {
        const QRectF shared = candidate.frame.intersected(frame);
        if (shared.width() * shared.height() > overlap) {
            overlap = shared.width() * shared.height();
            screen = candidate;
        }
    }
    std::optional<QRectF> grown = OnboardingGrowth::grownFrame(frame,
        QMarginsF(decoration.left(), decoration.top(), decoration.right(), decoration.bottom()),
        QSizeF(m_contentMinSize), screen);
    if (!grown)
        grown = OnboardingGrowth::keptOnScreen(frame, screen);
    m_decoration = decoration;
    const std::optional<QRect> placed
        = grown ? std::optional(convert.toQt(*grown).marginsRemoved(decoration)) : std::nullopt;
    // The user cannot shrink it below what the content needs, nor below
    // what the screen let it have; Qt's own growing (which keeps the top
    // left corner wherever it lands) never gets to act. Set first: a
    // window kept on its screen may be smaller than it was.
    setMinimumSize(m_contentMinSize.boundedTo(placed ? placed->size() : client.size()));
    if (placed)
        setGeometry(*placed);
}

void OnboardingWindow::closeWithoutAsking()
{
    m_closingWithoutAsking = true;
    close();
    m_closingWithoutAsking = false;
}

void OnboardingWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closingWithoutAsking && m_delegate.shouldClose && !m_delegate.shouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // A copy: the delegate may let go of this window, and of itself, meanwhile.
    const std::function<void()> willClose = m_delegate.willClose;
    if (willClose)
        willClose();
}

void OnboardingWindow::mousePressEvent(QMouseEvent *event)
{
    // A press on the background (no control took it) may become a move.
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->globalPosition().toPoint();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OnboardingWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The move starts once the pointer has moved: a window manager asked to
    // move on a plain click, released before it took the request, would keep
    // moving and take the next key (a Return meant for the page) to end it.
    if (m_pressedAt && (event->buttons() & Qt::LeftButton)
        && (event->globalPosition().toPoint() - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressedAt.reset();
        if (windowHandle())
            windowHandle()->startSystemMove();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void OnboardingWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedAt.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace Velmora
