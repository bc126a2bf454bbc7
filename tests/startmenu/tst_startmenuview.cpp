/*
 * Exercises the Start menu widget end to end over a StartMenuWorld. It covers search filtering and
 * its empty state, escape, pinned-tile layout and drag reordering, and the motions of pin changes
 * with their reduce-motion variants. It also covers recent apps, the spelling of the favourites
 * texts, favourite folders, caret placement across repeated popover openings, and a height that
 * follows the display. Most tests build a MenuFixture, switch its animator from instant to timed,
 * and step the shared clock to sample each motion midway and at its end.
 */
#include "bar/instantpopoverwindow.h"
#include "bar/model/animator.h"
#include "startmenu/favouritebutton.h"
#include "startmenu/pinnedappbutton.h"
#include "startmenu/startapplist.h"
#include "startmenu/startapprow.h"
#include "startmenu/startmenusearchfield.h"
#include "startmenu/startmenusidebar.h"
#include "startmenu/startmenuview.h"
#include "startmenuworld.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

Q_DECLARE_METATYPE(Velmora::EnglishSpelling::Variant)

using namespace Velmora;
using namespace Velmora::Test;

namespace {

// The Start menu of display 1 as a widget, over a StartMenuWorld.
struct MenuFixture : StartMenuWorld
{
    // Both animator arguments are the world's clock, so advancing that one clock steps every
    // motion the view runs.
    Animator animator{clock, clock};
    std::unique_ptr<StartMenuView> view;

    explicit MenuFixture(const QStringList &startPins = {},
                         EnglishSpelling::Variant spelling = EnglishSpelling::British)
        : StartMenuWorld({"Archive", "Calendar", "Editor", "Mail", "Notes"}, startPins, spelling)
    {
        // Instant until a test opts into timed motion, so the first build lands completely during
        // settle.
        animator.setInstant(true);
        // The view is shown and settled inside the constructor, so its layout is final before any
        // test code runs.
        view = std::make_unique<StartMenuView>(
            StartMenuEnvironment{*store, displays, folderWorkspace, clock, animator, icons, sections, spelling},
            StartMenuMode::Start, 1);
        view->show();
        settle();
    }

    // Returns a default AppItem when no installed app has that name; the callers pass only names
    // the world installed.
    AppItem installed(const QString &name) const
    {
        for (const AppItem &app : store->installedApps()) {
            if (app.name == name)
                return app;
        }
        return {};
    }

    // The pointer pressed on `tile` and moved `distance` to the right, the
    // button still down.
    static void pressAndDrag(PinnedAppButton *tile, int distance)
    {
        // Presses at the tile's centre, then sends a raw move with the left button in the buttons
        // field and the global position mapped from the tile. No release is sent, so the drag
        // stays under way.
        const QPoint start = tile->tileRect().center().toPoint();
        QTest::mousePress(tile, Qt::LeftButton, {}, start);
        const QPoint to = start + QPoint(distance, 0);
        QMouseEvent move(QEvent::MouseMove, to, tile->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &move);
    }

    // Flattens the app names of every section in model order, so a filter that leaves one app
    // yields a one-element list.
    QStringList listedNames() const
    {
        QStringList names;
        for (const AppSection &section : view->model().sections())
            names << StartMenuWorld::names(section.apps);
        return names;
    }
};

} // namespace

