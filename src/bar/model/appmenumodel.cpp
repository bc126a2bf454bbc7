/*
 * Builds the right-click menu of one taskbar button as a flat list of entries, then splices that
 * list while the menu is open. The constructor finds the app's first running instance by bundle
 * identifier, and build() lays entries out in order: windows, the app's menu-bar commands, Finder
 * favourites or Options, then the whole-app actions. The model records where the window and
 * command blocks sit (m_windowsStart, m_commandsStart, m_commandsCount). That lets awaitWindows
 * and refreshCommands insert late windows or swap a changed command list, and report each splice
 * as a Replacement. Every action captures the store and actions by reference, so both have to
 * outlive the entries.
 */
#include "bar/model/appmenumodel.h"

#include "bar/model/baractions.h"
#include "platform/workspace.h"
#include "store/taskbarstore.h"

namespace Velmora {

namespace {

// Compared with the app's optional bundle identifier in build(). Finder gets its favourites where
// other apps get Options, and gets Options in place of Quit at the end.
const QString finderBundleIdentifier = QStringLiteral("com.apple.finder");

// Decides whether a rediscovered command list changes the menu. Lists match only when they have
// the same length and, position by position, the same kind and enabled state. Example: [newWindow
// enabled, find disabled] against [newWindow enabled, find enabled] differs at index 1, so the
// commands are replaced. Two equal sets of kinds in a different order also count as different.
bool sameCommands(const QList<ApplicationMenuAction> &a, const QList<ApplicationMenuAction> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).kind != b.at(i).kind || a.at(i).isEnabled != b.at(i).isEnabled)
            return false;
    }
    return true;
}

} // namespace

// Only the first running instance found is used. An app with no bundle identifier or an empty one,
// or one that isn't running, leaves m_running empty and gets the short Open menu, unless it is the
// Task Manager.
AppMenuModel::AppMenuModel(TaskbarStore &store, BarActions &actions, const AppItem &app, quint32 displayID)
    : m_store(store)
    , m_actions(actions)
    , m_app(app)
    , m_displayID(displayID)
{
    if (m_app.bundleIdentifier && !m_app.bundleIdentifier->isEmpty()) {
        const QList<RunningApplication> running
            = m_store.environment().workspace.runningApplications(*m_app.bundleIdentifier);
        if (!running.isEmpty())
            m_running = running.first();
    }
    // build() reads m_running, so the lookup has to come before it.
    build();
}

// Adds a plain, always-enabled item with no submenu. The braces follow AppMenuEntry's member
// order: kind, title, symbol, enabled, action, submenu.
void AppMenuModel::appendEntry(const QString &title, const QString &symbol, std::function<void()> action)
{
    m_entries.append({ AppMenuEntry::Kind::Item, title, symbol, true, std::move(action), {} });
}

