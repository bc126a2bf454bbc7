/*
 * Configures the top-level window that this empty child ends up in, and keeps the store's
 * settings-window-open flag following that window. Each ParentChange and Show runs
 * configureWindow, which names the window, gives its native window the settings role, applies the
 * dark palette, layer, title-bar flags and size limits, and moves the event filter to the current
 * window. The filter then queues a single check per burst of close, hide, show or state events,
 * and that check writes whether the window is open.
 */
#include "app/settingswindowmarker.h"

#include "app/model/settingstexts.h"
#include "app/ownwindowmirror.h"
#include "look/velmorapalette.h"
#include "platform/ownwindowregistry.h"
#include "services/velmoraownwindows.h"
#include "store/taskbarstore.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QEvent>
#include <QWindow>

namespace Velmora {

namespace {

bool isOpen(const QWidget *window)
{
    // A minimized window still counts as open.
    return window && (window->isVisible() || window->isMinimized());
}

} // namespace

SettingsWindowMarker::SettingsWindowMarker(TaskbarStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
{
    // The marker has zero size, takes no mouse and takes no focus, so it is never seen and never
    // gets in the way.
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

SettingsWindowMarker::~SettingsWindowMarker()
{
    // The filter is removed from a window that may outlive the marker.
    if (m_watched)
        m_watched->removeEventFilter(this);
}

bool SettingsWindowMarker::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        configureWindow();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SettingsWindowMarker::configureWindow()
{
    QWidget *window = this->window();
    // With no parent, window() is the marker itself, and there is nothing to configure.
    if (!window || window == this)
        return;

    window->setObjectName(VelmoraOwnWindows::settingsIdentifier);
    // The role travels with the native window; make sure there is one.
    window->winId();
    VelmoraOwnWindows::setRole(window->windowHandle(), VelmoraOwnWindows::Role::Settings);
    TaskManagerStyle::applyDarkPalette(window);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, VelmoraPalette::windowNS());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    OwnWindowMirror::setLayer(window, OwnWindowRegistry::NormalLayer);
    // Changing the flags of a shown window hides it: change only what is missing.
    const Qt::WindowFlags wanted = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinMaxButtonsHint;
    // Flags are rewritten only when one of the wanted hints is missing or the stays-on-top hint is
    // set. The window is shown again only if it was visible before, since setting flags hides it.
    if ((window->windowFlags() & wanted) != wanted || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool wasVisible = window->isVisible();
        window->setWindowFlags((window->windowFlags() | wanted) & ~Qt::WindowStaysOnTopHint);
        if (wasVisible)
            window->show();
    }
    window->setMinimumSize(minimumContentWidth, minimumContentHeight);
    window->setMaximumSize(maximumContentSize, maximumContentSize);

    // Open only while it really is: a run of this for a window that is
    // closed (the page updating behind it) must not mark it open again.
    if (m_store && isOpen(window))
        m_store->setSettingsWindowOpen(true);

    // On a reparent the filter moves to the new window, so only one window is ever watched.
    if (m_watched != window) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window;
        window->installEventFilter(this);
    }
}

bool SettingsWindowMarker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Close:
        case QEvent::Hide:
        case QEvent::Show:
        case QEvent::WindowStateChange:
            followWindowSoon();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsWindowMarker::followWindowSoon()
{
    // Any number of events before the queued call runs lead to one check.
    if (m_followPending)
        return;
    m_followPending = true;
    // The queued call reads the state after the event has been handled. A close event, for
    // example, arrives while the window is still visible.
    QMetaObject::invokeMethod(this, [this] {
        m_followPending = false;
        // Both pointers are tested again, since the call runs later than the event that queued it.
        if (m_store && m_watched)
            m_store->setSettingsWindowOpen(isOpen(m_watched));
    }, Qt::QueuedConnection);
}

} // namespace Velmora
