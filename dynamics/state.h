// The state of the dynamics layer in one struct: the run options and name lists read at
// start-up, the coefficients, the generator, and the working values of the year's stages.
// Copying `st` copies all of it.
#pragma once

#include <cstdint>
#include <string>

#include "dynamics/coefficients.h"
#include "dynamics/scenario.h"
#include "model/state.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace dynamics {

using GoodPair = platform::Array<double, 0, 1>;
using PairByGroup = platform::Array<model::PerGroup, 0, 1>;    // [good 0..1][group k]
using PairByRegion = platform::Array<model::PerRegion, 0, 1>;  // [good 0..1][region g]
using PairByPairByGroup = platform::Array<PairByGroup, 0, 1>;  // [good][good][group]

// The official-purchase curve of a group, with the coefficients its steepness was made of.
struct PurchaseCurve {
  bool made = false;
  double base = 0.0;
  double slope = 0.0;
  double steepness = 0.0;
};

struct State {
  // destin.txt
  platform::FixedString<255> saveDirectory;
  platform::FixedString<14> randomMode;
  // The class key of line 2 "class K" (or korandel-sim --seed K), 1..4294967295; 0 without
  // one. With a key, each played year's draws come from the key and the year's number in the
  // run alone (SeedForClassYear).
  uint32_t classKey = 0;
  // The lesson's shocks (scenario.txt, korandel-sim --scenario, or a saved run's), applied
  // right after each year's draws.
  Scenario scenario;
  // The scenario file read at start-up: scenario.txt of the game directory when it is there,
  // or korandel-sim's --scenario FILE in its place.
  std::string scenarioFile = kScenarioFile;

  // Name lists, from heading records 346..369.
  platform::Array<platform::FixedString<24>, 0, 7> groupNames{};
  platform::Array<platform::FixedString<5>, 0, 2> regionNames{};
  platform::Array<platform::FixedString<10>, 0, 2> goodNames{};
  platform::Array<platform::FixedString<24>, 0, 9> indicatorNames{};

  // parmfile.txt
  Coefficients coefficients;

  // The uniform generator's state; 0 when the program starts.
  uint32_t randomSeed = 0;

  // The market solver's working values.
  // Relative change of householdIncome against last year; during the steps the per-step
  // growth factor less 1.
  model::PerGroup incomeGrowth{};
  // consumerSpending / householdIncome.
  PairByGroup budgetShare{};
  // Relative change of consumerPrice since the previous step (good 2: always 0).
  model::GoodByRegion priceChange{};
  // Demand responses and the relative change of spending of the last iteration (UpdateDemand
  // makes them; the solver makes them once, after its last iteration).
  PairByPairByGroup crossResponse{};
  PairByPairByGroup compensatedResponse{};
  PairByGroup demandChange{};
  // The largest absolute relative change of the year's drivers.
  double maxChange = 0.0;
  int stepCount = 0;
  // The step being solved (1..stepCount); stepCount + 1 once the last one is solved.
  int stepNo = 0;
  // Per-step increments of officialSalesQty, officialSellingPrice and marketSupply (region 0;
  // regions 1 and 2 together in region 1).
  model::PerRegion salesQtyStep{};
  PairByRegion sellingPriceStep{};
  PairByRegion supplyStep{};
  // The decided values of the year, which the last step reaches exactly (a price stepped down
  // to 0 is 0, not a rounding residue that the next year would divide by).
  model::PerRegion decidedQty{};
  model::GoodByRegion decidedPrice{};
  PairByRegion decidedSupply{};
  // Last year's consumerSpending and consumerPrice of goods 0..1, restored after the steps.
  PairByGroup savedSpending{};
  PairByRegion savedPrice{};
  // Convergence measure: the squared excess demand, or -1 once the markets have cleared.
  double excess = 0.0;
  // Iterations used by this year's call, over all steps.
  int iterations = 0;
  // The purchase curve of each group, made again only when its coefficients change.
  PurchaseCurve purchaseCurves[model::kGroups]{};
  // The budget shares the last spending update started from.
  PairByGroup sharesBefore{};

  // The year-end accounts: the sum of inputAllocation over the producing groups, set by
  // ExternalAccount, read by GovernmentBudget.
  double inputTotal = 0.0;
};

extern State st;

// Every option, coefficient and working value back to its default (and the visual bell that
// destin.txt sets off again).
void Reset();

}  // namespace dynamics
