/*
 * A row of clickable segments, one per option (a value and its label), with a filled selection and
 * a fainter hover highlight that both fade. Each segment owns two animated values, its selection
 * and highlight amounts, which settleLooks moves towards the targets that follow from m_selection
 * and m_hovered; paintEvent only reads them. Mouse moves set the hovered value, press and release
 * on the same segment choose it, and every change of selection notifies assistive tools and emits
 * selectionChanged.
 */
#include "onboarding/hoversegmentedpicker.h"

#include "bar/model/animator.h"
#include "onboarding/hoversegmentedpickeraccessible.h"
#include "onboarding/onboardingstyle.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace Velmora {

namespace {
constexpr qreal outerPadding = 2;
constexpr qreal spacing = 2;
// Segments are at least 100 wide and grow to fit their label plus 14 on each side.
constexpr qreal minimumSegmentWidth = 100;
constexpr qreal segmentHeight = 24;
constexpr qreal textPadding = 14;

Motion hoverMotion()
{
    return Motion::easeOut(HoverSegmentedPicker::hoverMs, Motion::Kind::Fade);
}

Motion selectionMotion()
{
    return Motion::easeOut(HoverSegmentedPicker::selectionMs, Motion::Kind::Fade);
}

} // namespace

HoverSegmentedPicker::HoverSegmentedPicker(
    Animator &animator, const QList<Option> &options, const QVariant &selection, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_selection(selection)
{
    // Called from every constructor before the widget can be queried by assistive tools.
    HoverSegmentedPickerAccessible::install();
    // Tracking is needed so mouse moves arrive without a pressed button and hover can follow the
    // pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const Option &option : m_options) {
        // The starting selection shows at once, with no animation.
        const qreal selected = option.first == m_selection ? 1 : 0;
        m_segments.push_back({std::make_unique<AnimatedValue>(animator, this, selected, [this] { update(); }),
            std::make_unique<AnimatedValue>(animator, this, 0, [this] { update(); })});
    }
}

HoverSegmentedPicker::~HoverSegmentedPicker()
{
    // The animated values go first, while the widget their callbacks repaint is still whole.
    m_segments.clear();
}

void HoverSegmentedPicker::setSelection(const QVariant &value)
{
    // No motion: a selection set from outside snaps to its new look.
    select(value, std::nullopt);
}

void HoverSegmentedPicker::choose(int index)
{
    // An index outside the options is ignored.
    if (index >= 0 && index < count())
        select(m_options[index].first, selectionMotion());
}

void HoverSegmentedPicker::select(const QVariant &value, const std::optional<Motion> &motion)
{
    if (value == m_selection)
        return;
    // The old value is kept to find the segment that loses the selection for assistive tools.
    const QVariant previous = std::exchange(m_selection, value);
    // The highlight follows the selection: a chosen segment loses it as it
    // takes the fill.
    settleLooks(motion, motion);
    update();
    for (int i = 0; i < count(); ++i) {
        // Only the segments that lost or gained the selection report a change.
        if (m_options[i].first != previous && m_options[i].first != value)
            continue;
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
    emit selectionChanged(value);
}

void HoverSegmentedPicker::settleLooks(
    const std::optional<Motion> &selectionMotion, const std::optional<Motion> &highlightMotion)
{
    const auto moveTo = [](AnimatedValue &value, qreal target, const std::optional<Motion> &motion) {
        if (motion)
            value.animateTo(target, *motion);
        else
            value.setValue(target);
    };
    for (int i = 0; i < count(); ++i) {
        // With no motion the value jumps to its target; with one it animates there.
        moveTo(*m_segments[size_t(i)].selected, isSelected(i) ? 1 : 0, selectionMotion);
        moveTo(*m_segments[size_t(i)].highlighted, isHighlighted(i) ? 1 : 0, highlightMotion);
    }
}

bool HoverSegmentedPicker::isSelected(int index) const
{
    return index >= 0 && index < count() && m_options[index].first == m_selection;
}

bool HoverSegmentedPicker::isHighlighted(int index) const
{
    // An index outside the options gives an empty value, which matches no hovered value.
    const QVariant &value = m_options.value(index).first;
    return m_hovered && *m_hovered == value && value != m_selection;
}

qreal HoverSegmentedPicker::selectionAmount(int index) const
{
    return index >= 0 && index < count() ? m_segments[size_t(index)].selected->value() : 0;
}

qreal HoverSegmentedPicker::highlightAmount(int index) const
{
    return index >= 0 && index < count() ? m_segments[size_t(index)].highlighted->value() : 0;
}

qreal HoverSegmentedPicker::segmentWidth(int index) const
{
    // Measured in the bold face even for unselected labels, so a segment keeps its width when the
    // selection changes.
    QFont bold = OnboardingStyle::font(12, QFont::DemiBold);
    const qreal text = QFontMetricsF(bold).horizontalAdvance(m_options.value(index).second);
    // A label 60 wide needs 88, so the segment is 100; one 90 wide gives 118.
    return std::max(minimumSegmentWidth, std::ceil(text + 2 * textPadding));
}

QRectF HoverSegmentedPicker::segmentRect(int index) const
{
    qreal x = outerPadding;
    // Each segment starts after all earlier widths and gaps: with widths 100 and 118, the second
    // starts at 2 + 100 + 2 = 104.
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i) + spacing;
    return QRectF(x, outerPadding, segmentWidth(index), segmentHeight);
}