class TestStartMenuView : public QObject
{
    Q_OBJECT
private slots:
    void typingFiltersTheListUntilNoAppsAreFound()
    {
        MenuFixture f;
        f.openMenu();
        QLineEdit *field = f.view->searchField()->field();
        // The clear button stays hidden while the field is empty.
        QVERIFY(!f.view->searchField()->clearButton()->isVisible());
        QTest::keyClicks(field, "ma");
        f.settle();
        QCOMPARE(f.store->searchText(), QString("ma"));
        QCOMPARE(f.listedNames(), QStringList{"Mail"});
        // Expects index 3 of the installed apps, the Mail entry, to have a row in the list.
        QVERIFY(f.view->appList()->rowRect(f.store->installedApps().at(3).id));
        QVERIFY(f.view->searchField()->clearButton()->isVisible());
        QVERIFY(!f.view->showsNoApps());

        // "max" matches no name, which switches the view to the empty state and hides the list
        // area.
        QTest::keyClicks(field, "x");
        f.settle();
        QVERIFY(f.view->showsNoApps());
        QVERIFY(!f.view->listArea()->isVisible());
        // "No apps found" is drawn where the list was: its glyph and text
        // are lighter than the menu's dark background.
        const QImage image = f.view->grab().toImage();
        const QRect area = f.view->listArea()->geometry();
        // Samples every second pixel in both directions inside the list's rectangle and counts
        // those with a grey level above 120. More than 20 light samples shows that something was
        // drawn where the list was.
        int light = 0;
        for (int y = area.top(); y < area.bottom(); y += 2) {
            for (int x = area.left(); x < area.right(); x += 2)
                light += qGray(image.pixel(x, y)) > 120;
        }
        QVERIFY2(light > 20, qPrintable(QString::number(light)));

        // The clear button empties the field and brings the list back.
        QTest::mouseClick(f.view->searchField()->clearButton(), Qt::LeftButton);
        f.settle();
        QCOMPARE(field->text(), QString());
        // Clearing brings all five installed apps back.
        QCOMPARE(f.listedNames().size(), 5);
        QVERIFY(f.view->listArea()->isVisible());
    }

