// The spine of the program: opening the screen, the year labels and the orderly end.
#pragma once

#include <cstdint>

#include "screen/draw.h"

namespace shell {

// Registers the drivers and fonts, opens the page and creates the shell's state. A failure
// writes its line on standard output and ends the program with exit code 1.
void InitGraphics();
void SetYearLabels(uint16_t year);
void ShowYearLabel(int k);
// The text style of the year label at the top right.
void YearLabelStyle();
void InitYearLabels();
// Where the year label shown now lies on the screen.
screen::Box YearLabelBox();
// Closes the page, releases the text tables and ends the program with exit code 0.
[[noreturn]] void ShutDown();

}  // namespace shell
