/*
 * Styles a vertical scroll bar with a style sheet: a narrow, rounded, translucent-white handle on
 * a transparent track, width pixels wide, with no arrow buttons.
 */
#include "bar/thinscrollbar.h"

#include <QScrollBar>

namespace Velmora {

void makeThinScrollBar(QScrollBar &bar, int width)
{
    bar.setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: %1px; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); border-radius: 3px; min-height: 28px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                          .arg(width));
}

} // namespace Velmora
