/*
 * Registers nine symbols on a 24-unit grid for the machine's meters, search, settings and
 * chevrons. Most stroke with the pen Symbols::draw sets. drive fills its light dot with the colour
 * argument, and gear fills its whole outline with it. The table gives the chevrons a much heavier
 * stroke than the rest.
 */
#include "look/symboldrawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Velmora::SymbolDrawings {

namespace {

// The machine's meters, search, settings and closing, on a 24-unit grid.

void chip(QPainter &p, const QColor &)
{
    constexpr qreal pins = 3;
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
    for (int i = 0; i < int(pins); ++i) {
        // Three pins spaced 8 / (3 - 1) = 4 apart, at 8, 12 and 16, on each of the 12-unit body's
        // four sides.
        const qreal at = 8 + i * (8 / (pins - 1));
        p.drawLine(QPointF(at, 2.5), QPointF(at, 6));
        p.drawLine(QPointF(at, 18), QPointF(at, 21.5));
        p.drawLine(QPointF(2.5, at), QPointF(6, at));
        p.drawLine(QPointF(18, at), QPointF(21.5, at));
    }
}

void memoryChip(QPainter &p, const QColor &)
{
    p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 2, 2);
    for (int i = 0; i < 4; ++i) {
        // Four columns at x 6, 10, 14 and 18, each with a leg below the body and a cell inside it.
        const qreal x = 6 + i * 4;
        p.drawLine(QPointF(x, 17), QPointF(x, 20.5));
        p.drawRect(QRectF(x - 1, 10, 2, 4));
    }
}

void drive(QPainter &p, const QColor &colour)
{
    p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 3, 3);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    // The brush is set only after the outline, so only the dot is filled. Its pen outline also
    // makes it larger than its 1-unit radius.
    p.setBrush(colour);
    p.drawEllipse(QPointF(17.5, 14.8), 1, 1);
}

void globe(QPainter &p, const QColor &)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The narrow ellipse is the meridian, and the lines are the equator and the central axis.
    p.drawEllipse(QPointF(12, 12), 4, 9);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
}

void magnifier(QPainter &p, const QColor &)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

void chevronUp(QPainter &p, const QColor &)
{
    p.drawPolyline(QPolygonF { QPointF(5, 16), QPointF(12, 8), QPointF(19, 16) });
}

void chevronDown(QPainter &p, const QColor &)
{
    p.drawPolyline(QPolygonF { QPointF(5, 8), QPointF(12, 16), QPointF(19, 8) });
}

void chevronLeft(QPainter &p, const QColor &)
{
    // Spans 14.4 tall by 6.72 wide, smaller than the up and down chevrons' 14 by 8.
    p.drawPolyline(QPolygonF { QPointF(14.88, 4.8), QPointF(8.16, 12), QPointF(14.88, 19.2) });
}

void gear(QPainter &p, const QColor &colour)
{
    QPainterPath path;
    constexpr int teeth = 8;
    // Sixteen points alternate every 22.5° between radius 10, the tooth tip, and radius 7.6, the
    // root. Straight lines between them give tapered teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = M_PI * 2 * i / (teeth * 2);
        const qreal r = (i % 2 == 0) ? 10 : 7.6;
        const QPointF at(12 + r * qCos(angle), 12 + r * qSin(angle));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    path.closeSubpath();
    // The hub is a second subpath. Under QPainterPath's default odd-even fill it is left as a
    // hole.
    path.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

} // namespace

void addSystemSymbols(Table &table)
{
    // A 1.8 stroke on 24 units comes to 1.2 pixels when the symbol is drawn at 16 pixels.
    table.insert(QStringLiteral("cpu"), { 24, 1.8, chip });
    table.insert(QStringLiteral("memorychip"), { 24, 1.8, memoryChip });
    table.insert(QStringLiteral("internaldrive"), { 24, 1.8, drive });
    table.insert(QStringLiteral("network"), { 24, 1.8, globe });
    table.insert(QStringLiteral("magnifyingglass"), { 24, 1.8, magnifier });
    table.insert(QStringLiteral("gearshape"), { 24, 1.8, gear });
    // Chevrons stand alone beside text and read better heavier.
    table.insert(QStringLiteral("chevron.up"), { 24, 3.2, chevronUp });
    table.insert(QStringLiteral("chevron.down"), { 24, 3.2, chevronDown });
    table.insert(QStringLiteral("chevron.left"), { 24, 3.12, chevronLeft });
}

} // namespace Velmora::SymbolDrawings
