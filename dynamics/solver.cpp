#include "dynamics/solver.h"

#include <cmath>
#include <cstring>

#include "dynamics/accounts.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/supply.h"
#include "model/state.h"

namespace dynamics {

namespace {

using model::RegionOfGroup;

constexpr int kMarketGoods = 2;  // goods 0 and 1 are traded on the regional markets
constexpr double kStepSize = 0.05;
constexpr int kIterationsPerStep = 25;
constexpr double kConverged = 0.1;
constexpr double kLargestCorrection = 0.25;

// The same double to the bit (a sign of zero and a not-a-number included).
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The relative change new / old - 1 enters st.maxChange; a change from a base of 0 has no
// relative size and does not.
void NoteChange(double now, double before) {
  if (before == 0.0) return;
  const double rate = std::fabs(now / before - 1.0);
  if (rate > st.maxChange) st.maxChange = rate;
}

double Clamp(double r) {
  if (r < -kLargestCorrection) return -kLargestCorrection;
  if (r > kLargestCorrection) return kLargestCorrection;
  return r;
}

// Last year's consumer prices and spending back from the copies taken before the steps.
void RestoreLastYear() {
  model::Slice& last = model::st.state[-1];
  for (int m = 0; m < kMarketGoods; ++m) {
    for (int g = 0; g < model::kRegions; ++g) last.consumerPrice[m][g] = st.savedPrice[m][g];
    for (int k = 0; k < model::kGroups; ++k) last.consumerSpending[m][k] = st.savedSpending[m][k];
  }
}

}  // namespace

int StepCountFor(double change) {
  const double n = std::round(change / kStepSize + 0.5);  // halves away from zero
  if (!(n >= 1.0)) return 1;
  if (n > kMaxSteps) return kMaxSteps;
  return static_cast<int>(n);
}

void StartSolve() {
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int k = 0; k < model::kGroups; ++k) {
    now.householdIncome[k] = 0.0;
    for (int m = 0; m < kMarketGoods; ++m) {
      now.consumerSpending[m][k] = last.consumerSpending[m][k];
      st.budgetShare[m][k] = last.consumerSpending[m][k] / last.householdIncome[k];
    }
  }
  for (int g = 0; g < model::kRegions; ++g) {
    for (int m = 0; m < kMarketGoods; ++m) {
      now.marketPrice[m][g] = last.marketPrice[m][g];
      now.marketDemandValue[m][g] = last.marketDemandValue[m][g];
      now.officialSalesValue[m][g] = last.officialSalesValue[m][g];
    }
  }
}

void ComputeIncomes() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int k = 1; k <= 3; ++k) {
    now.householdIncome[k] = (now.cropIncome[0][k] + now.cropIncome[1][k]) / now.households[k];
  }
  now.tradeMargin = (c.valueFactor[0] - 1.0) * now.nationalProduction[0] +
                    (c.valueFactor[1] - 1.0) * now.nationalProduction[1];
  st.maxChange = 0.0;
  for (int k = 0; k < model::kGroups; ++k) {
    now.householdIncome[k] += c.incomeShare[k] * now.tradeMargin / now.households[k] +
                              c.transferRate[k] * now.transferLevel;
    st.incomeGrowth[k] = now.householdIncome[k] / last.householdIncome[k] - 1.0;
    if (std::fabs(st.incomeGrowth[k]) > st.maxChange) st.maxChange = std::fabs(st.incomeGrowth[k]);
  }
}

void UpdateConsumerPrices() {
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int g = 0; g < model::kRegions; ++g) {
    now.consumerPrice[0][g] = (now.officialSellingPrice[0][g] * now.officialSalesValue[0][g] +
                               now.marketPrice[0][g] * now.marketDemandValue[0][g]) /
                              (now.officialSalesValue[0][g] + now.marketDemandValue[0][g]);
    now.consumerPrice[1][g] = now.marketPrice[1][g];
    st.priceChange[0][g] = now.consumerPrice[0][g] / last.consumerPrice[0][g] - 1.0;
    st.priceChange[1][g] = now.consumerPrice[1][g] / last.consumerPrice[1][g] - 1.0;
    st.priceChange[2][g] = 0.0;
  }
}

