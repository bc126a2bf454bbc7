/*
 * Builds one row of the Permissions card. The top holds the title and subtitle labels with a
 * status badge, and below it an action strip holds the allow button, a restart prompt and a
 * restart button. The row's state alone decides the badge and which actions show, always through
 * setState. Clicks leave the row as signals, and allowClicked carries the row's permission so one
 * handler can serve every row.
 */
#include "app/permissionrow.h"

#include "app/model/settingstexts.h"
#include "app/settingsrowlabels.h"
#include "look/badge.h"
#include "look/widgets/statusbadge.h"
#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/taskmanagerbutton.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Velmora {

PermissionRow::PermissionRow(AppPermission permission, QWidget *parent)
    : QWidget(parent)
    , m_permission(permission)
    , m_badge(new StatusBadge(this))
    , m_actions(new QWidget(this))
    , m_allow(new TaskManagerButton(SettingsTexts::allowInSystemSettings, TaskManagerButton::Kind::Standard, m_actions))
    , m_restartPrompt(TaskManagerStyle::label(
          SettingsTexts::alreadyTurnedOn, TaskManagerStyle::font(11), TaskManagerPalette::secondary(), m_actions))
    , m_restart(new TaskManagerButton(SettingsTexts::restart, TaskManagerButton::Kind::Standard, m_actions))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(SettingsRowLabels::column(
        SettingsTexts::permissionTitle(permission), SettingsTexts::permissionSubtitle(permission)), 1, Qt::AlignTop);
    top->addWidget(m_badge, 0, Qt::AlignTop);
    layout->addLayout(top);

    // The small control size: a smaller font and a lower button.
    m_restart->setFont(TaskManagerStyle::font(11));
    // A fixed height of 22 keeps the restart button lower than the allow button, which keeps its
    // default height.
    m_restart->setFixedHeight(22);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    actions->addWidget(m_allow);
    actions->addWidget(m_restartPrompt);
    actions->addWidget(m_restart);
    actions->addStretch(1);
    layout->addWidget(m_actions);

    // The lambda adds the stored permission, which the button's own clicked signal does not carry.
    connect(m_allow, &QPushButton::clicked, this, [this] { emit allowClicked(m_permission); });
    connect(m_restart, &QPushButton::clicked, this, &PermissionRow::restartClicked);
    // The state is set to a different value first so that the guard in setState does not skip this
    // first call. That call sets the badge and the visibility of the actions.
    m_state = SettingsPage::PermissionRowState::Granted;
    setState(SettingsPage::PermissionRowState::NotGranted);
}

void PermissionRow::setState(SettingsPage::PermissionRowState state)
{
    // The same state again changes nothing.
    if (state == m_state)
        return;
    using State = SettingsPage::PermissionRowState;
    m_state = state;
    m_badge->set(Badge::permission(state == State::Granted));
    // Granted hides the whole strip. NotGranted shows only the allow button. Requested shows the
    // allow button with the prompt and the restart button.
    m_actions->setVisible(state != State::Granted);
    m_restartPrompt->setVisible(state == State::Requested);
    m_restart->setVisible(state == State::Requested);
}

} // namespace Velmora
