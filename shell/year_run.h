// The two run actions of a simulated year and the move to the next year.
#pragma once

#include "screen/draw.h"

namespace shell {

void RunFirstStage();
void RunSecondStage();
void ApplyFirstStageDecisions();
void ApplySecondStageDecisions();
// After the first stage: the official stock of good 0 becomes the stock to release, shown in
// the second grid.
void ShowStockAvailable();
// The calendar, the year label, the information period and the grids one year on.
void AdvanceYear();

// The exit code of a game ended because a year's markets could not be solved.
inline constexpr int kUnsolvedYearExit = 9;  // no run-time error has this number
// The markets of the year could not be solved: the player is told in a message box, and once a
// key is pressed the game ends with kUnsolvedYearExit. The year is not stored.
[[noreturn]] void EndUnsolvedYear();

// The message box of the runs (with shadow, in `colour`) and its area cleared again. Its
// heading is drawn in the menus' text style.
screen::Box MessageBoxArea();
void DrawMessageBox(int colour);
void ClearMessageBox();

}  // namespace shell
