// The start-up of the game after the page is open, up to the main menu.
#pragma once

#include <string_view>

namespace shell {

// Title, tables and charts, text resources, run options and history, grids and flags, credits,
// year label and the grid text style, in that order. A scenario file with a bad line ends the
// start-up before the files are read (EndBadScenario).
void StartGame();
// The box of a scenario file that cannot be played: the file, the line and what is wrong
// ("line N: what" as dynamics::ParseScenario says it), until a key; then run-time error 106
// at the file's name, as a bad parameter file ends the start-up.
[[noreturn]] void EndBadScenario(std::string_view fault);
// The text style of the settings grids' row headings, fitted to the longest of them.
void FitGridTextStyle();

}  // namespace shell
