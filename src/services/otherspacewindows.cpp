/*
 * Finds accessibility elements for windows on other Spaces and keeps them per process under one
 * mutex. elements narrows the missing window numbers to those on some Space, prunes and merges the
 * process's cached elements, and tries the application's main and focused window. Anything still
 * not found goes to a background search on the pool. That search builds remote tokens for
 * successive identifiers and stores its finds through remember, which drops results whose process
 * has changed since. Each process state is keyed by pid plus launch date, and a mismatch,
 * termination or destruction cancels its search through a shared atomic flag.
 */
#include "services/otherspacewindows.h"

#include "platform/accessibility.h"
#include "platform/axnames.h"
#include "platform/clock.h"
#include "platform/workspace.h"
#include "services/accessibilitywindownumber.h"
#include "services/messagingtimeoutscope.h"
#include "services/servicelabels.h"

#include <QSequentialIterable>
#include <QtEndian>

namespace Velmora {

namespace {

// Accepts a QVariantList or any other sequential container with at least one item; strings and
// byte arrays are excluded so that text never counts as a list, and every other value gives false.
bool isNonEmptyList(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return !value.toList().isEmpty();
    if (value.canConvert<QSequentialIterable>() && value.typeId() != QMetaType::QString
        && value.typeId() != QMetaType::QByteArray) {
        const QSequentialIterable list = value.value<QSequentialIterable>();
        return list.begin() != list.end();
    }
    return false;
}

} // namespace

// Using m_context as the receiver ties the termination connection to this object's lifetime.
OtherSpaceWindows::OtherSpaceWindows(Accessibility &accessibility, const PrivateFunctions &privateFunctions,
    const Clock &clock, AccessibilityWindowNumber &windowNumber, Workspace &workspace)
    : m_accessibility(accessibility)
    , m_privateFunctions(privateFunctions)
    , m_clock(clock)
    , m_windowNumber(windowNumber)
    , m_ownPid(workspace.currentProcessIdentifier())
{
    m_pool.setObjectName(ServiceLabels::OtherSpaceWindowsQueue);
    QObject::connect(&workspace, &Workspace::applicationTerminated, &m_context,
        [this](const RunningApplication &app) { forgetProcess(app); });
}

// Every search is flagged before the pool is joined; without the flags a search would only stop at
// its deadline or its identifier limit, and destruction would stall until then.
OtherSpaceWindows::~OtherSpaceWindows()
{
    {
        QMutexLocker locker(&m_lock);
        for (const ProcessState &state : std::as_const(m_processes)) {
            if (state.search && state.search->cancelled)
                state.search->cancelled->store(true);
        }
    }
    m_pool.waitForDone();
}

// For pid 1234 and identifier 5, bytes 0–3 hold 1234, bytes 4–7 hold zero, bytes 8–11 hold
// tokenMagic and bytes 12–19 hold 5, all little-endian: 4 + 4 + 4 + 8 = 20 bytes.
QByteArray OtherSpaceWindows::remoteToken(qint32 processIdentifier, quint64 elementIdentifier)
{
    QByteArray token(20, '\0');
    char *bytes = token.data();
    qToLittleEndian<qint32>(processIdentifier, bytes);
    qToLittleEndian<quint32>(0, bytes + 4);
    qToLittleEndian<quint32>(tokenMagic, bytes + 8);
    qToLittleEndian<quint64>(elementIdentifier, bytes + 12);
    return token;
}

// Resolves the private functions once per object, on whichever thread needs them first; any of
// them may come back empty, so callers check before use.
void OtherSpaceWindows::lookUpFunctions()
{
    std::call_once(m_lookupOnce, [this] {
        m_mainConnection = m_privateFunctions.slsMainConnectionID();
        m_copySpaces = m_privateFunctions.slsCopySpacesForWindows();
        m_createWithRemoteToken = m_privateFunctions.axUIElementCreateWithRemoteToken();
    });
}

// Without the private functions no window counts as on a Space, so elements wants nothing and
// returns no elements.
bool OtherSpaceWindows::isOnASpace(quint32 windowNumber)
{
    if (!m_mainConnection || !m_copySpaces)
        return false;
    const auto spaces = m_copySpaces(m_mainConnection(), spacesSelectorMask, { windowNumber });
    return spaces && isNonEmptyList(*spaces);
}

// The caller must hold m_lock. Because a stale entry's search is cancelled here, that run stops
// early, and its later remember and isRunning update miss because the key no longer matches.
OtherSpaceWindows::ProcessState &OtherSpaceWindows::stateLocked(const ProcessKey &key)
{
    auto it = m_processes.find(key.pid);
    if (it != m_processes.end() && it->key != key) {
        if (it->search && it->search->cancelled)
            it->search->cancelled->store(true);
        m_processes.erase(it);
        it = m_processes.end();
    }
    if (it == m_processes.end())
        it = m_processes.insert(key.pid, ProcessState { key, {}, std::nullopt });
    return *it;
}

std::optional<quint32> OtherSpaceWindows::wantedNumber(const AXElement &element, const QSet<quint32> &wanted)
{
    const auto number = m_windowNumber.windowNumber(element);
    if (number && wanted.contains(*number))
        return number;
    return std::nullopt;
}

QList<AXElement> OtherSpaceWindows::elements(const RunningApplication &application,
    const QHash<quint32, AXElement> &listed, const QSet<quint32> &missing, const QSet<quint32> &existing,
    const AXElement &applicationElement)
{
    const ProcessKey key { application.processIdentifier, application.launchDateMs };
    if (key.pid == m_ownPid)
        return {};
    lookUpFunctions();

    // Only missing windows that the window server places on some Space are sought; the others are
    // left out of the result.
    QSet<quint32> wanted;
    for (quint32 number : missing) {
        if (isOnASpace(number))
            wanted.insert(number);
    }

    QHash<quint32, AXElement> found;
    {
        QMutexLocker locker(&m_lock);
        ProcessState &state = stateLocked(key);
        QHash<quint32, AXElement> kept;
        // A closed window's element goes; one merely not wanted this time stays.
        for (auto it = state.knownElements.cbegin(); it != state.knownElements.cend(); ++it) {
            if (wanted.contains(it.key()) || existing.contains(it.key()))
                kept.insert(it.key(), it.value());
        }
        // Listed elements replace kept ones with the same number, so the element the application
        // reports itself wins.
        kept.insert(listed);
        state.knownElements = kept;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (wanted.contains(it.key()))
                found.insert(it.key(), it.value());
        }
    }
    // The cache is updated above even when nothing is wanted, so elements of closed windows are
    // still pruned.
    if (wanted.isEmpty())
        return {};

