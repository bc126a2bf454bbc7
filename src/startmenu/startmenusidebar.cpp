/*
 * Mirrors the model's pinned apps, recent apps and favourite folders into child widgets kept by
 * id, and places them in one column that sizes itself to the width it is given. syncTiles,
 * syncRecents and syncFavourites reuse, create or delete widgets; layOut then puts the pin tiles
 * in their cells and works out where the pinned section ends. m_pinnedBottom holds that end, and
 * each of its steps calls placeBelow, which stacks the recent rows, the favourites and their texts
 * below it and resizes the widget to the total height. Headings and hints are not widgets: they
 * are Text records drawn in paintEvent. Tiles that are no longer pinned wait in m_leaving until
 * their shrink ends. Nothing is placed until setAvailableWidth gives a positive width.
 */
#include "startmenu/startmenusidebar.h"

#include "bar/model/animator.h"
#include "startmenu/favouritebutton.h"
#include "startmenu/model/startmenulayout.h"
#include "startmenu/model/startmenutexts.h"
#include "startmenu/model/startmenuviewmodel.h"
#include "startmenu/pinnedappbutton.h"
#include "startmenu/startapprow.h"
#include "startmenu/startmenustyle.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace Velmora {

namespace {

// Fonts for section headings, hints and the favourites caption, as pixel sizes through
// StartMenuStyle::font.
QFont headingFont()
{
    return StartMenuStyle::font(19, QFont::Bold);
}

QFont hintFont()
{
    return StartMenuStyle::font(12);
}

QFont captionFont()
{
    return StartMenuStyle::font(11);
}

// A new set of pins settles with a spring.
Motion pinsMotion()
{
    return Motion::spring(0.3, 1.0);
}

} // namespace

// The three syncs run before the animated values exist. That works because layOut and placeBelow
// return early while m_width is still 0, and pinsHintOpacity() copes with a null value.
StartMenuSidebar::StartMenuSidebar(StartMenuViewModel &model, Animator &animator, FileIcons &icons, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_animator(animator)
    , m_icons(icons)
{
    // With no motion, the first tiles get full presence at once.
    syncTiles(std::nullopt);
    syncRecents();
    syncFavourites();
    // Starts at the settled value, so a menu with no pins shows its hint without a fade. Each step
    // repaints only the hint's rectangle.
    m_pinsHintOpacity = std::make_unique<AnimatedValue>(m_animator, this, m_pins.isEmpty() ? 1 : 0,
                                                        [this] { update(m_pinsHint.rect.toAlignedRect()); });
    // Every step of the section's end re-stacks what lies below it, so recents and favourites
    // follow the pinned grid as it grows or shrinks.
    m_pinnedBottom = std::make_unique<AnimatedValue>(m_animator, this, 0, [this] { placeBelow(); });
}

StartMenuSidebar::~StartMenuSidebar()
{
    // The animated values go before the widgets they move.
    m_pinsHintOpacity.reset();
    m_pinnedBottom.reset();
    // Presence animations are stopped in both maps because their completion callbacks look up
    // m_tiles and m_leaving through this.
    for (auto *tiles : {&m_tiles, &m_leaving}) {
        for (auto &[id, tile] : *tiles) {
            tile.x.reset();
            tile.y.reset();
            if (tile.presenceAnimation)
                m_animator.stop(tile.presenceAnimation);
        }
    }
}

// A new width relays out at once with no motion, so a resize never makes tiles glide.
void StartMenuSidebar::setAvailableWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    layOut(std::nullopt, std::nullopt);
}

// For example, a Pins change while hidden creates tiles at full presence, and the hint and section
// end jump, yet kept tiles still get pinsMotion to their cells. A Drag change alone lets tiles
// glide with the model's drag motion while the section jumps.
void StartMenuSidebar::apply(quint32 changes)
{
    // Pins come, go and settle with a spring, but only where someone sees
    // them; the animator jumps it under reduce motion.
    std::optional<Motion> sectionMotion;
    if ((changes & StartMenuViewModel::Pins) && isVisible())
        sectionMotion = pinsMotion();
    if (changes & StartMenuViewModel::Pins)
        syncTiles(sectionMotion);
    if (changes & StartMenuViewModel::Recents)
        syncRecents();
    if (changes & StartMenuViewModel::Favourites)
        syncFavourites();
    // A batch with none of these four flags needs no relayout.
    if (!(changes & (StartMenuViewModel::Pins | StartMenuViewModel::Drag | StartMenuViewModel::Recents
                     | StartMenuViewModel::Favourites)))
        return;
    std::optional<Motion> tileMotion;
    // A drag wins over a pins change in the same batch. layOut still jumps the dragged tile
    // itself.
    if (changes & StartMenuViewModel::Drag)
        tileMotion = m_model.dragMotion();
    else if (changes & StartMenuViewModel::Pins)
        tileMotion = pinsMotion();
    layOut(tileMotion, sectionMotion);
}

