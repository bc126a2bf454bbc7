/*
 * Hosts the onboarding pages in a scroll area above the footer bar and keeps them in step with
 * OnboardingViewModel. When the model moves to a different step, showPage() builds a page and
 * parents it to the page area outside any layout. It then slides the new page in while the old one
 * (m_leaving) slides out. Other changes go through updatePages(), which pushes model state into
 * whichever page is up. placePages() positions the pages by hand from the slide progress and sizes
 * the page area to the tallest of them. Layout requests, resizes and page changes recompute the
 * content's minimum size, which is emitted only when it differs.
 */
#include "onboarding/onboardingview.h"

#include "bar/thinscrollbar.h"
#include "look/velmorapalette.h"
#include "onboarding/dockpageview.h"
#include "onboarding/donepage.h"
#include "onboarding/model/onboardingviewmodel.h"
#include "onboarding/onboardingfooterbar.h"
#include "onboarding/permissionpage.h"
#include "onboarding/screenrecordingdetails.h"
#include "onboarding/welcomepage.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace Velmora {

namespace {
// Around every page.
constexpr QMargins pagePadding(40, 48, 40, 32);
} // namespace

// Only references to the model and the animator are kept, so both must outlive the view.
OnboardingView::OnboardingView(OnboardingViewModel &model, Animator &animator, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_animator(animator)
    , m_scroller(new QScrollArea)
    , m_pageArea(new QWidget)
    , m_footer(new OnboardingFooterBar)
    , m_slide(new QVariantAnimation(this))
{
    // paintEvent fills every pixel, so Qt need not erase behind the view first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VelmoraPalette::window());
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view keeps its own minimum: its window decides how to grow to it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The pages lie on an area at least as tall as the page with its padding;
    // where the window has less room, the area scrolls.
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setWidgetResizable(true);
    m_scroller->setWidget(m_pageArea);
    // The viewport and the page area do not fill themselves, so the view's painted background
    // shows behind the pages.
    m_scroller->viewport()->setAutoFillBackground(false);
    makeThinScrollBar(*m_scroller->verticalScrollBar(), 10);
    m_pageArea->setAutoFillBackground(false);
    // This filter catches the page area's resizes, handled in eventFilter().
    m_pageArea->installEventFilter(this);
    layout->addWidget(m_scroller, 1);
    layout->addWidget(m_footer);

    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    // Each animation frame moves both pages to the eased progress, which runs from 0 to 1.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        placePages();
    });
    // When the slide finishes, the leaving page is deleted and the new page is put at rest.
    connect(m_slide, &QVariantAnimation::finished, this, &OnboardingView::finishSlide);

    // Explicit shortcuts, so a disabled default button really does nothing.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &OnboardingView::pressReturn);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
        &OnboardingView::pressEscape);

    // Footer clicks go straight to the model; the view changes only when the model reports a
    // change.
    connect(m_footer, &OnboardingFooterBar::actionTriggered, this,
        [this](OnboardingAction action) { m_model.perform(action); });
    connect(&m_model, &ViewModel::changed, this, &OnboardingView::modelChanged);

    // The first page appears without a slide, since nothing is leaving yet. It must exist before
    // the size below is measured.
    showPage(m_model.step(), false);
    m_footer->display(m_model.footer(), m_model.step());
    // The starting height is the content's minimum at the ideal width, so the first page fits
    // without scrolling.
    resize(idealWidth, contentMinimumSize(idealWidth).height());
}

OnboardingView::~OnboardingView() = default;

DockPageView *OnboardingView::dockPage() const
{
    // qobject_cast returns null when the current page is another kind or already gone;
    // updatePages() relies on this.
    return qobject_cast<DockPageView *>(m_page.data());
}

PermissionPage *OnboardingView::permissionPage() const
{
    return qobject_cast<PermissionPage *>(m_page.data());
}

DonePage *OnboardingView::donePage() const
{
    return qobject_cast<DonePage *>(m_page.data());
}

bool OnboardingView::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void OnboardingView::pressReturn()
{
    // An empty optional from the footer means the key does nothing.
    if (const std::optional<OnboardingAction> action = m_model.footer().returnAction())
        m_model.perform(*action);
}

