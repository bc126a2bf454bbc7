/*
 * Draws the bar's background and keeps its child widgets in step with a BarViewModel it owns:
 * Start, Search, the overflow button, the system tray and one button per displayed app. Each
 * change the model reports goes through apply(). App, layout or reorder changes resync the per-app
 * slots and move every button; flyout changes update the Start and overflow looks and each app's
 * window-picker popover. Each app id maps to an AppSlot holding its button, its animated x
 * position and presence, and a picker popover made on first use. Slots of apps that leave move to
 * m_leaving to fade out before their buttons are deleted.
 */
#include "bar/taskbarview.h"

#include "bar/appcontextmenu.h"
#include "bar/apptaskbarbutton.h"
#include "bar/barmenus.h"
#include "bar/applicationpopoverservices.h"
#include "bar/instantpopover.h"
#include "bar/systemtrayview.h"
#include "bar/taskbaroverflowview.h"
#include "bar/model/appbuttonmodel.h"
#include "bar/model/baractions.h"
#include "bar/taskbariconbutton.h"
#include "bar/visualeffectview.h"
#include "bar/windowpickercontent.h"
#include "look/symbols.h"
#include "store/taskbarstore.h"
#include "store/velmoraicon.h"

#include <QPaintEvent>
#include <QVBoxLayout>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace Velmora {

namespace {

// Alpha of the black laid over the material fill, and below it, of the white hairline along the
// top edge.
constexpr qreal backgroundDim = 0.16;
constexpr qreal hairlineOpacity = 0.13;
// Buttons grow in from this scale and shrink away to this one as they fade.
constexpr qreal insertionScale = 0.88;
constexpr qreal removalScale = 0.94;

// Shared by the fade-in in slotFor and the fade-out in removeSlot, so buttons come and go at the
// same pace.
Motion presenceMotion()
{
    return Motion::easeOut(220, Motion::Kind::Fade);
}

} // namespace

TaskbarView::TaskbarView(TaskbarViewEnvironment environment, quint32 displayID, QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
    , m_model(std::make_unique<BarViewModel>(environment.store, environment.actions, environment.animator,
                                             displayID))
{
    // paintEvent fills the whole damaged rect, so Qt needn't clear behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setCursor(Qt::ArrowCursor);

    BarViewModel &model = *m_model;
    m_start = new TaskbarIconButton(environment.animator, this);
    m_startModel = &m_start->model();
    m_startModel->setTitle(QStringLiteral("Start"));
    // The handlers and actions capture the model by reference. The destructor deletes the buttons
    // while m_model still exists.
    m_startModel->setPressHandlers([&model] { model.pressStartButton(); },
                                   [&model](bool inside) { model.releaseStartButton(inside); });
    m_startModel->setAction([&model] { model.toggleStartMenu(); });
    m_start->setLabel({ VelmoraIcon::icon(VelmoraIcon::Drawing::StartGlyph), QSizeF(28, 28) });

    m_search = new TaskbarIconButton(environment.animator, this);
    m_searchModel = &m_search->model();
    m_searchModel->setTitle(QStringLiteral("Search"));
    m_searchModel->setAction([&model] { model.search(); });
    m_search->setLabel({ Symbols::templateIcon(QStringLiteral("magnifyingglass")), QSizeF(23, 23) });

    m_overflowButton = new TaskbarIconButton(environment.animator, this);
    m_overflowModel = &m_overflowButton->model();
    m_overflowModel->setTitle(QStringLiteral("Show more apps"));
    m_overflowModel->setPressHandlers([&model] { model.pressOverflowButton(); },
                                      [&model](bool inside) { model.releaseOverflowButton(inside); });
    m_overflowModel->setAction([&model] { model.toggleOverflow(); });
    m_overflowButton->setLabel({ Symbols::templateIcon(QStringLiteral("ellipsis")), QSizeF(20, 20) });

    TaskbarStore &store = environment.store;
    BarActions &actions = environment.actions;
    auto *overflowList = new TaskbarOverflowView(store, model.overflow(), environment.animator, environment.icons,
                                                 [&model](const AppItem &app) { model.chooseOverflowApp(app); });
    m_overflowPopover = new InstantPopover(environment.popovers.services(), model.overflowPresenter(),
                                           m_overflowButton, overflowList);
    // The popover reads its open state from the model. When it closes itself, such as after a
    // click outside, while the model still counts it open, all flyouts are dismissed so both
    // agree. A close the model already made is ignored.
    m_overflowPopover->setBinding({ [&model] { return model.isOverflowOpen(); },
                                    [&model, &store](bool presented) {
                                        if (!presented && model.isOverflowOpen())
                                            store.flyouts().dismissFlyouts();
                                    } });

    m_tray = new SystemTrayView(store.permissions(), this);
    connect(m_tray, &SystemTrayView::trayWidthChanged, this, [this](qreal width) { m_model->setTrayWidth(width); });
    // Seeded with the current width so the layout is right before any change signal arrives.
    m_model->setTrayWidth(m_tray->trayWidth());

    // The bar's own context menu is built afresh at each opening, on the view's empty parts.
    AppContextMenu::attach(
        this, [this, &store, &actions] { return BarMenus::build(AppMenuModel::barMenu(store, actions), this); },
        &actions);

    connect(m_model.get(), &ViewModel::changed, this, &TaskbarView::apply);
    // Runs every sync once so the widgets match the model before the first change.
    apply(ViewModel::everything);
}

TaskbarView::~TaskbarView()
{
    // The pickers' popovers go before the buttons they hang from, and the
    // buttons before the view-model they report to.
    for (auto &[id, slot] : m_slots)
        delete slot.picker;
    delete m_overflowPopover;
    delete m_startMenuPopover;
    // Clearing the slots and the leaving list destroys their animated values before the buttons
    // they drive are deleted.
    m_slots.clear();
    m_leaving.clear();
    // Deleting the children here, not in QWidget's destructor, makes them go while m_model still
    // exists. Members are destroyed before the base class.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QSize TaskbarView::sizeHint() const
{
    // The width is only nominal, since the bar's real width comes from resize events; the height
    // is fixed.
    return { 1000, int(BarLayout::barHeight) };
}

AppTaskbarButton *TaskbarView::appButton(const QString &appID) const
{
    const auto found = m_slots.find(appID);
    return found == m_slots.end() ? nullptr : found->second.button.data();
}

// Follows the model's display order and skips apps that have no button yet.
QList<AppTaskbarButton *> TaskbarView::appButtons() const
{
    QList<AppTaskbarButton *> buttons;
    for (const AppItem &app : m_model->displayedTaskbarApps()) {
        if (AppTaskbarButton *button = appButton(app.id))
            buttons << button;
    }
    return buttons;
}

InstantPopover *TaskbarView::pickerPopover(const QString &appID) const
{
    const auto found = m_slots.find(appID);
    return found == m_slots.end() ? nullptr : found->second.picker.data();
}

void TaskbarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The model gets the width before it is told the bar is shown, so its first layout uses the
    // real size.
    m_model->setBarWidth(width());
    m_model->shown();
}

void TaskbarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_model->setBarWidth(width());
}

