/*
 * A card button that paints a scaled Dock illustration over its caption, fading colours and
 * growing the picture as the pointer enters or leaves. Enter and leave events drive setHovered,
 * which animates two values to the same target; each step repaints, and paintEvent reads both
 * values to mix colours and scale the picture.
 */
#include "onboarding/dockchoicebutton.h"

#include "bar/model/animator.h"
#include "look/velmorapalette.h"
#include "onboarding/dockillustration.h"
#include "onboarding/model/dockpage.h"
#include "onboarding/onboardingstyle.h"

#include <QPainter>

namespace Velmora {

namespace {
constexpr int padding = 14;
constexpr int spacing = 10;
constexpr qreal hoverScale = 1.04;
} // namespace

// Both animated values start at 0 (at rest) and repaint the card on every step.
DockChoiceButton::DockChoiceButton(DockEdge edge, Animator &animator, QWidget *parent)
    : QAbstractButton(parent)
    , m_edge(edge)
    , m_hover(std::make_unique<AnimatedValue>(animator, this, 0, [this] { update(); }))
    , m_growth(std::make_unique<AnimatedValue>(animator, this, 0, [this] { update(); }))
{
    setText(DockPage::choiceCaption(edge));
    setFont(OnboardingStyle::font(13, QFont::Medium));
    // Set on this widget only: it goes with the card, never left behind.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Both animations are released here, in the destructor body, before the button's members and base
// are torn down.
DockChoiceButton::~DockChoiceButton()
{
    m_hover.reset();
    m_growth.reset();
}

qreal DockChoiceButton::hoverAmount() const
{
    return m_hover->value();
}

QSize DockChoiceButton::sizeHint() const
{
    // The illustration plus padding on both sides, over a row of text one font line high.
    return QSize(DockIllustration::size.width() + 2 * padding,
        padding + DockIllustration::size.height() + spacing + fontMetrics().height() + padding);
}

QSize DockChoiceButton::minimumSizeHint() const
{
    return sizeHint();
}

void DockChoiceButton::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void DockChoiceButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void DockChoiceButton::setHovered(bool hovered)
{
    // Repeated enter or leave events for the same state start no new animation.
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    const qreal target = hovered ? 1 : 0;
    m_hover->animateTo(target, Motion::easeOut(hoverMs, Motion::Kind::Fade));
    // Both move to the same target in the same time; only their motion kind differs.
    m_growth->animateTo(target, Motion::easeOut(hoverMs, Motion::Kind::Movement));
}

void DockChoiceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal hover = m_hover->value();
    QColor accentFill = OnboardingStyle::accent();
    accentFill.setAlphaF(0.1f);
    QColor accentStroke = OnboardingStyle::accent();
    accentStroke.setAlphaF(0.7f);
    // Fill and stroke slide from the resting card look towards a faint accent by the hover amount.
    QColor fill = OnboardingStyle::mix(VelmoraPalette::card(), accentFill, hover);
    const QColor stroke = OnboardingStyle::mix(OnboardingStyle::primary(0.07), accentStroke, hover);
    // A pressed card is drawn lighter on top of whatever hover state it is in.
    if (isDown())
        fill = fill.lighter(130);
    OnboardingStyle::paintCard(painter, QRectF(rect()), fill, stroke);

    // Growth 0 gives scale 1 and growth 1 gives 1.04; at 0.5 the picture is 1.02 times its size.
    const qreal scale = 1 + (hoverScale - 1) * m_growth->value();
    QRectF picture(QPointF(0, 0), QSizeF(DockIllustration::size) * scale);
    // The centre stays where the unscaled picture's centre is, so the picture grows evenly on
    // every side and the caption below never moves.
    picture.moveCenter(QPointF(width() / 2.0, padding + DockIllustration::size.height() / 2.0));
    DockIllustration::paint(painter, picture, m_edge, false);

    painter.setFont(font());
    painter.setPen(OnboardingStyle::mix(OnboardingStyle::primary(), OnboardingStyle::accent(), hover));
    // The caption's rectangle uses the unscaled picture height, so it stays in place while the
    // picture grows.
    painter.drawText(QRectF(0, padding + DockIllustration::size.height() + spacing, width(), fontMetrics().height()),
        Qt::AlignCenter, text());
}

} // namespace Velmora
