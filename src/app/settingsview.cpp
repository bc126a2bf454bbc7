/*
 * Builds the settings page: a header and up to five titled cards in a scroll area whose column is
 * centred and capped in width, over a footer that does not scroll. Each control reads its value
 * from the store, login item or updater and follows that object's change signal. A change made
 * through a control goes straight back to the same object. Permission rows are recomputed from the
 * store's permissions and from the set of requests made on this page. On each non-spontaneous
 * show, and after any resize or layout request of the content or footer while visible, the page
 * measures the height it needs and reports it to the store only when that height has changed.
 */
#include "app/settingsview.h"

#include "app/appupdater.h"
#include "app/launchatlogin.h"
#include "app/model/settingspage.h"
#include "app/model/settingsrefresh.h"
#include "app/model/settingstexts.h"
#include "app/permissionrow.h"
#include "app/scrollanchor.h"
#include "app/segmentedpicker.h"
#include "app/settingscard.h"
#include "app/settingsrowlabels.h"
#include "app/settingsswitch.h"
#include "app/settingswindowmarker.h"
#include "look/englishspelling.h"
#include "look/velmorapalette.h"
#include "store/taskbarstore.h"
#include "store/velmoraicon.h"
#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/taskmanagerbutton.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace Velmora {

namespace {

constexpr int maximumColumnWidth = 600;
constexpr int columnPadding = 24;
constexpr int headerIconSize = 52;

// A switch that shows one of the store's Boolean settings and writes it.
SettingsSwitch *boundSwitch(TaskbarStore &store, bool (TaskbarStore::*read)() const, void (TaskbarStore::*write)(bool),
    void (TaskbarStore::*changed)())
{
    auto *control = new SettingsSwitch;
    control->setChecked((store.*read)());
    // The switch is the context of this connection, so it is dropped when the switch is destroyed.
    QObject::connect(&store, changed, control, [control, &store, read] { control->setChecked((store.*read)()); });
    // clicked carries the new checked state, and that state is written straight through the
    // setter.
    QObject::connect(control, &QAbstractButton::clicked, &store, [&store, write](bool on) { (store.*write)(on); });
    return control;
}

} // namespace

