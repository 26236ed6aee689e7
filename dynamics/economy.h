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
// iteration budget; the caller then tells the player and ends the program. The state is then
// left as it was after the supply step, the year unsolved and not shifted.
bool SolveYear();

// The standard normal integral up to x, or beyond x when upper (algorithm AS 66).
double NormalTail(double x, bool upper);

}  // namespace dynamics
