// The two run actions of a simulated year and the move to the next year.
#pragma once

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

// The message box of the runs (with shadow, in `colour`) and its area cleared again.
void DrawMessageBox(int colour);
void ClearMessageBox();

}  // namespace shell