    // The switch between the list and "No apps found" fades, unless the
    // person asked for less motion: then it happens at once.
    void reduceMotionSwitchesWithoutAFade_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("fades") << false;
        QTest::newRow("reduce motion") << true;
    }
    void reduceMotionSwitchesWithoutAFade()
    {
        QFETCH(bool, reduceMotion);
        MenuFixture f;
        // Timed motion, so the fade can be sampled while it runs.
        f.animator.setInstant(false);
        f.animator.setReducesMotion(reduceMotion);
        f.openMenu();
        QTest::keyClicks(f.view->searchField()->field(), "zzz");
        f.settle();
        QVERIFY(f.view->showsNoApps());
        if (reduceMotion) {
            // Under reduce motion the opacity is already zero right after settle, with no clock
            // advance.
            QCOMPARE(f.view->listOpacity(), 0.0);
        } else {
            QVERIFY(f.view->listOpacity() > 0);
            // The extra 20 ms past the fade length lets the final frame land.
            f.clock.advance(StartMenuView::switchFadeMs + 20);
            QCOMPARE(f.view->listOpacity(), 0.0);
        }
        QVERIFY(!f.view->listArea()->isVisible());
    }

    void escapeClosesTheMenuAndClearsTheText()
    {
        MenuFixture f;
        f.openMenu();
        QLineEdit *field = f.view->searchField()->field();
        QTest::keyClicks(field, "note");
        f.settle();
        QTest::keyClick(field, Qt::Key_Escape);
        f.settle();
        QVERIFY(!f.store->flyouts().isStartMenuPresented());
        QCOMPARE(f.store->searchText(), QString());
        QCOMPARE(field->text(), QString());
    }

    void fivePinsLayOutAsFourAndOne()
    {
        MenuFixture f({"Archive", "Calendar", "Editor", "Mail", "Notes"});
        const QList<PinnedAppButton *> tiles = f.view->sidebar()->tiles();
        QCOMPARE(tiles.size(), 5);
        // Tiles 1 to 3 share tile 0's row and step right; tile 4 wraps back to column 0.
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(tiles[i]->y(), tiles[0]->y());
            QVERIFY(tiles[i]->x() > tiles[i - 1]->x());
        }
        QCOMPARE(tiles[4]->x(), tiles[0]->x());
        // The second row starts strictly below the bottom of the first row's tiles.
        QVERIFY(tiles[4]->y() > tiles[0]->y() + tiles[0]->tileRect().height());
        // The name is the tooltip and the accessible name; none is drawn.
        QCOMPARE(tiles[2]->toolTip(), QString("Editor"));
        QCOMPARE(tiles[2]->accessibleName(), QString("Editor"));
        // Once pins exist, the pin hint is no longer among the sidebar texts.
        QVERIFY(!f.view->sidebar()->texts().contains("Right-click an app and choose Pin to Start menu."));
    }

    void aTileDraggedToTheNextColumnSavesTheOrder()
    {
        MenuFixture f({"Archive", "Calendar", "Editor", "Mail", "Notes"});
        f.openMenu();
        PinnedAppButton *archive = f.view->sidebar()->tiles().first();
        // The pitch comes from the model's drag stride. 0.6 of it is past the half-pitch swap
        // point but short of a full cell.
        const qreal pitch = f.view->model().drag().stride().width();
        const QPoint start = archive->tileRect().center().toPoint();
        MenuFixture::pressAndDrag(archive, int(pitch * 0.6));
        f.settle();
        QVERIFY(archive->isDragging());
        // The release is at the same offset as the move, so end sees a committed reorder rather
        // than a click.
        QTest::mouseRelease(archive, Qt::LeftButton, {}, start + QPoint(int(pitch * 0.6), 0));
        f.settle();
        QCOMPARE(StartMenuWorld::names(f.store->startPinnedApps()),
                 QStringList({"Calendar", "Archive", "Editor", "Mail", "Notes"}));
        // The drop opened nothing: the menu stays.
        QVERIFY(f.store->flyouts().isStartMenuPresented());
        // The dragging state ends with the release.
        QVERIFY(!archive->isDragging());
    }

    // The other tiles slide into the order a release would give (0.16 s),
    // the dropped tile settles into its cell (0.14 s), and the dragged one
    // eases into and out of its lifted look (0.12 s). Under reduce motion
    // every one of them lands at once.
    void dragMotionsLandAtOnceUnderReduceMotion_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("animated") << false;
        QTest::newRow("reduce motion") << true;
    }
    void dragMotionsLandAtOnceUnderReduceMotion()
    {
        QFETCH(bool, reduceMotion);
        MenuFixture f({"Archive", "Calendar", "Editor", "Mail", "Notes"});
        f.openMenu();
        f.settle();
        f.animator.setInstant(false);
        f.animator.setReducesMotion(reduceMotion);
        QPointer<PinnedAppButton> archive = f.view->sidebar()->tiles().at(0);
        QPointer<PinnedAppButton> calendar = f.view->sidebar()->tiles().at(1);
        const int firstCell = archive->x();
        const int secondCell = calendar->x();
        // Same 0.6-pitch distance as the reorder test, so the first two tiles swap.
        const int distance = int(f.view->model().drag().stride().width() * 0.6);

        // Between where a motion starts and where it ends, or at its end.
        const auto midway = [&](qreal value, qreal from, qreal to) {
            // In timed mode the value must lie strictly between from and to, because the product
            // of the two differences is negative only then. Example: from 0 to 1, a value of 0.4
            // gives -0.4 × 0.6 < 0. Under reduce motion the value must already equal to.
            return reduceMotion ? value == to : (value - from) * (value - to) < 0;
        };
        MenuFixture::pressAndDrag(archive, distance);
        f.settle();
        // 48 ms falls inside the shortest motion, the 0.12 s lift, so every motion is sampled
        // midway.
        f.clock.advance(48);
        // Calendar slides left toward the cell the dragged tile left.
        QVERIFY2(midway(calendar->x(), secondCell, firstCell), qPrintable(QString::number(calendar->x())));
        QVERIFY(midway(archive->lift(), 0, 1));
        f.clock.advance(400);
        QCOMPARE(calendar->x(), firstCell);
        QCOMPARE(archive->lift(), 1.0);

        const int dropped = archive->x();
        // The dragged tile sits at its first cell plus the drag distance, tracking the pointer
        // exactly.
        QCOMPARE(dropped, firstCell + distance);
        // The tile followed the pointer: it is still over the point pressed.
        QTest::mouseRelease(archive, Qt::LeftButton, {}, archive->tileRect().center().toPoint());
        f.settle();
        QCOMPARE(StartMenuWorld::names(f.store->startPinnedApps()).first(), QString("Calendar"));
        f.clock.advance(48);
        // After the drop, archive glides from where it was dropped into the second cell while its
        // lift eases back to 0.
        QVERIFY2(midway(archive->x(), dropped, secondCell), qPrintable(QString::number(archive->x())));
        QVERIFY(midway(archive->lift(), 1, 0));
        f.clock.advance(400);
        QCOMPARE(archive->x(), secondCell);
        QCOMPARE(archive->lift(), 0.0);
    }

    // A change of the pins on screen settles with a spring: the tile that
    // comes grows in, the one that goes shrinks away, the pins hint fades
    // and the sections below glide. Under reduce motion all of it lands at once.
    void pinChangesSettleWithASpring_data()
    {
        QTest::addColumn<QStringList>("before");
        // Pinned when it is not among `before`, else unpinned.
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("reduceMotion");
        // Each of the four pin changes runs both timed and under reduce motion, giving eight rows.
        for (const bool reduce : {false, true}) {
            const char *mode = reduce ? "reduce motion" : "animated";
            QTest::addRow("pin, %s", mode) << QStringList{"Archive"} << "Calendar" << reduce;
            QTest::addRow("unpin, %s", mode) << QStringList{"Archive", "Calendar"} << "Calendar" << reduce;
            QTest::addRow("first pin, %s", mode) << QStringList{} << "Archive" << reduce;
            QTest::addRow("last unpin, %s", mode) << QStringList{"Archive"} << "Archive" << reduce;
        }
    }
    void pinChangesSettleWithASpring()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, changed);
        QFETCH(bool, reduceMotion);
        MenuFixture f(before);
        f.openMenu();
        f.settle();
        f.animator.setInstant(false);
        f.animator.setReducesMotion(reduceMotion);
        StartMenuSidebar *sidebar = f.view->sidebar();
        const AppItem app = f.installed(changed);
        const bool pinning = !before.contains(changed);
        // The hint fades only when the pin count crosses zero. Example: before {Archive} with
        // Calendar changed is a pin, so no fade; before {Archive} with Archive changed is the last
        // unpin, so it fades.
        const bool hintFades = before.isEmpty() || (before.size() == 1 && !pinning);
        const qreal hintBefore = sidebar->pinsHintOpacity();
        const int heightBefore = sidebar->height();
        // Null when pinning, since the tile does not exist yet; it is fetched again after the
        // command.
        QPointer<PinnedAppButton> tile = sidebar->tile(app.id);

        f.view->model().perform(app,
                                pinning ? StartAppMenu::Command::PinToStart : StartAppMenu::Command::UnpinFromStart);
        f.settle();
        if (pinning)
            tile = sidebar->tile(app.id);
        // After an unpin the sidebar stops listing the tile at once, even though the QPointer may
        // still hold the shrinking widget.
        QVERIFY(pinning ? !tile.isNull() : !sidebar->tile(app.id));
        f.clock.advance(48);
        // A tile already destroyed reads as presence 0.
        const qreal presence = tile ? tile->presence() : 0;
        const qreal hint = sidebar->pinsHintOpacity();
        const int height = sidebar->height();
        f.clock.advance(1000);
        // The hint opacity expected at rest: 0 after any pin, 1 after the last unpin, and 0 after
        // an unpin that leaves pins.
        const qreal hintAfter = pinning ? 0 : (hintFades ? 1 : 0);
        const int heightAfter = sidebar->height();

        if (reduceMotion) {
            QCOMPARE(presence, pinning ? 1.0 : 0.0);
            QCOMPARE(hint, hintAfter);
            QCOMPARE(height, heightAfter);
        } else {
            QVERIFY2(presence > 0 && presence < 1, qPrintable(QString::number(presence)));
            if (hintFades)
                QVERIFY2(hint > 0 && hint < 1, qPrintable(QString::number(hint)));
            // Checked only when the height changes; the 48 ms sample must lie strictly between the
            // starting and final heights.
            if (heightAfter != heightBefore)
                QVERIFY((height - heightBefore) * (height - heightAfter) < 0);
        }
        QCOMPARE(sidebar->pinsHintOpacity(), hintAfter);
        // The hint opacity differs across the command exactly when a fade was expected.
        QCOMPARE(hintBefore != hintAfter, hintFades);
        QCOMPARE(sidebar->texts().contains("Right-click an app and choose Pin to Start menu."), hintAfter > 0);
        // The tile that came is whole; the one that went is gone.
        if (pinning)
            QCOMPARE(tile->presence(), 1.0);
        else
            QVERIFY(tile.isNull());
    }

    void recentAppsShowOnlyWhenThereAreAny()
    {
        MenuFixture f;
        // With no running apps, neither the heading nor any row appears.
        QVERIFY(!f.view->sidebar()->texts().contains("Recent Apps"));
        QVERIFY(f.view->sidebar()->recentRows().isEmpty());

        f.addApp(QStringLiteral("Mail"));
        // One running app, once refreshed, gives one recent row drawn at the recent icon size.
        f.store->refreshRunningApps();
        f.settle();
        QVERIFY(f.view->sidebar()->texts().contains("Recent Apps"));
        QCOMPARE(f.view->sidebar()->recentRows().size(), 1);
        StartAppRow *row = f.view->sidebar()->recentRows().first();
        QCOMPARE(row->app().name, QString("Mail"));
        QCOMPARE(row->iconSize(), StartAppRow::recentIconSize);
    }

    void favouritesFollowTheSpelling_data()
    {
        QTest::addColumn<EnglishSpelling::Variant>("spelling");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("hint");
        QTest::newRow("British") << EnglishSpelling::British << "Favourites"
                                 << "No folders have been added to Finder favourites.";
        QTest::newRow("American") << EnglishSpelling::American << "Favorites"
                                  << "No folders have been added to Finder favorites.";
    }
    void favouritesFollowTheSpelling()
    {
        QFETCH(EnglishSpelling::Variant, spelling);
        QFETCH(QString, heading);
        QFETCH(QString, hint);
        MenuFixture f({}, spelling);
        const QStringList texts = f.view->sidebar()->texts();
        // The exact sidebar texts in order: the pins heading, the pin hint (there are no pins),
        // the favourites heading in the chosen spelling, the source heading and the
        // empty-favourites hint.
        QCOMPARE(texts, QStringList({"Pinned Apps", "Right-click an app and choose Pin to Start menu.", heading,
                                     "From Finder", hint}));
    }

    void aFavouriteClickClosesTheMenuBeforeTheFolderOpens()
    {
        MenuFixture f;
        const QUrl documents = QUrl::fromLocalFile(QStringLiteral("/home/me/Documents"));
        f.folders.setEntries({{documents, QStringLiteral("Documents"), true}});
        QSignalSpy favourites(f.store.get(), &TaskbarStore::finderFavoritesChanged);
        f.openMenu();
        // Favourites arrive after the menu opens, so the test waits up to 5 s for the store's
        // signal.
        QVERIFY(favourites.wait(5000));
        f.settle();
        QCOMPARE(f.view->sidebar()->favouriteButtons().size(), 1);
        QVERIFY(!f.view->sidebar()->texts().contains("No folders have been added to Finder favourites."));

        // Starts true, so the check fails unless the open hook ran while the menu was no longer
        // presented.
        bool menuOpenWhenFolderOpened = true;
        f.folderWorkspace.onOpen = [&] { menuOpenWhenFolderOpened = f.store->flyouts().isStartMenuPresented(); };
        QTest::mouseClick(f.view->sidebar()->favouriteButtons().first(), Qt::LeftButton);
        // Exactly one folder opened: the documents entry.
        QCOMPARE(f.folderWorkspace.opened, QList<QUrl>{documents});
        QVERIFY(!menuOpenWhenFolderOpened);
    }

    // Opened again and again in its popover, the menu gives the search field
    // the caret by its mode every time: the start mode only once the person
    // clicks the field, the search mode at once. Neither what had the
    // keyboard at the last opening nor an activation that comes late changes
    // that.
    void theCaretFollowsTheModeAtEveryOpening_data()
    {
        // The mode travels through the data table as an int and is cast back when the view is
        // built.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("caret");
        QTest::newRow("start") << int(StartMenuMode::Start) << false;
        QTest::newRow("search") << int(StartMenuMode::Search) << true;
    }

    void theCaretFollowsTheModeAtEveryOpening()
    {
        QFETCH(int, mode);
        QFETCH(bool, caret);
        StartMenuWorld world;
        Animator animator{world.clock, world.clock};
        animator.setInstant(true);
        auto *view = new StartMenuView(StartMenuEnvironment{*world.store, world.displays, world.folderWorkspace,
                                                            world.clock, animator, world.icons, world.sections},
                                       StartMenuMode(mode), 1);
        InstantPopoverWindow popover(animator, view, view->sizeHint());
        QLineEdit *field = view->searchField()->field();
        // The window the person was typing in; each closing hands the keyboard back to it.
        QWidget elsewhere;
        // A separate top-level window that holds the keyboard before each opening and must get it
        // back after each closing.
        elsewhere.setGeometry(500, 50, 200, 100);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

        // Six openings run each of the three branches twice: 0 and 3 plain, 1 and 4 with the
        // keyboard taken away and returned, 2 and 5 with a click in the field.
        for (int opening = 0; opening < 6; ++opening) {
            world.openMenu();
            // Anchored to a 40-point rect at (20, 700) and opened from its top edge.
            popover.show(QRectF(20, 700, 40, 40), Qt::TopEdge);
            QTRY_VERIFY(popover.isActiveWindow());
            QVERIFY2(field->hasFocus() == caret, qPrintable(QString::number(opening)));
            if (opening % 3 == 1) {
                // The keyboard went elsewhere and came back only later.
                elsewhere.activateWindow();
                QTRY_VERIFY(elsewhere.isActiveWindow());
                popover.activateWindow();
                QTRY_VERIFY(popover.isActiveWindow());
                // Once the popover is active again, focus must still match the mode.
                QVERIFY2(field->hasFocus() == caret, qPrintable(QString::number(opening)));
            } else if (opening % 3 == 2) {
                // A click in the field takes the keyboard, for this opening only.
                QTest::mouseClick(field, Qt::LeftButton);
                QVERIFY(field->hasFocus());
            }
            // The store dismisses the menu and settles before the popover closes; only then must
            // the keyboard be back with the other window.
            world.store->flyouts().dismissFlyouts();
            world.settle();
            popover.close(false);
            QVERIFY(!popover.isVisible());
            QTRY_VERIFY(elsewhere.isActiveWindow());
        }
    }

    void theHeightFollowsTheDisplay()
    {
        MenuFixture f;
        const qreal before = f.view->model().menuHeight();
        QCOMPARE(f.view->sizeHint().height(), int(before));
        f.desktop.setDisplays({Test::display(1, QRectF(0, 0, 1024, 500))});
        f.settle();
        QVERIFY(f.view->model().menuHeight() < before);
        // The size hint is the model's height truncated to int; a 500-point-tall display gives a
        // shorter menu while the width stays 680.
        QCOMPARE(f.view->sizeHint(), QSize(680, int(f.view->model().menuHeight())));
    }
};

QTEST_MAIN(TestStartMenuView)
#include "tst_startmenuview.moc"
