#include "app/settingsrowlabels.h"

#include "taskmanager/model/taskmanagerpalette.h"
#include "taskmanager/taskmanagerstyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Velmora::SettingsRowLabels {

QWidget *column(const QString &title, const QString &subtitle, QLabel **subtitleLabel)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(TaskManagerStyle::label(title, TaskManagerStyle::font(13, QFont::Medium),
        TaskManagerPalette::primary(), column));
    QLabel *second = TaskManagerStyle::label(subtitle, TaskManagerStyle::font(12), TaskManagerPalette::secondary(), column);
    // Its height follows from its width: without that the layout takes the
    // height the label guesses for some width of its own, a line or two
    // more than it wraps over in the row, and spreads the labels apart.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    second->setSizePolicy(policy);
    second->setWordWrap(true);
    layout->addWidget(second);
    if (subtitleLabel)
        *subtitleLabel = second;
    return column;
}

} // namespace Velmora::SettingsRowLabels