void OnboardingView::pressEscape()
{
    if (const std::optional<OnboardingAction> action = m_model.footer().escapeAction())
        m_model.perform(*action);
}

void OnboardingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The model hears appeared() only on the first show, not after a hide and a later show.
    if (!m_appeared) {
        m_appeared = true;
        m_model.appeared();
    }
    reportMinimumSize();
}

void OnboardingView::modelChanged(quint32 changes)
{
    // A new page is built only when the step differs from the one shown, and slides only if the
    // view is visible; every other change refreshes the current page.
    if ((changes & OnboardingViewModel::StepChange) && m_model.step() != m_shownStep)
        showPage(m_model.step(), isVisible());
    else
        updatePages();
    m_footer->display(m_model.footer(), m_model.step());
}

QWidget *OnboardingView::buildPage(OnboardingStep step)
{
    // Cleared first because only the screen-recording case sets it again, so it stays null while
    // any other step is shown.
    m_details = nullptr;
    switch (step) {
    case OnboardingStep::welcome:
        return new WelcomePage;
    case OnboardingStep::dock: {
        auto *page = new DockPageView(m_animator);
        connect(page, &DockPageView::choiceMade, &m_model, &OnboardingViewModel::dockChoice);
        connect(page, &DockPageView::autohideRequested, &m_model, &OnboardingViewModel::turnOnAutohide);
        return page;
    }
    case OnboardingStep::accessibility:
        return PermissionPage::accessibility();
    case OnboardingStep::screenRecording: {
        // The details start from the model's current choice, so a freshly built page shows it.
        m_details = new ScreenRecordingDetails(m_animator, m_model.isShowingPreviewWithoutPermission());
        connect(m_details, &ScreenRecordingDetails::showingWithoutPermissionChosen, &m_model,
            &OnboardingViewModel::setShowingPreviewWithoutPermission);
        return PermissionPage::screenRecording(m_details);
    }
    case OnboardingStep::done:
        return new DonePage;
    }
    // Every enum value returns above, so only an out-of-range step gets here.
    Q_UNREACHABLE();
}

void OnboardingView::showPage(OnboardingStep step, bool animated)
{
    // Any running slide ends first, so at most one leaving page exists besides the current one.
    finishSlide();
    m_leaving = m_page;
    // The slide direction is fixed when the page changes, from the model's isGoingBack().
    m_slideBack = m_model.isGoingBack();
    m_shownStep = step;
    m_page = buildPage(step);
    // The page is parented but placed in no layout; its geometry comes only from placePages().
    m_page->setParent(m_pageArea);
    // The page lies outside any layout of ours: its own layout's requests
    // are watched here.
    m_page->installEventFilter(this);
    // Model state is pushed before show(), so the page first appears with current values.
    updatePages();
    m_page->show();
    // A new page is read from its top.
    m_scroller->verticalScrollBar()->setValue(0);
    // A slide needs a page to leave, so the very first page always lands at once.
    if (animated && m_leaving) {
        m_progress = 0;
        placePages();
        m_slide->start();
    } else {
        // Without a slide, this call deletes the page that was just assigned to m_leaving and puts
        // the new page at offset 0.
        finishSlide();
    }
    reportMinimumSize();
}

void OnboardingView::finishSlide()
{
    if (m_slide->state() == QAbstractAnimation::Running)
        m_slide->stop();
    // Progress 1 is the rest position. Calling this with no slide running is harmless, and
    // showPage() relies on that.
    m_progress = 1;
    if (m_leaving) {
        m_leaving->hide();
        // The page is hidden now and deleted once control returns to the event loop.
        m_leaving->deleteLater();
        m_leaving.clear();
    }
    placePages();
}

