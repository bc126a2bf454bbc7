#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace Velmora::Sim {

// Where the Dock's window spread puts one application's windows: the
// windows on screen side by side in balanced rows, all scaled by one factor
// so they keep their sizes relative to each other (never enlarged), and the
// minimized ones in a row of smaller tiles along the bottom. Each tile keeps
// its window's aspect ratio and has room under it for the window's title.
class SimSpreadLayout
{
public:
    // Between tiles, rows and the minimized row.
    static constexpr double spacing = 28;
    // The room under each tile for its title.
    static constexpr double captionHeight = 24;
    // The minimized row takes at most this share of the area's height, and
    // at most `minimizedRowHeight` (its captions included).
    static constexpr double minimizedRowShare = 0.22;
    static constexpr double minimizedRowHeight = 150;

    struct Result {
        // In the order of the sizes given.
        QList<QRectF> windows;
        QList<QRectF> minimized;
    };

    // `area` is where the tiles and their captions may go. A window of no
    // size counts as one point square; an area too small for a caption gives
    // empty tiles at its centre.
    static Result layout(const QList<QSizeF> &windows, const QList<QSizeF> &minimized, const QRectF &area);

private:
    static QList<QRectF> rows(const QList<QSizeF> &sizes, const QRectF &area, int maxRows);
};

} // namespace Velmora::Sim
