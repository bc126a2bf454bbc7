#include "app/scrollanchor.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace Velmora {

ScrollAnchor::ScrollAnchor(QScrollArea &area, QObject *parent)
    : QObject(parent)
    , m_area(area)
{
    QScrollBar *bar = area.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_restoring)
            pick();
    });
    // The area sets its new range once it has resized the content to its
    // new height, which is when a position further down becomes reachable.
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollAnchor::restore);
    if (QWidget *content = area.widget())
        content->installEventFilter(this);
}

void ScrollAnchor::addCandidate(QWidget *widget)
{
    m_candidates.append(widget);
}

int ScrollAnchor::topOf(const QWidget *widget) const
{
    return widget->mapTo(m_area.widget(), QPoint(0, 0)).y();
}

void ScrollAnchor::pick()
{
    // What the person reads is the first candidate that begins in the view;
    // one cut off at the top only while nothing else begins there.
    const QWidget *content = m_area.widget();
    const int position = m_area.verticalScrollBar()->value();
    QWidget *first = nullptr;
    QWidget *cut = nullptr;
    for (const QPointer<QWidget> &candidate : std::as_const(m_candidates)) {
        if (!candidate || !candidate->isVisibleTo(content))
            continue;
        const int top = topOf(candidate);
        if (top >= position) {
            if (!first || top < topOf(first))
                first = candidate;
        } else if (top + candidate->height() > position) {
            if (!cut || top > topOf(cut))
                cut = candidate;
        }
    }
    m_anchor = first ? first : cut;
    m_offset = m_anchor ? topOf(m_anchor) - position : 0;
}

void ScrollAnchor::restore()
{
    if (!m_anchor || !m_anchor->isVisibleTo(m_area.widget())) {
        pick();
        return;
    }
    m_restoring = true;
    m_area.verticalScrollBar()->setValue(topOf(m_anchor) - m_offset);
    m_restoring = false;
}

bool ScrollAnchor::eventFilter(QObject *watched, QEvent *event)
{
    // Something inside changed its size: lay the content out now rather than
    // after this filter, so the anchor is put back before anything is
    // painted at the new layout.
    if (event->type() == QEvent::LayoutRequest && watched == m_area.widget()) {
        if (QLayout *layout = m_area.widget()->layout())
            layout->activate();
        restore();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Velmora
