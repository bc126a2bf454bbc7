/*
 * Builds the status item's menu once and shows it on each click. `makeStatusItem` installs the
 * item, turns every non-separator `StatusMenuModel` entry into an action wired to the matching
 * callable in the environment's command map, and remembers each action by its command.
 * `statusItemClicked` then sets which actions are visible, places the menu from the screens and
 * pointer, pops it up with the item highlighted, and, when the menu is dismissed without a choice,
 * gives focus back to the application that was frontmost before the click. Nothing works before
 * `makeStatusItem` has run.
 */
#include "app/statusmenu.h"

#include "look/symbols.h"
#include "platform/displays.h"
#include "platform/screencoordinates.h"
#include "platform/statusitem.h"
#include "platform/workspace.h"
#include "store/velmoraicon.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace Velmora {

StatusMenu::StatusMenu(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

StatusMenu::~StatusMenu() = default;

QAction *StatusMenu::action(Command command) const
{
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void StatusMenu::makeStatusItem()
{
    if (m_menu)
        return;
    m_env.item.install(VelmoraIcon::menuBarImage(), VelmoraIcon::accessibilityDescription);
    connect(&m_env.item, &StatusItem::clicked, this, &StatusMenu::statusItemClicked);

    m_menu = std::make_unique<QMenu>();
    // True only when the map has a `CheckForUpdates` entry whose callable is set, so the model
    // leaves the updater entry out otherwise.
    const bool hasUpdater = m_env.commands.contains(Command::CheckForUpdates)
        && bool(m_env.commands.at(Command::CheckForUpdates));
    for (const StatusMenuModel::Entry &entry : StatusMenuModel::entries(hasUpdater)) {
        if (entry.isSeparator) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(Symbols::menuIcon(entry.symbol, m_menu->palette()), entry.title);
        if (!entry.keyEquivalent.isEmpty())
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        const Command command = entry.command;
        // The command is looked up when triggered, not when built, so a missing or empty callable
        // makes the action do nothing.
        connect(action, &QAction::triggered, this, [this, command] {
            const auto it = m_env.commands.find(command);
            if (it != m_env.commands.end() && it->second)
                it->second();
        });
        m_actions.emplace(command, action);
    }
}

void StatusMenu::statusItemClicked()
{
    if (!m_menu)
        return;
    const bool hasOnboardingWindow = m_env.hasOnboardingWindow && m_env.hasOnboardingWindow();
    // Walks every entry, the updater one included; `action` returns null for a command that was
    // never built, so those entries are skipped.
    for (const StatusMenuModel::Entry &entry : StatusMenuModel::entries(true)) {
        if (QAction *item = entry.isSeparator ? nullptr : action(entry.command))
            item->setVisible(StatusMenuModel::isShown(entry, hasOnboardingWindow));
    }

    const QList<DisplayInfo> screens = m_env.displays.screens();
    const QPointF topLeft
        = StatusMenuModel::menuTopLeft(screens, m_env.displays.mainScreen(), m_env.displays.pointerLocation());
    // The first screen's frame height is handed to `ScreenCoordinates`; with no screens it gets 0.
    const ScreenCoordinates coordinates(screens.isEmpty() ? 0.0 : screens.first().frame.height());
    const QPoint at = coordinates.toGlobal(topLeft).toPoint();

    const std::optional<RunningApplication> remembered
        = m_env.frontmostAppBeforeClick ? m_env.frontmostAppBeforeClick() : std::nullopt;

    // The menu may run the chosen command (quit, restart) before it returns.
    const QPointer<StatusMenu> self(this);
    m_env.item.setHighlighted(true);
    QAction *chosen = m_env.popUp ? m_env.popUp(*m_menu, at) : m_menu->exec(at);
    // The QPointer goes null if the chosen command deleted this object during the popup; no member
    // may be touched then.
    if (!self)
        return;
    m_env.item.setHighlighted(false);

    // Focus is handed back only for a menu closed without a choice, and only when an application
    // was remembered.
    if (chosen || !remembered)
        return;
    const std::optional<RunningApplication> now = m_env.workspace.application(remembered->processIdentifier);
    // A matching launch time keeps a process that reused the remembered pid from being activated.
    const bool stillRunning = now && !now->isTerminated && now->launchDateMs == remembered->launchDateMs;
    if (!stillRunning)
        return;
    const std::optional<RunningApplication> frontmost = m_env.workspace.frontmostApplication();
    // Nothing to do when the remembered application is already frontmost.
    if (frontmost && frontmost->processIdentifier == remembered->processIdentifier)
        return;
    m_env.workspace.activate(remembered->processIdentifier, 0);
}

} // namespace Velmora
