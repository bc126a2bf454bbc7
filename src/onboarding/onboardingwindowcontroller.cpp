/*
 * Opens one onboarding window at a time and tears it down again. show() builds the window, model
 * and view and wires the view's minimum size to the window. It also centres the window on the
 * screen under the pointer, sets the application's activation policy to regular and marks the
 * store open. A second call only brings the existing window forward. A close by the user or
 * through finish() runs windowWillClose(), which releases the window, clears the store flag and
 * sets the accessory policy again. m_progress belongs to the controller and is handed to each
 * model.
 */
#include "onboarding/onboardingwindowcontroller.h"

#include "onboarding/model/onboardingviewmodel.h"
#include "onboarding/onboardingview.h"
#include "onboarding/onboardingwindow.h"
#include "platform/accessibility.h"
#include "platform/displays.h"
#include "platform/ownapplication.h"
#include "platform/screencoordinates.h"
#include "store/ownwindowplacement.h"
#include "store/taskbarstore.h"

namespace Velmora {

OnboardingWindowController::OnboardingWindowController(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(environment)
    , m_progress(m_env.defaults)
{
}

OnboardingWindowController::~OnboardingWindowController()
{
    // The delegate is emptied first, so deleting the window cannot call back into a controller
    // that is being destroyed.
    if (m_window) {
        m_window->setDelegate({});
        delete m_window.data();
    }
}

OnboardingViewModel *OnboardingWindowController::viewModel() const
{
    // The model's QObject parent is the window, so a type search finds it; this returns null while
    // no window is open.
    return m_window ? m_window->findChild<OnboardingViewModel *>() : nullptr;
}

void OnboardingWindowController::show(TaskbarStore &store)
{
    if (m_window) {
        bringForward();
        return;
    }
    m_store = &store;
    // The store is marked open here and cleared again in windowWillClose().
    store.setOnboardingOpen(true);
    m_env.application.setActivationPolicy(ActivationPolicy::Regular);

    auto *window = new OnboardingWindow(&m_env.displays);
    auto *model = new OnboardingViewModel(
        OnboardingEnvironment{
            .permissions = store.permissions(),
            .progress = m_progress,
            .dock = m_env.dock,
            .screenCapture = m_env.screenCapture,
            .workspace = m_env.workspace,
            .scheduler = m_env.scheduler,
            .finish = [self = QPointer(this)] {
                // The QPointer skips finish() if the controller is gone by the time the model
                // calls it.
                if (self)
                    self->finish();
            },
        },
        window);
    // The view starts without a parent; setContentView() adds it to the window's layout, which
    // makes it the window's child.
    auto *view = new OnboardingView(*model, m_env.animator);
    window->setContentView(view);
    // Each new minimum the view reports reaches the window, which grows if needed.
    connect(view, &OnboardingView::contentMinimumSizeChanged, window, &OnboardingWindow::setContentMinSize);
    // These lambdas capture a raw `this`; the destructor and windowWillClose() clear them, so they
    // never run after either.
    window->setDelegate({
        [this] { return windowShouldClose(); },
        [this] { windowWillClose(); },
    });

    // Centred on the screen under the pointer, above the bar.
    const QList<DisplayInfo> screens = m_env.displays.screens();
    const std::optional<DisplayInfo> screen = OwnWindowPlacement::screenUnderPointer(
        screens, m_env.displays.pointerLocation(), m_env.displays.mainScreen());
    // With no screen found, the window keeps its own size and default position.
    if (screen && !screens.isEmpty()) {
        const ScreenCoordinates convert(screens.first().frame.height());
        // The size is fitted and centred in screen coordinates, then converted to Qt's using the
        // first screen's height.
        window->setGeometry(convert.toQt(OwnWindowPlacement::fitAndCenter(QSizeF(window->size()), *screen)));
    }
    // Stored before bringForward(), which reads m_window.
    m_window = window;
    bringForward();
}

void OnboardingWindowController::bringForward()
{
    m_env.application.activateIgnoringOtherApps();
    // A minimized window is restored rather than only shown.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool OnboardingWindowController::windowShouldClose()
{
    // Closing is always allowed; progress is completed only if the process is trusted for
    // accessibility.
    if (m_env.accessibility.isProcessTrusted())
        m_progress.complete();
    return true;
}

void OnboardingWindowController::windowWillClose()
{
    // Released once it has finished closing, never inside its own close handling.
    if (m_window) {
        m_window->setDelegate({});
        // deleteLater() is used because this runs inside the window's own closeEvent.
        m_window->deleteLater();
        m_window.clear();
    }
    if (m_store)
        m_store->setOnboardingOpen(false);
    // The accessory policy comes back, undoing the regular policy set in show().
    m_env.application.setActivationPolicy(ActivationPolicy::Accessory);
}

void OnboardingWindowController::finish()
{
    // Progress is completed even with no window. closeWithoutAsking() skips windowShouldClose()
    // but still runs windowWillClose().
    m_progress.complete();
    if (m_window)
        m_window->closeWithoutAsking();
}

} // namespace Velmora
