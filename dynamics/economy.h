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

// Solves the regional markets in steps (drawing the progress bar), closes the year's accounts
// and ends with ShiftLags. Returns false when the markets do not converge within the
// iteration budget; the caller then tells the player and ends the program. The year is then
// neither closed nor shifted, and slot 0 holds a partial solution: the incomes, official sales
// quantities and selling prices and market supplies of the steps taken, and the prices and
// demand of the step that failed. Slot -1 is last year's again (its consumer prices and
// spending, which the steps use as their starting point, are put back).
bool SolveYear();

// The standard normal integral up to x, or beyond x when upper (algorithm AS 66).
double NormalTail(double x, bool upper);

}  // namespace dynamics
