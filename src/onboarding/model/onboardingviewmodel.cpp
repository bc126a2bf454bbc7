/*
 * Holds the onboarding page state and steers it from footer actions, the Dock page's buttons and a
 * once-a-second refresh. The constructor resumes the stored step and reads the Dock, and
 * permission signals invalidate the view. appeared() starts the repeating refresh and the
 * destructor cancels it. Each step change is saved, invalidates StepChange and may start the
 * one-shot capture. That capture runs as a chain: shareableContent, then CaptureTarget::choose,
 * then one small image that is discarded.
 */
#include "onboarding/model/onboardingviewmodel.h"

#include "onboarding/model/capturetarget.h"
#include "onboarding/model/onboardingprogress.h"
#include "platform/screencapture.h"
#include "platform/workspace.h"
#include "services/dockposition.h"
#include "store/permissions.h"

#include <QUrl>

namespace Velmora {

const QString OnboardingViewModel::dockSettingsUrl =
    QStringLiteral("x-apple.systempreferences:com.apple.Desktop-Settings.extension");

OnboardingViewModel::OnboardingViewModel(OnboardingEnvironment environment, QObject *parent)
    : ViewModel(environment.scheduler, parent)
    , m_env(std::move(environment))
    , m_step(m_env.progress.resumeStep())
    , m_dockEdge(m_env.dock.current())
    , m_dockAutohides(m_env.dock.isAutohideEnabled())
{
    // Accessibility trust is forwarded to the view through follow; the screen-capture change has
    // its own handler, because that change can also start the one-shot capture.
    follow(&m_env.permissions, &Permissions::isAccessibilityTrustedChanged, PermissionsChange);
    connect(&m_env.permissions, &Permissions::hasScreenCapturePermissionChanged, this,
        &OnboardingViewModel::screenCapturePermissionChanged);
}

OnboardingViewModel::~OnboardingViewModel()
{
    // The repeating job's lambda captures this, so it is cancelled before the view-model goes.
    m_env.scheduler.cancel(m_refreshTimer);
}

bool OnboardingViewModel::isAccessibilityTrusted() const
{
    return m_env.permissions.isAccessibilityTrusted();
}

bool OnboardingViewModel::hasScreenCapturePermission() const
{
    return m_env.permissions.hasScreenCapturePermission();
}

OnboardingFooter OnboardingViewModel::footer() const
{
    return OnboardingFooter::forState({m_step, m_dockEdge, isAccessibilityTrusted(), hasScreenCapturePermission()});
}

void OnboardingViewModel::appeared()
{
    m_env.permissions.refreshPermissions();
    surfaceIfOnScreenRecording();
    // A job id of 0 means no timer yet, so calling appeared again never starts a second refresh.
    if (m_refreshTimer == 0)
        m_refreshTimer = m_env.scheduler.scheduleRepeating(refreshIntervalMs, 0, this, [this] { tick(); });
}

void OnboardingViewModel::tick()
{
    m_env.permissions.refreshPermissions();
    // The Dock is re-read only while its page is shown.
    if (m_step == OnboardingStep::dock)
        refreshDock();
}

void OnboardingViewModel::advance()
{
    if (m_step == OnboardingStep::done)
        return;
    m_isGoingBack = false;
    // The Dock page opens on what the Dock says now.
    if (m_step == OnboardingStep::welcome)
        refreshDock();
    // rawValue + 1 assumes the steps are consecutive; the check for done keeps the result in
    // range, just as the check for welcome does for goBack.
    setStep(OnboardingStep(OnboardingSteps::rawValue(m_step) + 1));
}

void OnboardingViewModel::goBack()
{
    if (m_step == OnboardingStep::welcome)
        return;
    m_isGoingBack = true;
    setStep(OnboardingStep(OnboardingSteps::rawValue(m_step) - 1));
}

void OnboardingViewModel::perform(OnboardingAction action)
{
    switch (action) {
    case OnboardingAction::advance:
        // The main button asks the page again: on the last page it finishes.
        if (m_step == OnboardingStep::done)
            perform(OnboardingAction::finish);
        else
            advance();
        return;
    case OnboardingAction::goBack:
        goBack();
        return;
    case OnboardingAction::openDockSettings: {
        const QUrl url(dockSettingsUrl);
        // An invalid URL is ignored, and nothing is opened.
        if (url.isValid())
            m_env.workspace.openUrl(url);
        return;
    }
    case OnboardingAction::requestAccessibility:
        // The grant shows at the next refresh tick.
        m_env.permissions.askForPermission(AppPermission::accessibility);
        return;
    case OnboardingAction::requestScreenCapture:
        m_env.permissions.requestScreenCapturePermission();
        return;
    case OnboardingAction::finish:
        if (m_env.finish)
            m_env.finish();
        return;
    }
}

void OnboardingViewModel::setStep(OnboardingStep step)
{
    // The same step is not saved again and causes no invalidation or capture trigger.
    if (step == m_step)
        return;
    m_step = step;
    // The step is saved at once, so a later view-model resumes here through resumeStep.
    m_env.progress.saveStep(step);
    invalidate(StepChange);
    // Arriving on the Screen Recording page with permission already granted starts the capture.
    surfaceIfOnScreenRecording();
}

void OnboardingViewModel::refreshDock()
{
    // A default Motion stands for a change found by the refresh, which the page shows at once.
    readDock(Motion());
}

void OnboardingViewModel::readDock(const Motion &motion)
{
    const DockEdge edge = m_env.dock.current();
    const bool autohides = m_env.dock.isAutohideEnabled();
    // When nothing changed, the previous motion is kept and the view is not invalidated.
    if (edge == m_dockEdge && autohides == m_dockAutohides)
        return;
    m_dockEdge = edge;
    m_dockAutohides = autohides;
    // The motion is stored only with a real change, so dockMotion always describes the latest
    // change.
    m_dockMotion = motion;
    invalidate(DockChange);
}

void OnboardingViewModel::dockChoice(DockEdge edge)
{
    m_env.dock.move(edge, true);
    // The page eases into what the person just chose.
    readDock(Motion::easeInOut(dockChangeMs, Motion::Kind::Fade));
}

void OnboardingViewModel::turnOnAutohide()
{
    m_env.dock.enableAutohide();
    readDock(Motion::easeInOut(dockChangeMs, Motion::Kind::Fade));
}

void OnboardingViewModel::setShowingPreviewWithoutPermission(bool without)
{
    if (without == m_isShowingPreviewWithoutPermission)
        return;
    m_isShowingPreviewWithoutPermission = without;
    invalidate(PreviewChange);
}

void OnboardingViewModel::screenCapturePermissionChanged()
{
    invalidate(PermissionsChange);
    surfaceIfOnScreenRecording();
}

void OnboardingViewModel::surfaceIfOnScreenRecording()
{
    // Two conditions are needed: the page must be Screen Recording and permission must be granted;
    // both step changes and permission changes pass through here.
    if (m_step == OnboardingStep::screenRecording && hasScreenCapturePermission())
        surfaceCaptureWarning();
}

void OnboardingViewModel::surfaceCaptureWarning()
{
    // Set before anything else: a second trigger in the same turn starts nothing.
    if (m_hasSurfacedCaptureWarning)
        return;
    m_hasSurfacedCaptureWarning = true;
    m_env.screenCapture.shareableContent(false, true, this,
        [this](std::optional<ShareableContent> content, const QString &) {
            if (content)
                capture(*content);
        });
}

void OnboardingViewModel::capture(const ShareableContent &content)
{
    const std::optional<CaptureTarget> target = CaptureTarget::choose(content, m_env.workspace.currentProcessIdentifier());
    // When no target suits, nothing is captured.
    if (!target)
        return;
    const QSize size(captureSize, captureSize);
    // Only the system's notice matters: the image is dropped, and so is a failure.
    const auto discard = [](const QImage &) {};
    if (target->kind == CaptureTarget::Kind::window)
        m_env.screenCapture.captureWindowImage(target->id, size, {}, this, discard);
    else
        m_env.screenCapture.captureDisplayImage(target->id, size, this, discard);
}

} // namespace Velmora
