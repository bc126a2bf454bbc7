/*
 * Builds window previews for one application from accessibility. listWindows reads the
 * application's Windows attribute under a messaging time-out and adds elements for windows on
 * other Spaces through OtherSpaceWindows. It then batch-reads each element's attributes, orders
 * the elements by selection priority, and filters and deduplicates them against the window
 * server's entries into WindowPreviewItem values. windowsIfAnswered gives nothing when the
 * application stopped answering part-way. tabCount walks a window's accessibility tree
 * breadth-first to count its tabs, and visiblePreviewIDs tests each non-minimized item against the
 * display bounds and the opaque windows listed before it.
 */
#include "services/windowpreviewprovider.h"

#include "platform/accessibility.h"
#include "platform/axnames.h"
#include "platform/displays.h"
#include "platform/windowlist.h"
#include "platform/workspace.h"
#include "services/messagingtimeoutscope.h"
#include "services/servicelabels.h"
#include "services/windowpreviewid.h"
#include "services/windowvisibility.h"

#include <QQueue>

#include <algorithm>
#include <numeric>

namespace Velmora {

const QString WindowPreviewProvider::untitledWindowTitle = ServiceLabels::UntitledWindowTitle;

namespace {

// windowAttributes reads the values back by position, so this order and the indexes used there
// must change together.
const QStringList &batchAttributes()
{
    static const QStringList attributes { AXNames::Title, AXNames::Subrole, AXNames::Size, AXNames::Main,
        AXNames::Minimized, AXNames::CloseButton };
    return attributes;
}

} // namespace

// Main outweighs the other two combined (4 > 2 + 1), so any main window sorts before every
// non-main one; for example, a standard window with a close button scores 3, and a main window
// with neither scores 4.
int WindowPreviewProvider::WindowAttributes::selectionPriority() const
{
    return (isMain ? 4 : 0) + (subrole == AXNames::StandardWindow ? 2 : 0) + (hasCloseButton ? 1 : 0);
}

WindowPreviewProvider::WindowPreviewProvider(Accessibility &accessibility, const WindowList &windowList,
    const PrivateFunctions &privateFunctions, const Displays &displays, Workspace &workspace, const Clock &clock)
    : m_accessibility(accessibility)
    , m_windowList(windowList)
    , m_displays(displays)
    , m_ownPid(workspace.currentProcessIdentifier())
    , m_windowNumber(accessibility, windowList, privateFunctions)
    , m_otherSpaceWindows(accessibility, privateFunctions, clock, m_windowNumber, workspace)
{
}

// Height is floored at 1 so the division never divides by zero, and the result is floored at 1, so
// every tall window reports 1; for example, 1600×900 gives about 1.78 and 400×800 gives 1.
double WindowPreviewProvider::aspectRatio(const QSizeF &size)
{
    return std::max(size.width() / std::max(size.height(), 1.0), 1.0);
}

QSet<quint32> WindowPreviewProvider::windowServerWindowIDs(qint32 processIdentifier) const
{
    return WindowServerEntries::windowNumbers(m_windowList, processIdentifier);
}

QHash<quint32, QString> WindowPreviewProvider::windowServerTitles() const
{
    return WindowServerEntries::titles(m_windowList);
}

std::optional<quint32> WindowPreviewProvider::accessibilityWindowID(const AXElement &element)
{
    return m_windowNumber.windowNumber(element);
}

// Gives nothing only when the application did not answer (CannotComplete); any other failure, or a
// reply of the wrong length, yields default attributes instead.
std::optional<WindowPreviewProvider::WindowAttributes> WindowPreviewProvider::windowAttributes(const AXElement &element)
{
    WindowAttributes attributes;
    const auto values
        = m_accessibility.copyMultipleAttributeValues(element, batchAttributes(), Accessibility::BatchOptions::None);
    if (values.error() == AXError::CannotComplete)
        return std::nullopt;
    if (!values.ok() || !values.value() || values.value()->size() != size_t(batchAttributes().size()))
        return attributes;
    // Indexes follow the order of batchAttributes.
    const std::vector<AXValue> &v = *values.value();
    attributes.title = v[0].toString();
    attributes.subrole = v[1].toString();
    attributes.size = v[2].toSize();
    attributes.isMain = v[3].toBool().value_or(false);
    attributes.isMinimized = v[4].toBool().value_or(false);
    attributes.hasCloseButton = v[5].toElement().has_value();
    return attributes;
}

// A window counts as missing when the window server has it off screen with a non-empty title and
// the application did not list it. Every entry of the process goes into existing, so that the
// cache keeps elements of open windows that are simply not wanted this time.
QList<AXElement> WindowPreviewProvider::otherSpaceWindows(const RunningApplication &application,
    const QList<AXElement> &listed, const WindowServerEntries::Index &entries, const AXElement &applicationElement)
{
    QHash<quint32, AXElement> listedByNumber;
    for (const AXElement &element : listed) {
        if (const auto number = m_windowNumber.windowNumber(element, &entries))
            listedByNumber.insert(*number, element);
    }
    QSet<quint32> missing;
    QSet<quint32> existing;
    for (const auto &d : entries.descriptors()) {
        existing.insert(d.id);
        if (!d.isOnScreen && !d.title.value_or(QString()).isEmpty() && !listedByNumber.contains(d.id))
            missing.insert(d.id);
    }
    return m_otherSpaceWindows.elements(application, listedByNumber, missing, existing, applicationElement);
}

// The answered flag is discarded, so a listing that got no answer part-way is returned as far as
// it got.
QList<WindowPreviewItem> WindowPreviewProvider::windows(const RunningApplication &application)
{
    bool answered = true;
    return listWindows(application, answered);
}

// Any read that could not complete, whether the Windows read or one element's attributes, turns
// the whole result into nothing rather than a partial list.
std::optional<QList<WindowPreviewItem>> WindowPreviewProvider::windowsIfAnswered(
    const RunningApplication &application, double messagingTimeoutSeconds)
{
    bool answered = true;
    QList<WindowPreviewItem> items = listWindows(application, answered, messagingTimeoutSeconds);
    if (!answered)
        return std::nullopt;
    return items;
}

QList<WindowPreviewItem> WindowPreviewProvider::listWindows(
    const RunningApplication &application, bool &answered, double messagingTimeoutSeconds)
{
    if (!m_accessibility.isProcessTrusted())
        return {};
    // Every element read is limited, the windows too: each is a reference of
    // its own, which would otherwise wait the default.
    MessagingTimeoutScope scope(m_accessibility, messagingTimeoutSeconds);
    // With a time-out of zero or less, elements are used unchanged and keep the default wait.
    const auto limited = [&](const AXElement &element) -> const AXElement & {
        return messagingTimeoutSeconds > 0 ? scope.limit(element) : element;
    };
    const qint32 pid = application.processIdentifier;
    const AXElement applicationElement = limited(m_accessibility.applicationElement(pid));
    const auto windowsValue = m_accessibility.copyAttributeValue(applicationElement, AXNames::Windows);
    // Set once from the Windows read; the per-element reads below can only clear it.
    answered = windowsValue.error() != AXError::CannotComplete;
    const auto listed = windowsValue.valueOr({}).toElementList();
    // An application without a readable window list yields nothing, windows on other Spaces
    // included.
    if (!listed)
        return {};

    const WindowServerEntries::Index entries(WindowServerEntries::descriptors(m_windowList, pid));
    QList<AXElement> elements = *listed;
    // Windows from other Spaces come after the listed ones, and the stable sort below keeps that
    // order among equal priorities.
    elements.append(otherSpaceWindows(application, *listed, entries, applicationElement));

    QList<WindowAttributes> attributes;
    attributes.reserve(elements.size());
    for (const AXElement &element : std::as_const(elements)) {
        // A window whose application stopped answering half-way is left out
        // of the list although it is still there.
        const std::optional<WindowAttributes> read = windowAttributes(limited(element));
        answered = answered && read.has_value();
        attributes.append(read.value_or(WindowAttributes()));
    }

    // Sorting indexes rather than elements keeps elements and attributes aligned. Because the sort
    // is stable, the earlier of two equal-priority elements comes first, and that decides which
    // duplicate of a window number survives below.
    QList<qsizetype> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&attributes](qsizetype a, qsizetype b) {
        return attributes[a].selectionPriority() > attributes[b].selectionPriority();
    });

    QList<WindowPreviewItem> items;
    QSet<quint32> usedNumbers;
    QSet<QString> usedIds;
    QSet<AXElement> listedWithoutNumber;
    for (const qsizetype index : std::as_const(order)) {
        const AXElement &element = elements[index];
        const WindowAttributes &a = attributes[index];
        // Elements whose size is unreadable or below the minimum are dropped.
        if (!a.size || !WindowServerEntries::meetsMinimumSize(a.size->width(), a.size->height()))
            continue;
        const QString title = a.title.value_or(QString()).trimmed();
        // A non-minimized element with an unknown subrole and no close button is dropped;
        // minimized ones are kept whatever their subrole.
        if (!a.isMinimized && a.subrole == AXNames::Unknown && !a.hasCloseButton)
            continue;

        const auto number = m_windowNumber.windowNumber(element, &entries);
        const WindowServerEntries::Descriptor *entry = number ? entries.find(*number) : nullptr;
        // A non-minimized element that matches no window-server entry of this process is dropped;
        // a minimized one may lack an entry and is still listed.
        if (!entry && !a.isMinimized)
            continue;

        QString id;
        if (number) {
            // The first element for a number in priority order wins, and later elements with the
            // same number are skipped.
            if (usedNumbers.contains(*number))
                continue;
            usedNumbers.insert(*number);
            id = WindowPreviewId::forWindow(pid, *number);
        } else {
            // The same element reported twice is one window; two different
            // elements that happen to hash alike must still get distinct ids.
            if (listedWithoutNumber.contains(element))
                continue;
            listedWithoutNumber.insert(element);
            const QString base = WindowPreviewId::forElement(pid, element.hashValue());
            id = base;
            // When the base id is taken, base-2, base-3 and so on are tried until one is free.
            for (int n = 2; usedIds.contains(id); ++n)
                id = base + QLatin1Char('-') + QString::number(n);
        }
        usedIds.insert(id);

        WindowPreviewItem item;
        item.id = id;
        item.processIdentifier = pid;
        item.accessibilityElement = element;
        item.title = title.isEmpty() ? untitledWindowTitle : title;
        item.isMinimized = a.isMinimized;
        item.isMain = a.isMain;
        item.isClosable = a.hasCloseButton;
        if (entry) {
            item.windowID = entry->id;
            item.lastUsedRank = entry->frontToBackIndex;
        } else {
            // Ranks for windows without an entry start at rankWithoutEntry and follow their
            // position in elements, not their sorted position.
            item.lastUsedRank = rankWithoutEntry + index;
        }
        item.aspectRatio = aspectRatio(*a.size);
        items.append(std::move(item));
    }
    return items;
}

