#pragma once

#include "services/applicationmenuaction.h"

namespace Velmora::Test {

// A command of kind `kind` found in an application's menu bar under
// `title`, enabled unless said otherwise.
inline ApplicationMenuAction menuAction(ApplicationMenuAction::Kind kind, const QString &title, bool enabled = true)
{
    ApplicationMenuAction action;
    action.kind = kind;
    action.title = title;
    action.isEnabled = enabled;
    return action;
}

// The same, titled with the kind's raw value, for tests where the title
// plays no part.
inline ApplicationMenuAction rawMenuAction(ApplicationMenuAction::Kind kind, bool enabled = true)
{
    return menuAction(kind, ApplicationMenuAction::rawValue(kind), enabled);
}

} // namespace Velmora::Test
