/*
 * Draws a rounded card behind a vertical stack of rows and rules a line between each pair of
 * neighbouring rows that are showing. Rows go into a zero-margin, zero-spacing layout and into
 * m_rows. Widgets given to addTrailing join the layout but not m_rows, so they never get a
 * divider. paintEvent reads the rows' geometry, so the lines land where the layout last placed
 * them.
 */
#include "app/settingscard.h"

#include "look/velmorapalette.h"
#include "taskmanager/model/taskmanagerpalette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Velmora {

SettingsCard::SettingsCard(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void SettingsCard::addRow(QWidget *row)
{
    m_layout->addWidget(row);
    m_rows.append(row);
}

void SettingsCard::addTrailing(QWidget *widget)
{
    m_layout->addWidget(widget);
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset puts the one-point outline on pixel centres inside the widget, so no
    // half of it is clipped at the edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(TaskManagerPalette::primary(0.07 / 0.88), 1));
    painter.setBrush(VelmoraPalette::card());
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);

    // Dividers between rows; a hidden row takes its divider with it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(TaskManagerPalette::primary(0.12), 1));
    bool first = true;
    for (const QWidget *row : std::as_const(m_rows)) {
        if (row->isHidden())
            continue;
        // The first visible row gets no line. Each later visible row gets one along its top edge,
        // inset by dividerInset at both ends.
        if (!first) {
            const int y = row->geometry().top();
            painter.drawLine(dividerInset, y, width() - dividerInset - 1, y);
        }
        first = false;
    }
}

} // namespace Velmora
