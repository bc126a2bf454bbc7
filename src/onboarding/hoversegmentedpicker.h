#pragma once

#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Velmora {

class AnimatedValue;
class Animator;
class Motion;

// A segmented control whose segments light up under the pointer: the
// selected one is filled with the accent colour, a hovered one that is not
// selected gets a faint highlight. The highlight eases in and out (0.12 s),
// and a segment chosen by a press takes the fill with an ease-out (0.15 s).
// Values are compared as QVariants. Assistive tools see one tab per segment,
// the selected one as selected, and can choose one by pressing it.
class HoverSegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    using Option = QPair<QVariant, QString>;

    static constexpr qint64 hoverMs = 120;
    static constexpr qint64 selectionMs = 150;

    HoverSegmentedPicker(
        Animator &animator, const QList<Option> &options, const QVariant &selection, QWidget *parent = nullptr);
    ~HoverSegmentedPicker() override;

    int count() const { return int(m_options.size()); }
    QString title(int index) const { return m_options.value(index).second; }
    QVariant selection() const { return m_selection; }
    // Takes `value` at once, as when the page is built or the choice was
    // made elsewhere.
    void setSelection(const QVariant &value);
    // The segment at `index` chosen, as a press chooses it: eased.
    void choose(int index);
    bool isSelected(int index) const;
    // The value of the hovered segment, if any.
    std::optional<QVariant> hovered() const { return m_hovered; }
    // A segment is highlighted while hovered, unless it is the selected one.
    bool isHighlighted(int index) const;
    // How far a segment shows its selected fill and its highlight now.
    qreal selectionAmount(int index) const;
    qreal highlightAmount(int index) const;
    QRectF segmentRect(int index) const;
    int segmentAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectionChanged(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Segment
    {
        std::unique_ptr<AnimatedValue> selected;
        std::unique_ptr<AnimatedValue> highlighted;
    };

    qreal segmentWidth(int index) const;
    void hover(int index);
    void select(const QVariant &value, const std::optional<Motion> &motion);
    // Moves each segment's fill and highlight to what the state says.
    void settleLooks(const std::optional<Motion> &selectionMotion, const std::optional<Motion> &highlightMotion);

    QList<Option> m_options;
    QVariant m_selection;
    std::optional<QVariant> m_hovered;
    int m_pressed = -1;
    std::vector<Segment> m_segments;
};

} // namespace Velmora
