/*
 * A frameless, always-on-top tool window that lists installed applications matching what is typed
 * into its line edit, and opens the chosen one. The desktop's search toggle calls toggle(), and
 * open() clears the field and runs search(). search() also runs on every text change: it rebuilds
 * m_results through SearchRanking and resizes the window with fitToResults(). Key handling in
 * eventFilter, mouse hover and clicks, and paintEvent all share m_results and m_selected, and
 * rowRect() gives the one row layout they all use. openResult() hides the panel before handing the
 * bundle path to the workspace.
 */
#include "simview/searchpanel.h"

#include "platform/ownwindowregistry.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simwindowpainter.h"
#include "platform/workspace.h"
#include "simview/searchranking.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace Velmora::SimView {

const QString SearchPanel::placeholderText = QStringLiteral("Spotlight Search");

namespace {

// Layout in pixels: the margin at each side of the field strip, the square for the magnifier
// glyph, the margin around the result rows, and the square for each row's icon.
constexpr int fieldInset = 18;
constexpr int magnifierSize = 22;
constexpr int resultsPadding = 8;
constexpr int iconSize = 26;

const QColor panelColour(44, 46, 54);
const QColor selectionColour(10, 100, 220);

// Sized in pixels rather than points, so the text matches the fixed pixel geometry of the panel.
QFont panelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Draws a circle 0.68 of the box width at the top left, and a handle from 0.85 of the way across
// that circle's square to one pixel inside the bottom-right corner. For the 22-pixel box, the lens
// is 14.96 wide and the handle runs from about (12.7, 12.7) to (21, 21) inside the box.
void paintMagnifier(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const double lens = box.width() * 0.68;
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(box.topLeft(), QSizeF(lens, lens)));
    const QPointF handleStart = box.topLeft() + QPointF(lens * 0.85, lens * 0.85);
    painter.drawLine(handleStart, box.bottomRight() - QPointF(1, 1));
}

} // namespace

SearchPanel::SearchPanel(Sim::SimDesktop &desktop, Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_desktop(desktop)
    , m_workspace(workspace)
    , m_field(new QLineEdit(this))
{
    setWindowTitle(placeholderText);
    // paintEvent fills the whole rect before drawing, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive without a button held, so hovering over a row selects it.
    setMouseTracking(true);
    // Part of the drawn desktop, as the backdrop is: no window of Velmora's.
    setProperty(OwnWindowRegistry::notOnDesktopProperty, true);

    m_field->setFrame(false);
    m_field->setFont(panelFont(22));
    m_field->setPlaceholderText(placeholderText);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, panelColour);
    palette.setColor(QPalette::Text, QColor(255, 255, 255, 235));
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 110));
    palette.setColor(QPalette::Highlight, selectionColour);
    m_field->setPalette(palette);
    // The field starts right of the magnifier, at 18 + 22 + 12 = 52. It is 640 − 52 − 18 = 570
    // wide and 56 − 20 = 36 high, which leaves 10 pixels above and below.
    const int textLeft = fieldInset + magnifierSize + 12;
    m_field->setGeometry(textLeft, 10, panelWidth - textLeft - fieldInset, fieldHeight - 20);
    // The field holds the focus, so its key presses pass through eventFilter first for Escape,
    // Return, Enter and the arrows.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchPanel::search);
    connect(&m_desktop, &Sim::SimDesktop::searchToggled, this, &SearchPanel::toggle);
    // With no results yet, this makes the window just the field strip, 640 by 56, with its rounded
    // mask.
    fitToResults();
}

QString SearchPanel::query() const
{
    return m_field->text();
}

void SearchPanel::toggle()
{
    if (isVisible())
        hide();
    else
        open();
}

void SearchPanel::open()
{
    // search() is called explicitly because clearing a field that is already empty changes no text
    // and so emits nothing. An empty query always lists no rows.
    m_field->clear();
    search();
    // Centred on the main display, in its upper third. The drawn desktop's
    // coordinates are the screen's.
    const QList<DisplayInfo> displays = m_desktop.displays();
    // With no display reported, the panel keeps whatever position it had.
    if (!displays.isEmpty()) {
        const QRectF area = displays.first().bounds;
        // Example: on a 1920×1080 display at the origin, x = 960 − 320 = 640 and y = int(237.6) =
        // 237.
        move(int(area.center().x() - panelWidth / 2.0), int(area.top() + area.height() * 0.22));
    }
    show();
    raise();
    // The window is activated before the field takes focus, so typed keys reach the field and not
    // the desktop below.
    activateWindow();
    m_field->setFocus(Qt::ActiveWindowFocusReason);
}

void SearchPanel::search()
{
    QList<Sim::SimInstalledApplication> candidates;
    QStringList names;
    QSet<QString> seen;
    // Only Regular applications with a non-empty name are kept, and each bundle path only once, at
    // its first appearance. names runs parallel to candidates, so an index from the ranking picks
    // the matching application.
    for (const Sim::SimInstalledApplication &installed : m_desktop.installedApplications()) {
        if (installed.policy != ActivationPolicy::Regular || installed.name.isEmpty()
            || seen.contains(installed.bundlePath))
            continue;
        seen.insert(installed.bundlePath);
        candidates.append(installed);
        names.append(installed.name);
    }
    m_results.clear();
    for (const int index : SearchRanking::rank(m_field->text(), names)) {
        // Results stop at maximumRows (8), even when more names match.
        if (m_results.size() == maximumRows)
            break;
        m_results.append(candidates.at(index));
    }
    // The best match is preselected, so Return opens it at once. The value is -1 only when nothing
    // is listed.
    m_selected = m_results.isEmpty() ? -1 : 0;
    fitToResults();
    update();
}