namespace {

// The demand system for good m of group k, from the shares of both goods it starts from and
// the price changes of the group's region.
struct DemandTerms {
  double cross[kMarketGoods];
  double compensated[kMarketGoods];
  double change;  // the relative change of spending
};

template <int m>
inline DemandTerms DemandOf(int k, const double (&share)[kMarketGoods],
                            const double (&change)[kMarketGoods]) {
  constexpr int other = 1 - m;
  const Coefficients& c = st.coefficients;
  const double elasticity = c.incomeElasticity[m][k];
  DemandTerms t;
  t.cross[other] = share[other] * c.priceResponse[k];
  t.cross[m] = 0.0 - t.cross[other];
  t.change = 0.0;
  for (int n = 0; n < kMarketGoods; ++n) {
    t.compensated[n] = t.cross[n] - share[n] * elasticity;
    t.change += t.compensated[n] * change[n];
  }
  t.change += elasticity * st.incomeGrowth[k];
  if (t.change < -1.0) t.change = -0.999;
  return t;
}

// The price changes of each group's region, by group.
struct GroupPriceChanges {
  double of[kMarketGoods][model::kGroups];
};

GroupPriceChanges PriceChangesByGroup() {
  GroupPriceChanges c;
  for (int k = 0; k < model::kGroups; ++k) {
    const int g = RegionOfGroup(k);
    for (int n = 0; n < kMarketGoods; ++n) c.of[n][k] = st.priceChange[n][g];
  }
  return c;
}

// The shares good m of group k starts from: good 1 starts from the share of good 0 that the
// same pass has just made.
template <int m>
inline void StartingShares(int k, double (&share)[kMarketGoods]) {
  share[0] = m == 0 ? st.sharesBefore[0][k] : st.budgetShare[0][k];
  share[1] = st.sharesBefore[1][k];
}

// Spending and share of good m of every group.
template <int m>
inline void SpendingOf(const GroupPriceChanges& changes) {
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int k = 0; k < model::kGroups; ++k) {
    double share[kMarketGoods];
    StartingShares<m>(k, share);
    const double change[kMarketGoods] = {changes.of[0][k], changes.of[1][k]};
    const double demand = DemandOf<m>(k, share, change).change;
    const double spending = last.consumerSpending[m][k] * (demand + 1.0);
    now.consumerSpending[m][k] = spending;
    st.budgetShare[m][k] = spending / now.householdIncome[k];
  }
}

// New spending and shares of every group (the responses are left to RecordDemandResponses).
// The groups do not depend on each other: every group's good 0 first, then every group's
// good 1, so that the groups' divisions overlap.
void UpdateSpending() {
  st.sharesBefore = st.budgetShare;
  const GroupPriceChanges changes = PriceChangesByGroup();
  SpendingOf<0>(changes);
  SpendingOf<1>(changes);
}

template <int m>
void RecordResponsesOf(const GroupPriceChanges& changes) {
  for (int k = 0; k < model::kGroups; ++k) {
    double share[kMarketGoods];
    StartingShares<m>(k, share);
    const double change[kMarketGoods] = {changes.of[0][k], changes.of[1][k]};
    const DemandTerms t = DemandOf<m>(k, share, change);
    for (int n = 0; n < kMarketGoods; ++n) {
      st.crossResponse[m][n][k] = t.cross[n];
      st.compensatedResponse[m][n][k] = t.compensated[n];
    }
    st.demandChange[m][k] = t.change;
  }
}

// st.crossResponse, st.compensatedResponse and st.demandChange of the last UpdateSpending, from the
// same shares and price changes by the same operations.
void RecordDemandResponses() {
  const GroupPriceChanges changes = PriceChangesByGroup();
  RecordResponsesOf<0>(changes);
  RecordResponsesOf<1>(changes);
}

}  // namespace

void UpdateDemand() {
  UpdateSpending();
  RecordDemandResponses();
}