// Returns null for an unpinned id, for a tile that is only leaving, and for a button that is
// already deleted, because the QPointer clears itself.
PinnedAppButton *StartMenuSidebar::tile(const QString &appID) const
{
    const auto found = m_tiles.find(appID);
    return found == m_tiles.end() ? nullptr : found->second.button.data();
}

// Follows the order of m_pins, so leaving tiles and deleted buttons are left out.
QList<PinnedAppButton *> StartMenuSidebar::tiles() const
{
    QList<PinnedAppButton *> tiles;
    for (const AppItem &app : m_pins) {
        if (PinnedAppButton *button = tile(app.id))
            tiles << button;
    }
    return tiles;
}

QList<StartAppRow *> StartMenuSidebar::recentRows() const
{
    return m_recentRows;
}

QList<FavouriteButton *> StartMenuSidebar::favouriteButtons() const
{
    return m_favourites;
}

// Same order as paintEvent. The pins hint counts while it still shows at all, including midway
// through a fade-out.
QStringList StartMenuSidebar::texts() const
{
    QStringList texts;
    for (const Text &text : m_pinnedTexts)
        texts << text.text;
    if (pinsHintOpacity() > 0)
        texts << m_pinsHint.text;
    for (const Text &text : m_belowTexts)
        texts << text.text;
    return texts;
}

// Before the animated value exists, as during construction, this reports the settled value.
qreal StartMenuSidebar::pinsHintOpacity() const
{
    return m_pinsHintOpacity ? m_pinsHintOpacity->value() : (m_pins.isEmpty() ? 1 : 0);
}

StartMenuSidebar::Tile StartMenuSidebar::makeTile(const AppItem &app)
{
    Tile tile;
    tile.button = new PinnedAppButton(m_model, m_animator, m_icons, app, this);
    PinnedAppButton *button = tile.button;
    // A Tile moves between kept, m_tiles and m_leaving, so the callback finds it by id in both
    // maps and checks it still owns this button. It moves the button only once both x and y exist,
    // since either may step while the other is not yet made or already reset.
    auto place = [this, button, id = app.id] {
        for (const auto *tiles : {&m_tiles, &m_leaving}) {
            const auto entry = tiles->find(id);
            if (entry != tiles->end() && entry->second.button == button && entry->second.x && entry->second.y) {
                button->move(int(std::lround(entry->second.x->value())), int(std::lround(entry->second.y->value())));
                return;
            }
        }
    };
    tile.x = std::make_unique<AnimatedValue>(m_animator, button, 0, place);
    tile.y = std::make_unique<AnimatedValue>(m_animator, button, 0, place);
    // Hidden marks the tile as fresh for layOut, which puts it straight into its cell instead of
    // gliding from the origin.
    button->hide();
    return tile;
}

// Stops any enter or leave still running and makes the tile clickable again, since leave disabled
// clicks. With motion the tile grows from its current presence: a tile that had shrunk to 0.4 goes
// to 0.4 + 0.6 × progress. The completion callback clears presenceAnimation only when m_tiles
// still holds this button under the id.
void StartMenuSidebar::enter(Tile &tile, const std::optional<Motion> &motion)
{
    PinnedAppButton *button = tile.button;
    if (tile.presenceAnimation)
        m_animator.stop(tile.presenceAnimation);
    tile.presenceAnimation = 0;
    button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!motion) {
        button->setPresence(1);
        return;
    }
    const qreal from = button->presence();
    tile.presenceAnimation = m_animator.start(
        *motion, button, [button, from](qreal progress) { button->setPresence(from + (1 - from) * progress); },
        [this, button, id = button->app().id] {
            const auto entry = m_tiles.find(id);
            if (entry != m_tiles.end() && entry->second.button == button)
                entry->second.presenceAnimation = 0;
        });
}

