/*
 * Presents each HoverSegmentedPicker to assistive tools as a tab list that has one child interface
 * per segment. install() registers a factory once, and that factory builds a
 * HoverSegmentedPickerAccessible for any picker object. The list interface creates segment
 * interfaces only when child() first asks for one. It registers them with QAccessible's cache,
 * keeps their ids by index and deletes them when it is destroyed. Each segment keeps a guarded
 * pointer to its picker and its index, and it answers name, geometry, selection and the press
 * action through the picker's public methods.
 */
#include "onboarding/hoversegmentedpickeraccessible.h"

#include "onboarding/hoversegmentedpicker.h"

#include <QPointer>
#include <QWindow>

namespace Velmora {

namespace {

// One segment: it has no object of its own, so it answers for its picker
// and its index there.
class SegmentAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SegmentAccessible(HoverSegmentedPicker *picker, int index)
        : m_picker(picker)
        , m_index(index)
    {
    }

    // A segment is valid only while the picker exists and its index is below the picker's count;
    // every other answer checks this first.
    bool isValid() const override { return m_picker && m_index < m_picker->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    // Going through the factory gives the picker's HoverSegmentedPickerAccessible, so a segment's
    // parent is its tab list.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_picker); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        // Only the name has text; any other kind, and an invalid segment, gives an empty string.
        return kind == QAccessible::Name && isValid() ? m_picker->title(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // segmentRect is in the picker's coordinates and toAlignedRect rounds it outward; only the
        // top-left is mapped, because accessibility rects are in global coordinates and the size
        // does not change.
        const QRect local = m_picker->segmentRect(m_index).toAlignedRect();
        return QRect(m_picker->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // An invalid segment reports the invalid flag and nothing else.
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_picker->isSelected(m_index);
        state.invisible = !m_picker->isVisible();
        state.disabled = !m_picker->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; any other type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Unknown action names, invalid segments and disabled pickers do nothing; otherwise the
        // press takes the same eased path as a click.
        if (name == pressAction() && isValid() && m_picker->isEnabled())
            m_picker->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // QPointer becomes null when the picker is destroyed, which isValid and window test before
    // using it.
    QPointer<HoverSegmentedPicker> m_picker;
    int m_index;
};

QAccessibleInterface *makeInterface(const QString &, QObject *object)
{
    // Any object that is not a picker gets nullptr, so Qt falls back to its other factories and
    // default interfaces.
    if (auto *picker = qobject_cast<HoverSegmentedPicker *>(object))
        return new HoverSegmentedPickerAccessible(picker);
    return nullptr;
}

} // namespace

HoverSegmentedPickerAccessible::HoverSegmentedPickerAccessible(HoverSegmentedPicker *picker)
    : QAccessibleWidget(picker, QAccessible::PageTabList)
{
}

HoverSegmentedPickerAccessible::~HoverSegmentedPickerAccessible()
{
    // Interfaces registered with the cache are freed through it; each id here came from
    // registerAccessibleInterface in child().
    for (const QAccessible::Id id : std::as_const(m_segments))
        QAccessible::deleteAccessibleInterface(id);
}

void HoverSegmentedPickerAccessible::install()
{
    // A function-local static is initialised once, so calling install again never adds the factory
    // a second time.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

HoverSegmentedPicker *HoverSegmentedPickerAccessible::picker() const
{
    // The static_cast holds because the factory constructs this class only with a picker.
    return static_cast<HoverSegmentedPicker *>(widget());
}

int HoverSegmentedPickerAccessible::childCount() const
{
    return picker()->count();
}

QAccessibleInterface *HoverSegmentedPickerAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Reusing the cached id gives each index exactly one interface, so tools see the same object
    // on every query.
    if (const auto found = m_segments.constFind(index); found != m_segments.cend())
        return QAccessible::accessibleInterface(*found);
    auto *segment = new SegmentAccessible(picker(), index);
    m_segments.insert(index, QAccessible::registerAccessibleInterface(segment));
    return segment;
}

int HoverSegmentedPickerAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Only segments already made by child() are searched; an interface that was never handed out
    // gives -1.
    for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *HoverSegmentedPickerAccessible::childAt(int x, int y) const
{
    // x and y arrive in global coordinates and are mapped into the picker before the hit test; -1
    // from segmentAt means no segment is there.
    const int index = picker()->segmentAt(picker()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

} // namespace Velmora