namespace {

// The purchase curves of a step: the regions that sell officially, and one evaluation of a
// curve for each run of groups of one region with the same curve (they buy the same share).
// Official prices and coefficients stay the same through a step's st.iterations.
struct PurchasePlan {
  bool sells[model::kRegions];
  int evaluations = 0;
  int region[model::kGroups];
  double base[model::kGroups];
  double steepness[model::kGroups];
  int evaluationOf[model::kGroups];  // -1: the group's region sells nothing officially
};

PurchasePlan PlanPurchases() {
  const Coefficients& c = st.coefficients;
  const model::Slice& now = model::st.state[0];
  PurchasePlan plan;
  for (int g = 0; g < model::kRegions; ++g) plan.sells[g] = now.officialSellingPrice[0][g] > 0.001;
  const PurchaseCurve* lastCurve = nullptr;
  int lastRegion = -1;
  for (int k = 0; k < model::kGroups; ++k) {
    const int g = RegionOfGroup(k);
    plan.evaluationOf[k] = -1;
    if (!plan.sells[g]) continue;
    // The steepness of a group's curve changes only with its coefficients.
    PurchaseCurve& curve = st.purchaseCurves[k];
    if (!curve.made || !SameBits(curve.base, c.purchaseShareBase[k]) ||
        !SameBits(curve.slope, c.purchaseShareSlope[k])) {
      curve.base = c.purchaseShareBase[k];
      curve.slope = c.purchaseShareSlope[k];
      curve.steepness = LogisticSteepness(1.0, 0.0, 1.0, curve.base, curve.slope);
      curve.made = true;
    }
    if (lastCurve == nullptr || lastRegion != g || !SameBits(lastCurve->base, curve.base) ||
        !SameBits(lastCurve->steepness, curve.steepness)) {
      const int e = plan.evaluations++;
      plan.region[e] = g;
      plan.base[e] = curve.base;
      plan.steepness[e] = curve.steepness;
      lastCurve = &curve;
      lastRegion = g;
    }
    plan.evaluationOf[k] = plan.evaluations - 1;
  }
  return plan;
}

// The share of its maize spending that each group buys at the official price, from its
// region's market price against the official one; 0 where the region sells nothing
// officially. It reads only prices, which the demand of an iteration leaves as they are, so
// the solver makes it first and the exponentials overlap the demand's work.
void OfficialPurchaseShares(const PurchasePlan& plan, model::PerGroup& shares) {
  const model::Slice& now = model::st.state[0];
  double relative[model::kRegions];
  for (int g = 0; g < model::kRegions; ++g) {
    relative[g] = plan.sells[g] ? now.marketPrice[0][g] / now.officialSellingPrice[0][g] : 0.0;
  }
  double share[model::kGroups];
  for (int e = 0; e < plan.evaluations; ++e) {
    share[e] =
        LogisticShareAt(relative[plan.region[e]], 1.0, 0.0, 1.0, plan.base[e], plan.steepness[e]);
  }
  for (int k = 0; k < model::kGroups; ++k) {
    shares[k] = plan.evaluationOf[k] < 0 ? 0.0 : share[plan.evaluationOf[k]];
  }
}

// AggregateDemand with the official purchase shares made already.
void AggregateDemandWith(const model::PerGroup& shares) {
  model::Slice& now = model::st.state[0];
  constexpr int kG = model::kRegions;
  for (int g = 0; g < kG; ++g) {
    // The region's groups in order, each region's sums held apart.
    double official = 0.0;
    double market0 = 0.0;
    double market1 = 0.0;
    const bool sells = now.officialSellingPrice[0][g] > 0.001;
    for (int k = model::kFirstGroupOfRegion[g]; k < model::kFirstGroupOfRegion[g + 1]; ++k) {
      double bought = 0.0;
      if (sells) bought = now.consumerSpending[0][k] * shares[k] * now.households[k];
      official += bought;
      market0 += now.consumerSpending[0][k] * now.households[k] - bought;
      market1 += now.consumerSpending[1][k] * now.households[k];
    }
    // What cannot be bought at the official price is bought on the market.
    const double cap = now.officialSalesQty[g] * now.officialSellingPrice[0][g];
    if (official > cap) {
      market0 += official - cap;
      official = cap;
    }
    now.officialSalesValue[0][g] = official;
    now.officialSalesValue[1][g] = 0.0;
    now.marketDemandValue[0][g] = market0;
    now.marketDemandValue[1][g] = market1;
  }
  // Regions 1 and 2 share one supply, split by the quantities they demand.
  for (int m = 0; m < kMarketGoods; ++m) {
    const double total = now.marketSupply[m][2] + now.marketSupply[m][1];
    const double q2 = now.marketDemandValue[m][2] / now.marketPrice[m][2];
    const double q = q2 + now.marketDemandValue[m][1] / now.marketPrice[m][1];
    now.marketSupply[m][2] = q2 * total / q;
    now.marketSupply[m][1] = total - now.marketSupply[m][2];
  }
}

}  // namespace