// Takes the tile by value and owns it from here. It is deleted at once when there is no motion,
// when the button is already gone, or when it was never shown. Otherwise it waits in m_leaving
// while its presence falls from its current value to 0, for example 1 − progress from full size.
void StartMenuSidebar::leave(const QString &id, Tile tile, const std::optional<Motion> &motion)
{
    PinnedAppButton *button = tile.button;
    if (tile.presenceAnimation)
        m_animator.stop(tile.presenceAnimation);
    tile.presenceAnimation = 0;
    if (!motion || !button || button->isHidden()) {
        tile.x.reset();
        tile.y.reset();
        // The animated values go first, as in the destructor, then the widget.
        delete button;
        return;
    }
    // It shrinks where it was and takes no more clicks.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A tile unpinned mid-drag stops looking dragged while it shrinks.
    button->setDragging(false);
    const qreal from = button->presence();
    m_leaving[id] = std::move(tile);
    // The animator calls back with the tile in place or, for a jump, before
    // start() returns: the id is stored only while the tile still leaves.
    const quint64 animation = m_animator.start(
        *motion, button, [button, from](qreal progress) { button->setPresence(from * (1 - progress)); },
        [this, button, id] {
            const auto entry = m_leaving.find(id);
            if (entry == m_leaving.end() || entry->second.button != button)
                return;
            Tile gone = std::move(entry->second);
            m_leaving.erase(entry);
            gone.x.reset();
            gone.y.reset();
            delete button;
        });
    if (const auto entry = m_leaving.find(id); animation && entry != m_leaving.end() && entry->second.button == button)
        entry->second.presenceAnimation = animation;
}

// Walks m_pins in order with three cases per app. A tile already shown is kept and updated. A
// leaving tile is taken back and re-entered. Otherwise a new tile is made. Kept tiles go into a
// fresh map, so whatever stays in the old m_tiles is exactly what was unpinned.
void StartMenuSidebar::syncTiles(const std::optional<Motion> &motion)
{
    m_pins = m_model.pinnedApps();
    std::map<QString, Tile> kept;
    for (const AppItem &app : std::as_const(m_pins)) {
        if (auto found = m_tiles.find(app.id); found != m_tiles.end() && found->second.button) {
            found->second.button->setApp(app);
            kept.emplace(app.id, std::move(found->second));
            m_tiles.erase(found);
            continue;
        }
        // Pinned again while it was going: it comes back from where it is.
        if (auto found = m_leaving.find(app.id); found != m_leaving.end() && found->second.button) {
            Tile tile = std::move(found->second);
            m_leaving.erase(found);
            tile.button->setApp(app);
            enter(tile, motion);
            kept.emplace(app.id, std::move(tile));
            continue;
        }
        Tile tile = makeTile(app);
        // With motion a brand-new tile starts at presence 0, so enter grows it from nothing.
        if (motion)
            tile.button->setPresence(0);
        enter(tile, motion);
        kept.emplace(app.id, std::move(tile));
    }
    // After the swap, m_tiles holds only pinned apps, and every tile left in gone leaves with the
    // same motion.
    std::map<QString, Tile> gone = std::exchange(m_tiles, std::move(kept));
    for (auto &[id, tile] : gone)
        leave(id, std::move(tile), motion);
    // A pins change can end or move a drag, so each kept tile's drag look is refreshed from the
    // model.
    for (auto &[id, tile] : m_tiles)
        tile.button->setDragging(m_model.drag().isDragging(id));
}

// Rows are reused by app id and updated in place, rows for new ids are created, and rows whose ids
// are gone are deleted. New rows stay unplaced and unshown until placeBelow runs.
void StartMenuSidebar::syncRecents()
{
    const QList<AppItem> recents = m_model.recentApps();
    QList<StartAppRow *> rows;
    QHash<QString, StartAppRow *> old;
    for (StartAppRow *row : std::as_const(m_recentRows))
        old.insert(row->app().id, row);
    for (const AppItem &app : recents) {
        StartAppRow *row = old.take(app.id);
        if (row)
            row->setApp(app);
        else
            row = new StartAppRow(m_model, m_icons, app, StartAppRow::recentIconSize, this);
        rows << row;
    }
    qDeleteAll(old);
    m_recentRows = rows;
}

