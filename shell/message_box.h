// The message box of the runs and of the tables' printing: a box with shadow in the middle of
// the screen, its heading drawn in the menus' text style by the caller.
#pragma once

#include "screen/draw.h"

namespace shell {

screen::Box MessageBoxArea();
// The box in `colour`, and its area cleared again.
void DrawMessageBox(int colour);
void ClearMessageBox();

}  // namespace shell