// Walks breadth-first over at most tabWalkElementLimit elements; nodes past tabWalkDepthLimit
// still use up that budget. Tab elements are collected without descending into them, and every
// Tabs attribute seen on the way contributes its length. The larger of the two counts is returned,
// or nothing when neither found a tab.
std::optional<int> WindowPreviewProvider::tabCount(const AXElement &window)
{
    struct Entry
    {
        AXElement element;
        int depth = 0;
        bool insideTabGroup = false;
    };
    const auto text = [this](const AXElement &element, QLatin1String attribute) {
        return m_accessibility.copyAttributeValue(element, attribute).valueOr({}).toString().value_or(QString());
    };
    const auto elementList = [this](const AXElement &element, QLatin1String attribute) {
        return m_accessibility.copyAttributeValue(element, attribute).valueOr({}).toElementList();
    };

    QQueue<Entry> queue;
    queue.enqueue({ window, 0, false });
    QList<AXElement> tabs;
    qsizetype largestTabsList = 0;
    int taken = 0;
    while (!queue.isEmpty() && taken < tabWalkElementLimit) {
        const Entry entry = queue.dequeue();
        ++taken;
        const QString role = text(entry.element, AXNames::Role);
        // Web content can hold thousands of nodes and never holds the
        // window's own tabs.
        if (role == AXNames::WebAreaRole || entry.depth > tabWalkDepthLimit)
            continue;
        const QString subrole = text(entry.element, AXNames::Subrole);
        const bool isTab = subrole == AXNames::TabButtonSubrole || role == AXNames::TabRole
            || role == AXNames::TabButtonRole || (entry.insideTabGroup && role == AXNames::RadioButtonRole);
        if (isTab) {
            // The same tab reached twice is counted once.
            if (!tabs.contains(entry.element))
                tabs.append(entry.element);
            continue;
        }
        if (const auto list = elementList(entry.element, AXNames::Tabs))
            largestTabsList = std::max(largestTabsList, list->size());
        const bool childrenInsideTabGroup = entry.insideTabGroup || role == AXNames::TabGroupRole;
        for (const AXElement &child : elementList(entry.element, AXNames::Children).value_or(QList<AXElement>()))
            queue.enqueue({ child, entry.depth + 1, childrenInsideTabGroup });
    }
    // For example, a Tabs list of 3 and 5 distinct tab buttons give 5.
    const qsizetype count = std::max(largestTabsList, tabs.size());
    if (count < 1)
        return std::nullopt;
    return int(count);
}

