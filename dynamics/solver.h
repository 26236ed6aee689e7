// The market solver's stages. SolveYear (economy.h) runs them; they are declared here so that
// each stage can be run and inspected on its own. Their working values are in dynamics::st
// (state.h).
#pragma once

#include "dynamics/state.h"
#include "model/state.h"

namespace dynamics {

// The number of steps for a largest relative change: maxChange / 0.05 + 0.5 rounded, at
// least 1 (and at most kMaxSteps).
inline constexpr int kMaxSteps = 100000;
int StepCountFor(double change);

// Solution variables from last year.
void StartSolve();
// Household incomes, incomeGrowth and the first maxChange.
void ComputeIncomes();
// Consumer prices and priceChange.
void UpdateConsumerPrices();
// Spending per household by the demand system.
void UpdateDemand();
// Regional demand, official sales, and the split of the shared supply of regions 1 and 2.
void AggregateDemand();
// One price adjustment, or excess := -1 when the markets have cleared.
void AdjustPrices(double& excess);

}  // namespace dynamics