    // Each attribute is read only while some wanted window is unfound: with two windows wanted and
    // one cached, the main window is read, and if it is the other wanted one the focused window is
    // never read.
    for (const QLatin1String attribute : { AXNames::MainWindow, AXNames::FocusedWindow }) {
        if (found.size() >= wanted.size())
            break;
        const auto element = m_accessibility.copyAttributeValue(applicationElement, attribute).valueOr({}).toElement();
        if (!element)
            continue;
        if (const auto number = wantedNumber(*element, wanted))
            found.insert(*number, *element);
    }

    // Cached now, so a later listing gets these elements without another search.
    remember(found, key);

    QSet<quint32> notFound = wanted;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        notFound.remove(it.key());
    if (!notFound.isEmpty())
        search(notFound, key);

    return found.values();
}

void OtherSpaceWindows::remember(const QHash<quint32, AXElement> &found, const ProcessKey &key)
{
    if (found.isEmpty())
        return;
    QMutexLocker locker(&m_lock);
    const auto it = m_processes.find(key.pid);
    // A result for a process that has ended since is of no use to its successor.
    if (it == m_processes.end() || it->key != key)
        return;
    it->knownElements.insert(found);
}

void OtherSpaceWindows::search(const QSet<quint32> &windowIDs, const ProcessKey &key)
{
    std::shared_ptr<std::atomic_bool> cancelled;
    {
        QMutexLocker locker(&m_lock);
        ProcessState &state = stateLocked(key);
        // At most one search per process runs at a time. A finished search is not repeated when
        // its window set already covers these windows: after {10, 11}, a request for {11} is
        // skipped, but one for {11, 12} starts a new search.
        if (state.search) {
            if (state.search->isRunning)
                return;
            if (state.search->windowIDs.contains(windowIDs))
                return;
        }
        // A fresh flag per run tells this run apart from any that later replaces it in the state.
        cancelled = std::make_shared<std::atomic_bool>(false);
        state.search = Search { windowIDs, true, cancelled };
    }

    // The capture of this relies on the destructor joining the pool before the members go.
    m_pool.start([this, windowIDs, key, cancelled] {
        const auto result = searchElements(windowIDs, key.pid, *cancelled);
        remember(result, key);
        QMutexLocker locker(&m_lock);
        const auto it = m_processes.find(key.pid);
        // Only the run whose flag is still the state's current one clears isRunning, so a replaced
        // run leaves the newer state untouched.
        if (it != m_processes.end() && it->key == key && it->search && it->search->cancelled == cancelled)
            it->search->isRunning = false;
    });
}