void SearchPanel::fitToResults()
{
    const int rows = int(m_results.size());
    // Example: no rows gives 56. Three rows give 56 + 2·8 + 3·40 = 192.
    const int height = fieldHeight + (rows > 0 ? 2 * resultsPadding + rows * rowHeight : 0);
    setFixedSize(panelWidth, height);
    // Rounded without a compositor: the corners are cut from the window itself.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, panelWidth, height), radius, radius);
    // The mask is rebuilt at every size change, so the corners stay cut at each height.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QRect SearchPanel::rowRect(int index) const
{
    // Rows stack under the field, inset by the padding: row 0 starts at y 64, row 1 at 104, and
    // each is 624 wide.
    return QRect(resultsPadding, fieldHeight + resultsPadding + index * rowHeight, panelWidth - 2 * resultsPadding,
        rowHeight);
}

void SearchPanel::select(int index)
{
    // An unchanged index skips the repaint. Out-of-range indices are clamped, so Up on the first
    // row and Down on the last leave the selection where it is.
    if (m_results.isEmpty() || index == m_selected)
        return;
    m_selected = qBound(0, index, int(m_results.size()) - 1);
    update();
}

void SearchPanel::openResult(int index)
{
    // This rejects the -1 that Return sends when nothing is listed.
    if (index < 0 || index >= m_results.size())
        return;
    const Sim::SimInstalledApplication chosen = m_results.at(index);
    hide();
    // A running application comes forward; another one starts.
    m_workspace.openApplication(chosen.bundlePath, Workspace::OpenConfiguration{}, this, {});
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the field's key presses are caught. Returning true keeps the line edit from also acting
    // on them, for instance moving its cursor on Up or Down. Other keys fall through and edit the
    // text.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openResult(m_selected);
            return true;
        case Qt::Key_Down:
            select(m_selected + 1);
            return true;
        case Qt::Key_Up:
            select(m_selected - 1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A click anywhere else takes the keyboard away: the search closes.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
}

void SearchPanel::mousePressEvent(QMouseEvent *event)
{
    // Only the left button acts. A press on a row opens it; anywhere else (field strip, padding)
    // gives the focus back to the field.
    if (event->button() != Qt::LeftButton)
        return;
    for (int index = 0; index < m_results.size(); ++index) {
        if (rowRect(index).contains(event->position().toPoint())) {
            openResult(index);
            return;
        }
    }
    m_field->setFocus(Qt::MouseFocusReason);
}

void SearchPanel::mouseMoveEvent(QMouseEvent *event)
{
    // Hovering selects the row under the cursor. select() ignores repeats, so small moves within
    // one row cause no repaint.
    for (int index = 0; index < m_results.size(); ++index) {
        if (rowRect(index).contains(event->position().toPoint()))
            select(index);
    }
}

void SearchPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), panelColour);
    paintMagnifier(painter, QRectF(fieldInset, (fieldHeight - magnifierSize) / 2.0, magnifierSize, magnifierSize),
        QColor(255, 255, 255, 150));
    // A one-pixel divider under the field, drawn only when rows follow.
    if (!m_results.isEmpty())
        painter.fillRect(QRectF(0, fieldHeight, width(), 1), QColor(255, 255, 255, 30));

    painter.setFont(panelFont(15));
    for (int index = 0; index < m_results.size(); ++index) {
        const Sim::SimInstalledApplication &result = m_results.at(index);
        const QRectF row = rowRect(index);
        if (index == m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(selectionColour);
            painter.drawRoundedRect(row, 7, 7);
        }
        // The icon square sits 10 pixels in from the row's left edge, centred vertically.
        const QRectF iconBox(row.left() + 10, row.center().y() - iconSize / 2.0, iconSize, iconSize);
        // An empty icon name skips the theme lookup. Any null icon falls back to the drawn tile.
        const QIcon icon = result.iconName.isEmpty() ? QIcon() : QIcon::fromTheme(result.iconName);
        if (!icon.isNull()) {
            icon.paint(&painter, iconBox.toRect());
        } else {
            // No icon on this machine: the application's colour and initial.
            painter.setPen(Qt::NoPen);
            // The colour comes from the bundle identifier, so one application gets the same colour
            // on every row and every paint.
            painter.setBrush(Sim::SimWindowPainter::ownerColour(result.bundleIdentifier));
            painter.drawRoundedRect(iconBox, 6, 6);
            painter.setPen(Qt::white);
            painter.drawText(iconBox, Qt::AlignCenter, result.name.left(1).toUpper());
        }
        painter.setPen(QColor(255, 255, 255, 235));
        // Text starts 12 pixels right of the icon and ends 12 pixels before the row's right edge.
        // Longer names are cut with an ellipsis.
        const QRectF text = row.adjusted(iconBox.right() - row.left() + 12, 0, -12, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(result.name, Qt::ElideRight, int(text.width())));
    }
}

} // namespace Velmora::SimView
