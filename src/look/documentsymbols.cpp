/*
 * Registers six line symbols on a 16-unit grid. Each paint function strokes with the pen
 * Symbols::draw sets up and ignores its colour argument. The plus-badged shapes pass a shared base
 * drawing to withPlusBadge, which clips a disc out of the bottom right before adding the plus.
 * That is why the base functions take only a painter and are not table entries themselves.
 */
#include "look/symboldrawings.h"

#include <QPainter>
#include <QPainterPath>

namespace Velmora::SymbolDrawings {

namespace {

// Folders, documents, notes and calendars, on a 16-unit grid.

QPainterPath folderOutline()
{
    // Traced down the left side, across the bottom and up the right side to the lip at y 5. It
    // then climbs the tab's slant from x 7.5 to 6 and runs back over the tab to the start. Each
    // corner is a one-unit quarter curve.
    QPainterPath path(QPointF(1.5, 4));
    path.lineTo(QPointF(1.5, 12.5));
    path.quadTo(QPointF(1.5, 13.5), QPointF(2.5, 13.5));
    path.lineTo(QPointF(13.5, 13.5));
    path.quadTo(QPointF(14.5, 13.5), QPointF(14.5, 12.5));
    path.lineTo(QPointF(14.5, 6));
    path.quadTo(QPointF(14.5, 5), QPointF(13.5, 5));
    path.lineTo(QPointF(7.5, 5));
    path.lineTo(QPointF(6, 3));
    path.lineTo(QPointF(2.5, 3));
    path.quadTo(QPointF(1.5, 3), QPointF(1.5, 4));
    path.closeSubpath();
    return path;
}

// Shared by folder and folderBadgePlus, so it has the plain painter-only signature withPlusBadge
// takes.
void folderBase(QPainter &p)
{
    p.drawPath(folderOutline());
    // The front flap.
    p.drawLine(QPointF(1.5, 7), QPointF(14.5, 7));
}

void folder(QPainter &p, const QColor &)
{
    folderBase(p);
}

void folderBadgePlus(QPainter &p, const QColor &)
{
    withPlusBadge(p, folderBase);
}

void documentBase(QPainter &p)
{
    // The sheet's top right is cut diagonally from (9.5, 1.5) to (13, 5). The polyline below draws
    // the fold's inner edges through the same two points.
    QPainterPath sheet(QPointF(3, 2.5));
    sheet.quadTo(QPointF(3, 1.5), QPointF(4, 1.5));
    sheet.lineTo(QPointF(9.5, 1.5));
    sheet.lineTo(QPointF(13, 5));
    sheet.lineTo(QPointF(13, 13.5));
    sheet.quadTo(QPointF(13, 14.5), QPointF(12, 14.5));
    sheet.lineTo(QPointF(4, 14.5));
    sheet.quadTo(QPointF(3, 14.5), QPointF(3, 13.5));
    sheet.closeSubpath();
    p.drawPath(sheet);
    // The folded corner.
    p.drawPolyline(QPolygonF { QPointF(9.5, 1.5), QPointF(9.5, 5), QPointF(13, 5) });
}

void docBadgePlus(QPainter &p, const QColor &)
{
    withPlusBadge(p, documentBase);
}

void squareAndPencil(QPainter &p, const QColor &)
{
    // A square open at its top right, where the pencil writes.
    QPainterPath square(QPointF(8, 2.5));
    square.lineTo(QPointF(4, 2.5));
    square.quadTo(QPointF(2, 2.5), QPointF(2, 4.5));
    square.lineTo(QPointF(2, 12));
    square.quadTo(QPointF(2, 14), QPointF(4, 14));
    square.lineTo(QPointF(11.5, 14));
    square.quadTo(QPointF(13.5, 14), QPointF(13.5, 12));
    square.lineTo(QPointF(13.5, 8));
    p.drawPath(square);
    // A closed five-point outline whose tip at (6, 10) ends inside the square. Its top end sits
    // over the square's open top-right corner.
    QPainterPath pencil(QPointF(12.5, 1.5));
    pencil.lineTo(QPointF(14.5, 3.5));
    pencil.lineTo(QPointF(8.5, 9.5));
    pencil.lineTo(QPointF(6, 10));
    pencil.lineTo(QPointF(6.5, 7.5));
    pencil.closeSubpath();
    p.drawPath(pencil);
}

void calendarBase(QPainter &p)
{
    // The body spans x 1.5 to 14.5, like the folder. The two rings at x 5 and 11 rise from y 4 to
    // above its top edge.
    p.drawRoundedRect(QRectF(1.5, 3, 13, 11.5), 2, 2);
    p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    p.drawLine(QPointF(5, 1.5), QPointF(5, 4));
    p.drawLine(QPointF(11, 1.5), QPointF(11, 4));
}

void calendarBadgePlus(QPainter &p, const QColor &)
{
    withPlusBadge(p, calendarBase);
}

void noteBase(QPainter &p)
{
    p.drawRoundedRect(QRectF(2, 1.5, 12, 13), 2, 2);
    // Three text rules 3 units apart, each inset 2.75 units from the frame's sides.
    for (const qreal y : { 5.0, 8.0, 11.0 })
        p.drawLine(QPointF(4.75, y), QPointF(11.25, y));
}

void noteTextBadgePlus(QPainter &p, const QColor &)
{
    withPlusBadge(p, noteBase);
}

} // namespace

void addDocumentSymbols(Table &table)
{
    // Every entry uses a 16-unit grid, which withPlusBadge's fixed badge centre at (12.5, 12.5)
    // assumes. QHash::insert replaces any earlier drawing under the same name.
    table.insert(QStringLiteral("folder"), { 16, 1.5, folder });
    table.insert(QStringLiteral("folder.badge.plus"), { 16, 1.5, folderBadgePlus });
    table.insert(QStringLiteral("doc.badge.plus"), { 16, 1.5, docBadgePlus });
    table.insert(QStringLiteral("square.and.pencil"), { 16, 1.5, squareAndPencil });
    table.insert(QStringLiteral("calendar.badge.plus"), { 16, 1.5, calendarBadgePlus });
    table.insert(QStringLiteral("note.text.badge.plus"), { 16, 1.5, noteTextBadgePlus });
}

} // namespace Velmora::SymbolDrawings
