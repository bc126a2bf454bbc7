#pragma once

#include "platform/sim/siminstalledapplication.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace Velmora {
class Workspace;
}

namespace Velmora::Sim {
class SimDesktop;
}

namespace Velmora::SimView {

// The modelled desktop's search, as much as a person at the bar needs: the
// search toggle (SimDesktop::searchToggled) opens it in the upper third of
// the main display, a field with a magnifier; what is typed lists the
// installed applications whose names match, best first. Return or a click
// opens the chosen one (started, or brought forward when it runs), the
// arrow keys choose, Escape, a second toggle or a click elsewhere closes it.
// It takes the keyboard while it is open, as the drawn desktop below it
// would otherwise get the keys.
class SearchPanel : public QWidget
{
    Q_OBJECT
public:
    static const QString placeholderText; // "Spotlight Search"

    static constexpr int panelWidth = 640;
    static constexpr int fieldHeight = 56;
    static constexpr int rowHeight = 40;
    static constexpr int maximumRows = 8;
    static constexpr int radius = 12;

    // Applications are opened through `workspace`, so they start as any
    // other launch does and the request is logged.
    SearchPanel(Sim::SimDesktop &desktop, Workspace &workspace, QWidget *parent = nullptr);

    // Opens it empty when closed, closes it when open.
    void toggle();
    void open();

    QString query() const;
    // The applications listed now, best first, and the chosen one (-1: none).
    const QList<Sim::SimInstalledApplication> &results() const { return m_results; }
    int selected() const { return m_selected; }
    QRect rowRect(int index) const;
    // Opens the listed application at `index` and closes the panel.
    void openResult(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void search();
    void fitToResults();
    void select(int index);

    Sim::SimDesktop &m_desktop;
    Workspace &m_workspace;
    QLineEdit *m_field = nullptr;
    QList<Sim::SimInstalledApplication> m_results;
    int m_selected = -1;
};

} // namespace Velmora::SimView
