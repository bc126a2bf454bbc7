/*
 * Tests the pinned-grid drag logic without any widgets. change takes each pointer offset from the
 * press, end interprets the release, and cancel drops a drag. session, isDragging, offset and
 * displayedApps expose the state in between. A drag starts once the straight-line distance reaches
 * 5 points, and only the tile that started it can move or end it. Nothing starts until both the
 * grid width and the cell height are set.
 */
#include "startmenu/model/pinnedgriddrag.h"
#include "support/appitems.h"

#include <QTest>

using namespace Velmora;

namespace {

// Six pins give a row of four and a second row of two. Four columns fit because 3 pitches of 80
// plus one 60-point tile is 300, under 306; a fifth column would need 380.
const QStringList sixPins{"a", "b", "c", "d", "e", "f"};
// A grid 306 points wide with 60-point tiles: a column pitch of 80, a row pitch of 74.
constexpr qreal gridWidth = 306;
constexpr qreal cellHeight = 60;

// Returns a drag with both measurements set. Without the cell height no drag starts, as the
// unmeasured test shows.
PinnedGridDrag measured()
{
    PinnedGridDrag drag;
    drag.setGridWidth(gridWidth);
    drag.setCellHeight(cellHeight);
    return drag;
}

// Builds the item for one id, in the form that change and end take.
AppItem pin(const QString &id)
{
    return Test::appsWithIDs({id}).first();
}

using Kind = PinnedGridDrag::Release::Kind;

} // namespace

// Registers the enum so that QFETCH can carry the release kind as test data.
Q_DECLARE_METATYPE(PinnedGridDrag::Release::Kind)

