/*
 * Registers the status menu's line symbols on an 18-unit grid and the filled state and setup
 * symbols on a 1-unit grid. The line symbols stroke with the pen Symbols::draw sets. The filled
 * ones build a shape and a mark and pass both to fillWithCut, which fills in the pen's colour with
 * the mark removed. sparkles and accessibility set their own brush or pen from the colour
 * argument. On the 1-unit grid the table's stroke is markWidth, the pen width those symbols arrive
 * with.
 */
#include "look/symboldrawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Velmora::SymbolDrawings {

namespace {

// The status menu's symbols, on an 18-unit grid.

// A four-pointed star with concave sides, `radius` from centre to tip.
QPainterPath star(const QPointF &centre, qreal radius)
{
    QPainterPath path;
    // Control points only 0.18 of the radius off the centre pull each side far inward. At radius
    // 6.5 they sit 1.17 from the centre, making the arms thin.
    const qreal waist = radius * 0.18;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    path.closeSubpath();
    return path;
}

void sparkles(QPainter &p, const QColor &colour)
{
    // Filled with no pen, so the table's 1.6 stroke does not thicken the stars.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star(QPointF(7.5, 10.5), 6.5));
    p.drawPath(star(QPointF(14, 4), 3));
    p.drawPath(star(QPointF(14.5, 14.5), 2));
}

void arrowDownCircle(QPainter &p, const QColor &)
{
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
    p.drawLine(QPointF(9, 4.8), QPointF(9, 12.8));
    p.drawPolyline(QPolygonF { QPointF(5.8, 9.8), QPointF(9, 13), QPointF(12.2, 9.8) });
}

void arrowClockwise(QPainter &p, const QColor &)
{
    // An open circle running clockwise from the top, its head at the top right.
    const QRectF circle(2.8, 3.2, 12.4, 12.4);
    // Qt angles are in sixteenths of a degree. The arc starts at 60° and sweeps 300° anticlockwise
    // to 0°, leaving the 0° to 60° part open.
    p.drawArc(circle, 60 * 16, 300 * 16);
    // The arc's start point on the circle centred at (9, 9.4) with radius 6.2 is about (12.1,
    // 4.03). The sine is subtracted because y grows downward.
    const QPointF end(9 + 6.2 * qCos(qDegreesToRadians(60.0)), 9.4 - 6.2 * qSin(qDegreesToRadians(60.0)));
    p.drawPolyline(QPolygonF { end + QPointF(-3.4, -1.4), end, end + QPointF(-0.6, 3.4) });
}

void power(QPainter &p, const QColor &)
{
    // The negative span sweeps 250° clockwise from 125° to 235°, leaving a gap from 55° to 125°
    // centred on the top. The vertical bar passes through that gap.
    p.drawArc(QRectF(2.5, 3, 13, 13), 125 * 16, -250 * 16);
    p.drawLine(QPointF(9, 1.8), QPointF(9, 8.5));
}

// States and the setup pages' filled symbols, on a 1-unit grid: each mark
// is cut out of its shape, 0.11 wide.
constexpr qreal markWidth = 0.11;

QPainterPath disc()
{
    QPainterPath path;
    // The disc fills the whole 1-unit grid, so the filled symbols reach the edges of the square
    // that draw() gives them.
    path.addEllipse(QRectF(0, 0, 1, 1));
    return path;
}

void checkmarkCircleFill(QPainter &p, const QColor &)
{
    QPainterPath check(QPointF(0.28, 0.52));
    check.lineTo(QPointF(0.44, 0.67));
    check.lineTo(QPointF(0.72, 0.35));
    // The check is removed rather than painted, so whatever lies behind shows through it.
    fillWithCut(p, disc(), check, markWidth);
}

void xmarkCircleFill(QPainter &p, const QColor &)
{
    QPainterPath cross(QPointF(0.34, 0.34));
    cross.lineTo(QPointF(0.66, 0.66));
    // moveTo starts a second subpath, so the two diagonals are stroked separately and not joined
    // at a corner.
    cross.moveTo(QPointF(0.66, 0.34));
    cross.lineTo(QPointF(0.34, 0.66));
    fillWithCut(p, disc(), cross, markWidth);
}

void arrowDownCircleFill(QPainter &p, const QColor &)
{
    QPainterPath arrow(QPointF(0.5, 0.26));
    arrow.lineTo(QPointF(0.5, 0.72));
    arrow.moveTo(QPointF(0.31, 0.53));
    arrow.lineTo(QPointF(0.5, 0.72));
    arrow.lineTo(QPointF(0.69, 0.53));
    fillWithCut(p, disc(), arrow, markWidth);
}

// An exclamation mark's bar from `top` to `bottom` and its dot at `dot`.
QPainterPath exclamation(qreal top, qreal bottom, qreal dot)
{
    QPainterPath mark(QPointF(0.5, top));
    mark.lineTo(QPointF(0.5, bottom));
    // A zero-length stroke with round caps is the dot.
    mark.moveTo(QPointF(0.5, dot));
    // The 0.0001 step gives the segment a direction; its round caps then make a disc markWidth
    // across.
    mark.lineTo(QPointF(0.5, dot + 0.0001));
    return mark;
}

void exclamationTriangleFill(QPainter &p, const QColor &)
{
    QPainterPath triangle(QPointF(0.5, 0.06));
    triangle.lineTo(QPointF(0.97, 0.9));
    triangle.lineTo(QPointF(0.03, 0.9));
    triangle.closeSubpath();
    // Its corners are rounded as a round-joined outline would round them.
    QPainterPathStroker outline;
    outline.setWidth(0.08);
    outline.setJoinStyle(Qt::RoundJoin);
    // Uniting the triangle with its 0.08-wide round-joined stroke grows it by 0.04 on every side.
    // It also rounds its corners with a 0.04 radius before the mark is cut out.
    fillWithCut(p, triangle.united(outline.createStroke(triangle)), exclamation(0.34, 0.6, 0.76), markWidth);
}

void exclamationBubbleFill(QPainter &p, const QColor &)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(QPointF(0.04, 0.08), QPointF(0.96, 0.76)), 0.2, 0.2);
    QPainterPath tail(QPointF(0.22, 0.7));
    tail.lineTo(QPointF(0.16, 0.96));
    tail.lineTo(QPointF(0.46, 0.74));
    tail.closeSubpath();
    // Uniting first gives one outline, so the bubble and its tail fill as a single shape.
    fillWithCut(p, bubble.united(tail), exclamation(0.22, 0.44, 0.6), markWidth);
}

