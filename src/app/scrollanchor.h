#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace Velmora {

// Keeps what the person looks at in a scroll area where it is when the
// content above it changes height (a row that grows or shrinks, text that
// wraps anew at another width): the first candidate that begins in the view
// is the anchor, and after each new layout the area scrolls so that the
// anchor is as far from the top of the view as it was. Scrolling, by the
// person or by a program, picks the anchor anew.
class ScrollAnchor : public QObject
{
    Q_OBJECT
public:
    // `area` shows `content`, a widget with a layout.
    explicit ScrollAnchor(QScrollArea &area, QObject *parent = nullptr);

    // A widget the view may be anchored on, inside the area's content.
    void addCandidate(QWidget *widget);

    QWidget *anchor() const { return m_anchor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick();
    void restore();
    int topOf(const QWidget *widget) const;

    QScrollArea &m_area;
    QList<QPointer<QWidget>> m_candidates;
    QPointer<QWidget> m_anchor;
    // The anchor's top edge less the scroll position when it was picked.
    int m_offset = 0;
    bool m_restoring = false;
};

} // namespace Velmora
