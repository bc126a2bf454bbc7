/*
 * Tests the geometry that places Velmora's own windows and the English spelling it picks.
 * fittedAndCentredFrame is fed a made-up 1440 by 900 display and checked against hand-worked
 * frames in the display's upward coordinates. fitAndCenter is checked to apply that frame to a
 * widget after flipping it into Qt's downward coordinates, and to leave the widget alone without a
 * display. EnglishSpelling::from is checked row by row, and EnglishSpelling::current is shown to
 * stay fixed once read.
 */
#include "app/fitandcenter.h"
#include "app/model/fitandcenter.h"
#include "look/englishspelling.h"

#include <QTest>
#include <QWidget>

using namespace Velmora;

// Registers std::optional<QString> so the spelling rows can carry a missing language or region.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A 1440 by 900 display; `visibleBottom` is where its visible frame starts
// (a Dock below it), the menu bar takes 25 points at the top.
DisplayInfo screen(double visibleBottom)
{
    DisplayInfo info;
    info.displayId = 1;
    info.frame = QRectF(0, 0, 1440, 900);
    // The height is 900 - 25 - visibleBottom: with no Dock the visible frame runs from y 0 to 875,
    // leaving the 25-point menu bar above it.
    info.visibleFrame = QRectF(0, visibleBottom, 1440, 900 - 25 - visibleBottom);
    info.bounds = QRectF(0, 0, 1440, 900);
    return info;
}

} // namespace

class TestOwnWindowLook : public QObject
{
    Q_OBJECT

private slots:
    // Worked for the first row: x = (1440 - 400) / 2 = 520, and y = 466 - 300 / 2 = 316 around the
    // centre of the usable area.
    void fittedAndCentred_data()
    {
        QTest::addColumn<double>("visibleBottom");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("expected");
        // Usable area without a Dock: y 57 to 875 (818 high), centre y 466.
        QTest::newRow("small window, Dock hidden") << 0.0 << QSizeF(400, 300) << QRectF(520, 316, 400, 300);
        // A 1000-point height is cut to the 818 usable points and starts at the bottom of the
        // area, y 57; x stays (1440 - 600) / 2 = 420.
        QTest::newRow("too tall shrinks") << 0.0 << QSizeF(600, 1000) << QRectF(420, 57, 600, 818);
        // Too wide is cut to the full 1440 width at x 0, while y is centred as for the small
        // window.
        QTest::newRow("too wide shrinks") << 0.0 << QSizeF(2000, 300) << QRectF(0, 316, 1440, 300);
        // A Dock taller than the bar: the area starts at the Dock's top.
        QTest::newRow("tall Dock") << 70.0 << QSizeF(400, 300) << QRectF(520, 322.5, 400, 300);
        // A thin Dock under the bar's strip: the strip still counts.
        QTest::newRow("thin Dock") << 30.0 << QSizeF(400, 300) << QRectF(520, 316, 400, 300);
    }
    void fittedAndCentred()
    {
        QFETCH(double, visibleBottom);
        QFETCH(QSizeF, size);
        QFETCH(QRectF, expected);
        // Tall Dock: the area runs from 70 to 875 with centre 472.5, so y = 322.5; a 30-point Dock
        // lies inside the strip ending at 57, so the thin-Dock row expects the no-Dock frame.
        QCOMPARE(fittedAndCentredFrame(size, screen(visibleBottom)), expected);
    }

    void fitAndCenterPlacesAWindowInQtCoordinates()
    {
        // Frameless, so the geometry set and read back belongs to the window itself, with no
        // decorations to offset it.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(10, 10, 400, 300);
        // The third argument is the height used for the flip: Qt y = 900 - (316 + 300) = 284.
        fitAndCenter(window, screen(0), 900);
        // Screen y 316..616 is Qt y 284..584.
        QCOMPARE(window.geometry(), QRect(520, 284, 400, 300));

        // Without a screen the window stays.
        fitAndCenter(window, std::nullopt, 900);
        QCOMPARE(window.geometry(), QRect(520, 284, 400, 300));
    }

    void spelling_data()
    {
        QTest::addColumn<std::optional<QString>>("language");
        QTest::addColumn<std::optional<QString>>("region");
        QTest::addColumn<bool>("american");
        // Wraps a Latin-1 literal as a present optional, so a missing value is written as an empty
        // optional.
        const auto text = [](const char *value) { return std::optional<QString>(QString::fromLatin1(value)); };
        // A language carrying its own region outranks the separate region: en-GB in the US stays
        // British.
        QTest::newRow("en-GB in the US") << text("en-GB") << text("US") << false;
        QTest::newRow("en-US in Britain") << text("en-US") << text("GB") << true;
        QTest::newRow("fr-FR in the US") << text("fr-FR") << text("US") << true;
        // Bare en decides nothing alone: with no region it is British, with PH American; a script
        // subtag does not hide the LR region either.
        QTest::newRow("en alone, no region") << text("en") << std::optional<QString>() << false;
        QTest::newRow("en alone in the Philippines") << text("en") << text("PH") << true;
        QTest::newRow("en_LR with a script") << text("en-Latn-LR") << text("DE") << true;
        // With no language the region alone decides, and with neither the result is British.
        QTest::newRow("no language, Puerto Rico") << std::optional<QString>() << text("PR") << true;
        QTest::newRow("no language, Canada") << std::optional<QString>() << text("CA") << false;
        QTest::newRow("nothing at all") << std::optional<QString>() << std::optional<QString>() << false;
        // Region codes compare exactly.
        QTest::newRow("lower-case region") << std::optional<QString>() << text("us") << false;
    }
    void spelling()
    {
        QFETCH(std::optional<QString>, language);
        QFETCH(std::optional<QString>, region);
        QFETCH(bool, american);
        // from returns a Variant; the row's bool only records whether that Variant is American.
        QCOMPARE(EnglishSpelling::from(language, region) == EnglishSpelling::American, american);
    }

    void spellingIsFixedForTheProcess()
    {
        // current is read first, then the default locale is switched to the opposite variant;
        // reading again must give the same value, so it is settled once for the process.
        const EnglishSpelling::Variant first = EnglishSpelling::current();
        QLocale::setDefault(QLocale(first == EnglishSpelling::American ? "en_GB" : "en_US"));
        QCOMPARE(EnglishSpelling::current(), first);
    }
};

// QTEST_MAIN builds a QApplication, which the widget test needs.
QTEST_MAIN(TestOwnWindowLook)
#include "tst_ownwindowlook.moc"