void AppMenuModel::build()
{
    // Lambdas capture these locals. A capture of a reference local binds the store and actions
    // themselves rather than this, and the app is copied. An action therefore still works after
    // the model is gone, as long as the store and actions live.
    BarActions &actions = m_actions;
    TaskbarStore &store = m_store;
    const AppItem app = m_app;

    // The Task Manager's own button gets only Open and Close: no windows, commands or Options.
    if (m_app.id == AppItem::taskManagerID) {
        appendEntry(QStringLiteral("Open Task Manager"), QStringLiteral("waveform.path.ecg"),
                    [&actions, app] { actions.open(app); });
        appendEntry(QStringLiteral("Close Task Manager"), QStringLiteral("xmark.circle"),
                    [&actions] { actions.closeTaskManager(); });
        return;
    }

    // Not running: one Open item, a separator and Options. m_awaitsWindows and
    // m_needsCommandRefresh stay false, so awaitWindows and refreshCommands return at once.
    if (!m_running) {
        appendEntry(QStringLiteral("Open ") + m_app.name, QStringLiteral("arrow.up.forward.app"),
                    [&actions, app] { actions.open(app); });
        m_entries.append(AppMenuEntry::separator());
        m_entries.append(optionsEntry());
        return;
    }

    // Copied so the whole-app actions below can capture it by value.
    const RunningApplication running = *m_running;
    // Windows come first. If none are known yet, m_windowsStart equals the command start, and
    // applyWindows later inserts in front of the commands.
    appendWindows();

    // Recorded for applyCommands and applyWindows. Example: 3 windows plus their separator fill
    // 0–3, so the commands start at 4.
    m_commandsStart = m_entries.size();
    m_commands = store.menuActions().applicationMenuActions(running);
    const QList<AppMenuEntry> commands = commandEntries(m_commands);
    // Counts the separator that commandEntries appends, so a later replacement removes and re-adds
    // it with the commands. With no commands it is 0 and there is no separator.
    m_commandsCount = commands.size();
    m_entries.append(commands);
    // Recorded here and read by refreshCommands; an app whose list is complete never refreshes.
    m_needsCommandRefresh = store.menuActions().applicationMenuActionsNeedRefresh(running);

    // An app without a bundle identifier compares unequal here, so it takes the non-Finder layout.
    const bool isFinder = m_app.bundleIdentifier == finderBundleIdentifier;
    if (isFinder) {
        const QList<FinderFavorite> favourites = store.finderFavorites();
        for (const FinderFavorite &favourite : favourites) {
            const QUrl url = favourite.url;
            appendEntry(favourite.name, QStringLiteral("folder"), [&store, &actions, url] {
                store.flyouts().dismissFlyouts();
                actions.openUrl(url);
            });
        }
        // The separator is added only when there were favourites, so an empty list leaves no
        // doubled separator.
        if (!favourites.isEmpty())
            m_entries.append(AppMenuEntry::separator());
    } else {
        // Other apps put Options right after the commands, with a separator before the whole-app
        // actions.
        m_entries.append(optionsEntry());
        m_entries.append(AppMenuEntry::separator());
    }

    const quint32 displayID = m_displayID;
    // The action hides the bar's menu, dismisses flyouts, then shows the app's windows on this
    // button's display.
    appendEntry(QStringLiteral("Show All Windows"), QStringLiteral("rectangle.3.group"),
                [&store, &actions, app, running, displayID] {
                    actions.hide();
                    store.flyouts().dismissFlyouts();
                    actions.showAllWindows(app, running, displayID);
                });
    appendEntry(QStringLiteral("Hide"), QStringLiteral("eye.slash"),
                [&actions, running] { actions.hideApplication(running); });
    // Finder gets Options at the end instead of Quit.
    if (isFinder) {
        m_entries.append(AppMenuEntry::separator());
        m_entries.append(optionsEntry());
    } else {
        appendEntry(QStringLiteral("Quit"), QStringLiteral("xmark.circle"),
                    [&actions, running] { actions.terminateApplication(running); });
    }
}

// Called only from build() once m_running is set, since it dereferences it. An unknown listing
// adds nothing and sets m_awaitsWindows. A known but empty listing also adds nothing but doesn't
// wait.
void AppMenuModel::appendWindows()
{
    m_windowsStart = m_entries.size();
    const std::optional<QList<WindowPreviewItem>> known = m_store.windowPreviewCache().knownWindowPreviews(*m_running);
    m_awaitsWindows = !known;
    if (known)
        m_entries.append(windowEntries(m_store.windowPicker().orderedWindowPreviews(*known)));
}

// The callback captures this, so the model has to live as long as menu can receive it. Returns at
// once when the windows were already known or the app isn't running.
void AppMenuModel::awaitWindows(QObject *menu, std::function<void(const Replacement &)> added)
{
    if (!m_awaitsWindows || !m_running)
        return;
    m_store.windowPreviewCache().whenListed(
        *m_running, menu, [this, added = std::move(added)](const QList<WindowPreviewItem> &listed) {
            if (const std::optional<Replacement> replacement = applyWindows(listed))
                added(*replacement);
        });
}

