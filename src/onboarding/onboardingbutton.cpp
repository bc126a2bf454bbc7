/*
 * Draws the onboarding push button by hand. Its size is the title's width, plus the symbol and a
 * gap when there is one, plus padding on both sides, at a fixed height. Painting picks a fill and
 * an ink colour from the look and the pressed state, and a disabled state overrides both. It then
 * centres the symbol and title together.
 */
#include "onboarding/onboardingbutton.h"

#include "look/symbols.h"

#include <QEvent>
#include <QPainter>

namespace Velmora {

namespace {
constexpr int buttonHeight = 30;
constexpr int padding = 14;
constexpr int symbolSize = 11;
} // namespace

OnboardingButton::OnboardingButton(const QString &title, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setText(title);
    // The plain look uses normal weight, and the filled and grey looks use medium.
    setFont(OnboardingStyle::font(13, look == Look::plain ? QFont::Normal : QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize OnboardingButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Example: a 60-pixel title with a symbol gives 60 + 17 + 28 = 105 wide and 30 tall.
    const int symbol = m_symbol.isEmpty() ? 0 : symbolSize + 6;
    return QSize(textWidth + symbol + 2 * padding, buttonHeight);
}

void OnboardingButton::changeEvent(QEvent *event)
{
    // A disabled button does not invite a click.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

void OnboardingButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel keeps the antialiased edge inside the widget's bounds.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool pressed = isDown();
    // A default QColor is invalid, so the plain look draws no background while it is enabled.
    QColor fill;
    QColor ink = OnboardingStyle::primary();
    switch (m_look) {
    case Look::filled:
        fill = OnboardingStyle::accent();
        if (pressed)
            fill = fill.darker(120);
        break;
    case Look::grey:
        fill = OnboardingStyle::primary(pressed ? 0.22 : 0.14);
        break;
    case Look::plain:
        ink = pressed ? OnboardingStyle::primary(0.8) : OnboardingStyle::secondary();
        break;
    }
    // The disabled state overrides every look, so a disabled plain button also gets a faint fill.
    if (!isEnabled()) {
        fill = OnboardingStyle::primary(0.08);
        ink = OnboardingStyle::primary(0.3);
    }
    if (fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 7, 7);
    }
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int symbol = m_symbol.isEmpty() ? 0 : symbolSize + 6;
    // Example: in a 105-pixel button with a 60-pixel title and a symbol, the group starts at x 14,
    // and the title starts at 31.
    qreal x = (width() - textWidth - symbol) / 2.0;
    if (!m_symbol.isEmpty()) {
        Symbols::draw(painter, m_symbol,
            QRectF(x, (height() - symbolSize) / 2.0, symbolSize, symbolSize), ink);
        x += symbol;
    }
    painter.setPen(ink);
    painter.setFont(font());
    // One extra pixel keeps rounding in the measured width from clipping the last glyph.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace Velmora
