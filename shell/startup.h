// The spine of the program: opening the screen, the year labels and the orderly end.
#pragma once

#include <string_view>

#include "screen/draw.h"

namespace shell {

// Opens the page (a failure writes its line on standard output and ends the program with exit
// code 1), starts a new run and puts the menus at their start.
void InitGraphics();
// Shows yearLabels[k] as the year label: the label shown before is erased and the new one
// drawn.
void ShowYearLabel(int k);
// Draws the label shown now over `before`, the label that was on the screen.
void RedrawYearLabel(std::string_view before);
// The text style of the year label at the top right.
void YearLabelStyle();
// Where the year label shown now lies on the screen.
screen::Box YearLabelBox();
// Closes the page, releases the text tables and ends the program with exit code 0.
[[noreturn]] void ShutDown();

}  // namespace shell
