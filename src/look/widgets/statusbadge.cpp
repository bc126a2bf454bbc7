/*
 * Holds one Badge::Look and hands it, with the widget's font, to Badge::size for layout and
 * Badge::paint for drawing, so a new look from set() changes both the size and the picture.
 */
#include "look/widgets/statusbadge.h"

#include <QPainter>

namespace Velmora {

StatusBadge::StatusBadge(QWidget *parent)
    : QWidget(parent)
{
    setFont(Badge::font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusBadge::set(const Badge::Look &look)
{
    // An equal look returns early, so repeated calls cost no relayout or repaint.
    if (look == m_look)
        return;
    m_look = look;
    setAccessibleName(look.text);
    // The text sets the width, so the layout is asked to measure again before the repaint.
    updateGeometry();
    update();
}

QSize StatusBadge::sizeHint() const
{
    return Badge::size(m_look.text, font());
}

void StatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Badge::paint(painter, QRectF(rect()), m_look, font());
}

} // namespace Velmora