void AggregateDemand() {
  model::PerGroup shares;
  OfficialPurchaseShares(PlanPurchases(), shares);
  AggregateDemandWith(shares);
}

void AdjustPrices(double& excessDemand) {
  model::Slice& now = model::st.state[0];
  excessDemand = 0.0;
  for (int g = 0; g < model::kRegions; ++g) {
    for (int m = 0; m < kMarketGoods; ++m) {
      const double gap =
          now.marketDemandValue[m][g] - now.marketSupply[m][g] * now.marketPrice[m][g];
      excessDemand += gap * gap;
    }
  }
  if (excessDemand <= kConverged) {
    excessDemand = -1.0;
    return;
  }
  for (int g = 0; g < model::kRegions; ++g) {
    const double supply0 = now.marketSupply[0][g] * now.marketPrice[0][g];
    const double r0 = (now.marketDemandValue[0][g] - supply0) /
                      (now.marketDemandValue[0][g] + now.officialSalesValue[0][g] + supply0 +
                       now.officialPurchasesByRegion[0][g] * now.officialSellingPrice[0][g]);
    now.marketPrice[0][g] *= 1.0 + Clamp(r0);
    const double supply1 = now.marketSupply[1][g] * now.marketPrice[1][g];
    const double r1 =
        (now.marketDemandValue[1][g] - supply1) / (now.marketDemandValue[1][g] + supply1);
    now.marketPrice[1][g] *= 1.0 + Clamp(r1);
  }
}

SolveProgress BeginSolveYear() {
  model::Slice& now = model::st.state[0];
  const model::Slice& before = model::st.state[-1];
  st.iterations = 0;
  StartSolve();
  ComputeIncomes();

  // The policy and supply changes of the year, as increments over the steps. Each increment is
  // the difference over n, so that a base of 0 (a selling price set to 0 last year) is stepped
  // from too; only changes from a non-zero base measure their relative size.
  for (int g = 0; g < model::kRegions; ++g) {
    NoteChange(now.officialSalesQty[g], before.officialSalesQty[g]);
    for (int m = 0; m < kMarketGoods; ++m) {
      NoteChange(now.officialSellingPrice[m][g], before.officialSellingPrice[m][g]);
    }
  }
  for (int m = 0; m < kMarketGoods; ++m) {
    NoteChange(now.marketSupply[m][0], before.marketSupply[m][0]);
    NoteChange(now.marketSupply[m][1] + now.marketSupply[m][2],
               before.marketSupply[m][1] + before.marketSupply[m][2]);
  }
  st.stepCount = StepCountFor(st.maxChange);
  const int n = st.stepCount;
  st.decidedQty = now.officialSalesQty;
  st.decidedPrice = now.officialSellingPrice;
  for (int m = 0; m < kMarketGoods; ++m) {
    st.decidedSupply[m][0] = now.marketSupply[m][0];
    st.decidedSupply[m][1] = now.marketSupply[m][1] + now.marketSupply[m][2];
  }

  for (int k = 0; k < model::kGroups; ++k) {
    st.incomeGrowth[k] = std::exp(std::log(st.incomeGrowth[k] + 1.0) / n) - 1.0;
    now.householdIncome[k] = before.householdIncome[k];
    for (int m = 0; m < kMarketGoods; ++m) st.savedSpending[m][k] = before.consumerSpending[m][k];
  }
  for (int g = 0; g < model::kRegions; ++g) {
    st.salesQtyStep[g] = (now.officialSalesQty[g] - before.officialSalesQty[g]) / n;
    now.officialSalesQty[g] = before.officialSalesQty[g];
    for (int m = 0; m < kMarketGoods; ++m) {
      st.sellingPriceStep[m][g] =
          (now.officialSellingPrice[m][g] - before.officialSellingPrice[m][g]) / n;
      now.officialSellingPrice[m][g] = before.officialSellingPrice[m][g];
      st.savedPrice[m][g] = before.consumerPrice[m][g];
    }
  }
  for (int m = 0; m < kMarketGoods; ++m) {
    st.supplyStep[m][0] = (now.marketSupply[m][0] - before.marketSupply[m][0]) / n;
    const double lastShared = before.marketSupply[m][1] + before.marketSupply[m][2];
    st.supplyStep[m][1] = (now.marketSupply[m][1] + now.marketSupply[m][2] - lastShared) / n;
    now.marketSupply[m][0] = before.marketSupply[m][0];
    now.marketSupply[m][1] = lastShared;
    now.marketSupply[m][2] = 0.0;
  }
  st.stepNo = 1;
  return SolveProgress{0, n, false, false};
}

