/*
 * Holds the helpers the symbol families share and the Symbols entry points. The entry points look
 * names up in one table, built on first use from the four families. draw() maps a symbol's grid
 * onto a centred square and sets the pen the drawings expect. icon(), templateIcon() and
 * menuIcon() wrap a name and per-mode colours in SymbolEngine, which paints through draw() and
 * caches pixmaps by size and mode.
 */
#include "look/symbols.h"

#include "look/symboldrawings.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace Velmora {

namespace SymbolDrawings {

void fillWithCut(QPainter &painter, const QPainterPath &shape, const QPainterPath &cut, qreal width)
{
    // The cut becomes an outline `width` wide with round ends and joins and is subtracted. The
    // removed area is therefore left unpainted rather than painted over.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The colour comes from the pen draw() set. The pen and brush stay changed afterwards, and
    // draw()'s restore undoes that.
    const QColor colour = painter.pen().color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(shape.subtracted(stroker.createStroke(cut)));
}

namespace {

// Everything the symbol may cover, and a bit more, on the 16-unit grid.
QPainterPath whole()
{
    QPainterPath path;
    // Reaches two units past the 16-unit grid on every side, so strokes on the grid's edge are not
    // clipped.
    path.addRect(QRectF(-2, -2, 20, 20));
    return path;
}

} // namespace

void withPlusBadge(QPainter &painter, void (*base)(QPainter &))
{
    const QPointF centre(12.5, 12.5);
    QPainterPath margin;
    // The plus arms reach 2.75 plus half a 1.5 stroke, 3.5 units from the centre. A 4.6 margin
    // leaves about 1.1 units clear between the badge and the base.
    margin.addEllipse(centre, 4.6, 4.6);
    painter.save();
    // IntersectClip keeps any clip the caller has already set.
    painter.setClipPath(whole().subtracted(margin), Qt::IntersectClip);
    base(painter);
    // Restored before the plus is drawn, so the plus itself is not clipped.
    painter.restore();
    painter.drawLine(centre - QPointF(0, 2.75), centre + QPointF(0, 2.75));
    painter.drawLine(centre - QPointF(2.75, 0), centre + QPointF(2.75, 0));
}

void withSlash(QPainter &painter, void (*base)(QPainter &))
{
    QPainterPath slash(QPointF(2, 2));
    slash.lineTo(QPointF(14, 14));
    QPainterPathStroker band;
    // The band is the pen width plus 2.2, so it clears 1.1 units on each side of the slash's own
    // stroke.
    band.setWidth(painter.pen().widthF() + 2.2);
    band.setCapStyle(Qt::RoundCap);
    painter.save();
    painter.setClipPath(whole().subtracted(band.createStroke(slash)), Qt::IntersectClip);
    base(painter);
    painter.restore();
    painter.drawPath(slash);
}

} // namespace SymbolDrawings

namespace Symbols {

namespace {

const SymbolDrawings::Table &table()
{
    // Built once, on the first call. Any later insert into a copy would not affect it.
    static const SymbolDrawings::Table drawings = [] {
        SymbolDrawings::Table made;
        SymbolDrawings::addWindowSymbols(made);
        SymbolDrawings::addDocumentSymbols(made);
        SymbolDrawings::addSystemSymbols(made);
        SymbolDrawings::addStatusSymbols(made);
        return made;
    }();
    return drawings;
}

// The colour a symbol takes in each icon mode, in QIcon::Mode order.
using ModeColours = std::array<QColor, 4>;

// Draws itself at whatever size it is asked for; the pixmaps it has made
// are kept per size and mode, so a menu reopened paints from them.
class SymbolEngine final : public QIconEngine
{
public:
    SymbolEngine(QString name, ModeColours colours)
        : m_name(std::move(name))
        , m_colours(std::move(colours))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // QIcon::Mode values index the array in their enum order: Normal, Disabled, Active,
        // Selected.
        draw(*painter, m_name, rect, m_colours.at(std::size_t(mode)));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        // A key such as "32x32/0". The state is left out because paint() ignores it.
        const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
        const auto cached = m_pixmaps.constFind(key);
        if (cached != m_pixmaps.cend())
            return *cached;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // Starts transparent, so the space around the symbol and any cut stays see-through in the
        // pixmap.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        painter.end();
        const QPixmap made = QPixmap::fromImage(image);
        m_pixmaps.insert(key, made);
        return made;
    }

    // Any size is available exactly, since the symbol is drawn to fit.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy gets the name and colours but starts with an empty pixmap cache.
    QIconEngine *clone() const override { return new SymbolEngine(m_name, m_colours); }
    QString key() const override { return QStringLiteral("velmora-symbol"); }
    QString iconName() override { return m_name; }
    bool isNull() override { return false; }

private:
    QString m_name;
    ModeColours m_colours;
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace

bool isKnown(const QString &name)
{
    return table().contains(name);
}

QStringList names()
{
    QStringList all = table().keys();
    // QHash keys come in no fixed order, so they are sorted for a stable list.
    std::sort(all.begin(), all.end());
    return all;
}

void draw(QPainter &painter, const QString &name, const QRectF &rect, const QColor &colour, qreal weight)
{
    const auto found = table().constFind(name);
    if (found == table().cend() || rect.isEmpty())
        return;
    const SymbolDrawings::Drawing &drawing = *found;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Square, centred in the rectangle.
    const qreal side = std::min(rect.width(), rect.height());
    // For a 40×20 rectangle at (0, 0), side is 20 and the origin moves to (10, 0). A 16-unit
    // symbol then scales by 1.25.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / drawing.units, side / drawing.units);
    // The stroke is in grid units, so scaling applies to it: 1.5 on a 16-unit grid drawn at 16
    // pixels is 1.5 pixels.
    painter.setPen(QPen(colour, drawing.stroke * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawing.paint(painter, colour);
    painter.restore();
}

QIcon icon(const QString &name, const QColor &colour)
{
    if (!isKnown(name))
        return {};
    return QIcon(new SymbolEngine(name, { colour, colour, colour, colour }));
}

QIcon templateIcon(const QString &name)
{
    // Black, because a mask icon is tinted by its view and only its alpha matters.
    QIcon made = icon(name, Qt::black);
    if (!made.isNull())
        made.setIsMask(true);
    return made;
}

QIcon menuIcon(const QString &name, const QPalette &menuPalette)
{
    if (!isKnown(name))
        return {};
    // Normal and Active use the active text colour, Disabled uses the disabled text colour, and
    // Selected uses the highlighted text colour.
    const QColor text = menuPalette.color(QPalette::Active, QPalette::Text);
    QIcon made(new SymbolEngine(name,
        { text, menuPalette.color(QPalette::Disabled, QPalette::Text), text,
            menuPalette.color(QPalette::Active, QPalette::HighlightedText) }));
    made.setIsMask(true);
    return made;
}

} // namespace Symbols

} // namespace Velmora
