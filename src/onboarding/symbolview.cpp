/*
 * Paints one symbol at a fixed square size, optionally over a rounded blue gradient tile;
 * setSymbol swaps the symbol and its colour and schedules a repaint.
 */
#include "onboarding/symbolview.h"

#include "look/symbols.h"

#include <QLinearGradient>
#include <QPainter>

namespace Velmora {

SymbolView::SymbolView(const QString &symbol, int size, const QColor &colour, Background background,
    QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_colour(colour)
    , m_background(background)
{
    // Fixed in both directions, so no layout can stretch the symbol or its tile.
    setFixedSize(size, size);
}

void SymbolView::setSymbol(const QString &symbol, const QColor &colour)
{
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no tile, the symbol fills the whole widget.
    QRectF symbol(rect());
    if (m_background == Background::blueTile) {
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, height()));
        gradient.setColorAt(0, QColor(64, 156, 255));
        gradient.setColorAt(1, QColor(10, 100, 230));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        // The tile fills the widget with 12-point corners; the gradient runs from a lighter blue
        // at the top to a deeper one at the bottom.
        painter.drawRoundedRect(symbol, 12, 12);
        // The symbol sits at the size of 22-point text inside the tile.
        symbol = QRectF(0, 0, 24, 24);
        symbol.moveCenter(QRectF(rect()).center());
    }
    Symbols::draw(painter, m_symbol, symbol, m_colour);
}

} // namespace Velmora
