/*
 * Computes the tile rectangles of a window spread. layout reserves a strip along the bottom of the
 * area for the minimized windows, which always get one row, and gives the rest to the on-screen
 * windows. rows picks the row count whose single common scale, capped at 1, is largest. It then
 * places the tiles centred horizontally and vertically, with each tile standing on its row's
 * baseline above its caption.
 */
#include "platform/sim/simspreadlayout.h"

#include <algorithm>

namespace Velmora::Sim {

namespace {

// How many of `count` tiles go into each of `rowCount` rows: as even as
// can be, the fuller rows first.
QList<int> rowSizes(int count, int rowCount)
{
    // For example, 7 tiles in 3 rows give 3, 2 and 2.
    QList<int> sizes;
    for (int row = 0; row < rowCount; ++row)
        sizes.append(count / rowCount + (row < count % rowCount ? 1 : 0));
    return sizes;
}

} // namespace

SimSpreadLayout::Result SimSpreadLayout::layout(
    const QList<QSizeF> &windows, const QList<QSizeF> &minimized, const QRectF &area)
{
    Result result;
    QRectF upper = area;
    if (!minimized.isEmpty()) {
        // For an area 1000 high, 220 is capped to 150; for one 400 high, the strip is 88.
        const double rowHeight = std::min(area.height() * minimizedRowShare, minimizedRowHeight);
        const QRectF row(area.left(), area.bottom() - rowHeight, area.width(), rowHeight);
        result.minimized = rows(minimized, row, 1);
        // The windows' area ends one spacing above the minimized strip.
        upper.setBottom(row.top() - spacing);
    }
    result.windows = rows(windows, upper, int(windows.size()));
    return result;
}

QList<QRectF> SimSpreadLayout::rows(const QList<QSizeF> &given, const QRectF &area, int maxRows)
{
    const int count = int(given.size());
    if (count == 0)
        return {};
    QList<QSizeF> sizes;
    for (const QSizeF &size : given)
        sizes.append(QSizeF(std::max(1.0, size.width()), std::max(1.0, size.height())));

    // The row count that lets the tiles be largest; fewer rows on a tie.
    double bestScale = 0;
    int bestRows = 1;
    // Adding rows only takes away height, so the search stops at the first row count that leaves
    // none free.
    for (int rowCount = 1; rowCount <= std::min(count, std::max(1, maxRows)); ++rowCount) {
        const double freeHeight = area.height() - rowCount * captionHeight - (rowCount - 1) * spacing;
        if (freeHeight <= 0)
            break;
        // Starting at 1 keeps the tiles from ever growing past their windows' size.
        double scale = 1;
        double heights = 0;
        int first = 0;
        for (int inRow : rowSizes(count, rowCount)) {
            double width = 0;
            double height = 0;
            for (int i = first; i < first + inRow; ++i) {
                width += sizes[i].width();
                height = std::max(height, sizes[i].height());
            }
            // Each row must fit the width. For example, two 800-wide windows in a row 1000 wide
            // allow (1000 - 28) / 1600 = 0.6075.
            scale = std::min(scale, (area.width() - (inRow - 1) * spacing) / width);
            heights += height;
            first += inRow;
        }
        // The rows' tallest windows, summed, must fit the free height.
        scale = std::min(scale, freeHeight / heights);
        // The strict comparison keeps the fewer rows on a tie.
        if (scale > bestScale) {
            bestScale = scale;
            bestRows = rowCount;
        }
    }

    QList<QRectF> tiles;
    // This happens only when even one row left no free height.
    if (bestScale <= 0) {
        for (int i = 0; i < count; ++i)
            tiles.append(QRectF(area.center(), QSizeF(0, 0)));
        return tiles;
    }
    const QList<int> perRow = rowSizes(count, bestRows);
    QList<double> rowHeights;
    // The total height of rows, captions and gaps, used to centre the block vertically.
    double total = (bestRows - 1) * spacing;
    int first = 0;
    for (int inRow : perRow) {
        double height = 0;
        for (int i = first; i < first + inRow; ++i)
            height = std::max(height, sizes[i].height() * bestScale);
        rowHeights.append(height);
        total += height + captionHeight;
        first += inRow;
    }
    double top = area.top() + (area.height() - total) / 2;
    first = 0;
    for (int row = 0; row < bestRows; ++row) {
        double width = (perRow[row] - 1) * spacing;
        for (int i = first; i < first + perRow[row]; ++i)
            width += sizes[i].width() * bestScale;
        double left = area.left() + (area.width() - width) / 2;
        for (int i = first; i < first + perRow[row]; ++i) {
            const QSizeF tile = sizes[i] * bestScale;
            // Tiles of one row stand on a common line, their titles in one row under them.
            tiles.append(QRectF(QPointF(left, top + rowHeights[row] - tile.height()), tile));
            left += tile.width() + spacing;
        }
        // The next row starts below this row's tallest tile, its caption and a gap.
        top += rowHeights[row] + captionHeight + spacing;
        first += perRow[row];
    }
    return tiles;
}

} // namespace Velmora::Sim
