// The simulated year: the supply step of the first stage and the market solver with the
// year-end accounts of the second. The stages of each are declared in supply.h, solver.h and
// accounts.h.
#pragma once

#include <string_view>

#include "dynamics/accounts.h"
#include "dynamics/solver.h"
#include "dynamics/supply.h"

namespace dynamics {

// currentYear := the value of yearText; the year's disturbances (none when noDraws), then
// population, expectations, production plans, harvest, official sales and stocks.
void SupplyStep(std::string_view yearText, bool noDraws);

// The market solver in steps, so that its caller can show the progress between them:
//   SolveProgress progress = BeginSolveYear();
//   while (!progress.done) SolveStep(progress);
//   if (progress.solved) FinishSolveYear();
// `step` counts the steps solved of `steps`. A step that solves its markets leaves done false,
// or done and solved after the last step; a step that does not converge within the year's
// iteration budget ends the year with done true and solved false. The caller then tells the
// player and ends the program. The year is then neither closed nor shifted, and slot 0 holds
// a partial solution: the incomes, official sales quantities and selling prices and market
// supplies of the steps taken, and the prices and demand of the step that failed. Slot -1 is
// last year's again (its consumer prices and spending, which the steps use as their starting
// point, are put back) once the progress is done, either way.
struct SolveProgress {
  int step;
  int steps;
  bool done;
  bool solved;
};
// Incomes, the year's largest change, the number of steps and the increments of each step.
SolveProgress BeginSolveYear();
// Solves the markets of the next step (nothing once done).
void SolveStep(SolveProgress& progress);
// Closes the year's accounts of a solved year and ends with ShiftLags.
void FinishSolveYear();
// The loop above, showing nothing; false when the markets do not converge.
bool SolveYear();

// The standard normal integral up to x, or beyond x when upper (algorithm AS 66).
double NormalTail(double x, bool upper);

}  // namespace dynamics
