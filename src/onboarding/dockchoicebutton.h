#pragma once

#include "services/dockedge.h"

#include <QAbstractButton>

#include <memory>

namespace Velmora {

class AnimatedValue;
class Animator;

// A card that moves the Dock to one side: the miniature screen with the
// Dock at that edge above "Move to the Left" (or Right). The whole card is
// the hit area; it lights up in the accent colour while the pointer is over
// it, its picture a little larger, easing into and out of that look.
class DockChoiceButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qint64 hoverMs = 120;

    DockChoiceButton(DockEdge edge, Animator &animator, QWidget *parent = nullptr);
    ~DockChoiceButton() override;

    DockEdge edge() const { return m_edge; }
    bool isHovered() const { return m_isHovered; }
    // How far the hovered look shows: 0 at rest, 1 under the pointer.
    qreal hoverAmount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    DockEdge m_edge;
    bool m_isHovered = false;
    // The colours, and the picture's growth (which reduce motion skips).
    std::unique_ptr<AnimatedValue> m_hover;
    std::unique_ptr<AnimatedValue> m_growth;
};

} // namespace Velmora
