/*
 * Paints one simulated desktop window onto a QPainter, and into a standalone image for captures.
 * paint() fills a rounded outline and clips the title bar and content to it. It then draws the
 * title-bar buttons where SimWorld::buttonFrame places them, draws the elided title, and strokes
 * the outline last so the border lies on top. Colours come from a hash of the owner's key, or its
 * name when the key is empty, so each owner keeps one colour. image() reuses paint() through a
 * scaled, translated painter, and folderItemRect() gives the row geometry that paintFolderItems()
 * draws with.
 */
#include "platform/sim/simwindowpainter.h"

#include "platform/sim/simworld.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace Velmora::Sim {

namespace {

// Indexed by slot in paint(), in the same order as buttonColour: 0 close, 1 minimize, 2 zoom.
constexpr SimNode::Kind buttonKinds[] = {
    SimNode::Kind::CloseButton, SimNode::Kind::MinimizeButton, SimNode::Kind::ZoomButton};

// A stable hash: the same application keeps its colour from run to run.
quint32 stableHash(const QString &text)
{
    // Each UTF-16 code unit is xored in and then multiplied; unsigned multiplication wraps modulo
    // 2^32, which is defined behaviour, so the same text always yields the same value.
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

QColor SimWindowPainter::ownerColour(const QString &key)
{
    // The hash modulo 360 picks only the hue, while saturation and value are fixed, so two keys
    // whose hashes differ by a multiple of 360 share a colour.
    return QColor::fromHsv(int(stableHash(key) % 360), 150, 215);
}

QColor SimWindowPainter::titleBarColour(const QString &key)
{
    // Per QColor::lighter, a factor of 125 makes the colour 25% lighter than the owner's colour.
    return ownerColour(key).lighter(125);
}

QColor SimWindowPainter::buttonColour(int slot)
{
    static const QColor colours[] = {QColor(0xFF, 0x5F, 0x57), QColor(0xFE, 0xBC, 0x2E), QColor(0x28, 0xC8, 0x40)};
    // qBound clamps the index so any slot reads a valid entry: -1 gets slot 0's colour and 5 gets
    // slot 2's.
    return colours[qBound(0, slot, 2)];
}

QColor SimWindowPainter::inactiveButtonColour()
{
    return QColor(0xC8, 0xC8, 0xCC);
}

void SimWindowPainter::paint(QPainter &painter, const SimWindow &window, const Owner &owner)
{
    // While minimizing or restoring, this is the animated frame; an empty frame returns before
    // save(), so the painter is left untouched.
    const QRectF frame = SimWorld::drawnFrame(window);
    if (frame.isEmpty())
        return;
    // Paired with the final restore(), so the opacity, hint, pen, brush and font changed below do
    // not reach the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies rather than replaces, so a caller's own opacity still applies; a window alpha
    // outside 0..1 is clamped.
    painter.setOpacity(painter.opacity() * qBound(0.0, window.alpha, 1.0));

    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 252));
    painter.drawPath(outline);

    // A window being minimized or restored is drawn scaled: only its frame
    // and title bar colour, as the animation shows it.
    const bool animating = !window.animatedFrame.isNull();
    // The title bar shrinks with the animated frame: a frame 200 wide for bounds 800 wide gives
    // scale 0.25 and a 7-pixel bar. std::max keeps a zero-width bounds from dividing by zero.
    const double scale = animating ? frame.width() / std::max(1.0, window.bounds.width()) : 1.0;
    const QRectF titleBar(frame.x(), frame.y(), frame.width(), std::min(frame.height(), titleBarHeight * scale));
    // The inner save/restore limits the clip to the title bar and content; the buttons, title and
    // outline stroke after it are drawn unclipped.
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(titleBar, titleBarColour(owner.key.isEmpty() ? owner.name : owner.key));

    if (!animating) {
        // The content: a sidebar in the application's colour and lines of "text".
        const QRectF content = frame.adjusted(0, titleBar.height(), 0, 0);
        const QColor colour = ownerColour(owner.key.isEmpty() ? owner.name : owner.key);
        QColor sidebar = colour;
        sidebar.setAlpha(60);
        // A quarter of the content width, capped at 160: 400 wide gives 100, 1000 wide gives 160.
        // folderItemRect repeats this formula on bounds, and bounds equal the frame when not
        // animating.
        const double sidebarWidth = std::min(160.0, content.width() * 0.25);
        painter.fillRect(QRectF(content.x(), content.y(), sidebarWidth, content.height()), sidebar);
        painter.setBrush(QColor(0, 0, 0, 28));
        const double left = content.x() + sidebarWidth + 16;
        const double width = content.right() - 16 - left;
        if (!window.folderItems.isEmpty())
            paintFolderItems(painter, window);
        // Placeholder lines are drawn only without folder items and only if the column is wider
        // than 8. A line is drawn while its bottom (top + 20 + line*22 + 10) stays above the
        // content bottom minus 8.
        for (int line = 0; window.folderItems.isEmpty() && width > 8 && content.y() + 20 + line * 22 + 10 < content.bottom() - 8;
             ++line) {
            // Widths repeat every six lines as 0.95, 0.8, 0.55, 0.8, 0.95, 0.55 of the column.
            const double fraction = (line % 3 == 2) ? 0.55 : (line % 2 ? 0.8 : 0.95);
            painter.drawRoundedRect(QRectF(left, content.y() + 20 + line * 22, width * fraction, 10), 3, 3);
        }
    }
    painter.restore();