// Acts at most once: the flag is cleared before anything else, so a second listing, or an empty
// first one, changes nothing. Entries go in at m_windowsStart, before the commands, so
// m_commandsStart shifts by their count. Example: commands at 0, with 2 windows plus a separator
// inserted, now start at 3. The Replacement removes nothing.
std::optional<AppMenuModel::Replacement> AppMenuModel::applyWindows(const QList<WindowPreviewItem> &previews)
{
    if (!m_awaitsWindows)
        return std::nullopt;
    m_awaitsWindows = false;
    const QList<AppMenuEntry> entries = windowEntries(m_store.windowPicker().orderedWindowPreviews(previews));
    if (entries.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_entries.insert(m_windowsStart + i, entries.at(i));
    m_commandsStart += entries.size();
    return Replacement { m_windowsStart, 0, entries };
}

QList<AppMenuEntry> AppMenuModel::windowEntries(const QList<WindowPreviewItem> &previews) const
{
    QList<AppMenuEntry> entries;
    TaskbarStore &store = m_store;
    BarActions &actions = m_actions;
    for (const WindowPreviewItem &preview : previews) {
        // A custom name from the actions wins over the window's own title.
        const QString title = actions.customWindowName(preview).value_or(preview.title);
        // A checkmark marks the main window only when it isn't minimized; every other window gets
        // the plain window symbol.
        const QString symbol = preview.isMain && !preview.isMinimized ? QStringLiteral("checkmark")
                                                                       : QStringLiteral("macwindow");
        // The preview is copied into the action, so clicking acts on the window as it was listed
        // when the menu was built.
        entries.append({ AppMenuEntry::Kind::Item, title, symbol, true, [&store, &actions, preview] {
            // The window's process may have ended since the menu opened.
            const std::optional<RunningApplication> owner
                = store.environment().workspace.application(preview.processIdentifier);
            if (!owner || owner->isTerminated)
                return;
            store.windowPicker().dismissWindowPicker();
            actions.focusWindow(preview, *owner);
        }, {} });
    }
    // A separator follows only a non-empty block, so no windows means no separator.
    if (!entries.isEmpty())
        entries.append(AppMenuEntry::separator());
    return entries;
}

QList<AppMenuEntry> AppMenuModel::commandEntries(const QList<ApplicationMenuAction> &commands) const
{
    QList<AppMenuEntry> entries;
    // Returns nothing for no commands or a stopped app, so m_commandsCount is then 0.
    if (commands.isEmpty() || !m_running)
        return entries;
    BarActions &actions = m_actions;
    const RunningApplication running = *m_running;
    for (const ApplicationMenuAction &command : commands) {
        entries.append({ AppMenuEntry::Kind::Item, command.title, commandSymbol(command.kind), command.isEnabled,
                         [&actions, command, running] {
                             actions.hide();
                             actions.performMenuAction(command, running);
                         },
                         {} });
    }
    // Always appended after a non-empty list; m_commandsCount includes it.
    entries.append(AppMenuEntry::separator());
    return entries;
}

AppMenuEntry AppMenuModel::optionsEntry() const
{
    TaskbarStore &store = m_store;
    BarActions &actions = m_actions;
    const AppItem app = m_app;
    AppMenuEntry options { AppMenuEntry::Kind::Submenu, QStringLiteral("Options"), QStringLiteral("gearshape"),
                           true, {}, {} };
    // An empty bundle identifier counts as none, as in the constructor.
    const bool hasBundle = app.bundleIdentifier && !app.bundleIdentifier->isEmpty();
    // Unpin is always enabled for a pinned app. Pin is enabled only with a bundle identifier.
    if (store.isPinned(app))
        options.submenu.append({ AppMenuEntry::Kind::Item, QStringLiteral("Unpin from taskbar"),
                                 QStringLiteral("pin.slash"), true, [&store, app] { store.unpin(app); }, {} });
    else
        options.submenu.append({ AppMenuEntry::Kind::Item, QStringLiteral("Pin to taskbar"), QStringLiteral("pin"),
                                 hasBundle, [&store, app] { store.pin(app); }, {} });
    // Revealing needs a bundle identifier or a local file URL; a remote URL leaves it disabled.
    const bool canReveal = hasBundle || (app.url && app.url->isLocalFile());
    options.submenu.append({ AppMenuEntry::Kind::Item, QStringLiteral("Show in Finder"), QStringLiteral("folder"),
                             canReveal, [&actions, app] { actions.revealApplicationInFinder(app); }, {} });
    return options;
}

void AppMenuModel::refreshCommands(QObject *menu, std::function<void(const Replacement &)> replaced)
{
    // Nothing happens unless build() marked the commands as needing a refresh for a running app.
    // The callback captures this, so the model has to outlive menu's callbacks.
    if (!m_needsCommandRefresh || !m_running)
        return;
    m_store.menuActions().refreshApplicationMenuActions(
        *m_running, menu, [this, replaced = std::move(replaced)](const QList<ApplicationMenuAction> &fresh) {
            if (const std::optional<Replacement> replacement = applyCommands(fresh))
                replaced(*replacement);
        });
}

std::optional<AppMenuModel::Replacement> AppMenuModel::applyCommands(const QList<ApplicationMenuAction> &fresh)
{
    // An unchanged list returns nothing and keeps m_commands as it was.
    if (sameCommands(fresh, m_commands))
        return std::nullopt;
    // Built before m_entries changes, so start and removed describe the old block. Example: 3
    // commands plus a separator at 4, replaced by 2 commands, gives {4, 4, 3 entries}.
    // m_commandsStart stays 4 and m_commandsCount becomes 3. An empty fresh list removes the block
    // and its separator.
    Replacement replacement { m_commandsStart, m_commandsCount, commandEntries(fresh) };
    m_entries.remove(m_commandsStart, m_commandsCount);
    for (qsizetype i = 0; i < replacement.inserted.size(); ++i)
        m_entries.insert(m_commandsStart + i, replacement.inserted.at(i));
    m_commands = fresh;
    m_commandsCount = replacement.inserted.size();
    return replacement;
}

QString AppMenuModel::commandSymbol(ApplicationMenuAction::Kind kind)
{
    using Kind = ApplicationMenuAction::Kind;
    // Kinds that share a meaning share a symbol: both new-window kinds, and both folder-creating
    // kinds.
    switch (kind) {
    case Kind::newWindow:
    case Kind::newFinderWindow:
        return QStringLiteral("macwindow.badge.plus");
    case Kind::newPrivateWindow:
        return QStringLiteral("eye.slash");
    case Kind::newSmartFolder:
    case Kind::newProject:
        return QStringLiteral("folder.badge.plus");
    case Kind::find:
        return QStringLiteral("magnifyingglass");
    case Kind::goToFolder:
        return QStringLiteral("folder");
    case Kind::connectToServer:
        return QStringLiteral("network");
    case Kind::newDocument:
        return QStringLiteral("doc.badge.plus");
    case Kind::newMessage:
        return QStringLiteral("square.and.pencil");
    case Kind::newEvent:
        return QStringLiteral("calendar.badge.plus");
    case Kind::newNote:
        return QStringLiteral("note.text.badge.plus");
    }
    // Reached only for a kind outside the cases above; the empty string means the entry shows no
    // symbol.
    return {};
}

QList<AppMenuEntry> AppMenuModel::barMenu(TaskbarStore &store, BarActions &actions)
{
    // A single item with no symbol. It closes open flyouts before presenting the Task Manager.
    return { { AppMenuEntry::Kind::Item, QStringLiteral("Open Task Manager"), {}, true,
               [&store, &actions] {
                   store.flyouts().dismissFlyouts();
                   actions.presentTaskManager();
               },
               {} } };
}

} // namespace Velmora
