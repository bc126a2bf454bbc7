/*
 * Keeps one DesktopBackdrop per display of a simulated desktop, in step with its displays, and
 * repaints them all from one single-shot frame timer when the world or the status item changes.
 * start installs an application-wide event filter that feeds every mouse position into the
 * desktop's pointer. All backdrops share one click catcher: show sets it at once, while hide
 * clears it on a later event-loop turn unless a newer show or hide has bumped the generation
 * counter in between.
 */
#include "simview/desktopbackdrops.h"

#include "platform/sim/simdesktop.h"
#include "platform/sim/simstatusitem.h"
#include "simview/desktopbackdrop.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTimerEvent>

namespace Velmora::SimView {

DesktopBackdrops::DesktopBackdrops(Sim::SimDesktop &desktop, Sim::SimStatusItem *statusItem, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_statusItem(statusItem)
{
}

DesktopBackdrops::~DesktopBackdrops()
{
    // The filter is removed only if start installed it and the application object still exists.
    if (m_started && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void DesktopBackdrops::start()
{
    // Repeated calls do nothing, so the signal connections are made only once.
    if (m_started)
        return;
    m_started = true;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    connect(&m_desktop, &Sim::SimDesktop::worldChanged, this, &DesktopBackdrops::scheduleRepaint);
    connect(&m_desktop, &Sim::SimDesktop::displaysChanged, this, &DesktopBackdrops::syncDisplays);
    if (m_statusItem)
        connect(m_statusItem, &Sim::SimStatusItem::changed, this, &DesktopBackdrops::scheduleRepaint);
    syncDisplays();
    // Keys typed before the first click go to the application in front, as
    // on a desktop that has just come up; when that is Velmora itself (its
    // onboarding has just opened), its own window keeps them.
    const QList<DisplayInfo> displays = m_desktop.displays();
    // The first listed display is taken as the primary one.
    DesktopBackdrop *primary = displays.isEmpty() ? nullptr : backdrop(displays.first().displayId);
    if (primary && m_desktop.frontmostPid() != m_desktop.selfPid())
        primary->activateWindow();
}

DesktopBackdrop *DesktopBackdrops::backdrop(quint32 displayID) const
{
    const auto it = m_backdrops.find(displayID);
    return it == m_backdrops.end() ? nullptr : it->second.get();
}

void DesktopBackdrops::syncDisplays()
{
    QSet<quint32> present;
    for (const DisplayInfo &display : m_desktop.displays()) {
        // Displays with id 0 or empty bounds are skipped, so any backdrop they already had is
        // removed below.
        if (display.displayId == 0 || display.bounds.isEmpty())
            continue;
        present.insert(display.displayId);
        if (DesktopBackdrop *existing = backdrop(display.displayId)) {
            existing->setDisplay(display);
            continue;
        }
        // A new backdrop gets the current status item and catcher so it behaves like the existing
        // ones; lower puts it beneath other windows.
        auto created = std::make_unique<DesktopBackdrop>(m_desktop, display);
        created->setStatusItem(m_statusItem);
        created->setClickCatcher(m_catchClick);
        created->show();
        created->lower();
        m_backdrops.emplace(display.displayId, std::move(created));
    }
    // Backdrops of displays no longer present are erased, which destroys them through their
    // unique_ptr.
    std::erase_if(m_backdrops, [&](const auto &entry) { return !present.contains(entry.first); });
}

void DesktopBackdrops::show(std::function<void()> onClick)
{
    ++m_catcherGeneration;
    setClickCatcher(std::move(onClick));
}

void DesktopBackdrops::hide()
{
    // If show runs before the queued call, it raises the generation again (n + 1 to n + 2); the
    // queued call then sees n + 2 ≠ n + 1 and leaves show's catcher in place.
    const quint64 generation = ++m_catcherGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_catcherGeneration)
                setClickCatcher({});
        },
        Qt::QueuedConnection);
}

void DesktopBackdrops::setClickCatcher(std::function<void()> onClick)
{
    m_catchClick = std::move(onClick);
    for (const auto &[displayID, backdrop] : m_backdrops)
        backdrop->setClickCatcher(m_catchClick);
}

void DesktopBackdrops::scheduleRepaint()
{
    // Coalesces changes: any number of them within frameIntervalMs lead to a single repaint.
    if (!m_frame.isActive())
        m_frame.start(frameIntervalMs, Qt::PreciseTimer, this);
}

bool DesktopBackdrops::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Qt's global coordinates are the simulated desktop's: the backdrops
        // lie on its displays' bounds.
        m_desktop.setPointer(static_cast<QMouseEvent *>(event)->globalPosition());
        break;
    case QEvent::Enter:
        if (const auto *enter = dynamic_cast<QEnterEvent *>(event))
            m_desktop.setPointer(enter->globalPosition());
        break;
    default:
        break;
    }
    // Always passes the event on; the filter only observes the pointer.
    return QObject::eventFilter(watched, event);
}

void DesktopBackdrops::timerEvent(QTimerEvent *event)
{
    // Other timers go to the base class.
    if (event->timerId() != m_frame.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // Stopping makes the frame timer single-shot, so the next scheduleRepaint starts it again.
    m_frame.stop();
    for (const auto &[displayID, backdrop] : m_backdrops)
        backdrop->update();
}

} // namespace Velmora::SimView
