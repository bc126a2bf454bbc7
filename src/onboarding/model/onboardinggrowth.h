#pragma once

#include "platform/displayinfo.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace Velmora {

// How the onboarding window grows when a page needs more room than it has:
// the top edge stays where the user sees it and the window grows downwards,
// but it stays on its screen, above the bar's strip, in height and width.
// Frames are in the screen convention (bottom-left origin, y up).
struct OnboardingGrowth {
    // Less than this is rounding, not a page that does not fit.
    static constexpr double slack = 0.5;

    // The new frame, or nothing when the content already has its minimum
    // size in both directions. `decoration` is what the window adds around
    // its content (its title bar); `screen` the screen it is on, if any.
    static std::optional<QRectF> grownFrame(const QRectF &frame, const QMarginsF &decoration,
        const QSizeF &contentMinimum, const std::optional<DisplayInfo> &screen);

    // The frame moved inside the screen's area above the bar, and no taller
    // or wider than it; nothing when it lies inside already. A title bar
    // the window manager adds after the window was placed can push the frame
    // out of that area.
    static std::optional<QRectF> keptOnScreen(const QRectF &frame, const std::optional<DisplayInfo> &screen);
};

} // namespace Velmora
