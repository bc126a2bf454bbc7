#include "bar/model/animator.h"
#include "onboarding/dockchoicebutton.h"
#include "onboarding/hoversegmentedpicker.h"
#include "platform/sim/virtualclock.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Velmora;

namespace {

// The controls run their motion on a virtual clock.
struct Controls
{
    Sim::VirtualClock clock;
    Animator animator{clock, clock};
    HoverSegmentedPicker picker{animator, {{false, "With Screen Recording"}, {true, "Without"}}, false};

    // The pointer moved onto `index`'s segment (-1: off the control).
    void point(int index)
    {
        if (index < 0) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&picker, &leave);
            return;
        }
        const QPointF at = picker.segmentRect(index).center();
        QMouseEvent move(QEvent::MouseMove, at, picker.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &move);
    }
    void click(int index)
    {
        const QPoint at = picker.segmentRect(index).center().toPoint();
        QTest::mousePress(&picker, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, at);
    }
};

bool between(qreal value)
{
    return value > 0 && value < 1;
}

} // namespace

class TestOnboardingControls : public QObject
{
    Q_OBJECT
private slots:
    // The card lights up as the pointer comes and dims as it goes, each
    // with an ease-out of 0.12 s.
    void theDockCardsHoverEasesInAndOut()
    {
        Controls c;
        DockChoiceButton card(DockEdge::left, c.animator);
        card.resize(card.sizeHint());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&card, &enter);
        QVERIFY(card.isHovered());
        c.clock.advance(48);
        QVERIFY(between(card.hoverAmount()));
        c.clock.advance(DockChoiceButton::hoverMs);
        QCOMPARE(card.hoverAmount(), 1.0);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&card, &leave);
        QVERIFY(!card.isHovered());
        c.clock.advance(48);
        QVERIFY(between(card.hoverAmount()));
        c.clock.advance(DockChoiceButton::hoverMs);
        QCOMPARE(card.hoverAmount(), 0.0);
    }

    // The highlight follows the pointer from segment to segment with a
    // 0.12 s ease-out and never shows on the selected one.
    void theHighlightEasesBetweenSegments()
    {
        Controls c;
        c.point(1);
        QCOMPARE(c.picker.hovered(), QVariant(true));
        c.clock.advance(48);
        QVERIFY(between(c.picker.highlightAmount(1)));
        c.clock.advance(HoverSegmentedPicker::hoverMs);
        QCOMPARE(c.picker.highlightAmount(1), 1.0);

        // Straight onto the selected segment: the other fades, this one stays dark.
        c.point(0);
        c.clock.advance(48);
        QVERIFY(between(c.picker.highlightAmount(1)));
        QCOMPARE(c.picker.highlightAmount(0), 0.0);
        c.point(1);
        c.clock.advance(HoverSegmentedPicker::hoverMs + 16);
        QCOMPARE(c.picker.highlightAmount(1), 1.0);

        c.point(-1);
        QVERIFY(!c.picker.hovered());
        c.clock.advance(HoverSegmentedPicker::hoverMs + 16);
        QCOMPARE(c.picker.highlightAmount(1), 0.0);
    }

    // A click hands the fill to its segment with a 0.15 s ease-out; a
    // selection set from outside (the page being built) takes it at once.
    void aClickedSegmentTakesTheFillWithAnEaseOut()
    {
        Controls c;
        QSignalSpy chosen(&c.picker, &HoverSegmentedPicker::selectionChanged);
        c.point(1);
        c.clock.advance(HoverSegmentedPicker::hoverMs + 16);
        c.click(1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first(), QVariant(true));
        QVERIFY(c.picker.isSelected(1));
        c.clock.advance(64);
        QVERIFY(between(c.picker.selectionAmount(1)));
        QVERIFY(between(c.picker.selectionAmount(0)));
        c.clock.advance(HoverSegmentedPicker::selectionMs);
        QCOMPARE(c.picker.selectionAmount(1), 1.0);
        QCOMPARE(c.picker.selectionAmount(0), 0.0);
        // The chosen segment lost its highlight as it took the fill.
        QCOMPARE(c.picker.highlightAmount(1), 0.0);

        c.picker.setSelection(false);
        QCOMPARE(c.picker.selectionAmount(0), 1.0);
        QCOMPARE(c.picker.selectionAmount(1), 0.0);
        QCOMPARE(chosen.size(), 2);
    }

    // Assistive tools see one tab per segment and which one is selected,
    // and can choose one by pressing it.
    void theSelectedSegmentIsSelectedForAssistiveTools()
    {
        Controls c;
        QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(&c.picker);
        QVERIFY(picker);
        QCOMPARE(picker->role(), QAccessible::PageTabList);
        QCOMPARE(picker->childCount(), 2);
        const auto selected = [&] {
            QList<bool> states;
            for (int i = 0; i < picker->childCount(); ++i)
                states << bool(picker->child(i)->state().selected);
            return states;
        };
        QAccessibleInterface *without = picker->child(1);
        QCOMPARE(without->role(), QAccessible::PageTab);
        QCOMPARE(without->text(QAccessible::Name), QString("Without"));
        QVERIFY(without->state().selectable);
        QCOMPARE(picker->indexOfChild(without), 1);
        QCOMPARE(selected(), (QList<bool>{true, false}));

        without->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(c.picker.selection(), QVariant(true));
        QCOMPARE(selected(), (QList<bool>{false, true}));
        c.picker.setSelection(false);
        QCOMPARE(selected(), (QList<bool>{true, false}));
    }
};

QTEST_MAIN(TestOnboardingControls)
#include "tst_onboardingcontrols.moc"
