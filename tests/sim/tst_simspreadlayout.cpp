/*
 * Tests SimSpreadLayout::layout, which places a tile for each window and each minimized window
 * inside an area. The table-driven test checks that every tile is non-empty and fits in the area
 * together with its caption strip. It also checks that no tile grows or changes its window's
 * shape, and that no two caption-extended tiles meet. It requires the on-screen windows to share
 * one scale over the expected number of near-even rows, and the minimized tiles to form one
 * smaller row below them. Two further tests cover a window small enough to keep its size and an
 * area too short for any caption.
 */
#include "platform/sim/simspreadlayout.h"

#include <QTest>

#include <algorithm>

using namespace Velmora::Sim;

namespace {

QList<QSizeF> repeat(int count, const QSizeF &size)
{
    return QList<QSizeF>(count, size);
}

// A tile with the room for its title under it: what must not meet another.
QRectF withCaption(const QRectF &tile)
{
    // Extends the tile downward by captionHeight, the strip reserved for the title.
    return tile.adjusted(0, 0, 0, SimSpreadLayout::captionHeight);
}

bool contains(const QRectF &outer, const QRectF &inner)
{
    // Allows floating-point rounding: a tile edge at 805.0000000001 still counts as inside an area
    // ending at 805.
    constexpr double slack = 1e-6;
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack
        && inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

} // namespace

class TestSimSpreadLayout : public QObject
{
    Q_OBJECT
private slots:
    void tilesFitKeepTheirShapeAndNeverMeet_data()
    {
        QTest::addColumn<QList<QSizeF>>("windows");
        QTest::addColumn<QList<QSizeF>>("minimized");
        QTest::addColumn<QRectF>("area");
        // Rows are counted from the distinct bottom edges of the on-screen tiles.
        QTest::addColumn<int>("rows"); // of the windows on screen

        // A 1400 by 760 area offset to (20, 45), with usual windows larger than a tile in most
        // cases.
        const QRectF screen(20, 45, 1400, 760);
        const QSizeF usual(1000, 700);
        QTest::newRow("one window") << repeat(1, usual) << QList<QSizeF>{} << screen << 1;
        QTest::newRow("three windows") << repeat(3, usual) << QList<QSizeF>{} << screen << 2;
        QTest::newRow("seven windows") << repeat(7, usual) << QList<QSizeF>{} << screen << 2;
        QTest::newRow("wide and tall")
            << QList<QSizeF>{{2400, 300}, {300, 1600}, {800, 600}} << QList<QSizeF>{} << screen << 1;
        QTest::newRow("three and two minimized")
            << repeat(3, usual) << QList<QSizeF>{{700, 500}, {500, 700}} << screen << 1;
        // With no windows on screen there are no rows, and the minimized tiles still need a row of
        // their own.
        QTest::newRow("only minimized") << QList<QSizeF>{} << repeat(3, usual) << screen << 0;
        QTest::newRow("small screen, seven and one minimized")
            << repeat(7, usual) << repeat(1, usual) << QRectF(0, 25, 640, 380) << 2;
        // The zero-size window has no shape to keep, so it is skipped in the ratio and scale
        // checks.
        QTest::newRow("a window of no size") << QList<QSizeF>{{0, 0}, usual} << QList<QSizeF>{} << screen << 1;
    }
    void tilesFitKeepTheirShapeAndNeverMeet()
    {
        QFETCH(QList<QSizeF>, windows);
        QFETCH(QList<QSizeF>, minimized);
        QFETCH(QRectF, area);
        QFETCH(int, rows);

        const SimSpreadLayout::Result result = SimSpreadLayout::layout(windows, minimized, area);
        QCOMPARE(result.windows.size(), windows.size());
        QCOMPARE(result.minimized.size(), minimized.size());

        const QList<QRectF> all = result.windows + result.minimized;
        const QList<QSizeF> sizes = windows + minimized;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QRectF tile = all[i];
            QVERIFY2(!tile.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(contains(area, withCaption(tile)), qPrintable(QString::number(i)));
            // Never enlarged, and the shape kept (a window of no size has none to keep).
            QVERIFY(tile.width() <= std::max(1.0, sizes[i].width()) + 1e-9);
            if (!sizes[i].isEmpty())
                QCOMPARE(tile.width() / tile.height(), sizes[i].width() / sizes[i].height());
            for (qsizetype j = i + 1; j < all.size(); ++j)
                QVERIFY2(!withCaption(tile).intersects(withCaption(all[j])), qPrintable(QStringLiteral("%1 meets %2").arg(i).arg(j)));
        }

        // Rows as even as can be, the windows on screen all one scale.
        QMap<double, int> perRow;
        // Tiles of one row share a bottom edge, so the map counts tiles per row.
        for (const QRectF &tile : result.windows)
            ++perRow[tile.bottom()];
        QCOMPARE(int(perRow.size()), rows);
        if (!perRow.isEmpty()) {
            const auto [fewest, most] = std::minmax_element(perRow.cbegin(), perRow.cend());
            // For example, seven windows in two rows must split 4 and 3, not 5 and 2.
            QVERIFY(*most - *fewest <= 1);
        }
        for (qsizetype i = 1; i < result.windows.size(); ++i) {
            // Each window's scale is compared with the first window's, except where either one has
            // no size.
            if (!windows[i].isEmpty() && !windows[0].isEmpty())
                QCOMPARE(result.windows[i].width() / windows[i].width(),
                    result.windows[0].width() / windows[0].width());
        }

        // The minimized row lies below every window on screen, its tiles in one
        // row and smaller than the windows'.
        for (const QRectF &tile : result.minimized) {
            // Every minimized tile shares the first one's bottom edge, so they form one row no
            // taller than minimizedRowHeight.
            QCOMPARE(tile.bottom(), result.minimized.first().bottom());
            QVERIFY(tile.height() <= SimSpreadLayout::minimizedRowHeight);
            for (const QRectF &window : result.windows) {
                // The minimized row starts below every window's caption strip, and each of its
                // tiles is narrower or shorter than every window tile.
                QVERIFY(tile.top() > window.bottom() + SimSpreadLayout::captionHeight);
                QVERIFY(tile.height() < window.height() || tile.width() < window.width());
            }
        }
    }

