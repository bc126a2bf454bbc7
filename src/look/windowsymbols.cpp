/*
 * Draws the window and bar-button symbols, each as a function that strokes or fills paths in
 * 16-unit coordinates with the pen and brush the caller has set, and registers them by symbol name
 * with a stroke width. Some drawings take only the painter and are passed to withPlusBadge or
 * withSlash, which add the badge or slash around them. The colour argument is used only where a
 * shape is filled in the stroke's colour rather than outlined.
 */
#include "look/symboldrawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace Velmora::SymbolDrawings {

namespace {

// Windows and the bar's own buttons, on a 16-unit grid.

void window(QPainter &p, const QRectF &frame)
{
    p.drawRoundedRect(frame, 2, 2);
    p.drawLine(QPointF(frame.left(), frame.top() + 3), QPointF(frame.right(), frame.top() + 3));
}

void macwindow(QPainter &p, const QColor &)
{
    window(p, QRectF(1.5, 2.5, 13, 11));
}

void macwindowBase(QPainter &p)
{
    // The same drawing as macwindow, but with the one-argument form withPlusBadge takes.
    window(p, QRectF(1.5, 2.5, 13, 11));
}

void macwindowBadgePlus(QPainter &p, const QColor &)
{
    withPlusBadge(p, macwindowBase);
}

void rectangle3Group(QPainter &p, const QColor &)
{
    // One tall pane on the left and two short panes stacked on the right, all 11 units high
    // together.
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 11), 1.5, 1.5);
    p.drawRoundedRect(QRectF(9.5, 2.5, 5, 4.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(9.5, 9, 5, 4.5), 1.5, 1.5);
}

void rectangleOnRectangle(QPainter &p, const QColor &colour)
{
    // The back rectangle is outlined first; the front one, filled with the symbol colour, is drawn
    // last so it covers the back one where they overlap.
    p.drawRoundedRect(QRectF(4.5, 2.25, 10.5, 8), 1.3, 1.3);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 5.75, 10.5, 8), 1.3, 1.3);
}

void dockRectangle(QPainter &p, const QColor &colour)
{
    p.drawRoundedRect(QRectF(1, 2.25, 14, 11.5), 1.9, 1.9);
    // The Dock bar is filled with no outline: 9 units wide from x 3.5, so it is centred on x 8
    // near the bottom of the screen.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3.5, 10.25, 9, 1.9), 0.6, 0.6);
}

void eye(QPainter &p)
{
    // Two quadratic curves meeting at x 1.5 and x 14.5 make the almond outline; the pupil sits at
    // its centre.
    QPainterPath outline(QPointF(1.5, 8));
    outline.quadTo(QPointF(8, 0.5), QPointF(14.5, 8));
    outline.quadTo(QPointF(8, 15.5), QPointF(1.5, 8));
    p.drawPath(outline);
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

void eyeSlash(QPainter &p, const QColor &)
{
    withSlash(p, eye);
}

void pinShape(QPainter &p)
{
    // A push pin seen from the side: cap, body, collar and needle.
    p.drawLine(QPointF(5, 1.75), QPointF(11, 1.75));
    // The body runs down from the cap, widens into the collar at y 9.25 (from x 4 to x 12), and
    // comes back up on the other side, so it stays open at the top under the cap line.
    QPainterPath body(QPointF(6.25, 1.75));
    body.lineTo(QPointF(6.25, 5.5));
    body.lineTo(QPointF(4, 9.25));
    body.lineTo(QPointF(12, 9.25));
    body.lineTo(QPointF(9.75, 5.5));
    body.lineTo(QPointF(9.75, 1.75));
    p.drawPath(body);
    // The needle hangs from the middle of the collar.
    p.drawLine(QPointF(8, 9.25), QPointF(8, 14.5));
}

void pin(QPainter &p, const QColor &)
{
    pinShape(p);
}

void pinSlash(QPainter &p, const QColor &)
{
    withSlash(p, pinShape);
}

void checkmark(QPainter &p, const QColor &)
{
    p.drawPolyline(QPolygonF { QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4) });
}

