/*
 * Checks OnboardingGrowth's two frame calculations against tables of cases on one simulated
 * screen, where y counts upward, so a frame's top edge is y plus height. grownFrame takes a window
 * frame, its title-bar margins, the content's minimum size and an optional display, and returns a
 * new frame only when the content must grow. keptOnScreen returns a frame moved back inside the
 * area above the bar, or nothing when no move is needed. Neither calculation needs a GUI, so the
 * suite runs under QTEST_GUILESS_MAIN.
 */
#include "onboarding/model/onboardinggrowth.h"

#include <QTest>

using namespace Velmora;

// Both optionals go into QTest data columns, which need them registered as metatypes.
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(std::optional<Velmora::DisplayInfo>)

namespace {

// A 1440 by 900 screen whose visible frame leaves out a 25-point menu bar:
// the area above the bar's 57-point strip runs from y 57 to y 875.
DisplayInfo screen()
{
    DisplayInfo display;
    display.displayId = 1;
    display.frame = QRectF(0, 0, 1440, 900);
    display.visibleFrame = QRectF(0, 0, 1440, 875);
    display.bounds = display.frame;
    return display;
}

// 28 points of title bar above the content.
const QMarginsF titleBar(0, 28, 0, 0);

} // namespace

class TestOnboardingGrowth : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the current frame, the content minimum, the display and the expected frame.
    // The kept top is y + height, here 300 + 428 = 728. So the 1-point row grows to height 429 at
    // y 299. The 700-tall row would reach down to y 0, so it is pinned at the strip's edge, y 57,
    // with its top at 785.
    void growsDownwardsAndStaysOnScreen_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("minimum");
        QTest::addColumn<std::optional<DisplayInfo>>("display");
        QTest::addColumn<std::optional<QRectF>>("grown");

        // The frame's content is 540 by 400; its top edge is at y 728.
        const QRectF frame(300, 300, 540, 428);
        const std::optional<DisplayInfo> onScreen = screen();
        // Growth of 0.4 in each direction yields no frame while 1 point does, and a smaller
        // content never shrinks the window.
        QTest::newRow("0.4 larger both ways: nothing") << frame << QSizeF(540.4, 400.4) << onScreen
                                                       << std::optional<QRectF>();
        QTest::newRow("smaller: nothing") << frame << QSizeF(520, 300) << onScreen << std::optional<QRectF>();
        QTest::newRow("1 larger both ways: grows down from a fixed top")
            << frame << QSizeF(541, 401) << onScreen << std::optional(QRectF(300, 299, 541, 429));
        QTest::newRow("taller only") << frame << QSizeF(400, 500) << onScreen
                                     << std::optional(QRectF(300, 200, 540, 528));
        QTest::newRow("would reach into the bar's strip: the top moves up instead")
            << frame << QSizeF(540, 700) << onScreen << std::optional(QRectF(300, 57, 540, 728));
        // The height is capped at 875 - 57 = 818, the whole area above the strip.
        QTest::newRow("taller than the screen: as tall as the area")
            << frame << QSizeF(540, 2000) << onScreen << std::optional(QRectF(300, 57, 540, 818));
        // 1000 + 600 overruns the 1440-wide screen, so x becomes 1440 - 600 = 840.
        QTest::newRow("wider than the screen's right side: moves left")
            << QRectF(1000, 300, 540, 428) << QSizeF(600, 400) << onScreen
            << std::optional(QRectF(840, 300, 600, 428));
        QTest::newRow("wider than the screen: as wide as the screen")
            << frame << QSizeF(2000, 400) << onScreen << std::optional(QRectF(0, 300, 1440, 428));
        // Without a display nothing limits the size: the top stays at 728, so a frame 900 + 28 =
        // 928 tall starts at y -200.
        QTest::newRow("on no screen: grows without limit")
            << frame << QSizeF(2000, 900) << std::optional<DisplayInfo>()
            << std::optional(QRectF(300, -200, 2000, 928));
    }
    void growsDownwardsAndStaysOnScreen()
    {
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, minimum);
        QFETCH(std::optional<DisplayInfo>, display);
        QFETCH(std::optional<QRectF>, grown);
        QCOMPARE(OnboardingGrowth::grownFrame(frame, titleBar, minimum, display), grown);
    }

    // A title bar the window manager adds after the window was placed makes
    // its frame reach past the area (over the menu bar, into the bar's
    // strip): the frame goes back inside, shrunk where it is too tall.
    void aFrameGrownByItsTitleBarGoesBackOnScreen_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<std::optional<DisplayInfo>>("display");
        QTest::addColumn<std::optional<QRectF>>("kept");
        const std::optional<DisplayInfo> onScreen = screen();
        QTest::newRow("inside: nothing") << QRectF(300, 300, 540, 428) << onScreen << std::optional<QRectF>();
        // 56.6 lies 0.4 below the 57 floor and is left alone. In the next row 400 + 500 = 900
        // passes the visible top of 875, so that frame moves down to y 375.
        QTest::newRow("less than half a point out: nothing")
            << QRectF(300, 56.6, 540, 428) << onScreen << std::optional<QRectF>();
        QTest::newRow("over the menu bar: down")
            << QRectF(300, 400, 540, 500) << onScreen << std::optional(QRectF(300, 375, 540, 500));
        QTest::newRow("into the bar's strip: up")
            << QRectF(300, 40, 540, 500) << onScreen << std::optional(QRectF(300, 57, 540, 500));
        QTest::newRow("taller than the area: as tall as it")
            << QRectF(300, 52, 540, 846) << onScreen << std::optional(QRectF(300, 57, 540, 818));
        QTest::newRow("on no screen: nothing")
            << QRectF(300, 40, 540, 846) << std::optional<DisplayInfo>() << std::optional<QRectF>();
    }
    void aFrameGrownByItsTitleBarGoesBackOnScreen()
    {
        QFETCH(QRectF, frame);
        QFETCH(std::optional<DisplayInfo>, display);
        QFETCH(std::optional<QRectF>, kept);
        QCOMPARE(OnboardingGrowth::keptOnScreen(frame, display), kept);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingGrowth)
#include "tst_onboardinggrowth.moc"
