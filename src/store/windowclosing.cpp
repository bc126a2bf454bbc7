/*
 * Closes another application's window from the picker by pressing its close button through
 * accessibility, then retires the window's card and custom name once the window has gone.
 * closeWindow marks each preview id in m_windowCloseRequests and counts the window's tabs on the
 * background runner. It then either closes at once or asks through the optional confirmation
 * first, and the id is cleared when the close is done, declined or cannot be asked.
 * performWindowClose presses the button and either drops the card at once or marks it closing in
 * the picker. settle then looks for the window every closingAnimationMs, up to settleAttempts
 * times.
 */
#include "store/windowclosing.h"

#include "platform/accessibility.h"
#include "platform/axnames.h"
#include "platform/fileicons.h"
#include "platform/scheduler.h"
#include "platform/waitbudget.h"
#include "platform/workspace.h"
#include "services/axreads.h"
#include "services/messagingtimeoutscope.h"
#include "services/windowpreviewprovider.h"
#include "store/appitem.h"
#include "store/applicationwaits.h"
#include "store/customwindownames.h"
#include "store/taskbartooltip.h"
#include "store/windowcloseconfirmation.h"
#include "store/windowpicker.h"

namespace Velmora {

WindowClosing::WindowClosing(Services services, WindowPicker &picker, CustomWindowNames &names)
    : m_services(std::move(services))
    , m_picker(picker)
    , m_names(names)
    , m_background(m_services.backgroundRunner)
{
}

WindowClosing::~WindowClosing()
{
    // The tab-count reply captures this and touches the members, so any count still running is
    // waited out here.
    m_background.waitForDone();
}

void WindowClosing::closeWindow(const WindowPreviewItem &preview)
{
    const Services &env = m_services;
    // The tooltip goes even when the request is refused below.
    env.tooltip.hide();
    if (!preview.isClosable)
        return;
    // One close per window at a time.
    if (m_windowCloseRequests.contains(preview.id))
        return;
    // The id stays until the close finishes or is declined; isClosing reports it meanwhile.
    m_windowCloseRequests.insert(preview.id);

    WindowPreviewProvider &provider = env.windowPreviews;
    // The element is captured by value for the background thread; the provider is captured by
    // reference, so it must outlive the runner.
    const AXElement element = preview.accessibilityElement;
    m_background.run<std::optional<int>>(
        this, [&provider, element] { return provider.tabCount(element); },
        [this, preview](std::optional<int> tabCount) {
            // No count (the provider could not tell) or a single tab closes without asking; three
            // tabs, say, go on to the confirmation.
            if (!tabCount || *tabCount <= 1) {
                closeConfirmed(preview);
                return;
            }
            m_picker.dismissWindowPicker();
            const Services &env = m_services;
            // Without a way to ask, a window with several tabs stays open:
            // closing it unasked could lose the user's work.
            if (!env.closeConfirmation) {
                m_windowCloseRequests.remove(preview.id);
                return;
            }
            const WindowCloseConfirmation::Text text(*tabCount, m_names.displayTitle(preview));
            QIcon icon;
            if (env.fileIcons) {
                // Our own process takes the own bundle path, another its running application's
                // path; with no path the icon stays a null QIcon.
                const bool own = preview.processIdentifier == env.workspace.currentProcessIdentifier();
                const std::optional<RunningApplication> application = env.workspace.application(preview.processIdentifier);
                const QString path = own ? env.fileIcons->ownBundlePath()
                                         : (application ? application->bundlePath : QString());
                if (!path.isEmpty())
                    icon = AppItem::fileIcon(path, *env.fileIcons);
            }
            env.closeConfirmation->confirm(icon, text, this, [this, preview](bool confirmed) {
                if (confirmed)
                    closeConfirmed(preview);
                else
                    m_windowCloseRequests.remove(preview.id);
            });
        });
}

void WindowClosing::closeConfirmed(const WindowPreviewItem &preview)
{
    // The press's result is not checked: the id is released either way, and settle alone deals
    // with the card.
    performWindowClose(preview);
    m_windowCloseRequests.remove(preview.id);
}

bool WindowClosing::performWindowClose(const WindowPreviewItem &preview)
{
    if (!preview.isClosable)
        return false;
    Accessibility &accessibility = m_services.accessibility;
    {
        // The budget and the timeout scope bound how long a hung application can hold the main
        // thread; the block ends both before the picker is touched.
        const WaitBudget budget(m_services.clock, ApplicationWaits::actionBudgetMs);
        MessagingTimeoutScope scope(accessibility, ApplicationWaits::mainThreadTimeoutSeconds);
        const std::optional<AXElement> button
            = AXReads::element(accessibility, scope.limit(preview.accessibilityElement), AXNames::CloseButton);
        // No button or a failed press returns false and leaves the card as it was.
        if (!button || accessibility.performAction(scope.limit(*button), AXNames::Press) != AXError::Success)
            return false;
    }

    const QString id = preview.id;
    if (m_services.workspace.accessibilityDisplayShouldReduceMotion()) {
        // No motion to play: the card goes with the press. The window may
        // still take a moment to go, and its name waits for that.
        removeClosedWindowPreview(id);
        // The card is already gone, so settle's takeClosing finds nothing and only the name waits
        // on the window.
        settle(preview, 0);
        return true;
    }
    WindowPicker &picker = m_picker;
    // Marking the id closing starts the card's motion; settle's first look comes one motion later.
    picker.setClosingWindowPreviewIDs(QSet<QString>(picker.closingWindowPreviewIDs()) << id);
    m_services.scheduler.scheduleOnce(closingAnimationMs, this, [this, preview] { settle(preview, 0); });
    return true;
}

bool WindowClosing::isGone(const WindowPreviewItem &preview) const
{
    const Services &env = m_services;
    // With a window-server number, gone means the process no longer lists that number.
    if (preview.windowID)
        return !env.windowPreviews.windowServerWindowIDs(preview.processIdentifier).contains(*preview.windowID);
    // A window the window server does not list: ask the element, briefly.
    Accessibility &accessibility = env.accessibility;
    const WaitBudget budget(env.clock, ApplicationWaits::actionBudgetMs);
    MessagingTimeoutScope scope(accessibility, ApplicationWaits::mainThreadTimeoutSeconds);
    const AXError error = accessibility.copyAttributeValue(scope.limit(preview.accessibilityElement), AXNames::Role).error();
    // Only InvalidUIElement counts as gone; a timeout or any other error counts as still open.
    return error == AXError::InvalidUIElement;
}

void WindowClosing::settle(const WindowPreviewItem &preview, int attempt)
{
    const QString id = preview.id;
    if (isGone(preview)) {
        m_names.removeName(id);
        // The card is removed only if it was still marked closing, so a card already dropped under
        // reduced motion is not removed twice.
        if (takeClosing(id))
            removeClosedWindowPreview(id);
        return;
    }
    // The application may still be closing the window, or be asking the user
    // about unsaved changes; a window that stays keeps its card and its name.
    if (attempt + 1 < settleAttempts) {
        m_services.scheduler.scheduleOnce(
            closingAnimationMs, this, [this, preview, attempt] { settle(preview, attempt + 1); });
        return;
    }
    // Out of looks: the closing mark is cleared so the card shows again, and the name is kept.
    takeClosing(id);
}

bool WindowClosing::takeClosing(const QString &previewID)
{
    WindowPicker &picker = m_picker;
    QSet<QString> closing = picker.closingWindowPreviewIDs();
    // An id not marked returns false without writing the picker's set.
    if (!closing.remove(previewID))
        return false;
    picker.setClosingWindowPreviewIDs(closing);
    return true;
}

void WindowClosing::removeClosedWindowPreview(const QString &previewID)
{
    WindowPicker &picker = m_picker;
    QList<WindowPreviewItem> kept = picker.windowPreviews();
    // Every card with that id goes, not just the first.
    kept.removeIf([&](const WindowPreviewItem &preview) { return preview.id == previewID; });
    picker.setWindowPreviews(kept);
    picker.refreshVisibleWindowPreviewsInBackground();
    // The last card gone takes the picker with it.
    if (kept.isEmpty())
        picker.dismissWindowPicker();
}

} // namespace Velmora