    // A window that fits is shown at its own size, centred; nothing is enlarged.
    void aSmallWindowKeepsItsSize()
    {
        const QRectF area(0, 0, 1400, 800);
        // A 400 by 300 window fits in a 1400 by 800 area, so it keeps its size and is centred
        // horizontally.
        const QList<QRectF> tiles = SimSpreadLayout::layout({QSizeF(400, 300)}, {}, area).windows;
        QCOMPARE(tiles.first().size(), QSizeF(400, 300));
        QCOMPARE(tiles.first().center().x(), area.center().x());
    }

    // An area without room for a title gives empty tiles, nothing outside it.
    void anAreaTooSmallGivesEmptyTiles()
    {
        // The area is half a caption tall, so no tile with its caption can fit.
        const QRectF area(10, 10, 300, SimSpreadLayout::captionHeight / 2);
        const QList<QRectF> tiles = SimSpreadLayout::layout({QSizeF(400, 300), QSizeF(400, 300)}, {}, area).windows;
        QCOMPARE(tiles.size(), 2);
        for (const QRectF &tile : tiles) {
            QVERIFY(tile.isEmpty());
            // The empty tiles are still placed at points inside the area.
            QVERIFY(area.contains(tile.topLeft()));
        }
        // With no windows at all, layout returns no window tiles.
        QVERIFY(SimSpreadLayout::layout({}, {}, QRectF(0, 0, 800, 600)).windows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSimSpreadLayout)
#include "tst_simspreadlayout.moc"