void accessibility(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.41, 0.04, 0.18, 0.18));
    // Sets its own pen of 0.11 units with round ends for the limbs, after the filled head.
    p.setPen(QPen(colour, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(0.12, 0.34), QPointF(0.88, 0.34));
    p.drawLine(QPointF(0.5, 0.34), QPointF(0.5, 0.6));
    p.drawLine(QPointF(0.5, 0.6), QPointF(0.3, 0.93));
    p.drawLine(QPointF(0.5, 0.6), QPointF(0.7, 0.93));
}

} // namespace

void addStatusSymbols(Table &table)
{
    // The 18-unit symbols share a 1.6 stroke. The 1-unit ones list markWidth because their pen
    // then has that width, and fillWithCut's cut width is passed to it directly.
    table.insert(QStringLiteral("sparkles"), { 18, 1.6, sparkles });
    table.insert(QStringLiteral("arrow.down.circle"), { 18, 1.6, arrowDownCircle });
    table.insert(QStringLiteral("arrow.clockwise"), { 18, 1.6, arrowClockwise });
    table.insert(QStringLiteral("power"), { 18, 1.6, power });
    table.insert(QStringLiteral("checkmark.circle.fill"), { 1, markWidth, checkmarkCircleFill });
    table.insert(QStringLiteral("xmark.circle.fill"), { 1, markWidth, xmarkCircleFill });
    table.insert(QStringLiteral("arrow.down.circle.fill"), { 1, markWidth, arrowDownCircleFill });
    table.insert(QStringLiteral("exclamationmark.triangle.fill"), { 1, markWidth, exclamationTriangleFill });
    table.insert(QStringLiteral("exclamationmark.bubble.fill"), { 1, markWidth, exclamationBubbleFill });
    table.insert(QStringLiteral("accessibility"), { 1, markWidth, accessibility });
}

} // namespace Velmora::SymbolDrawings
