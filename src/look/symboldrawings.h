#pragma once

#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPainter;

// How the drawn symbols are made; only the symbol files include this.
namespace Velmora::SymbolDrawings {

// One symbol, drawn on a square grid of `units` a side. The painter arrives
// scaled to that grid, with a round pen of `stroke` units in the symbol's
// colour and no brush.
struct Drawing
{
    qreal units = 16;
    qreal stroke = 1.5;
    void (*paint)(QPainter &painter, const QColor &colour) = nullptr;
};

using Table = QHash<QString, Drawing>;

// The families, each in a file of its own.
void addWindowSymbols(Table &table); // windows, pins, visibility, the bar's buttons
void addDocumentSymbols(Table &table); // folders, documents, notes, calendars
void addSystemSymbols(Table &table); // the machine's meters, search, settings, closing
void addStatusSymbols(Table &table); // the status menu, states and the setup pages

// `shape` filled in the painter's pen colour with `cut` (a path of lines)
// taken out of it `width` units wide, so what lies behind shows through.
void fillWithCut(QPainter &painter, const QPainterPath &shape, const QPainterPath &cut, qreal width);

// A badge at the bottom right of a 16-unit symbol: draws `base` with a
// margin cleared around the badge's disc, then a plus in the disc.
void withPlusBadge(QPainter &painter, void (*base)(QPainter &));

// Draws `base` with a band cleared along the slash from the top left to the
// bottom right of a 16-unit grid, then the slash.
void withSlash(QPainter &painter, void (*base)(QPainter &));

} // namespace Velmora::SymbolDrawings
