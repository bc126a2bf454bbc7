#pragma once

class QScrollBar;

namespace Velmora {

// The scroller of our dark views: a thin, faint handle with no arrows and
// no track, that stays out of the content's way. `width` in points.
void makeThinScrollBar(QScrollBar &bar, int width);

} // namespace Velmora
