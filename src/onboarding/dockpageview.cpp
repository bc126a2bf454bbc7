/*
 * Shows the Dock page as a header and a body built for the DockPage state, and cross-fades between
 * looks. display() updates the header, rebuilds the body only when the state or edge differs, and,
 * given a motion, grabs the old page as a pixmap first. That pixmap sits in a label above the live
 * page; one animated value drives showChange, which fades the header and body in while the
 * snapshot fades out. Every faded part carries a disabled opacity effect that is enabled only
 * during a fade.
 */
#include "onboarding/dockpageview.h"

#include "bar/model/animator.h"
#include "look/widgets/statusbadge.h"
#include "onboarding/dockchoicebutton.h"
#include "onboarding/dockillustration.h"
#include "onboarding/onboardingbutton.h"
#include "onboarding/onboardingstyle.h"
#include "onboarding/pageheader.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Velmora {

namespace {

QGraphicsOpacityEffect *opacityEffect(QWidget *widget)
{
    // Null for a null widget or one whose effect is not an opacity effect, such as the body before
    // it is first built.
    return widget ? qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect()) : nullptr;
}

// Drawn through an effect only while it fades.
QGraphicsOpacityEffect *addFade(QWidget *widget)
{
    // Disabled at first, so the widget paints normally until a fade turns it on.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setEnabled(false);
    widget->setGraphicsEffect(effect);
    return effect;
}

} // namespace

// The change value starts at 1, the rest value, and calls showChange on each step.
DockPageView::DockPageView(Animator &animator, QWidget *parent)
    : QWidget(parent)
    , m_animator(animator)
    , m_header(new PageHeader(QStringLiteral("dock.rectangle")))
    , m_layout(new QVBoxLayout(this))
    , m_previousLook(new QLabel(this))
    , m_change(std::make_unique<AnimatedValue>(animator, this, 1, [this] { showChange(); }))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addWidget(m_header);
    addFade(m_header);
    addFade(m_previousLook);
    // The snapshot is a child of this widget but outside the layout; it lets clicks through to the
    // live page underneath.
    m_previousLook->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_previousLook->hide();
}

DockPageView::~DockPageView()
{
    // Released first, in the destructor body, since its callback reaches into the header, body and
    // snapshot.
    m_change.reset();
}

qreal DockPageView::changeProgress() const
{
    return m_change->value();
}

DockChoiceButton *DockPageView::choice(DockEdge edge) const
{
    // Null for the bottom edge, and for both sides whenever the body has no choice cards.
    return edge == DockEdge::left ? m_left : edge == DockEdge::right ? m_right : nullptr;
}

void DockPageView::display(DockEdge edge, bool autohides, const Motion &motion)
{
    const DockPage page = DockPage::describe(edge, autohides);
    // Compared against the page shown before, which is why m_page is overwritten only later.
    const bool sameBody = m_shown && page.state == m_page.state && edge == m_edge;
    // What the page looked like, taken before anything on it changes.
    QPixmap previous;
    // A snapshot is taken only when there is an old page on screen to fade from and a motion with
    // a duration.
    if (m_shown && !sameBody && motion.durationMs() > 0 && isVisible())
        previous = grab();
    m_header->setTitle(page.title);
    m_header->setTag(page.needsChange ? DockPage::recommendedTag : QString());
    m_header->badge()->set({ page.badge,
        page.badgeIsGood ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill"),
        page.badgeIsGood ? Badge::good() : Badge::attention() });
    // Stored before rebuildBody, which reads the state, explanation and small print from m_page.
    m_page = page;
    m_edge = edge;
    m_autohides = autohides;
    m_shown = true;
    if (!sameBody)
        rebuildBody(edge, autohides);
    if (!previous.isNull())
        crossFade(previous, motion);
    else if (!sameBody)
        m_change->setValue(1);
}

void DockPageView::crossFade(const QPixmap &previous, const Motion &motion)
{
    m_previousLook->setPixmap(previous);
    // The pixmap is sized in device pixels; its device-independent size matches the widget, even
    // on high-density screens.
    m_previousLook->setGeometry(QRect(QPoint(0, 0), previous.deviceIndependentSize().toSize()));
    m_previousLook->raise();
    // Restarting from 0 shows only the snapshot, then the animation brings the new page in.
    m_change->setValue(0);
    m_change->animateTo(1, motion);
}

void DockPageView::showChange()
{
    const qreal shown = m_change->value();
    const bool changing = shown < 1;
    for (QWidget *part : {static_cast<QWidget *>(m_header), m_body}) {
        if (QGraphicsOpacityEffect *effect = opacityEffect(part)) {
            // At 0.3 the header and body are drawn at 30 % and the snapshot at 70 %; at 1 the
            // effects are turned off and the snapshot is hidden and its pixmap dropped.
            effect->setOpacity(shown);
            effect->setEnabled(changing);
        }
    }
    QGraphicsOpacityEffect *previous = opacityEffect(m_previousLook);
    // Not checked for null: the constructor always gives the snapshot label its effect.
    previous->setOpacity(1 - shown);
    previous->setEnabled(changing);
    m_previousLook->setVisible(changing);
    if (!changing)
        m_previousLook->clear();
}

void DockPageView::rebuildBody(DockEdge edge, bool autohides)
{
    // The cards and the button under the pointer go with the old body; each
    // set its cursor on itself, so nothing is left behind.
    if (m_body) {
        // Hidden at once so the old body stops painting now, and deleted later so a click handler
        // on one of its buttons that led here is not destroyed while it runs.
        m_body->hide();
        m_body->deleteLater();
    }
    // Cleared so choice() and autohideButton() never hand out widgets of the old body.
    m_left = m_right = nullptr;
    m_autohideButton = nullptr;
    m_body = new QWidget;
    addFade(m_body);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    body->addWidget(OnboardingStyle::label(m_page.explanation, 13, QFont::Normal, OnboardingStyle::secondary()));

    switch (m_page.state) {
    case DockPage::State::atBottom: {
        auto *choices = new QHBoxLayout;
        choices->setSpacing(12);
        m_left = new DockChoiceButton(DockEdge::left, m_animator);
        m_right = new DockChoiceButton(DockEdge::right, m_animator);
        // The cards get their parent from the body's layout and go with it when the body is
        // deleted.
        connect(m_left, &QAbstractButton::clicked, this, [this] { emit choiceMade(DockEdge::left); });
        connect(m_right, &QAbstractButton::clicked, this, [this] { emit choiceMade(DockEdge::right); });
        choices->addWidget(m_left);
        choices->addWidget(m_right);
        body->addLayout(choices);
        break;
    }
    case DockPage::State::atSideHidden:
        body->addWidget(new DockIllustration(edge, true), 0, Qt::AlignHCenter);
        break;
    case DockPage::State::atSideVisible: {
        body->addWidget(new DockIllustration(edge, autohides), 0, Qt::AlignHCenter);
        m_autohideButton = new OnboardingButton(DockPage::turnOnAutohideTitle, OnboardingButton::Look::grey);
        // The button's click is forwarded as this page's own signal.
        connect(m_autohideButton, &QAbstractButton::clicked, this, &DockPageView::autohideRequested);
        body->addWidget(m_autohideButton, 0, Qt::AlignHCenter);
        break;
    }
    }
    if (!m_page.smallPrint.isEmpty())
        body->addWidget(OnboardingStyle::label(m_page.smallPrint, 12, QFont::Normal, OnboardingStyle::secondary()));
    // Added after the header, as the layout's last item.
    m_layout->addWidget(m_body);
}

} // namespace Velmora