void TaskbarView::paintEvent(QPaintEvent *event)
{
    // Once the bar is on the screen, the Start menu is made in the next
    // turn of the event loop, so that its first opening is as quick as any.
    if (!m_startMenuPopover && !m_startMenuQueued && m_env.startMenu) {
        m_startMenuQueued = true;
        // A zero-delay timer runs after this paint returns, so the bar appears first.
        // m_startMenuQueued keeps later paints from queueing again.
        QTimer::singleShot(0, this, [this] { makeStartMenuPopover(); });
    }
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, VisualEffectView::fill(VisualEffectView::Material::HudWindow));
    painter.fillRect(area, QColor::fromRgbF(0, 0, 0, float(backgroundDim)));
    const QRect hairline(0, 0, width(), int(BarLayout::hairlineHeight));
    if (area.intersects(hairline))
        painter.fillRect(hairline, QColor::fromRgbF(1, 1, 1, float(hairlineOpacity)));
}

void TaskbarView::apply(ViewModel::Changes changes)
{
    // Slots are synced before placing, so new buttons get placed in the same pass.
    if (changes & (BarViewModel::Apps | BarViewModel::Layout | BarViewModel::Reorder)) {
        syncAppButtons();
        placeButtons();
    }
    if (changes & (BarViewModel::FlyoutState | BarViewModel::Apps))
        syncFlyoutLooks();
}

