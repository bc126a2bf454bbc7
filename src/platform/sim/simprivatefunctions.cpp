/*
 * Simulates a set of private system calls on the shared SimDesktop. Each getter returns an empty
 * function when the desktop marks that name unavailable; otherwise it returns a lambda that reads
 * or changes the desktop when called. Most lambdas first go through failedStatus, which asks the
 * world for an injected failure for that name and process and logs the call with its status. The
 * accessibility window lookup does its own failure check and returns AXError codes, and the
 * remote-token lookup logs only the tokens that find a window. Every lambda captures `this`, so it
 * must not be called after this object is gone.
 */
#include "platform/sim/simprivatefunctions.h"

#include "platform/sim/simdesktop.h"
#include "platform/sim/simoperations.h"

#include <QtEndian>

namespace Velmora::Sim {

namespace {
// A token must be exactly this long: a little-endian pid at byte 0, a magic word at byte 8 and an
// element id at byte 12, whose eight bytes end at byte 20.
constexpr qsizetype RemoteTokenSize = 20;
// Byte offsets inside an event record: the one byte giving its kind, and the little-endian window
// number. Both are only decoded for the log.
constexpr qsizetype EventRecordKindOffset = 8;
constexpr qsizetype EventRecordWindowOffset = 60;
} // namespace

SimPrivateFunctions::SimPrivateFunctions(SimDesktopAccess world)
    : m_desktop(world.desktop())
    , m_world(world)
{
}

bool SimPrivateFunctions::isAvailable(const QString &name) const
{
    return m_desktop.isPrivateFunctionAvailable(name);
}

// An injected failure whose status is 0 still returns a value, so callers test whether a value is
// present, not whether it is zero. A call with no failure is logged with status 0.
std::optional<qint32> SimPrivateFunctions::failedStatus(const QString &name, qint32 pid, const QVariant &detail) const
{
    // Calls that concern no process (the spaces query and the Dock notification) pass pid 0 here.
    const auto failure = m_world.takeFailure(SimOperations::CallPrivateFunction, name, pid);
    const qint32 status = failure ? failure->status : 0;
    m_world.log(name, pid, name, detail, status);
    if (failure)
        return status;
    return std::nullopt;
}

PrivateFunctions::AXUIElementGetWindow SimPrivateFunctions::axUIElementGetWindow() const
{
    if (!isAvailable(AXUIElementGetWindowName))
        return {};
    return [this](const AXElement &element, quint32 *windowNumber) {
        // The failure is checked here rather than through failedStatus because this call reports
        // an AXError, not a status number.
        const auto failure = m_world.takeFailure(SimOperations::CallPrivateFunction, AXUIElementGetWindowName,
                                                   element.processIdentifier());
        AXError result = AXError::Success;
        quint32 number = 0;
        const std::optional<SimNode> node = m_desktop.resolve(element);
        // The checks run in a fixed order: an injected failure wins, then an unknown or dead
        // element, then an element that is not a window. Any error leaves the window number at 0.
        if (failure)
            result = failure->axError;
        else if (!node || !m_desktop.isLive(*node))
            result = AXError::InvalidUIElement;
        else if (node->kind != SimNode::Kind::Window)
            result = AXError::IllegalArgument;
        else
            number = node->window;
        // A null out pointer is accepted, and the call still returns its result.
        if (windowNumber)
            *windowNumber = number;
        m_world.log(AXUIElementGetWindowName, element.processIdentifier(), AXUIElementGetWindowName, number,
                      int(result));
        return result;
    };
}

PrivateFunctions::AXUIElementCreateWithRemoteToken SimPrivateFunctions::axUIElementCreateWithRemoteToken() const
{
    if (!isAvailable(AXUIElementCreateWithRemoteTokenName))
        return {};
    return [this](const QByteArray &token) -> std::optional<AXElement> {
        // Rejecting every other size first keeps the reads at offsets 8 and 12 inside the token.
        if (token.size() != RemoteTokenSize)
            return std::nullopt;
        const auto *bytes = reinterpret_cast<const uchar *>(token.constData());
        const qint32 pid = qFromLittleEndian<qint32>(bytes);
        const quint32 magic = qFromLittleEndian<quint32>(bytes + 8);
        const quint64 id = qFromLittleEndian<quint64>(bytes + 12);
        // Probing runs through hundreds of thousands of ids: only hits are logged.
        if (magic != RemoteTokenMagic)
            return std::nullopt;
        // The pid and the id must match together. A miss returns nothing and leaves no log entry.
        const std::optional<quint32> number = m_desktop.windowForRemoteElement(pid, id);
        if (!number)
            return std::nullopt;
        m_world.log(AXUIElementCreateWithRemoteTokenName, pid, AXUIElementCreateWithRemoteTokenName, *number);
        return m_desktop.windowElement(*number);
    };
}

PrivateFunctions::SLSMainConnectionID SimPrivateFunctions::slsMainConnectionID() const
{
    if (!isAvailable(SLSMainConnectionIDName))
        return {};
    // The only connection that slsCopySpacesForWindows accepts.
    return [] { return MainConnection; };
}

PrivateFunctions::SLSCopySpacesForWindows SimPrivateFunctions::slsCopySpacesForWindows() const
{
    if (!isAvailable(SLSCopySpacesForWindowsName))
        return {};
    return [this](qint32 connection, qint32 selectorMask, const QList<quint32> &windows) -> std::optional<QVariant> {
        QVariantList numbers;
        for (quint32 number : windows)
            numbers.append(number);
        // The failure check and the log come before the argument checks, so a call with a bad
        // connection is still logged.
        if (failedStatus(SLSCopySpacesForWindowsName, 0, numbers))
            return std::nullopt;
        // A wrong connection or an empty selector mask gives no result, the same as an injected
        // failure.
        if (connection != MainConnection || selectorMask == 0)
            return std::nullopt;
        QVariantList spaces;
        // Unknown window numbers are skipped, and each space is listed once, in the order first
        // seen. For example, windows on Space 2, on every Space (0) while Space 3 is current, and
        // again on Space 2 give [2, 3].
        for (quint32 number : windows) {
            if (const std::optional<SimWindow> w = m_desktop.window(number)) {
                const qint64 space = w->space == 0 ? m_desktop.currentSpace() : w->space;
                if (!spaces.contains(space))
                    spaces.append(space);
            }
        }
        return QVariant(spaces);
    };
}

PrivateFunctions::GetProcessForPID SimPrivateFunctions::getProcessForPID() const
{
    if (!isAvailable(GetProcessForPIDName))
        return {};
    return [this](qint32 pid, ProcessSerialNumber *psn) -> qint32 {
        if (const std::optional<qint32> status = failedStatus(GetProcessForPIDName, pid, {}))
            return *status;
        // An unknown pid returns -600 and leaves psn untouched.
        if (!m_desktop.process(pid))
            return ProcessNotFound;
        // The pid goes in the low half of the number, which is where the front-process and
        // event-record calls read it back.
        if (psn)
            *psn = ProcessSerialNumber{0, quint32(pid)};
        return 0;
    };
}

PrivateFunctions::SLPSSetFrontProcessWithOptions SimPrivateFunctions::slpsSetFrontProcessWithOptions() const
{
    if (!isAvailable(SLPSSetFrontProcessWithOptionsName))
        return {};
    return [this](const ProcessSerialNumber &psn, quint32 windowNumber, quint32 options) -> qint32 {
        const qint32 pid = qint32(psn.lowLongOfPSN);
        const QVariantMap detail{{QStringLiteral("window"), windowNumber}, {QStringLiteral("options"), options}};
        if (const std::optional<qint32> status = failedStatus(SLPSSetFrontProcessWithOptionsName, pid, detail))
            return *status;
        // The desktop refusing the front call is also reported as -600.
        return m_desktop.frontProcess(pid, windowNumber, options) ? 0 : ProcessNotFound;
    };
}

PrivateFunctions::SLPSPostEventRecordTo SimPrivateFunctions::slpsPostEventRecordTo(const QString &name) const
{
    // Only the two known names are served. Any other name gives an empty function even if the
    // desktop lists it as available.
    if ((name != SLPSPostEventRecordToName && name != SLPSPostEventRecordToAlternateName) || !isAvailable(name))
        return {};
    return [this, name](const ProcessSerialNumber &psn, const QByteArray &record) -> qint32 {
        QVariantMap detail;
        // The kind and the window are decoded only from records longer than 64 bytes. Shorter ones
        // are logged with their size and bytes alone.
        if (record.size() > EventRecordWindowOffset + 4) {
            const auto *bytes = reinterpret_cast<const uchar *>(record.constData());
            detail.insert(QStringLiteral("kind"), int(bytes[EventRecordKindOffset]));
            detail.insert(QStringLiteral("window"), qFromLittleEndian<quint32>(bytes + EventRecordWindowOffset));
        }
        detail.insert(QStringLiteral("size"), record.size());
        // The bytes as they came, for a test that compares them one by one.
        detail.insert(QStringLiteral("record"), record);
        const qint32 pid = qint32(psn.lowLongOfPSN);
        if (const std::optional<qint32> status = failedStatus(name, pid, detail))
            return *status;
        // The whole record is handed on only when no failure was injected.
        m_desktop.postEventRecord(pid, record);
        return 0;
    };
}

PrivateFunctions::CoreDockSendNotification SimPrivateFunctions::coreDockSendNotification() const
{
    if (!isAvailable(CoreDockSendNotificationName))
        return {};
    return [this](const QString &notification, qint32 argument) {
        // A failed notification changes nothing.
        if (failedStatus(CoreDockSendNotificationName, 0, QVariantMap{{QStringLiteral("notification"), notification},
                                                                      {QStringLiteral("argument"), argument}}))
            return;
        // The Dock spreads out the front application's windows; nothing moves
        // until the person picks one.
        if (notification == QLatin1String("com.apple.expose.front.awake")) {
            // With no frontmost process, no windows are spread.
            if (const std::optional<qint32> front = m_desktop.frontmostPid())
                m_desktop.spreadWindows(*front);
        }
    };
}

} // namespace Velmora::Sim
