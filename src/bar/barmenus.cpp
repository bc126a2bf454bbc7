/*
 * Turns `AppMenuEntry` lists into QMenus, building submenus recursively. An application menu keeps
 * its `AppMenuModel` alive through a `ModelHolder` parented to the menu, so the model lives
 * exactly as long as the menu. The model then reports `Replacement`s, both while refreshing
 * commands and while awaiting windows, and `replace` swaps that range of actions in place.
 */
#include "bar/barmenus.h"

#include "bar/appmenuitem.h"
#include "look/symbols.h"
#include "look/velmorapalette.h"

#include <QMenu>

#include <memory>

namespace Velmora {

namespace {

// Keeps a menu's model for as long as the menu: its entries' handlers and
// the refresh of its commands use it.
class ModelHolder final : public QObject
{
public:
    // Parenting the holder to the menu makes Qt delete it, and with it the model, when the menu is
    // deleted.
    ModelHolder(std::unique_ptr<AppMenuModel> model, QObject *menu)
        : QObject(menu)
        , m_model(std::move(model))
    {
    }

private:
    std::unique_ptr<AppMenuModel> m_model;
};

} // namespace

QMenu *BarMenus::build(const QList<AppMenuEntry> &entries, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setPalette(VelmoraPalette::menu());
    for (const AppMenuEntry &entry : entries)
        add(menu, entry);
    return menu;
}

QAction *BarMenus::add(QMenu *menu, const AppMenuEntry &entry, QAction *before)
{
    switch (entry.kind) {
    case AppMenuEntry::Kind::Separator:
        // A null `before` appends at the end of the menu.
        return menu->insertSeparator(before);
    case AppMenuEntry::Kind::Submenu: {
        // The submenu is a child of `menu`, so it is deleted along with it.
        QMenu *submenu = build(entry.submenu, menu);
        submenu->setTitle(entry.title);
        submenu->setIcon(Symbols::menuIcon(entry.symbol, menu->palette()));
        menu->insertMenu(before, submenu);
        return submenu->menuAction();
    }
    case AppMenuEntry::Kind::Item:
        break;
    }
    AppMenuItem *item = AppMenuItem::add(menu, entry.title, Symbols::menuIcon(entry.symbol, menu->palette()), entry.action, before);
    item->setEnabled(entry.isEnabled);
    return item;
}

QMenu *BarMenus::appMenu(TaskbarStore &store, BarActions &actions, const AppItem &app, quint32 displayID,
                         QWidget *parent)
{
    auto owned = std::make_unique<AppMenuModel>(store, actions, app, displayID);
    AppMenuModel *model = owned.get();
    QMenu *menu = build(model->entries(), parent);
    // From here on the holder owns the model; the raw `model` pointer stays valid only while the
    // menu lives, which is why the callbacks capture the menu.
    new ModelHolder(std::move(owned), menu);
    model->refreshCommands(menu, [menu](const AppMenuModel::Replacement &replacement) {
        replace(menu, replacement);
    });
    model->awaitWindows(menu, [menu](const AppMenuModel::Replacement &replacement) { replace(menu, replacement); });
    return menu;
}

void BarMenus::replace(QMenu *menu, const AppMenuModel::Replacement &replacement)
{
    const QList<QAction *> actions = menu->actions();
    // Indices refer to the snapshot taken before any removal and are clamped to its size: start 2,
    // removed 3 on four actions removes indices 2 and 3 only.
    for (qsizetype i = replacement.start; i < replacement.start + replacement.removed && i < actions.size(); ++i) {
        QAction *old = actions.at(i);
        menu->removeAction(old);
        // Separators and items the menu made are its own children.
        if (old->parent() == menu)
            old->deleteLater();
    }
    const qsizetype next = replacement.start + replacement.removed;
    // The first action after the removed range, taken from the snapshot, so the new entries fill
    // the removed slots in order. With start 1, removed 2 on five actions, they go before the old
    // index 3; past the end, null appends.
    QAction *before = next < actions.size() ? actions.at(next) : nullptr;
    for (const AppMenuEntry &entry : replacement.inserted)
        add(menu, entry, before);
}

} // namespace Velmora
