/*
 * Builds the onboarding footer: a Back button, a row of progress dots and a row of action buttons
 * made from an OnboardingFooter description. display() records the step, repaints the dots and
 * shows or hides Back. It rebuilds the action buttons only when their list differs from the one
 * shown last. Each click, on Back or on an action button, is emitted as actionTriggered with its
 * OnboardingAction. ProgressDots holds a reference to the bar and reads currentStep() from it each
 * time it paints.
 */
#include "onboarding/onboardingfooterbar.h"

#include "onboarding/onboardingbutton.h"
#include "onboarding/onboardingstyle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace Velmora {

namespace {

// One dot per step; the current one in the accent colour.
class ProgressDots : public QWidget
{
public:
    static constexpr int dot = 7;
    static constexpr int spacing = 6;

    explicit ProgressDots(const OnboardingFooterBar &bar)
        : m_bar(bar)
    {
        const int count = int(OnboardingSteps::allCases().size());
        // The width fits every dot and the gaps between them: with five steps, 5 * 7 + 4 * 6 = 59
        // pixels wide and 7 high.
        setFixedSize(count * dot + (count - 1) * spacing, dot);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        int x = 0;
        for (OnboardingStep step : OnboardingSteps::allCases()) {
            // Dots follow the order of allCases(), so the highlighted dot sits at the current
            // step's place in that list.
            painter.setBrush(step == m_bar.currentStep() ? OnboardingStyle::accent() : OnboardingStyle::primary(0.15));
            painter.drawEllipse(QRectF(x, 0, dot, dot));
            x += dot + spacing;
        }
    }

private:
    // The owning bar; the dots are added to the bar's layout, which makes them the bar's child.
    const OnboardingFooterBar &m_bar;
};

} // namespace

OnboardingFooterBar::OnboardingFooterBar(QWidget *parent)
    : QWidget(parent)
    , m_back(new OnboardingButton(OnboardingFooter::backTitle, OnboardingButton::Look::grey))
    , m_dots(new ProgressDots(*this))
    , m_buttonRow(new QHBoxLayout)
{
    m_back->setSymbol(QStringLiteral("chevron.left"));
    // Back always emits goBack; whether it shows is decided for each footer in display().
    connect(m_back, &QAbstractButton::clicked, this, [this] { emit actionTriggered(OnboardingAction::goBack); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(12);
    row->addWidget(m_back);
    row->addSpacing(8);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_buttonRow->setSpacing(12);
    // m_buttonRow has no parent until this line; it goes after the stretch, so the action buttons
    // sit at the trailing edge.
    row->addLayout(m_buttonRow);
}

void OnboardingFooterBar::display(const OnboardingFooter &footer, OnboardingStep step)
{
    // The step and Back's visibility are updated on every call, even when the buttons stay the
    // same.
    m_step = step;
    m_dots->update();
    m_back->setVisible(footer.hasBack);
    // m_footer starts empty, so the first call always builds the buttons; an equal button list
    // keeps the existing widgets rather than recreating them.
    if (m_footer && m_footer->buttons == footer.buttons)
        return;
    m_footer = footer;
    // A button under the pointer may go here; its cursor goes with it.
    for (OnboardingButton *button : std::as_const(m_buttons)) {
        button->hide();
        // The button is hidden now and deleted later, not at once: display() can be reached while
        // one of these buttons is still handling its click.
        button->deleteLater();
    }
    m_buttons.clear();
    for (const OnboardingFooterButton &description : footer.buttons) {
        using Style = OnboardingFooterButton::Style;
        // The plain style wins; otherwise the default button is filled and every other button is
        // grey.
        const OnboardingButton::Look look = description.style == Style::plain ? OnboardingButton::Look::plain
            : description.isDefault                                           ? OnboardingButton::Look::filled
                                                                              : OnboardingButton::Look::grey;
        auto *button = new OnboardingButton(description.title, look);
        button->setEnabled(description.isEnabled);
        // The action is copied into the lambda because `description` lives only for this loop
        // pass.
        const OnboardingAction action = description.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { emit actionTriggered(action); });
        m_buttonRow->addWidget(button);
        m_buttons.append(button);
    }
}

void OnboardingFooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bar material: a shade lighter than the window, with a divider on top.
    painter.fillRect(rect(), QColor(38, 40, 47));
    // The top row, one pixel high, is painted over the fill and forms the divider.
    painter.fillRect(QRect(0, 0, width(), 1), OnboardingStyle::primary(0.1));
}

} // namespace Velmora
