/*
 * Measures and paints the capsule badges a Look describes. size() adds up the same padding, symbol
 * and gap constants that paint() uses to place the symbol and the text, so a rectangle of exactly
 * size() holds the text without clipping. permission() picks one of two fixed looks built from
 * good() and attention().
 */
#include "look/badge.h"

#include "look/symbols.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace Velmora::Badge {

namespace {

// size() and paint() must share these, or the text is cut off or misplaced.
constexpr int symbolSize = 12;
constexpr int symbolGap = 5;
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 5;

} // namespace

QColor good()
{
    return QColor(48, 209, 88);
}

QColor attention()
{
    return QColor(255, 159, 10);
}

Look permission(bool granted)
{
    if (granted)
        return { QStringLiteral("Allowed"), QStringLiteral("checkmark.circle.fill"), good() };
    return { QStringLiteral("Not yet granted"), QStringLiteral("xmark.circle.fill"), attention() };
}

QFont font()
{
    QFont made = QGuiApplication::font();
    made.setPixelSize(12);
    made.setWeight(QFont::Medium);
    return made;
}

QSize size(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // Example: a text 50 wide with a line height of 15 gives 10*2 + 12 + 5 + 50 = 87 wide and 5*2
    // + max(12, 15) = 25 high.
    return QSize(horizontalPadding * 2 + symbolSize + symbolGap + metrics.horizontalAdvance(text),
        verticalPadding * 2 + std::max(symbolSize, metrics.height()));
}

void paint(QPainter &painter, const QRectF &rect, const Look &look, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = look.colour;
    fill.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height as radius turns both ends into full semicircles at any width.
    const qreal radius = rect.height() / 2;
    painter.drawRoundedRect(rect, radius, radius);

    // The symbol is centred vertically. For a 25-high rectangle at top 0 it spans y 6.5 to 18.5.
    const QRectF symbol(rect.left() + horizontalPadding, rect.center().y() - symbolSize / 2.0, symbolSize, symbolSize);
    Symbols::draw(painter, look.symbol, symbol, look.colour);
    painter.setPen(look.colour);
    painter.setFont(font);
    // The text gets whatever lies right of the symbol's gap, so a rectangle narrower than size()
    // clips it.
    painter.drawText(QRectF(symbol.right() + symbolGap, rect.top(), rect.right() - symbol.right() - symbolGap,
                         rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, look.text);
    painter.restore();
}

} // namespace Velmora::Badge
