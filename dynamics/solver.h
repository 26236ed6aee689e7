// The market solver's working values and its stages. SolveYear (economy.h) runs them; they are
// declared here so that each stage can be run and inspected on its own.
#pragma once

#include "model/state.h"
#include "platform/checked.h"

namespace dynamics {

using GoodPair = platform::Array<double, 0, 1>;
using PairByGroup = platform::Array<model::PerGroup, 0, 1>;    // [good 0..1][group k]
using PairByRegion = platform::Array<model::PerRegion, 0, 1>;  // [good 0..1][region g]
using PairByPairByGroup = platform::Array<PairByGroup, 0, 1>;  // [good][good][group]

// Relative change of householdIncome against last year; during the steps the per-step growth
// factor less 1.
extern model::PerGroup incomeGrowth;
// consumerSpending / householdIncome.
extern PairByGroup budgetShare;
// Relative change of consumerPrice since the previous step (good 2: always 0).
extern model::GoodByRegion priceChange;
// Demand responses and the relative change of spending of the last iteration (UpdateDemand
// makes them; the solver makes them once, after its last iteration).
extern PairByPairByGroup crossResponse;
extern PairByPairByGroup compensatedResponse;
extern PairByGroup demandChange;
// The largest absolute relative change of the year's drivers.
extern double maxChange;
extern int stepCount;
extern int stepNo;
// Per-step increments of officialSalesQty, officialSellingPrice and marketSupply (region 0;
// regions 1 and 2 together in region 1).
extern model::PerRegion salesQtyStep;
extern PairByRegion sellingPriceStep;
extern PairByRegion supplyStep;
// Last year's consumerSpending and consumerPrice of goods 0..1, restored after the steps.
extern PairByGroup savedSpending;
extern PairByRegion savedPrice;
// Convergence measure: the squared excess demand, or -1 once the markets have cleared.
extern double excess;
// Iterations used by this year's call, over all steps.
extern int iterations;

// Every working value back to 0.
void ResetSolver();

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