// Minimized windows are never candidates.
QList<WindowPreviewProvider::VisibilityCandidate> WindowPreviewProvider::visibilityCandidates(
    const QList<WindowPreviewItem> &items)
{
    QList<VisibilityCandidate> candidates;
    for (const WindowPreviewItem &item : items) {
        if (!item.isMinimized)
            candidates.append({ item.id, item.windowID, item.processIdentifier });
    }
    return candidates;
}

// Any failure to read the window list or the displays gives an empty set, as does having no
// candidates.
QSet<QString> WindowPreviewProvider::visiblePreviewIDs(const QList<VisibilityCandidate> &candidates) const
{
    QSet<QString> visible;
    if (candidates.isEmpty())
        return visible;
    const auto entries = m_windowList.copyWindowInfo(WindowList::OnScreenExceptDesktop, WindowList::NoWindow);
    if (!entries)
        return visible;
    const auto displayIds = m_displays.activeDisplayList();
    if (!displayIds)
        return visible;
    QList<QRectF> displays;
    for (quint32 id : *displayIds) {
        if (const auto screen = m_displays.screen(id))
            displays.append(screen->bounds);
    }
    if (displays.isEmpty())
        return visible;

    // Keyed by window and owner; the first candidate for a window is the one tested.
    const auto key = [](quint32 windowID, qint32 pid) { return (quint64(windowID) << 32) | quint32(pid); };
    QHash<quint64, QString> candidateIds;
    for (const VisibilityCandidate &c : candidates) {
        // Items without a window number cannot be matched to the window list and are left out.
        if (c.windowID && !candidateIds.contains(key(*c.windowID, c.processIdentifier)))
            candidateIds.insert(key(*c.windowID, c.processIdentifier), c.id);
    }

    QList<QRectF> occluding;
    for (const WindowListEntry &entry : *entries) {
        const auto number = entry.number();
        const auto owner = entry.ownerPID();
        // The taskbar's own panels and flyouts never hide a window.
        if (!number || !owner || *owner == m_ownPid)
            continue;
        const auto bounds = entry.bounds();
        if (!bounds || bounds->isEmpty())
            continue;
        // A missing alpha counts as opaque; a fully transparent window is neither tested nor
        // counted as hiding anything.
        const double alpha = entry.alpha().value_or(1.0);
        if (alpha <= 0)
            continue;
        const auto candidate = candidateIds.constFind(key(*number, *owner));
        // A candidate is tested only against the windows listed before it, because it joins the
        // occluders only after its own test.
        if (candidate != candidateIds.cend() && WindowVisibility::isVisible(*bounds, displays, occluding))
            visible.insert(*candidate);
        // Only fully opaque windows hide others; a translucent one can be visible itself but never
        // occludes.
        if (alpha >= 1)
            occluding.append(*bounds);
    }
    return visible;
}

} // namespace Velmora
