/*
 * Builds the process list's header row: a title, a count of the processes shown, and a search
 * field with a clear button, all tied to a ProcessListViewModel. Typing in the field goes to the
 * model as the search text, and the model's searchChanged and listChanged signals come back
 * through showSearch and showCount, so the model decides what the field and the count display.
 * Focus is mirrored both ways: an event filter reports the field's focus to the model, and when
 * the model drops search focus the field's own focus is cleared.
 */
#include "taskmanager/processtoolbar.h"

#include "look/symbols.h"
#include "taskmanager/model/processlistviewmodel.h"
#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/model/taskmanagerviewtexts.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace Velmora {

namespace {

// The field's rounded backdrop with the magnifier in front. It paints the
// window's colour around its corners and is opaque, and it is drawn once per
// size: the caret blinks twice a second while the field has focus, and each
// blink then copies a few pixels of it instead of repainting the window
// beneath and filling the rounded shape again.
class SearchBox final : public QWidget
{
public:
    explicit SearchBox(QWidget *parent)
        : QWidget(parent)
    {
        // Tells Qt that every paint covers its whole rectangle, so Qt skips erasing first;
        // paintEvent keeps that by copying the full area from m_picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The magnifier is drawn into the picture only when roundedPanel reports that it has just
        // drawn the backdrop. On a 32-pixel-high box the 14-pixel glyph sits at x 8, y (32 - 14) /
        // 2 = 9.
        if (TaskManagerStyle::roundedPanel(
                m_picture, *this, 7, TaskManagerPalette::primary(0.06), TaskManagerPalette::window())) {
            QPainter painter(&m_picture);
            Symbols::draw(painter, QStringLiteral("magnifyingglass"),
                QRectF(8, (height() - 14) / 2.0, 14, 14), TaskManagerPalette::secondary());
        }
        const qreal ratio = m_picture.devicePixelRatio();
        QPainter painter(this);
        const QRect area = event->rect();
        // The source rectangle is in the pixmap's device pixels. At ratio 2, an update of (10, 0,
        // 4×32) copies (20, 0, 8×64).
        painter.drawPixmap(area, m_picture, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }

private:
    QPixmap m_picture;
};

} // namespace

ProcessToolbar::ProcessToolbar(ProcessListViewModel &list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    // Margins of 24 left and right and 12 below, with 12 between the title, the count, the stretch
    // and the box.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 12);
    row->setSpacing(12);

    auto *title = TaskManagerStyle::label(TaskManagerViewText::processes, TaskManagerStyle::font(16, QFont::DemiBold),
        TaskManagerPalette::primary(), this);
    m_count = TaskManagerStyle::label(
        QString(), TaskManagerStyle::font(11, QFont::Medium), TaskManagerPalette::secondary(), this);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_box = new SearchBox(this);
    m_box->setFixedSize(220, 32);
    auto *boxRow = new QHBoxLayout(m_box);
    // The left margin of 8 + 14 + 7 = 29 clears the magnifier, which covers x 8 to 22, plus a
    // 7-pixel gap, so the text starts after the glyph.
    boxRow->setContentsMargins(8 + 14 + 7, 0, 8, 0);
    boxRow->setSpacing(7);
    m_field = new QLineEdit(m_box);
    m_field->setFrame(false);
    m_field->setPlaceholderText(TaskManagerViewText::searchPlaceholder);
    m_field->setFont(TaskManagerStyle::font(13));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette fieldPalette = m_field->palette();
    // A transparent base lets the frameless field show the SearchBox backdrop behind its text.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, TaskManagerPalette::primary());
    fieldPalette.setColor(QPalette::PlaceholderText, TaskManagerPalette::secondary());
    m_field->setPalette(fieldPalette);
    // The filter sees the field's FocusIn and FocusOut and passes them to the model.
    m_field->installEventFilter(this);
    m_clear = new QToolButton(m_box);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(Symbols::icon(QStringLiteral("xmark.circle.fill"), TaskManagerPalette::secondary()));
    m_clear->setIconSize(QSize(12, 12));
    m_clear->setFixedSize(18, 18);
    m_clear->setCursor(Qt::ArrowCursor);
    // Clicking the button leaves focus in the field, so a clear does not also end search focus.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setAccessibleName(TaskManagerViewText::clearSearch);
    m_clear->setToolTip(TaskManagerViewText::clearSearch);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    boxRow->addWidget(m_field, 1);
    boxRow->addWidget(m_clear);
    row->addWidget(m_box, 0, Qt::AlignVCenter);

    // textEdited fires only for the user's edits, not for setText, so showSearch writing the
    // model's text back does not call setSearch again.
    connect(m_field, &QLineEdit::textEdited, &m_list, &ProcessListViewModel::setSearch);
    // Clearing goes through the model; the field empties when searchChanged comes back.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_list.setSearch(QString()); });
    connect(&m_list, &ProcessListViewModel::searchChanged, this, &ProcessToolbar::showSearch);
    connect(&m_list, &ProcessListViewModel::listChanged, this, &ProcessToolbar::showCount);
    connect(&m_list, &ProcessListViewModel::searchFocusedChanged, this, [this] {
        // The field is unfocused only when it still has focus, so a change the field itself
        // reported does nothing more here.
        if (!m_list.isSearchFocused() && m_field->hasFocus())
            m_field->clearFocus();
    });
    // Fills the field, the clear button and the count from the model's current state before any
    // signal arrives.
    showSearch();
    showCount();
}

bool ProcessToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            m_list.setSearchFocused(true);
        else if (event->type() == QEvent::FocusOut)
            m_list.setSearchFocused(false);
    }
    // The base result is returned, so the field still receives every event.
    return QWidget::eventFilter(watched, event);
}

void ProcessToolbar::showSearch()
{
    // setText moves the caret to the end, so it is skipped when the text already matches, for
    // example when the change came from the user's own typing.
    if (m_field->text() != m_list.search())
        m_field->setText(m_list.search());
    m_clear->setVisible(!m_list.search().isEmpty());
}

void ProcessToolbar::showCount()
{
    m_count->setText(QString::number(m_list.displayedCount()));
}

} // namespace Velmora
