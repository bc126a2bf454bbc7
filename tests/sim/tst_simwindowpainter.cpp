/*
 * Checks the simulated window painter against the geometry the simulated world reports. The three
 * title-bar buttons must be painted at the centres SimWorld::buttonFrame gives. The title bar
 * carries a colour chosen by the owner's key, and that colour must survive a half-size capture. A
 * folder window fills only its selected row with the selection colour. Each test paints one fixed
 * window with SimWindowPainter::image and probes single pixels, turning global points into image
 * coordinates through pixelAt.
 */
#include "platform/sim/simwindowpainter.h"
#include "platform/sim/simworld.h"

#include <QTest>

using namespace Velmora;
using namespace Velmora::Sim;

namespace {

// Builds the window every test paints: 400 by 300 with its top-left corner at (100, 50). An image
// painted at the bounds' size therefore maps global points one to one once that corner is
// subtracted.
SimWindow window()
{
    SimWindow w;
    w.number = 7;
    w.ownerPid = 400;
    w.bounds = QRectF(100, 50, 400, 300);
    w.title = QStringLiteral("Notes");
    return w;
}

// A point of the window's image, given in global coordinates.
QRgb pixelAt(const QImage &image, const SimWindow &w, const QPointF &global)
{
    // Example: the global point (480, 60) becomes (380, 10) in the image. This only holds for an
    // image painted at the window's own size, which is why the half-size test probes raw pixels
    // instead.
    const QPointF local = global - w.bounds.topLeft();
    // The int conversion truncates rather than rounds, so a centre that falls at x.5 reads the
    // pixel whose index is the whole part.
    return image.pixel(int(local.x()), int(local.y()));
}

} // namespace

class TestSimWindowPainter : public QObject
{
    Q_OBJECT

private slots:
    // Runs the button check once with the owning application active and once inactive, because the
    // expected button colour depends on that flag.
    void buttonsSitWhereTheDesktopSaysTheyAre_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active application") << true;
        QTest::newRow("inactive application") << false;
    }
    void buttonsSitWhereTheDesktopSaysTheyAre()
    {
        QFETCH(bool, active);
        const SimWindow w = window();
        // The third field carries the active flag; owner.key, used below for the title-bar colour,
        // comes from this same owner.
        const SimWindowPainter::Owner owner{QStringLiteral("Notes"), QStringLiteral("com.example.Notes"), active};
        const QImage image = SimWindowPainter::image(w, owner, w.bounds.size().toSize());

        const SimNode::Kind kinds[] = {SimNode::Kind::CloseButton, SimNode::Kind::MinimizeButton,
            SimNode::Kind::ZoomButton};
        // Slots 0, 1 and 2 pair with close, minimize and zoom in that order. An active owner gets
        // a colour per slot; an inactive owner gets the single inactive colour for all three.
        for (int slot = 0; slot < 3; ++slot) {
            const QPointF centre = SimWorld::buttonFrame(w, kinds[slot]).center();
            const QColor expected = active ? SimWindowPainter::buttonColour(slot) : SimWindowPainter::inactiveButtonColour();
            QCOMPARE(pixelAt(image, w, centre), expected.rgb());
        }
        // The title bar in the owner's colour, right of the title.
        const QPointF titleBar(w.bounds.right() - 20, w.bounds.top() + SimWindowPainter::titleBarHeight / 2);
        // The probe sits 20 points in from the right edge and half a title bar down, which is
        // global (480, 50 + titleBarHeight / 2).
        QCOMPARE(pixelAt(image, w, titleBar), SimWindowPainter::titleBarColour(owner.key).rgb());
        // Below the title bar the content starts.
        const QPointF content(w.bounds.right() - 4, w.bounds.top() + SimWindowPainter::titleBarHeight + 4);
        // Only asserts that the content differs from the title-bar colour; it does not pin the
        // content's own colour.
        QVERIFY(pixelAt(image, w, content) != SimWindowPainter::titleBarColour(owner.key).rgb());
    }

    void aScaledCaptureKeepsTheLook()
    {
        const SimWindow w = window();
        const SimWindowPainter::Owner owner{QStringLiteral("Notes"), QStringLiteral("com.example.Notes"), true};
        // Painting at a target size smaller than the bounds scales the whole window. At half size,
        // (190, 7) lies 10 pixels in from the right edge and 7 down, and is still expected to be
        // inside the title bar.
        const QImage half = SimWindowPainter::image(w, owner, QSize(200, 150));
        QCOMPARE(half.size(), QSize(200, 150));
        QCOMPARE(half.pixel(190, 7), SimWindowPainter::titleBarColour(owner.key).rgb());
        // Different applications, different colours.
        QVERIFY(SimWindowPainter::ownerColour(QStringLiteral("com.example.Mail"))
            != SimWindowPainter::ownerColour(QStringLiteral("com.example.Notes")));
    }

    void aFolderWindowHighlightsItsSelectedItem()
    {
        SimWindow w = window();
        w.folderItems = QStringList{QStringLiteral("Mail"), QStringLiteral("Safari"), QStringLiteral("Notes")};
        // Index 1 selects the middle item; rows 0 and 2 are the unselected neighbours checked
        // below.
        w.selectedFolderItem = 1;
        const SimWindowPainter::Owner owner{QStringLiteral("Finder"), QStringLiteral("com.apple.finder"), true};
        const QImage image = SimWindowPainter::image(w, owner, w.bounds.size().toSize());
        // Probed at the right end of each row, clear of the item's tile and name.
        auto rowEnd = [&](int index) {
            // The row rect is in global coordinates, because it is passed through pixelAt, which
            // subtracts the window's corner.
            const QRectF row = SimWindowPainter::folderItemRect(w, index);
            return pixelAt(image, w, QPointF(row.right() - 4, row.center().y()));
        };
        QCOMPARE(rowEnd(1), SimWindowPainter::selectionColour().rgb());
        QVERIFY(rowEnd(0) != SimWindowPainter::selectionColour().rgb());
        QVERIFY(rowEnd(2) != SimWindowPainter::selectionColour().rgb());
    }
};

QTEST_MAIN(TestSimWindowPainter)
#include "tst_simwindowpainter.moc"
