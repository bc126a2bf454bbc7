#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace Velmora::Badge {

// A small capsule of a symbol and a text in one colour, on that colour at
// 10 % ("Allowed", "Not yet granted", "Dock on the left"): how every
// permission and state badge of the product looks.
struct Look
{
    QString text;
    // A drawn symbol's name (look/symbols.h), shown before the text.
    QString symbol;
    QColor colour;

    friend bool operator==(const Look &, const Look &) = default;
};

// The desktop's green and orange in their dark variants: a state that is
// as it should be, and one that asks for the person's attention.
QColor good();
QColor attention();

// What a permission's badge shows: "Allowed" with a check in green, or
// "Not yet granted" with a cross in orange.
Look permission(bool granted);

// The system font at 12 pixels, medium.
QFont font();
// The badge's whole size for `text` in `font`: it never wraps or shrinks.
QSize size(const QString &text, const QFont &font);
// Paints the badge filling `rect`.
void paint(QPainter &painter, const QRectF &rect, const Look &look, const QFont &font);

} // namespace Velmora::Badge
