/*
 * Shows one metric's detail sheet: a title with the metric's symbol painted in front of it, the
 * current or hovered reading and its time, a graph beside a top-usage panel, and a hint line.
 * setMetric stores the metric, clears the hover time, sets the title colour, panel visibility,
 * hint and width, and then calls refresh. refresh builds one MetricDetailSnapshot from the model's
 * history, the hover time and the model's current time, and hands it to the labels, the graph and
 * the panel. It runs on each sampleApplied from the model and on each hover-time change from the
 * graph.
 */
#include "taskmanager/metricdetailwidget.h"

#include "look/symbols.h"
#include "taskmanager/metricgraphwidget.h"
#include "taskmanager/model/metricdetailsnapshot.h"
#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/model/taskmanagerviewmodel.h"
#include "taskmanager/model/taskmanagerviewtexts.h"
#include "taskmanager/taskmanagerstyle.h"
#include "taskmanager/topusagepanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Velmora {

namespace {

// Side of the painted symbol in pixels; the title's indent is derived from it, 22 + 8 = 30, so the
// text starts past the symbol.
constexpr int iconSize = 22;

} // namespace

MetricDetailWidget::MetricDetailWidget(TaskManagerViewModel &model, AppIconCache &icons, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // The content sits on an opaque body of the sheet's colour, inside the
    // rounded corners: a new value, time or list then repaints itself alone,
    // not the sheet, the backdrop and the window beneath them as well.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(28, 28, 28, 28);
    m_body = new QWidget(this);
    m_body->setAutoFillBackground(true);
    QPalette bodyPalette = m_body->palette();
    bodyPalette.setColor(QPalette::Window, TaskManagerPalette::sheet());
    m_body->setPalette(bodyPalette);
    // eventFilter draws the metric's symbol on the body's paint events, so the symbol has no
    // widget of its own.
    m_body->installEventFilter(this);
    frame->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);

    auto *header = new QHBoxLayout;
    m_title = TaskManagerStyle::label(
        QString(), TaskManagerStyle::font(22, QFont::DemiBold), TaskManagerPalette::primary(), m_body);
    m_title->setIndent(iconSize + 8); // the symbol is painted in front
    m_close = new QToolButton(m_body);
    m_close->setIcon(Symbols::icon(QStringLiteral("xmark"), TaskManagerPalette::secondary()));
    m_close->setIconSize(QSize(14, 14));
    m_close->setFixedSize(24, 24);
    m_close->setAutoRaise(true);
    m_close->setAccessibleName(TaskManagerViewText::closeGraph);
    m_close->setToolTip(TaskManagerViewText::closeGraph);
    // Escape presses this button, so it also ends up calling the model's closeMetric.
    m_close->setShortcut(QKeySequence(Qt::Key_Escape));
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    header->addWidget(m_title, 1);
    header->addWidget(m_close);
    column->addLayout(header);

    auto *readout = new QHBoxLayout;
    readout->setSpacing(16);
    m_value = TaskManagerStyle::label(
        QString(), TaskManagerStyle::font(34, QFont::DemiBold), TaskManagerPalette::primary(), m_body);
    m_time = TaskManagerStyle::label(QString(), TaskManagerStyle::font(14), TaskManagerPalette::secondary(), m_body);
    auto *window
        = TaskManagerStyle::label(QString(), TaskManagerStyle::font(13), TaskManagerPalette::secondary(), m_body);
    window->setText(TaskManagerViewText::lastSixtySeconds);
    readout->addWidget(m_value, 0, Qt::AlignBaseline);
    readout->addWidget(m_time, 0, Qt::AlignBaseline);
    readout->addStretch(1);
    readout->addWidget(window, 0, Qt::AlignBaseline);
    column->addLayout(readout);

    auto *graphRow = new QHBoxLayout;
    graphRow->setSpacing(24);
    m_graph = new MetricGraphWidget(m_body);
    m_panel = new TopUsagePanel(icons, m_body);
    graphRow->addWidget(m_graph, 1, Qt::AlignTop);
    graphRow->addWidget(m_panel, 0, Qt::AlignTop);
    column->addLayout(graphRow);

    m_hint = TaskManagerStyle::label(QString(), TaskManagerStyle::font(12), TaskManagerPalette::secondary(), m_body);
    column->addWidget(m_hint);

    // Closing only tells the model; this widget does not hide itself here.
    connect(m_close, &QToolButton::clicked, &m_model, &TaskManagerViewModel::closeMetric);
    connect(&m_model, &TaskManagerViewModel::sampleApplied, this, &MetricDetailWidget::refresh);
    // The hover time is kept for refresh, which passes it to MetricDetailSnapshot::make together
    // with the model's current time.
    connect(m_graph, &MetricGraphWidget::hoverTimeChanged, this, [this](std::optional<double> time) {
        m_hoverTime = time;
        refresh();
    });
}

void MetricDetailWidget::setMetric(const MetricDetail &metric)
{
    m_metric = metric;
    // A hover time left from the previous metric would otherwise be passed to the new metric's
    // first snapshot.
    m_hoverTime.reset();
    m_title->setText(metric.title);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, metric.color);
    m_title->setPalette(palette);
    // The top-usage panel is shown only for metrics that have consumers.
    m_panel->setVisible(metric.consumers != nullptr);
    m_hint->setText(MetricDetailSnapshot::hint(metric));
    // The width is fixed before refresh and adjustSize, so the height is worked out for this
    // metric's width.
    setFixedWidth(MetricDetailSnapshot::width(metric));
    refresh();
    adjustSize();
    // The symbol is painted by the event filter rather than by a child widget, so a new icon or
    // colour needs this repaint.
    m_body->update(); // the metric's symbol
}

void MetricDetailWidget::refresh()
{
    // An empty title means setMetric has not been called yet, so a sampleApplied that arrives
    // first does nothing.
    if (m_metric.title.isEmpty())
        return;
    const QList<SystemSample> &history = m_model.history();
    const MetricDetailSnapshot snapshot = MetricDetailSnapshot::make(m_metric, history, m_hoverTime, m_model.nowMs());
    m_value->setText(snapshot.readout);
    m_time->setText(snapshot.readoutTime.value_or(QString()));
    // The graph and the panel get the same snapshot as the readout, so all three show the same
    // moment.
    m_graph->show(m_metric, history, snapshot);
    m_panel->show(m_metric, snapshot);
}

bool MetricDetailWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The metric's symbol in front of its title, over the body's colour.
    if (watched == m_body && event->type() == QEvent::Paint) {
        QPainter painter(m_body);
        const QRect title = m_title->geometry();
        // Centred on the title's middle: with a centre y of 40, the symbol spans 29 to 51.
        Symbols::draw(painter, m_metric.icon,
            QRectF(title.left(), title.center().y() - iconSize / 2.0, iconSize, iconSize), m_metric.color);
    }
    // The base result lets the body's paint event go on as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace Velmora