TaskbarView::AppSlot &TaskbarView::slotFor(const QString &appID)
{
    // operator[] creates an empty slot for a new id. A slot whose button exists is returned
    // untouched, so calling this for every displayed app on each sync costs little.
    AppSlot &slot = m_slots[appID];
    if (slot.button)
        return slot;
    AppButtonModel *buttonModel = m_model->appButton(appID);
    auto *button = new AppTaskbarButton(*m_model, *buttonModel, m_env.icons, this);
    slot.button = button;
    // Each tick looks the slot up by id rather than holding a pointer to it, because the slot can
    // be moved or erased. Once removeSlot resets x, the lookup finds nothing to move.
    slot.x = std::make_unique<AnimatedValue>(m_env.animator, button, 0, [button, this, appID] {
        const auto found = m_slots.find(appID);
        if (found != m_slots.end() && found->second.x)
            button->move(int(std::lround(found->second.x->value())), button->y());
    });
    // A button that joins a bar already on screen fades and grows in; with
    // reduced motion it only fades.
    const bool animatesIn = isVisible();
    // Looked up by button in m_slots only. After the slot moves to m_leaving this does nothing,
    // and removeSlot's own animation takes over.
    slot.presence = std::make_unique<AnimatedValue>(m_env.animator, button, animatesIn ? 0 : 1, [button, this] {
        const auto found = std::find_if(m_slots.begin(), m_slots.end(),
                                        [button](const auto &entry) { return entry.second.button == button; });
        if (found != m_slots.end() && found->second.presence)
            button->setPresence(found->second.presence->value(),
                                m_env.animator.reducesMotion() ? 1 : insertionScale);
    });
    if (animatesIn) {
        // Set at once so the button never shows at full presence before the first animation tick.
        button->setPresence(0, m_env.animator.reducesMotion() ? 1 : insertionScale);
        slot.presence->animateTo(1, presenceMotion());
    }

    TaskbarStore &store = m_env.store;
    BarActions &actions = m_env.actions;
    const quint32 displayID = m_model->displayID();
    AppContextMenu::attach(
        button,
        [button, &store, &actions, displayID] {
            AppButtonModel *model = button->model();
            // The menu is built at each opening from the button's current model; a button without
            // one shows no menu.
            return model ? BarMenus::appMenu(store, actions, model->app(), displayID, button) : nullptr;
        },
        &actions);
    return slot;
}

void TaskbarView::syncAppButtons()
{
    const QList<AppItem> apps = m_model->displayedTaskbarApps();
    QSet<QString> shown;
    for (const AppItem &app : apps) {
        shown.insert(app.id);
        // Only apps the model has a button model for get a slot.
        if (m_model->appButton(app.id))
            slotFor(app.id);
    }
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        // A slot leaves when its app is no longer shown or the model dropped its button model.
        const bool keep = shown.contains(it->first) && m_model->appButton(it->first);
        if (keep) {
            ++it;
            continue;
        }
        // Moved out before erase, which would otherwise destroy the button's animations with it.
        AppSlot leaving = std::move(it->second);
        it = m_slots.erase(it);
        removeSlot(std::move(leaving));
    }
}

void TaskbarView::removeSlot(AppSlot slot)
{
    delete slot.picker;
    slot.x.reset(); // stays where it is
    QPointer<AppTaskbarButton> button = slot.button;
    if (!button)
        return;
    // A hidden bar, or a slot without presence, deletes the button at once; there is nothing to
    // watch fade.
    if (!isVisible() || !slot.presence) {
        button->deleteLater();
        return;
    }
    // The button keeps its place and fades and shrinks away, then goes.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    AnimatedValue *presence = slot.presence.get();
    m_leaving.push_back(std::move(slot));
    // Drops the slot from m_leaving and deletes the button. The QPointer covers a button already
    // gone.
    auto finish = [this, button] {
        const auto found = std::find_if(m_leaving.begin(), m_leaving.end(),
                                        [button](const AppSlot &entry) { return entry.button == button; });
        if (found != m_leaving.end())
            m_leaving.erase(found);
        if (button)
            button->deleteLater();
    };
    presence->setValue(presence->value());
    const qreal hiddenScale = m_env.animator.reducesMotion() ? 1 : removalScale;
    m_env.animator.start(
        presenceMotion(), button,
        [button, hiddenScale, start = presence->value()](qreal progress) {
            if (button)
                button->setPresence(start * (1 - progress), hiddenScale);
        },
        finish);
}

void TaskbarView::placeButtons()
{
    const BarLayout layout = m_model->layout();
    // A missing rect hides the widget; a present one moves it without resizing.
    auto place = [](QWidget *button, const std::optional<QRectF> &rect) {
        button->setVisible(rect.has_value());
        if (rect)
            button->move(rect->topLeft().toPoint());
    };
    place(m_start, layout.startRect());
    place(m_search, layout.searchRect());
    place(m_overflowButton, layout.overflowRect());
    m_tray->setGeometry(layout.trayRect().toRect());

    const Motion motion = m_model->layoutMotion();
    const std::optional<TaskbarReorderSession> &reorder = m_model->reorder();
    const QHash<QString, QRectF> rects = m_model->appButtonRects();
    for (auto &[id, slot] : m_slots) {
        const auto rect = rects.constFind(id);
        if (!slot.button || rect == rects.cend())
            continue;
        // A button never shown and never explicitly hidden has not yet been placed on screen, so
        // it snaps into place.
        const bool fresh = !slot.button->isVisible() && !slot.button->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Only x is animated; y jumps straight to the slot's top.
        slot.button->move(slot.button->x(), int(rect->top()));
        const bool dragged = reorder && reorder->draggedID() == id;
        // The dragged button stays under the pointer; the others glide to
        // their slots. A new button simply appears in its place.
        if (fresh || dragged)
            slot.x->setValue(rect->left());
        else
            slot.x->animateTo(rect->left(), motion);
        if (dragged)
            slot.button->raise();
        slot.button->show();
    }
}

