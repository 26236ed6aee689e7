// The two run actions of a simulated year on the screen.
#pragma once

namespace shell {

// The run actions of the menu: the year's rules (rules/year.h) with the run box, its refusal
// and the progress of the solver on the screen.
void RunFirstStage();
void RunSecondStage();
// After the first stage: the official stock of good 0, the stock to release, shown in row 9 of
// the second grid.
void ShowStockAvailable();

// The markets of the year could not be solved: the player is told in a message box, and once a
// key is pressed the game ends with kUnsolvedYearExit. The year is not stored.
[[noreturn]] void EndUnsolvedYear();

}  // namespace shell
