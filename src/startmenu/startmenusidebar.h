#pragma once

#include "bar/model/motion.h"
#include "store/appitem.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

namespace Velmora {

class AnimatedValue;
class Animator;
class FavouriteButton;
class FileIcons;
class PinnedAppButton;
class StartAppRow;
class StartMenuViewModel;

// The right-hand column of the Start menu, from top to bottom: "Pinned Apps"
// as a grid of four columns of icon tiles (or a hint while nothing is
// pinned), "Recent Apps" only when there are any, and the user's favourite
// folders "From Finder" in two columns (or a hint). Tiles, rows and folders
// are kept per id and moved, not rebuilt; tiles glide to a new order.
// It sits in a scroll area and sizes itself to the width it is given.
//
// While it is on screen a change of the pins settles with a spring: a new
// tile grows in from 0.6 of its size as it fades in, one that goes shrinks
// and fades where it was, the pins hint fades, and what follows the pinned
// section glides to its new place. Under reduce motion all of it happens at
// once (the animator jumps every spring).
class StartMenuSidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal padding = 22;
    static constexpr qreal sectionSpacing = 26;
    static constexpr qreal pinnedSpacing = 16;
    static constexpr qreal listSpacing = 10;
    static constexpr qreal recentRowSpacing = 2;
    static constexpr qreal captionSpacing = 2;
    static constexpr qreal hintPadding = 8;
    static constexpr qreal favouriteColumnSpacing = 12;
    static constexpr qreal favouriteRowSpacing = 4;

    StartMenuSidebar(StartMenuViewModel &model, Animator &animator, FileIcons &icons, QWidget *parent = nullptr);
    ~StartMenuSidebar() override;

    // Lays out for `width` and takes the height that needs.
    void setAvailableWidth(int width);
    // Brings what the model changed on screen: `changes` are the model's.
    void apply(quint32 changes);

    PinnedAppButton *tile(const QString &appID) const;
    // The tiles in grid order.
    QList<PinnedAppButton *> tiles() const;
    QList<StartAppRow *> recentRows() const;
    QList<FavouriteButton *> favouriteButtons() const;
    // The section headings and hints drawn now, top to bottom.
    QStringList texts() const;
    // How far the pins hint shows: 1 while nothing is pinned, 0 otherwise,
    // in between while it fades.
    qreal pinsHintOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Tile
    {
        QPointer<PinnedAppButton> button;
        std::unique_ptr<AnimatedValue> x;
        std::unique_ptr<AnimatedValue> y;
        // The tile coming or going, 0 when it rests.
        quint64 presenceAnimation = 0;
    };
    struct Text
    {
        QRectF rect;
        QString text;
        QFont font;
        QColor colour;
        int flags = 0;
    };

    // `motion`: how tiles come and go; none puts them in place at once.
    void syncTiles(const std::optional<Motion> &motion);
    Tile makeTile(const AppItem &app);
    void enter(Tile &tile, const std::optional<Motion> &motion);
    void leave(const QString &id, Tile tile, const std::optional<Motion> &motion);
    void syncRecents();
    void syncFavourites();
    // `tileMotion` moves tiles to their cells; `sectionMotion` carries the
    // pins hint and the end of the pinned section.
    void layOut(const std::optional<Motion> &tileMotion, const std::optional<Motion> &sectionMotion);
    // Places what follows the pinned section, from where it ends now.
    void placeBelow();
    qreal addHeading(QList<Text> &texts, qreal y, const QString &title);
    Text hintText(qreal y, const QString &hint) const;
    static qreal hintBlockHeight(const Text &hint);

    StartMenuViewModel &m_model;
    Animator &m_animator;
    FileIcons &m_icons;
    int m_width = 0;
    QList<AppItem> m_pins;
    std::map<QString, Tile> m_tiles;
    // Tiles of apps no longer pinned, shrinking away.
    std::map<QString, Tile> m_leaving;
    QList<StartAppRow *> m_recentRows;
    QList<FavouriteButton *> m_favourites;
    // The pinned section's heading, its hint (drawn as far as it shows) and
    // everything below it.
    QList<Text> m_pinnedTexts;
    Text m_pinsHint;
    QList<Text> m_belowTexts;
    std::unique_ptr<AnimatedValue> m_pinsHintOpacity;
    // Where the pinned section ends.
    std::unique_ptr<AnimatedValue> m_pinnedBottom;
};

} // namespace Velmora