// Same reuse by id as syncRecents, keyed by the favourite's id.
void StartMenuSidebar::syncFavourites()
{
    const QList<FinderFavorite> favourites = m_model.favourites();
    QList<FavouriteButton *> buttons;
    QHash<QString, FavouriteButton *> old;
    for (FavouriteButton *button : std::as_const(m_favourites))
        old.insert(button->favourite().id, button);
    for (const FinderFavorite &favourite : favourites) {
        FavouriteButton *button = old.take(favourite.id);
        if (button)
            button->setFavourite(favourite);
        else
            button = new FavouriteButton(m_model, m_icons, favourite, this);
        buttons << button;
    }
    qDeleteAll(old);
    m_favourites = buttons;
}

// The heading spans the content width, centred, with its font height rounded up: a metric height
// of 23.4 takes 24, so a heading at y 22 returns 46.
qreal StartMenuSidebar::addHeading(QList<Text> &texts, qreal y, const QString &title)
{
    const QFont font = headingFont();
    const qreal height = std::ceil(QFontMetricsF(font).height());
    texts.append({QRectF(padding, y, m_width - 2 * padding, height), title, font, StartMenuStyle::primaryText(),
                  Qt::AlignHCenter | Qt::AlignVCenter});
    return y + height;
}

// Measures the wrapped hint inside the content width against a box too tall to limit it, so the
// rect gets the full wrapped height. The text starts hintPadding below y.
StartMenuSidebar::Text StartMenuSidebar::hintText(qreal y, const QString &hint) const
{
    const QFont font = hintFont();
    const qreal width = m_width - 2 * padding;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), flags, hint);
    return {QRectF(padding, y + hintPadding, width, std::ceil(bounds.height())), hint, font,
            StartMenuStyle::secondaryText(), flags};
}

// A hint block is 8 + text height + 8: a two-line hint 30 tall takes 46.
qreal StartMenuSidebar::hintBlockHeight(const Text &hint)
{
    return hintPadding + hint.rect.height() + hintPadding;
}

// The tiles come first. Each cell from StartMenuLayout is shifted by (padding, top), grown by
// PinnedAppButton::margin on every side and moved by the drag offset. The section's end is then
// top plus either the hint block or the grid height, and it either animates or jumps depending on
// sectionMotion.
void StartMenuSidebar::layOut(const std::optional<Motion> &tileMotion, const std::optional<Motion> &sectionMotion)
{
    if (m_width <= 0)
        return;
    const qreal contentWidth = m_width - 2 * padding;

    // Pinned Apps. The hint keeps its place while it fades out over the
    // tiles that replace it.
    m_pinnedTexts.clear();
    const qreal top = addHeading(m_pinnedTexts, padding, StartMenuTexts::pinnedTitle()) + pinnedSpacing;
    m_pinsHint = hintText(top, StartMenuTexts::pinnedHint());
    qreal bottom = top;
    if (m_pins.isEmpty()) {
        bottom += hintBlockHeight(m_pinsHint);
    } else {
        // Hands the model the grid's width and cell height for the current column width.
        m_model.setPinnedGridWidth(contentWidth);
        m_model.setPinnedCellHeight(StartMenuLayout::pinnedTileSide(contentWidth));
        for (qsizetype i = 0; i < m_pins.size(); ++i) {
            const QString &id = m_pins.at(i).id;
            // After syncTiles every pin has an entry. One whose button is deleted is skipped.
            Tile &tile = m_tiles[id];
            if (!tile.button)
                continue;
            const QRectF cell = StartMenuLayout::pinnedTileRect(i, contentWidth).translated(padding, top);
            const QSizeF offset = m_model.drag().offset(id);
            const QRectF frame = cell.adjusted(-PinnedAppButton::margin, -PinnedAppButton::margin,
                                               PinnedAppButton::margin, PinnedAppButton::margin)
                                     .translated(offset.width(), offset.height());
            tile.button->resize(frame.size().toSize());
            // A tile never shown yet counts as fresh.
            const bool fresh = tile.button->isHidden();
            // The dragged tile stays under the pointer; the others glide. A
            // new tile grows in its own cell.
            if (fresh || !tileMotion || m_model.drag().isDragging(id)) {
                tile.x->setValue(frame.x());
                tile.y->setValue(frame.y());
            } else {
                tile.x->animateTo(frame.x(), *tileMotion);
                tile.y->animateTo(frame.y(), *tileMotion);
            }
            tile.button->setDragging(m_model.drag().isDragging(id));
            tile.button->show();
        }
        bottom += StartMenuLayout::pinnedGridHeight(m_pins.size(), contentWidth);
    }
    const qreal hint = m_pins.isEmpty() ? 1 : 0;
    // With section motion, the hint fade and the section's end share one spring, and each step of
    // the end re-runs placeBelow.
    if (sectionMotion) {
        m_pinsHintOpacity->animateTo(hint, *sectionMotion);
        m_pinnedBottom->animateTo(bottom, *sectionMotion);
    } else {
        m_pinsHintOpacity->setValue(hint);
        m_pinnedBottom->setValue(bottom);
    }
    // Also runs directly, so rows and favourites synced in this batch are placed at once from the
    // section's current end, even while that end is still animating.
    placeBelow();
}

