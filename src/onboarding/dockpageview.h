#pragma once

#include "bar/model/motion.h"
#include "onboarding/model/dockpage.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace Velmora {

class AnimatedValue;
class Animator;
class DockChoiceButton;
class OnboardingButton;
class PageHeader;

// The Dock page: where the Dock is, and one click to move it aside and hide
// it (at the bottom) or to hide it (at a side). Shows one of the three
// states of DockPage; its body is rebuilt only when the state or the edge
// changes. A change that comes with a motion cross-fades from the page as
// it was to the page as it is.
class DockPageView : public QWidget
{
    Q_OBJECT
public:
    explicit DockPageView(Animator &animator, QWidget *parent = nullptr);
    ~DockPageView() override;

    void display(DockEdge edge, bool autohides, const Motion &motion = Motion());
    // How far the page has changed to its state: 1 at rest, from 0 while it
    // cross-fades.
    qreal changeProgress() const;
    DockPage::State state() const { return m_page.state; }
    PageHeader *header() const { return m_header; }
    DockChoiceButton *choice(DockEdge edge) const;
    // "Turn On Auto-hide", shown for a Dock at a side that does not hide.
    OnboardingButton *autohideButton() const { return m_autohideButton; }

signals:
    void choiceMade(Velmora::DockEdge edge);
    void autohideRequested();

private:
    void rebuildBody(DockEdge edge, bool autohides);
    void crossFade(const QPixmap &previous, const Motion &motion);
    void showChange();

    Animator &m_animator;
    PageHeader *m_header;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
    DockPage m_page;
    DockEdge m_edge = DockEdge::bottom;
    bool m_autohides = false;
    bool m_shown = false;
    DockChoiceButton *m_left = nullptr;
    DockChoiceButton *m_right = nullptr;
    OnboardingButton *m_autohideButton = nullptr;
    // The page as it was, over the page as it is, while they cross-fade.
    QLabel *m_previousLook;
    std::unique_ptr<AnimatedValue> m_change;
};

} // namespace Velmora
