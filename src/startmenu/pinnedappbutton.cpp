#include "startmenu/pinnedappbutton.h"

#include "bar/appcontextmenu.h"
#include "bar/model/animator.h"
#include "startmenu/model/startmenuviewmodel.h"
#include "startmenu/startappcontextmenu.h"
#include "startmenu/startmenustyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Velmora {

namespace {

// The dragged look comes and goes with a short ease-out.
Motion liftMotion()
{
    return Motion::easeOut(PinnedAppButton::liftMs, Motion::Kind::Movement);
}

} // namespace

PinnedAppButton::PinnedAppButton(StartMenuViewModel &model, Animator &animator, FileIcons &icons, const AppItem &app,
                                 QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_icons(icons)
    , m_app(app)
    , m_icon(app.icon(icons))
    , m_lift(std::make_unique<AnimatedValue>(animator, this, 0, [this] { update(); }))
{
    setAttribute(Qt::WA_Hover);
    // The popover is shown without the keyboard; the name still shows.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setToolTip(app.name);
    setAccessibleName(app.name);
}

void PinnedAppButton::setApp(const AppItem &app)
{
    if (app == m_app)
        return;
    m_app = app;
    m_icon = app.icon(m_icons);
    setToolTip(app.name);
    setAccessibleName(app.name);
    update();
}

PinnedAppButton::~PinnedAppButton()
{
    // Stopped before the widget it repaints goes.
    m_lift.reset();
}

void PinnedAppButton::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    if (dragging)
        raise();
    m_lift->animateTo(dragging ? 1 : 0, liftMotion());
    update();
}

qreal PinnedAppButton::lift() const
{
    return m_lift->value();
}

void PinnedAppButton::setPresence(qreal presence)
{
    presence = std::clamp(presence, 0.0, 1.0);
    if (presence == m_presence)
        return;
    m_presence = presence;
    update();
}

QRectF PinnedAppButton::tileRect() const
{
    return QRectF(rect()).adjusted(margin, margin, -margin, -margin);
}

void PinnedAppButton::paintEvent(QPaintEvent *)
{
    if (m_presence <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF tile = tileRect();
    const QPointF centre = tile.center();
    if (m_presence < 1) {
        const qreal scale = absentScale + (1 - absentScale) * m_presence;
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.setOpacity(m_presence);
    }
    const qreal lift = m_lift->value();
    const qreal scale = 1 + (draggedScale - 1) * lift;
    tile.setSize(tile.size() * scale);
    tile.moveCenter(centre);
    if (lift > 0) {
        // A soft shadow 4 points below the lifted tile: rings that add up
        // to the shadow's opacity where they all overlap.
        constexpr int rings = 4;
        const float ringOpacity = float(1 - std::pow(1 - shadowOpacity * lift, 1.0 / rings));
        for (int i = rings; i >= 1; --i) {
            QPainterPath shadow;
            const QRectF ring = tile.translated(0, 4).adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5);
            shadow.addRoundedRect(ring, cornerRadius + i * 1.5, cornerRadius + i * 1.5);
            painter.fillPath(shadow, QColor::fromRgbF(0, 0, 0, ringOpacity));
        }
    }
    // The pointer lights the tile at once; the dragged look eases in and out.
    const qreal lit = m_hovering ? 1 : lift;
    if (lit > 0) {
        QPainterPath shape;
        shape.addRoundedRect(tile, cornerRadius, cornerRadius);
        painter.fillPath(shape, StartMenuStyle::white(StartMenuStyle::hoverOpacity * lit));
    }
    const qreal padding = 4 * scale;
    m_icon.paint(&painter, tile.adjusted(padding, padding, -padding, -padding).toAlignedRect());
}

void PinnedAppButton::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    QWidget::enterEvent(event);
}

void PinnedAppButton::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    QWidget::leaveEvent(event);
}

void PinnedAppButton::mousePressEvent(QMouseEvent *event)
{
    if (AppContextMenu::isMenuClick(event->button(), event->modifiers())) {
        losePress();
        StartAppContextMenu::popUp(m_model, m_app, event->globalPosition().toPoint(), this);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressAt = event->globalPosition();
    m_model.pressTile(m_app);
}

void PinnedAppButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The button went up where this tile could not see it.
        losePress();
        return;
    }
    m_model.dragTile(m_app, event->globalPosition() - *m_pressAt);
}

void PinnedAppButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    const QPointF translation = event->globalPosition() - *std::exchange(m_pressAt, std::nullopt);
    // Only this release opens the app (the tile has no click of its own);
    // opening may close the menu and take this tile with it.
    m_model.releaseTile(m_app, translation);
}

void PinnedAppButton::hideEvent(QHideEvent *event)
{
    losePress();
    QWidget::hideEvent(event);
}

bool PinnedAppButton::event(QEvent *event)
{
    // Another window took the pointer (a menu, a window that came up).
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::TouchCancel)
        losePress();
    return QWidget::event(event);
}

void PinnedAppButton::losePress()
{
    if (!std::exchange(m_pressAt, std::nullopt))
        return;
    if (m_model.drag().isDragging(m_app.id))
        m_model.cancelTileDrag();
}

} // namespace Velmora