SettingsView::SettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    // applyDarkPalette comes first so that the window colour set next overrides it; the reverse
    // order would lose that colour.
    TaskManagerStyle::applyDarkPalette(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VelmoraPalette::window());
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(TaskManagerStyle::font(13));
    setMinimumSize(SettingsWindowMarker::minimumContentWidth, SettingsWindowMarker::minimumContentHeight);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The scrolling column: at most 600 points wide, centred, padded by 24.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content widget takes the viewport's width, so the subtitles wrap at that width and the
    // column grows taller instead of wider.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport leaves its background unpainted, so the page's own window colour shows through
    // behind the cards.
    m_scroll->viewport()->setAutoFillBackground(false);
    // A thin scroller that stays out of the dark page's way.
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto *centring = new QHBoxLayout(m_content);
    centring->setContentsMargins(columnPadding, columnPadding, columnPadding, columnPadding);
    centring->setSpacing(0);
    auto *column = new QWidget(m_content);
    column->setMaximumWidth(maximumColumnWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    // The column has stretch 1 but stops at 600 points; once it does, the two zero-stretch spacers
    // share the rest. For example, at a viewport 900 wide the padding leaves 852, the column takes
    // 600, and each spacer gets 126.
    centring->addStretch(0);
    centring->addWidget(column, 1);
    centring->addStretch(0);
    m_scroll->setWidget(m_content);
    page->addWidget(m_scroll, 1);

    // The header is kept in top so that it can serve as the first scroll anchor.
    QWidget *top = header();
    m_column->addWidget(top);
    // The order of these calls is the order of the cards. The General and Updates calls may add
    // nothing, so three to five sections appear.
    addGeneralSection();
    addTaskbarSection();
    addWindowsSection();
    addPermissionsSection();
    addUpdatesSection();
    // The trailing stretch keeps the cards at the top when the viewport is taller than they are.
    m_column->addStretch(1);

    // A row that grows or shrinks (a permission granted, the login item
    // awaiting approval) leaves in place what the person is reading.
    auto *anchor = new ScrollAnchor(*m_scroll, this);
    // Every candidate exists by now, so this must come after all the sections are built.
    anchor->addCandidate(top);
    for (QLabel *title : std::as_const(m_sectionTitles))
        anchor->addCandidate(title);
    // The card's direct child widgets are its rows plus the login card's trailing button strip, so
    // each of them can serve as an anchor.
    for (SettingsCard *card : m_content->findChildren<SettingsCard *>()) {
        for (QWidget *row : card->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            anchor->addCandidate(row);
    }

    // The footer stays put below the column however far it is scrolled.
    m_footer = new QWidget(this);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(28, 14, 28, 14);
    footer->setSpacing(16);
    // Where the page says that its changes are not being kept: once, in the
    // footer that is always in sight, for as long as it is so.
    m_settingsProblem = new QLabel(m_footer);
    m_settingsProblem->setWordWrap(true);
    m_settingsProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_settingsProblem->setFont(TaskManagerStyle::font(12));
    QPalette problemPalette = m_settingsProblem->palette();
    problemPalette.setColor(QPalette::WindowText, TaskManagerPalette::orange());
    m_settingsProblem->setPalette(problemPalette);
    footer->addWidget(m_settingsProblem, 1, Qt::AlignVCenter);
    // When the store reports no problem, value_or gives an empty text, so the label shows nothing
    // while still taking its place in the footer.
    const auto showSettingsProblem
        = [this] { m_settingsProblem->setText(m_env.store.settingsProblem().value_or(QString())); };
    showSettingsProblem();
    connect(&m_env.store, &TaskbarStore::settingsProblemChanged, m_settingsProblem, showSettingsProblem);
    m_quit = new TaskManagerButton(SettingsTexts::quit, TaskManagerButton::Kind::Standard, m_footer);
    footer->addWidget(m_quit, 0, Qt::AlignVCenter);
    page->addWidget(m_footer);
    // With no quit callback in the environment, the button does nothing.
    connect(m_quit, &QPushButton::clicked, this, [this] {
        if (m_env.quit)
            m_env.quit();
    });

    // The marker is an empty child; it configures whatever window this page ends up in.
    m_marker = new SettingsWindowMarker(m_env.store, this);
    // SettingsRefresh is given refreshNow as its callback, so it calls refreshNow for the store
    // and scheduler it is given.
    m_refresh = new SettingsRefresh(m_env.store, m_env.scheduler, [this] { refreshNow(); }, this);

    Permissions &permissions = m_env.store.permissions();
    connect(&permissions, &Permissions::isAccessibilityTrustedChanged, this, &SettingsView::updatePermissionRows);
    connect(&permissions, &Permissions::hasScreenCapturePermissionChanged, this, &SettingsView::updatePermissionRows);
    // This sets the permission rows' first state, because the two signals above only fire on later
    // changes.
    updatePermissionRows();

    // The filters are installed last. measure also returns early while the page is hidden, so the
    // building above reports nothing.
    m_content->installEventFilter(this);
    m_footer->installEventFilter(this);
}

SettingsView::~SettingsView() = default;

QWidget *SettingsView::header()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *icon = new QLabel(row);
    // The tile is rendered at the screen's pixel ratio, and the pixmap is told that ratio. It
    // therefore lays out at 52 logical points but draws at full device resolution.
    const qreal ratio = devicePixelRatioF();
    QPixmap tile = QPixmap::fromImage(VelmoraIcon::tileImage(headerIconSize, ratio));
    tile.setDevicePixelRatio(ratio);
    icon->setPixmap(tile);
    icon->setFixedSize(headerIconSize, headerIconSize);
    // The name beside it says what it is.
    icon->setAccessibleName(QString());
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(TaskManagerStyle::label(SettingsTexts::productName, TaskManagerStyle::font(21, QFont::DemiBold),
                          TaskManagerPalette::primary(), row),
        0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

SettingsCard *SettingsView::section(const QString &title)
{
    // The title and card are wrapped in one widget, and that widget is what goes into the column.
    // sectionTitles tests this wrapper's visibility through the label's parent.
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QLabel *label = TaskManagerStyle::label(title, TaskManagerStyle::font(13, QFont::DemiBold), TaskManagerPalette::primary(), section);
    // The two-point left margin insets the title slightly from the card's edge.
    label->setContentsMargins(2, 0, 0, 0);
    layout->addWidget(label);
    m_sectionTitles.append(label);
    auto *card = new SettingsCard(section);
    layout->addWidget(card);
    m_column->addWidget(section);
    return card;
}

QWidget *SettingsView::settingRow(const QString &title, const QString &subtitle, QWidget *control, QLabel **subtitleLabel)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(20);
    // The labels take stretch 1 and the control stretch 0, so the control keeps its own size at
    // the right edge while the text column takes and wraps within the rest.
    layout->addWidget(SettingsRowLabels::column(title, subtitle, subtitleLabel), 1, Qt::AlignVCenter);
    // The control is reparented into the row, so it is destroyed with the row.
    control->setParent(row);
    // The row's title names the control for assistive technologies.
    control->setAccessibleName(title);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

void SettingsView::addGeneralSection()
{
    LaunchAtLogin *login = m_env.launchAtLogin;
    // Without a login item the whole General section is skipped, and m_openAtLogin,
    // m_openLoginItems and m_loginSubtitle stay null.
    if (!login)
        return;
    SettingsCard *card = section(SettingsTexts::general);
    m_openAtLogin = new SettingsSwitch;
    // The subtitle starts empty; show fills it at once, through the label pointer stored in
    // m_loginSubtitle.
    card->addRow(settingRow(SettingsTexts::openAtLogin, QString(), m_openAtLogin, &m_loginSubtitle));
    // "Open Login Items…" belongs to the row: shown under it while the item awaits approval.
    m_openLoginItems = new TaskManagerButton(SettingsTexts::openLoginItems, TaskManagerButton::Kind::Standard);
    auto *trailing = new QWidget;
    auto *layout = new QHBoxLayout(trailing);
    // A top margin of 0 puts the button just under the row's own 14-point bottom padding.
    layout->setContentsMargins(14, 0, 14, 14);
    layout->addWidget(m_openLoginItems);
    layout->addStretch(1);
    // As a trailing widget it has no divider above it, so it reads as part of the row.
    card->addTrailing(trailing);
    // Every part is derived from the login item's current state, so running show again at any time
    // cannot leave the switch, subtitle and button disagreeing.
    const auto show = [this, login, trailing] {
        m_openAtLogin->setChecked(SettingsPage::launchAtLoginSwitchOn(login->isEnabled(), login->needsApproval()));
        m_loginSubtitle->setText(SettingsPage::launchAtLoginSubtitle(login->lastError(), login->needsApproval()));
        trailing->setVisible(login->needsApproval());
    };
    show();
    connect(login, &LaunchAtLogin::isEnabledChanged, this, show);
    connect(login, &LaunchAtLogin::needsApprovalChanged, this, show);
    connect(login, &LaunchAtLogin::lastErrorChanged, this, show);
    // This connection's context is the login item, so it ends if the login item is destroyed.
    connect(m_openAtLogin, &QAbstractButton::clicked, login, [login, show](bool on) {
        login->setEnabled(on);
        // The switch shows what the system holds, also when nothing changed.
        show();
    });
    connect(m_openLoginItems, &QPushButton::clicked, this, [this] {
        if (m_env.openLoginItems)
            m_env.openLoginItems();
    });
}

void SettingsView::addUpdatesSection()
{
    AppUpdater *updater = m_env.updater;
    // The Updates section needs an updater that can check; otherwise nothing is added and
    // m_automaticChecks and m_checkNow stay null.
    if (!updater || !updater->canCheckForUpdates())
        return;
    SettingsCard *card = section(SettingsTexts::updates);
    m_automaticChecks = new SettingsSwitch;
    m_automaticChecks->setChecked(updater->automaticallyChecks());
    connect(updater, &AppUpdater::automaticallyChecksChanged, m_automaticChecks,
        [this, updater] { m_automaticChecks->setChecked(updater->automaticallyChecks()); });
    // The checked state from clicked goes straight to the setter, and the switch is updated back
    // through automaticallyChecksChanged.
    connect(m_automaticChecks, &QAbstractButton::clicked, updater, &AppUpdater::setAutomaticallyChecks);
    card->addRow(settingRow(SettingsTexts::checkAutomatically, SettingsTexts::checkAutomaticallySubtitle, m_automaticChecks));
    m_checkNow = new TaskManagerButton(SettingsTexts::checkNow, TaskManagerButton::Kind::Standard);
    connect(m_checkNow, &QPushButton::clicked, updater, &AppUpdater::checkForUpdates);
    // The version text is read once here, so it does not follow later changes.
    card->addRow(settingRow(SettingsTexts::version, SettingsTexts::versionPrefix + updater->versionDescription(), m_checkNow));
}

void SettingsView::addTaskbarSection()
{
    TaskbarStore &store = m_env.store;
    const EnglishSpelling::Variant spelling = m_env.spelling;
    SettingsCard *card = section(SettingsTexts::taskbar);

    QStringList alignments;
    // The labels come from the same ordered list used to map indexes in both directions below, so
    // position i always stands for alignment i.
    for (TaskbarButtonAlignment alignment : allTaskbarButtonAlignments())
        alignments.append(SettingsTexts::alignmentTitle(alignment, spelling));
    m_alignment = new SegmentedPicker(alignments);
    m_alignment->setFixedWidth(216);
    const auto showAlignment = [this, &store] {
        m_alignment->setCurrentIndex(int(allTaskbarButtonAlignments().indexOf(store.buttonAlignment())));
    };
    showAlignment();
    connect(&store, &TaskbarStore::buttonAlignmentChanged, m_alignment, showAlignment);
    connect(m_alignment, &SegmentedPicker::activated, &store, [&store](int index) {
        // An index outside the list falls back to Center instead of writing nothing.
        store.setButtonAlignment(allTaskbarButtonAlignments().value(index, TaskbarButtonAlignment::Center));
    });
    card->addRow(settingRow(SettingsTexts::buttonAlignment, SettingsTexts::buttonAlignmentSubtitle, m_alignment));

    m_startButton = boundSwitch(store, &TaskbarStore::showStartButton, &TaskbarStore::setShowStartButton,
        &TaskbarStore::showStartButtonChanged);
    card->addRow(settingRow(SettingsTexts::startButton, SettingsTexts::startButtonSubtitle(spelling), m_startButton));

    m_searchButton
        = boundSwitch(store, &TaskbarStore::showSearch, &TaskbarStore::setShowSearch, &TaskbarStore::showSearchChanged);
    card->addRow(settingRow(SettingsTexts::searchButton, SettingsTexts::searchButtonSubtitle, m_searchButton));
}

void SettingsView::addWindowsSection()
{
    TaskbarStore &store = m_env.store;
    SettingsCard *card = section(SettingsTexts::windows);

    m_previewOrder = new QComboBox;
    // The items follow allWindowPreviewSortOrders, the same list showOrder and the write below
    // index into.
    for (WindowPreviewSortOrder order : allWindowPreviewSortOrders())
        m_previewOrder->addItem(SettingsTexts::sortOrderTitle(order));
    m_previewOrder->setFixedWidth(164);
    // Items drawn by the style sheet's item rule, every one with the same padding.
    m_previewOrder->setItemDelegate(new QStyledItemDelegate(m_previewOrder));
    // A pop-up button drawn for the dark window, like the page's other buttons.
    // Its list opens as a list of its own (combobox-popup: 0): drawn as a
    // menu, the style would give it the light palette of a menu and the
    // menu's margins, light strips above and below the items.
    m_previewOrder->setStyleSheet(QStringLiteral(
        "QComboBox { background: rgba(255, 255, 255, 28); color: rgba(255, 255, 255, 225); border: none;"
        " border-radius: 6px; padding: 4px 10px; combobox-popup: 0; }"
        "QComboBox:hover { background: rgba(255, 255, 255, 40); }"
        "QComboBox QAbstractItemView { background: rgb(40, 42, 50); color: rgba(255, 255, 255, 225);"
        " border: 1px solid rgba(255, 255, 255, 30); outline: none; padding: 4px 0; }"
        "QComboBox QAbstractItemView::item { min-height: 24px; padding: 0 10px; background: transparent; }"
        "QComboBox QAbstractItemView::item:selected { background: rgb(82, 168, 255); color: white; }"));
    const auto showOrder = [this, &store] {
        m_previewOrder->setCurrentIndex(int(allWindowPreviewSortOrders().indexOf(store.windowPreviewSortOrder())));
    };
    showOrder();
    connect(&store, &TaskbarStore::windowPreviewSortOrderChanged, m_previewOrder, showOrder);
    connect(m_previewOrder, &QComboBox::activated, &store, [&store](int index) {
        // An index outside the list falls back to Fixed.
        store.setWindowPreviewSortOrder(allWindowPreviewSortOrders().value(index, WindowPreviewSortOrder::Fixed));
    });
    card->addRow(settingRow(SettingsTexts::previewOrder, SettingsTexts::previewOrderSubtitle, m_previewOrder));
    m_keepWindowOrder = boundSwitch(store, &TaskbarStore::keepWindowOrder, &TaskbarStore::setKeepWindowOrder,
        &TaskbarStore::keepWindowOrderChanged);
    card->addRow(settingRow(SettingsTexts::keepWindowOrder,
        SettingsTexts::keepWindowOrderSubtitle(m_env.spelling), m_keepWindowOrder));
}

void SettingsView::addPermissionsSection()
{
    SettingsCard *card = section(SettingsTexts::permissions);
    // There is one row for each permission in allCases, kept in m_permissionRows for permissionRow
    // and updatePermissionRows.
    for (AppPermission permission : AppPermissions::allCases()) {
        auto *row = new PermissionRow(permission);
        connect(row, &PermissionRow::allowClicked, this, &SettingsView::askForPermission);
        // With no restart callback in the environment, a restart goes through the store's
        // relaunchApp.
        connect(row, &PermissionRow::restartClicked, this, [this] {
            if (m_env.restart)
                m_env.restart();
            else
                m_env.store.ownWindows().relaunchApp();
        });
        card->addRow(row);
        m_permissionRows.emplace(permission, row);
    }
}

PermissionRow *SettingsView::permissionRow(AppPermission permission) const
{
    const auto it = m_permissionRows.find(permission);
    // A permission without a row gives null.
    return it == m_permissionRows.end() ? nullptr : it->second;
}

QStringList SettingsView::sectionTitles() const
{
    QStringList titles;
    for (const QLabel *label : m_sectionTitles) {
        // The label's parent is the section wrapper built in section(), so a hidden section's
        // title is left out.
        if (!label->parentWidget()->isHidden())
            titles.append(label->text());
    }
    return titles;
}

void SettingsView::askForPermission(AppPermission permission)
{
    // The restart offer shows at once, whatever the request leads to.
    m_requestedPermissions.insert(permission);
    updatePermissionRows();
    m_env.store.permissions().askForPermission(permission);
}

void SettingsView::updatePermissionRows()
{
    const Permissions &permissions = m_env.store.permissions();
    for (const auto &[permission, row] : m_permissionRows) {
        // Accessibility is checked by trust; any other permission is checked as screen capture.
        const bool granted = permission == AppPermission::accessibility ? permissions.isAccessibilityTrusted()
                                                                         : permissions.hasScreenCapturePermission();
        row->setState(SettingsPage::permissionRowState(granted, m_requestedPermissions.contains(permission)));
    }
}

void SettingsView::refreshNow()
{
    m_env.store.permissions().refreshPermissions();
    if (m_env.launchAtLogin)
        m_env.launchAtLogin->refresh();
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore from the window system, are skipped; only shows driven
    // by the application mark the window open and refresh it.
    if (event->spontaneous())
        return;
    // Shown: the window is open, and what it shows is read afresh.
    m_env.store.setSettingsWindowOpen(true);
    refreshNow();
    measure();
}

bool SettingsView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize or layout request of either the content or the footer can change the height the
    // page needs.
    if ((watched == m_content || watched == m_footer)
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        measure();
    return QWidget::eventFilter(watched, event);
}

double SettingsView::contentHeight() const
{
    const int width = m_scroll->viewport()->width();
    // Before the viewport has a width, or when the content has no height-for-width, the size
    // hint's height is used instead.
    const int column = m_content->hasHeightForWidth() && width > 0 ? m_content->heightForWidth(width)
                                                                    : m_content->sizeHint().height();
    return column + m_footer->sizeHint().height();
}

void SettingsView::measure()
{
    // Nothing is reported while hidden, so building the page or changing it in the background
    // reports no height.
    if (!isVisible())
        return;
    const double height = contentHeight();
    // m_reportedHeight starts at -1, so the first visible measurement always reports. After that,
    // only a changed height reaches the store.
    if (height == m_reportedHeight)
        return;
    m_reportedHeight = height;
    SettingsPage::reportContentHeight(m_env.store, height);
}

} // namespace Velmora
