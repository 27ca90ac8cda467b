#pragma once

// The keyboard of the platform the program was written for, where Qt's differs:
// Enter on a focused push or tool button presses it, in every window and dialog
// (Qt presses only the auto-default buttons of a dialog). Enter that no control
// takes still reaches the window: a dialog presses its default button. A key
// filter of a window that turns Enter into Tab acts on its own boxes only, so a
// focused button always gets its Enter. Installed once on the application, at
// start; installing again changes nothing. UI thread only.
namespace dialogs {

void InstalarTeclado();

} // namespace dialogs