void TaskbarView::syncFlyoutLooks()
{
    // The Start and overflow buttons show as active while their flyouts are open.
    m_startModel->setActive(m_model->isStartMenuOpen());
    m_overflowModel->setActive(m_model->isOverflowOpen());
    m_overflowPopover->update();
    // Covers an opening that comes before the timer queued by the first paint has made the
    // popover.
    if (m_model->isStartMenuOpen())
        makeStartMenuPopover();
    if (m_startMenuPopover)
        m_startMenuPopover->update();
    for (auto &[id, slot] : m_slots)
        syncPicker(id, slot);
}

// The Start menu is made once the bar has been drawn, or when it opens
// before that, not with the bar: it is the heaviest view the bar owns (its
// lists, their icons and the first text laid out) and the bar shows without
// it. It is kept from then on.
void TaskbarView::makeStartMenuPopover()
{
    // Does nothing if the popover already exists, or if no Start menu factory was given.
    if (m_startMenuPopover || !m_env.startMenu)
        return;
    BarViewModel &model = *m_model;
    TaskbarStore &store = m_env.store;
    // The menu opens centred above the Start button and closes as every
    // flyout does: a click elsewhere, Escape, another flyout, or the click on
    // Start that dismisses it.
    m_startMenuPopover = new InstantPopover(m_env.popovers.services(), model.startMenuPresenter(), m_start,
                                            m_env.startMenu(model.displayID()));
    m_startMenuPopover->setBinding({ [&model] { return model.isStartMenuOpen(); },
                                     [&model, &store](bool presented) {
                                         if (!presented && model.isStartMenuOpen())
                                             store.flyouts().dismissFlyouts();
                                     } });
}

// An app's picker popover is made the first time its picker opens; its
// content is made afresh for each opening, so a picker always starts from
// the store's state of the moment.
void TaskbarView::syncPicker(const QString &appID, AppSlot &slot)
{
    const bool open = m_model->isWindowPickerOpen(appID);
    // Apps whose picker never opened get nothing. Once made, the popover is kept and updated even
    // while closed, so it can close.
    if (!open && !slot.picker)
        return;
    // A leaving slot has no button for the popover to hang from.
    if (!slot.button)
        return;
    if (!slot.picker) {
        auto *container = new QWidget;
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        TaskbarStore &store = m_env.store;
        InstantPopover::Options options;
        options.preferredEdge = Qt::TopEdge;
        // The popover closes on its own only while the store isn't holding the picker open.
        options.shouldClose = [&store] { return !store.windowPicker().isKeepingWindowPickerOpen(); };
        options.animatesResize = true;
        slot.picker = new InstantPopover(m_env.popovers.services(), m_model->pickerPresenter(appID), slot.button,
                                         container, options);
        BarViewModel &bar = *m_model;
        slot.picker->setBinding({ [&bar, appID] { return bar.isWindowPickerOpen(appID); },
                                  [&bar, &store, appID](bool presented) {
                                      if (!presented && bar.isWindowPickerOpen(appID))
                                          store.windowPicker().dismissWindowPicker();
                                  } });
    }
    // True only on a closed-to-open change. With pickerOpen false and open true, exchange returns
    // false, so opening is true; the next sync while still open gets true back, so opening is
    // false.
    const bool opening = open && !std::exchange(slot.pickerOpen, open);
    slot.pickerOpen = open;
    if (opening && slot.button->model()) {
        // The previous opening's content goes before the new one is made.
        delete slot.pickerContent;
        QWidget *container = slot.picker->content();
        slot.pickerContent = WindowPickerContent::create(m_env.pickerContent,
            { m_env.store, m_env.actions, slot.button->model()->app(), m_model->displayID(),
              WindowPickerContent::cardHeight },
            container);
        // The factory may return nothing, in which case the container stays empty.
        if (slot.pickerContent)
            container->layout()->addWidget(slot.pickerContent);
    }
    slot.picker->update();
}

} // namespace Velmora
