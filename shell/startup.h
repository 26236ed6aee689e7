// The spine of the program: opening the screen, the year labels and the orderly end.
#pragma once

#include <cstdint>

namespace shell {

// Registers the drivers and fonts, opens the page and creates the shell's state. A failure
// writes its line on standard output and ends the program with exit code 1.
void InitGraphics();
void SetYearLabels(uint16_t year);
void ShowYearLabel(int k);
// The text style of the year label at the top right.
void YearLabelStyle();
void InitYearLabels();
// Closes the page, releases the text tables and ends the program with exit code 0.
[[noreturn]] void ShutDown();

}  // namespace shell