void xmark(QPainter &p, const QColor &)
{
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void xmarkCircle(QPainter &p, const QColor &)
{
    // A circle of radius 6.5 round the centre, with the cross 2.25 units either side of it.
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.drawLine(QPointF(5.75, 5.75), QPointF(10.25, 10.25));
    p.drawLine(QPointF(10.25, 5.75), QPointF(5.75, 10.25));
}

void arrowUpForwardApp(QPainter &p, const QColor &)
{
    // The app's square, open at its top right where the arrow leaves it.
    QPainterPath square(QPointF(7, 2.5));
    // The path starts at x 7 on the top edge and ends at y 9 on the right edge, leaving that
    // corner open.
    square.lineTo(QPointF(4, 2.5));
    square.quadTo(QPointF(1.5, 2.5), QPointF(1.5, 5));
    square.lineTo(QPointF(1.5, 12));
    square.quadTo(QPointF(1.5, 14.5), QPointF(4, 14.5));
    square.lineTo(QPointF(11, 14.5));
    square.quadTo(QPointF(13.5, 14.5), QPointF(13.5, 12));
    square.lineTo(QPointF(13.5, 9));
    p.drawPath(square);
    p.drawLine(QPointF(7.5, 8.5), QPointF(14, 2));
    // The arrowhead is a corner at (14, 2) with two arms 4.5 units long.
    p.drawPolyline(QPolygonF { QPointF(9.5, 2), QPointF(14, 2), QPointF(14, 6.5) });
}

void waveformPathEcg(QPainter &p, const QColor &)
{
    p.drawPolyline(QPolygonF { QPointF(1, 8.5), QPointF(4.5, 8.5), QPointF(6, 4.5), QPointF(8, 13),
        QPointF(10, 2.5), QPointF(11.5, 8.5), QPointF(15, 8.5) });
}

void ellipsis(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // With a 16-unit grid the dots have radius 1.44 and sit 5.12 apart, at x 2.88, 8 and 13.12.
    const qreal radius = 16 * 0.09;
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(8 + i * 16 * 0.32, 8), radius, radius);
}

void pencil(QPainter &p, const QColor &)
{
    // A slanted pencil: the shaft from the top right down to a point at the
    // bottom left.
    QPainterPath shaft(QPointF(10.5, 2.5));
    shaft.lineTo(QPointF(13.5, 5.5));
    shaft.lineTo(QPointF(5.5, 13.5));
    shaft.lineTo(QPointF(2.5, 13.5));
    shaft.lineTo(QPointF(2.5, 10.5));
    // The shaft is closed so its flat top end, from (10.5, 2.5) to (13.5, 5.5), is drawn too.
    shaft.closeSubpath();
    p.drawPath(shaft);
    // This line spans the shaft from one side to the other, parallel to the top end and just below
    // it.
    p.drawLine(QPointF(9, 4), QPointF(12, 7));
}

void minusSquare(QPainter &p, const QColor &)
{
    // A 12-unit square centred on the grid with a short bar across its middle.
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.56, 2.56);
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
}

} // namespace

void addWindowSymbols(Table &table)
{
    // The window cards' symbols keep their slightly heavier stroke.
    constexpr qreal card = 1.6;
    // Each entry names a symbol and gives its grid, stroke width and drawing function; every entry
    // here uses the 16-unit grid.
    table.insert(QStringLiteral("macwindow"), { 16, 1.5, macwindow });
    table.insert(QStringLiteral("macwindow.badge.plus"), { 16, 1.5, macwindowBadgePlus });
    table.insert(QStringLiteral("rectangle.3.group"), { 16, 1.5, rectangle3Group });
    table.insert(QStringLiteral("rectangle.on.rectangle"), { 16, 1.3, rectangleOnRectangle });
    table.insert(QStringLiteral("dock.rectangle"), { 16, 1.3, dockRectangle });
    table.insert(QStringLiteral("eye.slash"), { 16, 1.5, eyeSlash });
    table.insert(QStringLiteral("pin"), { 16, 1.5, pin });
    table.insert(QStringLiteral("pin.slash"), { 16, 1.5, pinSlash });
    table.insert(QStringLiteral("checkmark"), { 16, card, checkmark });
    table.insert(QStringLiteral("xmark"), { 16, card, xmark });
    table.insert(QStringLiteral("xmark.circle"), { 16, 1.5, xmarkCircle });
    table.insert(QStringLiteral("arrow.up.forward.app"), { 16, 1.5, arrowUpForwardApp });
    table.insert(QStringLiteral("waveform.path.ecg"), { 16, 1.5, waveformPathEcg });
    table.insert(QStringLiteral("ellipsis"), { 16, 1.5, ellipsis });
    table.insert(QStringLiteral("pencil"), { 16, card, pencil });
    table.insert(QStringLiteral("minus.square"), { 16, card, minusSquare });
}

} // namespace Velmora::SymbolDrawings
