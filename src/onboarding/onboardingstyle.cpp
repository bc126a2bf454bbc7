/*
 * Small helpers for the onboarding look: fixed colours, a linear blend of two colours, pixel-sized
 * fonts, wrapping rich-text labels with double-asterisk bold markup, and a rounded card painter.
 * label() combines font() and boldMarkup(); the other helpers stand alone.
 */
#include "onboarding/onboardingstyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace Velmora::OnboardingStyle {

QColor accent()
{
    return QColor(10, 132, 255);
}

QColor primary(qreal opacity)
{
    // Always white; `opacity` goes straight into the alpha channel, from 0 to 1.
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor secondary()
{
    return primary(0.55);
}

QColor green()
{
    return QColor(48, 209, 88);
}

QColor orange()
{
    return QColor(255, 159, 10);
}

QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    // Each channel moves linearly: red 0 towards red 1 at amount 0.25 gives 0.25. The amount is
    // not clamped.
    const auto between = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(between(from.redF(), to.redF()), between(from.greenF(), to.greenF()),
        between(from.blueF(), to.blueF()), between(from.alphaF(), to.alphaF()));
}

QFont font(qreal points, QFont::Weight weight)
{
    QFont f;
    // Points are rounded to whole pixels, so 13.5 becomes 14.
    f.setPixelSize(qRound(points));
    f.setWeight(weight);
    return f;
}

QString boldMarkup(const QString &text)
{
    // After splitting on "**", the odd-indexed parts lay between markers: "a **b** c" gives ["a ",
    // "b", " c"], and only "b" is bold. An unmatched marker makes the rest bold: "a **b" bolds
    // "b".
    const QStringList parts = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is escaped before the tags are added, so a "<" in the text shows literally and
        // only the inserted tags act as markup.
        const QString escaped = parts[i].toHtmlEscaped();
        html += i % 2 ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return html;
}

QLabel *label(const QString &text, qreal points, QFont::Weight weight, const QColor &colour)
{
    auto *label = new QLabel;
    label->setWordWrap(true);
    label->setFont(font(points, weight));
    label->setTextFormat(Qt::RichText);
    label->setText(boldMarkup(text));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Its height follows its width: it takes the lines it wraps to, no more.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

void paintCard(QPainter &painter, const QRectF &rect, const QColor &fill, const QColor &stroke)
{
    // save() and restore() give the caller back its pen, brush and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 10, 10);
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(Qt::NoBrush);
    // The stroke rectangle is inset by half a pixel and its radius shrunk to match, so the
    // one-pixel line lands on whole pixels inside `rect`.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.restore();
}

} // namespace Velmora::OnboardingStyle
