/*
 * Computes new frames for the onboarding window. One pure function grows the window downwards when
 * its content is below a minimum size. The other pulls a frame back inside its screen. Both
 * confine the frame to the screen's bar-free area from OwnWindowPlacement. Both return nothing
 * when no change is needed, and they treat differences under `slack` as rounding.
 */
#include "onboarding/model/onboardinggrowth.h"

#include "store/ownwindowplacement.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

std::optional<QRectF> OnboardingGrowth::grownFrame(const QRectF &frame, const QMarginsF &decoration,
    const QSizeF &contentMinimum, const std::optional<DisplayInfo> &screen)
{
    const QSizeF content(frame.width() - decoration.left() - decoration.right(),
        frame.height() - decoration.top() - decoration.bottom());
    // Example: content 400×299.6 with a minimum of 400×300 passes, since 299.6 + 0.5 ≥ 300, so
    // nothing is returned.
    if (content.height() + slack >= contentMinimum.height() && content.width() + slack >= contentMinimum.width())
        return std::nullopt;

    // expandedTo keeps the larger value in each direction, so a dimension that is already big
    // enough never shrinks.
    const QSizeF grownContent = content.expandedTo(contentMinimum);
    double width = grownContent.width() + decoration.left() + decoration.right();
    double height = grownContent.height() + decoration.top() + decoration.bottom();
    double x = frame.x();
    // y is the bottom edge: the top stays, the window grows downwards.
    double y = frame.y() + frame.height() - height;

    if (screen) {
        const QRectF area = OwnWindowPlacement::barFreeArea(*screen);
        height = std::min(height, area.height());
        // height is already capped at the area's height, so the bounds cannot cross: y is no lower
        // than the area's bottom, and the top is no higher than the area's top.
        y = std::min(area.y() + area.height() - height, std::max(y, area.y()));
        // A wider page must not push the window off the screen's side either.
        width = std::min(width, area.width());
        x = std::min(area.x() + area.width() - width, std::max(x, area.x()));
    }
    return QRectF(x, y, width, height);
}

std::optional<QRectF> OnboardingGrowth::keptOnScreen(const QRectF &frame, const std::optional<DisplayInfo> &screen)
{
    if (!screen)
        return std::nullopt;
    const QRectF area = OwnWindowPlacement::barFreeArea(*screen);
    const double width = std::min(frame.width(), area.width());
    const double height = std::min(frame.height(), area.height());
    // std::clamp needs low ≤ high, which holds because width was first capped at the area's width;
    // y works the same way.
    const double x = std::clamp(frame.x(), area.x(), area.x() + area.width() - width);
    const double y = std::clamp(frame.y(), area.y(), area.y() + area.height() - height);
    const QRectF kept(x, y, width, height);
    // If all four values moved by less than slack, the frame already fits and nothing is returned.
    if (std::abs(kept.x() - frame.x()) < slack && std::abs(kept.y() - frame.y()) < slack
        && std::abs(kept.width() - frame.width()) < slack && std::abs(kept.height() - frame.height()) < slack)
        return std::nullopt;
    return kept;
}

} // namespace Velmora