QSize HoverSegmentedPicker::sizeHint() const
{
    if (m_options.isEmpty())
        return QSize(int(2 * outerPadding), int(2 * outerPadding + segmentHeight));
    const QRectF last = segmentRect(int(m_options.size()) - 1);
    // With those two segments the width is 104 + 118 + 2 = 224 and the height 28.
    return QSize(int(std::ceil(last.right() + outerPadding)), int(segmentHeight + 2 * outerPadding));
}

int HoverSegmentedPicker::segmentAt(const QPointF &point) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    // Gaps and the outer padding belong to no segment.
    return -1;
}

void HoverSegmentedPicker::hover(int index)
{
    // Moving straight onto the next segment hovers it; the gap between two
    // keeps the last one, and only leaving the control clears it.
    if (index >= 0 && m_hovered != m_options[index].first) {
        m_hovered = m_options[index].first;
        settleLooks(std::nullopt, hoverMotion());
    }
    // The pointing hand belongs to this control and only over a segment.
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HoverSegmentedPicker::mouseMoveEvent(QMouseEvent *event)
{
    hover(segmentAt(event->position()));
}

void HoverSegmentedPicker::leaveEvent(QEvent *)
{
    m_hovered.reset();
    unsetCursor();
    settleLooks(std::nullopt, hoverMotion());
}

void HoverSegmentedPicker::mousePressEvent(QMouseEvent *event)
{
    // Any press other than the left button clears the pressed segment, so its release chooses
    // nothing.
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
}

void HoverSegmentedPicker::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = segmentAt(event->position());
    // A click counts only if it is released over the same segment it was pressed on.
    if (index >= 0 && index == m_pressed)
        choose(index);
    m_pressed = -1;
}

void HoverSegmentedPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OnboardingStyle::primary(0.07));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF segment = segmentRect(i);
        const qreal selected = selectionAmount(i);
        const qreal highlighted = highlightAmount(i);
        if (highlighted > 0) {
            // The highlight's alpha grows with its amount, up to 0.1.
            painter.setBrush(OnboardingStyle::primary(0.1 * highlighted));
            painter.drawRoundedRect(segment, 6, 6);
        }
        if (selected > 0) {
            // The fills of the old and new selection overlap while one fades out and the other
            // fades in.
            painter.setOpacity(selected);
            painter.setBrush(OnboardingStyle::accent());
            painter.drawRoundedRect(segment, 6, 6);
            painter.setOpacity(1);
        }
        // The weight switches at once with the selection; the width does not change because it is
        // always measured in bold.
        painter.setFont(OnboardingStyle::font(12, isSelected(i) ? QFont::DemiBold : QFont::Normal));
        painter.setPen(OnboardingStyle::mix(OnboardingStyle::primary(0.9), QColor(Qt::white), selected));
        painter.drawText(segment, Qt::AlignCenter, m_options[i].second);
        // The pen is cleared again so the next segment's fills get no outline.
        painter.setPen(Qt::NoPen);
    }
}

} // namespace Velmora
