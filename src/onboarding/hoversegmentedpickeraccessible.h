#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace Velmora {

class HoverSegmentedPicker;

// What assistive tools see of a HoverSegmentedPicker: a list of tabs, one
// per segment, named by its title. The selected segment says so; pressing a
// segment chooses it as a click would.
class HoverSegmentedPickerAccessible : public QAccessibleWidget
{
public:
    explicit HoverSegmentedPickerAccessible(HoverSegmentedPicker *picker);
    ~HoverSegmentedPickerAccessible() override;

    // Makes every picker answer through this class; once per process.
    static void install();

    HoverSegmentedPicker *picker() const;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    // The segments' interfaces, made when first asked for and registered
    // with the accessibility cache, which hands out their ids.
    mutable QHash<int, QAccessible::Id> m_segments;
};

} // namespace Velmora