void SolveStep(SolveProgress& progress) {
  if (progress.done) return;
  model::Slice& now = model::st.state[0];
  model::Slice& previous = model::st.state[-1];
  const int n = st.stepCount;
  for (int k = 0; k < model::kGroups; ++k) now.householdIncome[k] *= st.incomeGrowth[k] + 1.0;
  const bool lastStep = st.stepNo == n;
  for (int g = 0; g < model::kRegions; ++g) {
    now.officialSalesQty[g] =
        lastStep ? st.decidedQty[g] : now.officialSalesQty[g] + st.salesQtyStep[g];
    for (int m = 0; m < kMarketGoods; ++m) {
      now.officialSellingPrice[m][g] =
          lastStep ? st.decidedPrice[m][g]
                   : now.officialSellingPrice[m][g] + st.sellingPriceStep[m][g];
    }
  }
  for (int m = 0; m < kMarketGoods; ++m) {
    now.marketSupply[m][0] =
        lastStep ? st.decidedSupply[m][0] : now.marketSupply[m][0] + st.supplyStep[m][0];
    now.marketSupply[m][1] =
        lastStep ? st.decidedSupply[m][1]
                 : now.marketSupply[m][1] + now.marketSupply[m][2] + st.supplyStep[m][1];
    now.marketSupply[m][2] = 0.0;
  }
  // The iteration budget is shared by all steps of the year.
  // AdjustPrices leaves -1 once the markets have cleared; a squared excess that is not a
  // number has not cleared them either.
  st.excess = 1.0;
  const PurchasePlan purchases = PlanPurchases();
  model::PerGroup purchaseShares;
  while (!(st.excess < 0.0) && st.iterations < kIterationsPerStep * n) {
    OfficialPurchaseShares(purchases, purchaseShares);
    UpdateConsumerPrices();
    UpdateSpending();
    AggregateDemandWith(purchaseShares);
    AdjustPrices(st.excess);
    ++st.iterations;
  }
  if (!(st.excess < 0.0)) {
    RecordDemandResponses();
    RestoreLastYear();
    progress.done = true;
    return;
  }
  // The next step measures its changes from this step's solution.
  for (int m = 0; m < kMarketGoods; ++m) {
    for (int g = 0; g < model::kRegions; ++g)
      previous.consumerPrice[m][g] = now.consumerPrice[m][g];
    for (int k = 0; k < model::kGroups; ++k) {
      previous.consumerSpending[m][k] = now.consumerSpending[m][k];
    }
  }
  progress.step = st.stepNo++;
  if (lastStep) {
    RecordDemandResponses();
    RestoreLastYear();
    progress.done = true;
    progress.solved = true;
  }
}

void FinishSolveYear() {
  CloseOfficialStocks();
  ExternalAccount();
  GovernmentBudget();
  NutritionIndicators();
  model::ShiftLags();
}

bool SolveYear() {
  SolveProgress progress = BeginSolveYear();
  while (!progress.done) SolveStep(progress);
  if (progress.solved) FinishSolveYear();
  return progress.solved;
}

}  // namespace dynamics