void OnboardingView::updatePages()
{
    // Each getter is null unless its page is current, so only the shown page is fed.
    if (DockPageView *dock = dockPage())
        dock->display(m_model.dockEdge(), m_model.dockAutohides(), m_model.dockMotion());
    if (PermissionPage *page = permissionPage()) {
        // One page class serves both permissions; its permission() decides which model flag
        // applies.
        page->setGranted(page->permission() == AppPermission::accessibility ? m_model.isAccessibilityTrusted()
                                                                             : m_model.hasScreenCapturePermission());
    }
    if (m_details)
        m_details->setShowingWithoutPermission(m_model.isShowingPreviewWithoutPermission());
    if (DonePage *done = donePage()) {
        done->setGranted(AppPermission::accessibility, m_model.isAccessibilityTrusted());
        done->setGranted(AppPermission::screenRecording, m_model.hasScreenCapturePermission());
    }
}

int OnboardingView::pageHeight(QWidget *page, int width) const
{
    QLayout *layout = page->layout();
    if (!layout)
        return page->sizeHint().height();
    // activate() first brings the layout's hints up to date before the height is read.
    layout->activate();
    // A layout with wrapping labels answers height-for-width, so the height it gives depends on
    // `width`.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

QRect OnboardingView::pageRect(QWidget *page, qreal offset) const
{
    const QRect area = m_pageArea->rect().marginsRemoved(pagePadding);
    const int height = pageHeight(page, area.width());
    // The page takes its full height, centred in what is left.
    const int top = area.top() + std::max(0, (area.height() - height) / 2);
    // The offset is counted in page-area widths: 1 puts the page one full width to the right, -1
    // one to the left.
    return QRect(area.left() + qRound(offset * m_pageArea->width()), top, area.width(), height);
}

void OnboardingView::placePages()
{
    // Tall enough for the tallest page on it (two while they slide).
    const int width = m_scroller->viewport()->width() - pagePadding.left() - pagePadding.right();
    int needed = 0;
    for (QWidget *page : { m_page.data(), m_leaving.data() }) {
        if (page)
            needed = std::max(needed, pageHeight(page, width));
    }
    // This minimum height is what makes the scroller scroll when the viewport is shorter.
    m_pageArea->setMinimumHeight(pagePadding.top() + needed + pagePadding.bottom());
    // Forward, the old page leaves to the leading edge and the new one comes
    // from the trailing edge; going back, the other way round.
    const qreal direction = m_slideBack ? -1 : 1;
    if (m_page)
        m_page->setGeometry(pageRect(m_page, direction * (1 - m_progress)));
    if (m_leaving)
        m_leaving->setGeometry(pageRect(m_leaving, -direction * m_progress));
}

QSize OnboardingView::contentMinimumSize(int width) const
{
    // Pages are never measured narrower than minimumWidth: at width 500 they are measured at 520 -
    // 80 = 440. The returned width is always minimumWidth.
    const int pageWidth = std::max(minimumWidth, width) - pagePadding.left() - pagePadding.right();
    const int page = m_page ? pageHeight(m_page, pageWidth) : 0;
    // The height is 48 + page + 32 + the footer's size hint.
    return QSize(minimumWidth, pagePadding.top() + page + pagePadding.bottom() + m_footer->sizeHint().height());
}

void OnboardingView::reportMinimumSize()
{
    const QSize minimum = contentMinimumSize(width());
    // The size is emitted only when it changes, so the window does not regrow on every layout
    // pass.
    if (minimum == m_reportedMinimum)
        return;
    m_reportedMinimum = minimum;
    emit contentMinimumSizeChanged(minimum);
}

void OnboardingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
    reportMinimumSize();
}

bool OnboardingView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A page's text or content changed its size.
    if (event->type() == QEvent::LayoutRequest) {
        placePages();
        reportMinimumSize();
    }
    return handled;
}

bool OnboardingView::eventFilter(QObject *watched, QEvent *event)
{
    // The scroller sized the area anew (its scroll bar came or went).
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        placePages();
    // Only the current page's requests count here; the leaving page is about to go.
    if (watched == m_page && event->type() == QEvent::LayoutRequest) {
        placePages();
        reportMinimumSize();
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole rect is filled, as WA_OpaquePaintEvent requires.
    painter.fillRect(rect(), VelmoraPalette::window());
}

} // namespace Velmora
