#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace Velmora::Symbols {

// The named symbols every view shows beside a menu entry, on a button or in
// a row ("macwindow", "pin.slash", "gearshape", "checkmark.circle.fill", ...),
// drawn in code so they look the same on every desktop and never depend on
// an icon theme that may lack them. Line symbols keep strokes of about 1.5
// pixels at 16 pixels.

// Whether `name` is one of the drawn symbols.
bool isKnown(const QString &name);
// Every drawn symbol's name.
QStringList names();

// Draws the symbol into the square of `rect`'s shorter side, centred, in
// `colour`. `weight` scales the strokes (1 regular, about 1.5 bold). Draws
// nothing for an unknown name or an empty rectangle. What a filled symbol
// leaves out of its shape (the check in "checkmark.circle.fill") stays
// transparent, so whatever lies behind shows through.
void draw(QPainter &painter, const QString &name, const QRectF &rect, const QColor &colour, qreal weight = 1);

// The symbol as an icon that draws itself at any size and device pixel
// ratio, in `colour`; an empty icon for an unknown name.
QIcon icon(const QString &name, const QColor &colour);

// The symbol drawn in black and marked as a mask (QIcon::isMask), for a
// view that tints it with its own foreground colour (the bar's buttons).
QIcon templateIcon(const QString &name);

// The symbol for a menu entry: drawn in the menu's text colour (its
// highlighted and disabled colours for those states) and marked as a mask,
// so a row that paints its own text tints it alike. Empty for an unknown
// name: the entry shows its text alone.
QIcon menuIcon(const QString &name, const QPalette &menuPalette);

} // namespace Velmora::Symbols