class TestPinnedGridDrag : public QObject
{
    Q_OBJECT
private slots:
    // One press of a tile: the pointer's path (every point a change), then
    // the release at the last point; whether a drag was under way just
    // before the release.
    void pressAndRelease_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<Kind>("release");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("no movement is a click")
            << "a" << QList<QPointF>{{0, 0}} << false << Kind::Open << QStringList{};
        // 4.9 is below the 5-point threshold, so no session starts and the release opens the tile.
        QTest::newRow("4.9 points starts nothing and opens")
            << "a" << QList<QPointF>{{4.9, 0}} << false << Kind::Open << QStringList{};
        // (3.4, 3.5) is about 4.88 points from the press, so distance is measured along the slant,
        // not per axis.
        QTest::newRow("4.9 points on a slant starts nothing either")
            << "a" << QList<QPointF>{{3.4, 3.5}} << false << Kind::Open << QStringList{};
        // A drag exists from 5 points on and has moved the tile, but a
        // release under 8 points is still a click and commits nothing.
        QTest::newRow("5 points starts a drag, the release still opens")
            << "a" << QList<QPointF>{{3, 4}} << true << Kind::Open << QStringList{};
        // (3, 0) starts nothing; (6, 0) starts the drag, but a release at 6 points is still short
        // enough to open.
        QTest::newRow("6 points opens, the short drag is dropped")
            << "a" << QList<QPointF>{{3, 0}, {6, 0}} << true << Kind::Open << QStringList{};
        // Pin a moves 41 points right, past 40 (half the 80 pitch), so it takes b's cell and b
        // moves to the front.
        QTest::newRow("just over half a pitch right takes the next cell")
            << "a" << QList<QPointF>{{10, 0}, {41, 0}} << true << Kind::Commit
            << QStringList{"b", "a", "c", "d", "e", "f"};
        // b moves exactly 40 left and still reaches a's cell, so the half-pitch boundary itself
        // counts toward the neighbour.
        QTest::newRow("exactly half a pitch left reaches the next cell")
            << "b" << QList<QPointF>{{-10, 0}, {-40, 0}} << true << Kind::Commit
            << QStringList{"b", "a", "c", "d", "e", "f"};
        // 74 is one row pitch. From column 1, one row down is index 5, the last of six, so b ends
        // the list.
        QTest::newRow("one row down from the second pin: the short last row's end")
            << "b" << QList<QPointF>{{0, 74}} << true << Kind::Commit << QStringList{"a", "c", "d", "e", "f", "b"};
        // Any offset past the grid lands on the last index, 5.
        QTest::newRow("far beyond the grid clamps to the last pin")
            << "a" << QList<QPointF>{{5000, 5000}} << true << Kind::Commit << QStringList{"b", "c", "d", "e", "f", "a"};
        // c reaches d's cell and then comes back to 9 points. A drag is still under way, and the
        // release commits the unchanged order.
        QTest::newRow("back to the start cell commits the same order")
            << "c" << QList<QPointF>{{80, 0}, {9, 0}} << true << Kind::Commit << sixPins;
    }
    void pressAndRelease()
    {
        QFETCH(QString, tile);
        QFETCH(QList<QPointF>, path);
        QFETCH(bool, dragging);
        QFETCH(Kind, release);
        QFETCH(QStringList, order);
        PinnedGridDrag drag = measured();
        const QList<AppItem> pins = Test::appsWithIDs(sixPins);
        // Every path point goes through change, and the release uses the last point, so end sees
        // the same offset.
        for (const QPointF &point : path)
            drag.change(pin(tile), point, pins);
        QCOMPARE(drag.isDragging(tile), dragging);
        // session() exists exactly while a drag is under way, and end clears it in every case.
        QCOMPARE(drag.session().has_value(), dragging);
        const PinnedGridDrag::Release result = drag.end(pin(tile), path.last());
        QCOMPARE(result.kind, release);
        QCOMPARE(result.order, order);
        QVERIFY(!drag.session());
    }

    void theDraggedTileFollowsThePointerWhileTheOthersStayInTheirCells()
    {
        PinnedGridDrag drag = measured();
        const QList<AppItem> pins = Test::appsWithIDs(sixPins);
        // 6 points starts the drag but stays in a's cell, so the tile only follows. 50 points
        // crosses half a pitch into b's cell and reorders.
        QCOMPARE(drag.change(pin("a"), {6, 0}, pins), PinnedGridDrag::Move::Follow);
        QCOMPARE(drag.change(pin("a"), {50, 3}, pins), PinnedGridDrag::Move::Reorder);
        // The offset is measured from the tile's new cell: 50 minus the 80 pitch gives -30
        // horizontally, with y unchanged.
        QCOMPARE(drag.offset("a"), QSizeF(50 - 80, 3));
        QCOMPARE(drag.offset("b"), QSizeF(0, 0));
        // displayedApps shows the order a release would give, with b first.
        QCOMPARE(drag.displayedApps(pins).first().id, QString("b"));
        // Another tile's events leave the drag alone.
        QCOMPARE(drag.change(pin("c"), {200, 0}, pins), PinnedGridDrag::Move::None);
        // End for c reports Nothing and leaves a's drag alive.
        QCOMPARE(drag.end(pin("c"), {200, 0}).kind, Kind::Nothing);
        QVERIFY(drag.isDragging("a"));
    }

    void noDragStartsBeforeTheGridIsMeasuredOrForATileNoLongerPinned()
    {
        const QList<AppItem> pins = Test::appsWithIDs(sixPins);
        PinnedGridDrag unmeasured;
        unmeasured.setGridWidth(gridWidth);
        // With no cell height, even 100 points starts nothing. The release at 100 is then Nothing,
        // while one at 7 is Open.
        QCOMPARE(unmeasured.change(pin("a"), {100, 0}, pins), PinnedGridDrag::Move::None);
        QVERIFY(!unmeasured.session());
        QCOMPARE(unmeasured.end(pin("a"), {100, 0}).kind, Kind::Nothing);
        QCOMPARE(unmeasured.end(pin("a"), {7, 0}).kind, Kind::Open);

        PinnedGridDrag drag = measured();
        // An id that is not among the pins cannot start a drag.
        QCOMPARE(drag.change(pin("gone"), {100, 0}, pins), PinnedGridDrag::Move::None);
        QVERIFY(!drag.session());
    }

    void aCancelledDragCommitsNothingAndAnotherTileCanStart()
    {
        PinnedGridDrag drag = measured();
        const QList<AppItem> pins = Test::appsWithIDs(sixPins);
        // 90 points is well past the threshold, so a's drag starts and reorders it past b.
        drag.change(pin("a"), {90, 0}, pins);
        QVERIFY(drag.isDragging("a"));
        drag.cancel();
        // After cancel, the displayed order is the pins exactly as given.
        QCOMPARE(drag.displayedApps(pins), pins);
        // The lost release arriving late finds nothing to commit.
        QCOMPARE(drag.end(pin("a"), {90, 0}).kind, Kind::Nothing);
        // d is at index 3; moving 90 left is more than half a pitch, into c's cell, which swaps c
        // and d.
        drag.change(pin("d"), {-90, 0}, pins);
        QVERIFY(drag.isDragging("d"));
        QCOMPARE(drag.end(pin("d"), {-90, 0}).order, QStringList({"a", "b", "d", "c", "e", "f"}));
    }
};

QTEST_GUILESS_MAIN(TestPinnedGridDrag)
#include "tst_pinnedgriddrag.moc"