QHash<quint32, AXElement> OtherSpaceWindows::searchElements(
    const QSet<quint32> &windowIDs, qint32 pid, const std::atomic_bool &cancelled)
{
    QHash<quint32, AXElement> result;
    lookUpFunctions();
    if (!m_createWithRemoteToken)
        return result;

    // One token buffer is reused, and only the identifier bytes at offset 12 change per probe,
    // from 0 up to identifierLimit - 1.
    QByteArray token = remoteToken(pid, 0);
    const qint64 deadline = m_clock.monotonicMs() + searchDeadlineMs;
    for (quint64 identifier = 0; identifier < identifierLimit; ++identifier) {
        // Checked on every identifier: one slow answer must not carry the
        // search a thousand identifiers past its deadline.
        if (cancelled.load() || m_clock.monotonicMs() > deadline)
            break;
        qToLittleEndian<quint64>(identifier, token.data() + 12);
        const auto element = m_createWithRemoteToken(token);
        if (!element)
            continue;
        // Each created element is a separate reference, so its own messaging time-out is lowered
        // before the role is read.
        MessagingTimeoutScope scope(m_accessibility, probeMessagingTimeoutSeconds);
        scope.limit(*element);
        const auto role = m_accessibility.copyAttributeValue(*element, AXNames::Role).valueOr({}).toString();
        // Elements that are not windows, and reads that return no role, are skipped.
        if (role.value_or(QString()) != AXNames::WindowRole)
            continue;
        if (const auto number = wantedNumber(*element, windowIDs)) {
            result.insert(*number, *element);
            // Stops as soon as every wanted window is found, instead of probing the rest of the
            // identifiers.
            if (result.size() >= windowIDs.size())
                break;
        }
    }
    return result;
}

void OtherSpaceWindows::forgetProcess(const RunningApplication &application)
{
    const ProcessKey key { application.processIdentifier, application.launchDateMs };
    QMutexLocker locker(&m_lock);
    const auto it = m_processes.find(key.pid);
    if (it == m_processes.end() || it->key != key)
        return;
    // Setting the flag only makes the running search stop at its next identifier; whatever it
    // returns is then dropped by remember, because the state is gone.
    if (it->search && it->search->cancelled)
        it->search->cancelled->store(true);
    m_processes.erase(it);
}

bool OtherSpaceWindows::waitForSearches(int timeoutMs)
{
    return m_pool.waitForDone(timeoutMs);
}

} // namespace Velmora
