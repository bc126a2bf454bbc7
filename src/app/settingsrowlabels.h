#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Velmora::SettingsRowLabels {

// The left column of a settings row: the title in medium weight over the
// subtitle in the secondary colour, wrapping over as many lines as it needs.
// The column is exactly as tall as its two labels at its width; the row
// places it (centred beside a control, at the top beside a badge), so a
// taller control never pushes the title and subtitle apart.
// `subtitleLabel`, when given, receives the subtitle's label.
QWidget *column(const QString &title, const QString &subtitle, QLabel **subtitleLabel = nullptr);

} // namespace Velmora::SettingsRowLabels
