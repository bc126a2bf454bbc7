#pragma once

namespace Velmora {

// Ends the event loop on its next turn, the way Velmora quits (the menu,
// Control+Q, a signal, a restart). Its windows are not closed first, as
// Qt's quit would: none of them takes the end of the application for the
// person closing it (onboarding would take it for the end of the setup,
// and a restart would not come back to the step it left).
void endApplication();

} // namespace Velmora