// Rebuilds m_belowTexts and places every row and favourite from the pinned section's current end.
// During a pins spring it runs on each step.
void StartMenuSidebar::placeBelow()
{
    if (m_width <= 0)
        return;
    const qreal contentWidth = m_width - 2 * padding;
    m_belowTexts.clear();
    qreal y = m_pinnedBottom->value();

    // Recent Apps, only when there are any.
    if (!m_recentRows.isEmpty()) {
        y = addHeading(m_belowTexts, y + sectionSpacing, StartMenuTexts::recentTitle()) + listSpacing;
        const qreal rowHeight = StartAppRow::height(StartAppRow::recentIconSize);
        for (qsizetype i = 0; i < m_recentRows.size(); ++i) {
            if (i > 0)
                y += recentRowSpacing;
            m_recentRows.at(i)->setGeometry(QRectF(padding, y, contentWidth, rowHeight).toRect());
            m_recentRows.at(i)->show();
            y += rowHeight;
        }
    }

    // Favourites.
    y = addHeading(m_belowTexts, y + sectionSpacing, StartMenuTexts::favouritesTitle(m_model.spelling()))
        + captionSpacing;
    const QFont caption = captionFont();
    const qreal captionHeight = std::ceil(QFontMetricsF(caption).height());
    m_belowTexts.append({QRectF(padding, y, contentWidth, captionHeight), StartMenuTexts::favouritesCaption(), caption,
                         StartMenuStyle::secondaryText(), Qt::AlignHCenter | Qt::AlignVCenter});
    y += captionHeight + listSpacing;
    if (m_favourites.isEmpty()) {
        const Text hint = hintText(y, StartMenuTexts::favouritesHint(m_model.spelling()));
        m_belowTexts.append(hint);
        y += hintBlockHeight(hint);
    } else {
        // Two columns: with m_width 300 the content width is 256 and each column 122, so item 3
        // (row 1, column 1) sits at x 22 + 134 = 156, one rowHeight + 4 lower than the first row.
        const qreal columnWidth = (contentWidth - favouriteColumnSpacing) / 2;
        const qreal rowHeight = FavouriteButton::rowHeight();
        for (qsizetype i = 0; i < m_favourites.size(); ++i) {
            const qsizetype row = i / 2;
            const qsizetype column = i % 2;
            const QRectF rect(padding + column * (columnWidth + favouriteColumnSpacing),
                              y + row * (rowHeight + favouriteRowSpacing), columnWidth, rowHeight);
            m_favourites.at(i)->setGeometry(rect.toRect());
            m_favourites.at(i)->show();
        }
        // Rounds up: 3 favourites take 2 rows, whose height is 2 × rowHeight + 4.
        const qsizetype rows = (m_favourites.size() + 1) / 2;
        y += rows * rowHeight + (rows - 1) * favouriteRowSpacing;
    }
    y += padding;
    // The widget takes the rounded-up height (611.3 becomes 612), which its scroll area then
    // scrolls over.
    resize(m_width, int(std::ceil(y)));
    update();
}

// Texts outside the exposed rectangle are skipped, which keeps the hint-only repaints of a fade
// small. The painter's opacity is set back to 1 before the texts below, so they draw in full.
void StartMenuSidebar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto draw = [&](const Text &text) {
        if (!text.rect.intersects(event->rect()))
            return;
        painter.setFont(text.font);
        painter.setPen(text.colour);
        painter.drawText(text.rect, text.flags, text.text);
    };
    for (const Text &text : std::as_const(m_pinnedTexts))
        draw(text);
    if (const qreal hint = pinsHintOpacity(); hint > 0) {
        painter.setOpacity(hint);
        draw(m_pinsHint);
        painter.setOpacity(1);
    }
    for (const Text &text : std::as_const(m_belowTexts))
        draw(text);
}

} // namespace Velmora
