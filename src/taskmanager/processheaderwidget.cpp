/*
 * Paints the process list's column header and turns left-button releases into sort requests. The
 * cells come from ProcessColumns::layout for the current rect and the titles from ProcessSorting.
 * The sorted column is drawn at full opacity with an up or down chevron after its title, and the
 * others are drawn at 0.75. The header repaints on the list's sortChanged.
 */
#include "taskmanager/processheaderwidget.h"

#include "look/symbols.h"
#include "taskmanager/model/processcolumns.h"
#include "taskmanager/model/processlistviewmodel.h"
#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace Velmora {

ProcessHeaderWidget::ProcessHeaderWidget(ProcessListViewModel &list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&m_list, &ProcessListViewModel::sortChanged, this, qOverload<>(&QWidget::update));
}

QSize ProcessHeaderWidget::sizeHint() const
{
    // Height 35: 10 above, 15 for the text, 10 below; the width is only a hint, since the header
    // expands horizontally.
    return QSize(600, 10 + 15 + 10);
}

void ProcessHeaderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Opaque, so rows scrolling beneath it never show through.
    painter.fillRect(rect(), TaskManagerPalette::window());
    // A faint tint laid over the opaque fill sets the header apart from the rows.
    painter.fillRect(rect(), TaskManagerPalette::primary(0.035));
    const QFont font = TaskManagerStyle::font(11, QFont::DemiBold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const ProcessColumns::Cell &cell : ProcessColumns::layout(rect())) {
        const QString title = ProcessSorting::title(cell.column);
        painter.setPen(TaskManagerPalette::primary(cell.column == m_list.sort() ? 1.0 : 0.75));
        painter.drawText(cell.rect, Qt::AlignLeft | Qt::AlignVCenter, title);
        if (cell.column == m_list.sort()) {
            // The chevron starts 5 px past the title's measured width; its 8 px box is centred by
            // subtracting 4 from the cell's middle.
            const qreal x = cell.rect.left() + metrics.horizontalAdvance(title) + 5;
            Symbols::draw(painter,
                m_list.ascending() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                QRectF(x, cell.rect.center().y() - 4, 8, 8), TaskManagerPalette::primary());
        }
    }
}

void ProcessHeaderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging off the header does not sort.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Points that fall in no column, such as gaps between cells, do nothing.
    if (const auto column = ProcessColumns::columnAt(rect(), event->position().x()))
        m_list.clickColumn(*column);
}

} // namespace Velmora
