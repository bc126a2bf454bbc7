/*
 * The Start menu's top-level widget owns the view model and builds the search row, the app list in
 * a scroll area on the left and the sidebar in another on the right. The model's changed signal
 * drives apply, which passes each change flag to the part that shows it and hands every change to
 * the sidebar. m_listPresence cross-fades between the list and a painted "no apps" placeholder.
 * Resize events from both viewports are filtered so each content takes its viewport's width.
 */
#include "startmenu/startmenuview.h"

#include "bar/model/animator.h"
#include "bar/visualeffectview.h"
#include "startmenu/model/startmenulayout.h"
#include "startmenu/model/startmenutexts.h"
#include "startmenu/startapplist.h"
#include "startmenu/startmenusearchfield.h"
#include "startmenu/startmenusidebar.h"
#include "startmenu/startmenustyle.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace Velmora {

namespace {

Motion switchMotion()
{
    return Motion::easeOut(StartMenuView::switchFadeMs, Motion::Kind::Fade);
}

} // namespace

StartMenuView::StartMenuView(StartMenuEnvironment environment, StartMenuMode mode, quint32 displayID,
                             QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
    , m_model(std::make_unique<StartMenuViewModel>(
          StartMenuViewModel::Environment{environment.store, environment.displays, environment.workspace,
                                          environment.scheduler, environment.sections, environment.spelling},
          mode, displayID))
{
    // paintEvent fills the whole rectangle with Source composition, so nothing below needs to be
    // drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);

    m_search = new StartMenuSearchField(*m_model, this);

    m_listArea = new QScrollArea(this);
    StartMenuStyle::makeTransparent(m_listArea);
    m_listArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list = new StartAppList(*m_model, environment.icons);
    m_listArea->setWidget(m_list);
    // Contents are not stretched: this view sets their widths, and their heights come from their
    // own sizes.
    m_listArea->setWidgetResizable(false);
    // The effect stays disabled until a fade, as set further down.
    m_listArea->setGraphicsEffect(new QGraphicsOpacityEffect(m_listArea));

    m_sidebarArea = new QScrollArea(this);
    StartMenuStyle::makeTransparent(m_sidebarArea);
    m_sidebarArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sidebar = new StartMenuSidebar(*m_model, environment.animator, environment.icons);
    m_sidebarArea->setWidget(m_sidebar);
    m_sidebarArea->setWidgetResizable(false);

    m_showsNoApps = m_model->showsNoApps();
    m_listPresence = std::make_unique<AnimatedValue>(environment.animator, this, m_showsNoApps ? 0 : 1, [this] {
        const qreal value = m_listPresence->value();
        auto *effect = static_cast<QGraphicsOpacityEffect *>(m_listArea->graphicsEffect());
        effect->setOpacity(value);
        // Drawn through the effect only while it fades.
        effect->setEnabled(value > 0 && value < 1);
        // At 0 the list is hidden, so it takes no clicks while the placeholder shows.
        m_listArea->setVisible(value > 0);
        update(listAreaRect());
    });
    m_listArea->graphicsEffect()->setEnabled(false);
    m_listArea->setVisible(!m_showsNoApps);

    // Each content takes its scroll area's width, whatever the scroller takes.
    m_listArea->viewport()->installEventFilter(this);
    m_sidebarArea->viewport()->installEventFilter(this);

    connect(m_model.get(), &ViewModel::changed, this, &StartMenuView::apply);
    // m_showsNoApps already matches the model, so this only fills and sizes the list, with no
    // fade.
    syncList();
    resize(sizeHint());
}

StartMenuView::~StartMenuView()
{
    // Drops the list's animated value first, while the widgets its callback touches still exist.
    m_listPresence.reset();
}

QSize StartMenuView::sizeHint() const
{
    // The width is fixed by the layout, and the height is the model's, which is why a Height
    // change calls updateGeometry.
    return {int(StartMenuLayout::width), int(m_model->menuHeight())};
}

qreal StartMenuView::listOpacity() const
{
    return m_listPresence->value();
}

QRect StartMenuView::listAreaRect() const
{
    // The list sits below the search row, in the list column. Its height is clamped at 0 when the
    // view is shorter than the search row.
    const int top = int(StartMenuLayout::searchInset + StartMenuLayout::searchHeight + StartMenuLayout::listSpacing);
    return {0, top, int(StartMenuLayout::listColumnWidth), std::max(0, height() - top)};
}

void StartMenuView::apply(ViewModel::Changes changes)
{
    if (changes & StartMenuViewModel::Search)
        m_search->syncText();
    if (changes & StartMenuViewModel::Results)
        syncList();
    if (changes & StartMenuViewModel::Height)
        updateGeometry(); // the popover follows the new height
    // The sidebar takes every change and checks the flags itself.
    m_sidebar->apply(changes);
    if ((changes & StartMenuViewModel::Presented) && !m_model->isPresented()) {
        // The next opening shows the list and the sidebar from their tops.
        m_listArea->verticalScrollBar()->setValue(0);
        m_sidebarArea->verticalScrollBar()->setValue(0);
    }
}

// The list is always refilled and sized to its viewport's width and its own height. A fade starts
// only when the "no apps" state flips, and a hidden view jumps straight to the target.
void StartMenuView::syncList()
{
    m_list->setSections(m_model->sections());
    m_list->resize(m_listArea->viewport()->width(), m_list->sizeHint().height());
    const bool noApps = m_model->showsNoApps();
    if (noApps == m_showsNoApps)
        return;
    m_showsNoApps = noApps;
    const qreal target = noApps ? 0 : 1;
    // The switch fades, unless the person asked for less motion.
    if (m_env.animator.reducesMotion() || !isVisible())
        m_listPresence->setValue(target);
    else
        m_listPresence->animateTo(target, switchMotion());
    update(listAreaRect());
}

void StartMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void StartMenuView::layOut()
{
    const int inset = int(StartMenuLayout::searchInset);
    // The search row is inset by the same amount on both sides within the list column.
    m_search->setGeometry(inset, inset, int(StartMenuLayout::listColumnWidth) - 2 * inset,
                          int(StartMenuLayout::searchHeight));
    m_listArea->setGeometry(listAreaRect());
    m_list->resize(m_listArea->viewport()->width(), m_list->sizeHint().height());
    const int sidebarLeft = int(StartMenuLayout::listColumnWidth + StartMenuLayout::dividerWidth);
    // The sidebar runs from the divider's right edge to the view's right edge, at full height. Its
    // content width is the viewport's, which excludes a shown scroll bar.
    m_sidebarArea->setGeometry(sidebarLeft, 0, std::max(0, width() - sidebarLeft), height());
    m_sidebar->setAvailableWidth(m_sidebarArea->viewport()->width());
}

bool StartMenuView::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport resizes when its scroll bar appears or goes, and the content follows its width.
    // The event still goes on to the base class.
    if (event->type() == QEvent::Resize) {
        if (watched == m_listArea->viewport())
            m_list->resize(m_listArea->viewport()->width(), m_list->sizeHint().height());
        else if (watched == m_sidebarArea->viewport())
            m_sidebar->setAvailableWidth(m_sidebarArea->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void StartMenuView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->flush();
    // Decided on every opening, as the window's focus widget, so it holds
    // whenever the popover's window becomes active, at once or later. Left
    // open, activation hands the keyboard to the first widget that takes
    // Tab, the search field, and the caret would depend on the window
    // manager and on the last opening. In the start mode the field takes the
    // keyboard only when clicked; until then the menu holds it (Escape).
    if (m_model->mode() == StartMenuMode::Search)
        m_search->field()->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

void StartMenuView::keyPressEvent(QKeyEvent *event)
{
    // Escape that reaches the view goes to the model, and other keys go on as usual.
    if (event->key() == Qt::Key_Escape) {
        m_model->escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StartMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source replaces the pixels, alpha included, with the popover material. The tint and the
    // divider, white at 8%, then blend over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), VisualEffectView::fill(VisualEffectView::Material::Popover));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(rect(), StartMenuStyle::tint());
    painter.fillRect(QRectF(StartMenuLayout::listColumnWidth, 0, StartMenuLayout::dividerWidth, height()),
                     StartMenuStyle::white(0.08));

    // The placeholder shows as much as the list does not: at list presence 0.25 it is drawn at
    // 0.75.
    const qreal noApps = 1 - m_listPresence->value();
    if (noApps <= 0)
        return;
    // "No apps found", centred in the list's place.
    painter.setOpacity(noApps);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = listAreaRect();
    const QFont title = StartMenuStyle::font(17, QFont::Bold);
    const QFont description = StartMenuStyle::font(13);
    const qreal glyph = 34;
    const qreal titleHeight = QFontMetricsF(title).height();
    const qreal descriptionHeight = QFontMetricsF(description).height();
    // The glyph, a 12 gap, the title, a 4 gap and the description are stacked and centred
    // vertically in the list's place. With a title 21 tall and a description 16 tall, the block is
    // 87 high and starts 43.5 above the centre.
    const qreal total = glyph + 12 + titleHeight + 4 + descriptionHeight;
    qreal y = area.center().y() - total / 2;
    const QPixmap symbol = StartMenuStyle::symbol(QStringLiteral("magnifyingglass"), int(glyph),
                                                  StartMenuStyle::secondaryText(), devicePixelRatioF());
    // A missing symbol leaves its space empty, and the texts keep their places.
    if (!symbol.isNull())
        painter.drawPixmap(QRectF(area.center().x() - glyph / 2, y, glyph, glyph), symbol, QRectF(symbol.rect()));
    y += glyph + 12;
    painter.setFont(title);
    painter.setPen(StartMenuStyle::primaryText());
    painter.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignCenter,
                     StartMenuTexts::noAppsTitle());
    y += titleHeight + 4;
    painter.setFont(description);
    painter.setPen(StartMenuStyle::secondaryText());
    painter.drawText(QRectF(area.left(), y, area.width(), descriptionHeight), Qt::AlignCenter,
                     StartMenuTexts::noAppsDescription());
}

} // namespace Velmora
