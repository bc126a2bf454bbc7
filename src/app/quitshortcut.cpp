#include "app/quitshortcut.h"

#include "services/velmoraownwindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace Velmora {

QuitShortcut::QuitShortcut(std::function<void()> quit, QObject *parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    qApp->installEventFilter(this);
}

QuitShortcut::~QuitShortcut()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QuitShortcut::actsIn(const QWidget *window)
{
    if (!window)
        return false;
    // Menus: the status menu and the bar's context menus.
    if (qobject_cast<const QMenu *>(window))
        return true;
    if (VelmoraOwnWindows::isFlyout(window->windowHandle()))
        return true;
    // Titled windows; a frameless top-level window is the drawn desktop's.
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool QuitShortcut::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The key the status menu shows, whatever the platform's own quit key.
    const bool isQuitKey = key->key() == Qt::Key_Q && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (!isQuitKey || !actsIn(static_cast<QWidget *>(watched)->window()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken before any shortcut of the window can claim it; the press follows.
        event->accept();
        return true;
    }
    if (key->isAutoRepeat())
        return true;
    // An open menu closes first, so its own loop ends before the quit.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (m_quit)
        m_quit();
    return true;
}

} // namespace Velmora