    if (!animating) {
        // The zoom slot is always enabled, and minimize needs both presence and enablement. A
        // button is coloured only if it is enabled and the owner is active.
        const bool buttons[] = {window.hasCloseButton, window.hasMinimizeButton && window.minimizeButtonEnabled, true};
        for (int slot = 0; slot < 3; ++slot) {
            const QRectF box = SimWorld::buttonFrame(window, buttonKinds[slot]);
            // The circle is centred in the button box, 2 pixels smaller than its shorter side.
            const double diameter = std::min(box.width(), box.height()) - 2;
            const QRectF circle(box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter, diameter);
            painter.setBrush(owner.active && buttons[slot] ? buttonColour(slot) : inactiveButtonColour());
            painter.drawEllipse(circle);
        }
        // Text needs the fonts of a GUI application; a bare core application draws none.
        if (!window.title.isEmpty() && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QFont font = painter.font();
            font.setPixelSize(13);
            font.setBold(owner.active);
            painter.setFont(font);
            painter.setPen(QColor(20, 20, 24, owner.active ? 230 : 140));
            // The title spans from 8 past the zoom button to 8 short of the frame edge, with width
            // clamped at 0 for narrow windows. It is elided to fit, then centred.
            const double buttonsRight = SimWorld::buttonFrame(window, SimNode::Kind::ZoomButton).right() + 8;
            const QRectF text(buttonsRight, titleBar.y(), std::max(0.0, frame.right() - 8 - buttonsRight),
                titleBar.height());
            painter.drawText(text, Qt::AlignCenter,
                painter.fontMetrics().elidedText(window.title, Qt::ElideRight, int(text.width())));
        }
    }

    // Stroked after the clip is restored, so the border covers the edges of the fill and the title
    // bar.
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

QRectF SimWindowPainter::folderItemRect(const SimWindow &window, int index)
{
    // Uses bounds, not drawnFrame; paint() draws folder items only when not animating, when the
    // two coincide. Rows start 10 below the title bar, so index 2 in a window at y=0 has top
    // 28+10+48=86.
    const QRectF frame = window.bounds;
    const double sidebarWidth = std::min(160.0, frame.width() * 0.25);
    const double left = frame.x() + sidebarWidth + 8;
    const double top = frame.y() + titleBarHeight + 10 + index * folderRowHeight;
    return QRectF(left, top, std::max(0.0, frame.right() - 8 - left), folderRowHeight);
}

void SimWindowPainter::paintFolderItems(QPainter &painter, const SimWindow &window)
{
    // The same check as in paint(): without a QGuiApplication, only selection highlights and tiles
    // are drawn.
    const bool drawsText = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (drawsText) {
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(false);
        painter.setFont(font);
    }
    for (int index = 0; index < window.folderItems.size(); ++index) {
        const QRectF row = folderItemRect(window, index);
        // Rows only move down, so the first row reaching past 8 above the window bottom ends the
        // loop, and the items after it are not drawn.
        if (row.bottom() > window.bounds.bottom() - 8)
            break;
        // A selectedFolderItem that matches no index highlights nothing.
        const bool selected = index == window.selectedFolderItem;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(selectionColour());
            painter.drawRoundedRect(row, 5, 5);
        }
        // A small tile in the item's own colour stands for its icon.
        const QRectF tile(row.x() + 8, row.center().y() - 8, 16, 16);
        painter.setPen(Qt::NoPen);
        // The tile colour hashes the item's text, so an item gets the same colour as an owner
        // whose key is that text.
        painter.setBrush(ownerColour(window.folderItems.at(index)));
        painter.drawRoundedRect(tile, 4, 4);
        if (drawsText) {
            painter.setPen(selected ? QColor(Qt::white) : QColor(20, 20, 24, 230));
            // The text starts 8 past the tile's right edge and ends 8 before the row's right edge.
            const QRectF text = row.adjusted(tile.right() - row.x() + 8, 0, -8, 0);
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                painter.fontMetrics().elidedText(window.folderItems.at(index), Qt::ElideRight, int(text.width())));
        }
    }
}

QColor SimWindowPainter::selectionColour()
{
    return QColor(10, 100, 220);
}

QImage SimWindowPainter::image(const SimWindow &window, const Owner &owner, const QSize &pixelSize)
{
    // Filled before the early return, so an empty window yields a transparent image of the
    // requested size.
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (pixelSize.isEmpty() || window.bounds.isEmpty())
        return image;
    // A copy with the animated frame cleared, so a capture shows the full window at its bounds,
    // even in the middle of an animation.
    SimWindow still = window;
    still.animatedFrame = QRectF();
    QPainter painter(&image);
    // Scale first, then translate: the bounds' top-left maps to pixel (0,0), and bounds of 400x300
    // into 200x150 halve both axes. Unequal ratios stretch the image.
    painter.scale(pixelSize.width() / still.bounds.width(), pixelSize.height() / still.bounds.height());
    painter.translate(-still.bounds.topLeft());
    paint(painter, still, owner);
    return image;
}

} // namespace Velmora::Sim
