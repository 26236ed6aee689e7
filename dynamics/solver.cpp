#include "dynamics/solver.h"

#include <cmath>
#include <cstring>

#include "dynamics/accounts.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/supply.h"
#include "model/state.h"
#include "platform/presenting.h"
#include "screen/draw.h"
#include "screen/screen.h"

namespace dynamics {

model::PerGroup incomeGrowth{};
PairByGroup budgetShare{};
model::GoodByRegion priceChange{};
PairByPairByGroup crossResponse{};
PairByPairByGroup compensatedResponse{};
PairByGroup demandChange{};
double maxChange = 0.0;
int stepCount = 0;
int stepNo = 0;
model::PerRegion salesQtyStep{};
PairByRegion sellingPriceStep{};
PairByRegion supplyStep{};
PairByGroup savedSpending{};
PairByRegion savedPrice{};
double excess = 0.0;
int iterations = 0;

namespace {

using model::RegionOfGroup;

constexpr int kMarketGoods = 2;  // goods 0 and 1 are traded on the regional markets
constexpr double kStepSize = 0.05;
constexpr int kIterationsPerStep = 25;
constexpr double kConverged = 0.1;
constexpr double kLargestCorrection = 0.25;

// The official-purchase curve of each group, with the coefficients its steepness was made of.
struct PurchaseCurve {
  bool made = false;
  double base = 0.0;
  double slope = 0.0;
  double steepness = 0.0;
};
PurchaseCurve purchaseCurves[model::kGroups];

// The budget shares the last UpdateSpending started from.
PairByGroup sharesBefore{};

// The same double to the bit (a sign of zero and a not-a-number included).
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The relative change new / old - 1 enters maxChange; a change from a base of 0 has no
// relative size and does not.
void NoteChange(double now, double before) {
  if (before == 0.0) return;
  const double rate = std::fabs(now / before - 1.0);
  if (rate > maxChange) maxChange = rate;
}

double Clamp(double r) {
  if (r < -kLargestCorrection) return -kLargestCorrection;
  if (r > kLargestCorrection) return kLargestCorrection;
  return r;
}

// The progress frame and its bar, in the lower middle of the screen.
void DrawProgressFrame() {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  screen::DrawBox(maxX / 10, 9 * maxX / 10, 11 * maxY / 16, 14 * maxY / 16, 0, true);
  platform::PresentIfDue();
}

void DrawProgress(int step, int steps) {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  const int x1 = maxX / 8 + static_cast<int>(std::round((step - 1) * 0.75 * maxX / steps));
  const int x2 = maxX / 8 + static_cast<int>(std::round(step * 0.75 * maxX / steps));
  screen::DrawBox(x1, x2, 12 * maxY / 16, 13 * maxY / 16, 1, false);
  platform::PresentIfDue();  // the bar grows on the screen as the steps go
}

void ClearProgressFrame() {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  screen::ClearArea(maxX / 10, 9 * maxX / 10, 11 * maxY / 16, 14 * maxY / 16);
}

// Last year's consumer prices and spending back from the copies taken before the steps.
void RestoreLastYear() {
  model::Slice& last = model::st.state[-1];
  for (int m = 0; m < kMarketGoods; ++m) {
    for (int g = 0; g < model::kRegions; ++g) last.consumerPrice[m][g] = savedPrice[m][g];
    for (int k = 0; k < model::kGroups; ++k) last.consumerSpending[m][k] = savedSpending[m][k];
  }
}

}  // namespace

void ResetSolver() {
  for (PurchaseCurve& curve : purchaseCurves) curve = PurchaseCurve{};
  sharesBefore = {};
  incomeGrowth = {};
  budgetShare = {};
  priceChange = {};
  crossResponse = {};
  compensatedResponse = {};
  demandChange = {};
  maxChange = 0.0;
  stepCount = 0;
  stepNo = 0;
  salesQtyStep = {};
  sellingPriceStep = {};
  supplyStep = {};
  savedSpending = {};
  savedPrice = {};
  excess = 0.0;
  iterations = 0;
}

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
      budgetShare[m][k] = last.consumerSpending[m][k] / last.householdIncome[k];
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
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int k = 1; k <= 3; ++k) {
    now.householdIncome[k] = (now.cropIncome[0][k] + now.cropIncome[1][k]) / now.households[k];
  }
  now.tradeMargin = (valueFactor[0] - 1.0) * now.nationalProduction[0] +
                    (valueFactor[1] - 1.0) * now.nationalProduction[1];
  maxChange = 0.0;
  for (int k = 0; k < model::kGroups; ++k) {
    now.householdIncome[k] +=
        incomeShare[k] * now.tradeMargin / now.households[k] + transferRate[k] * now.transferLevel;
    incomeGrowth[k] = now.householdIncome[k] / last.householdIncome[k] - 1.0;
    if (std::fabs(incomeGrowth[k]) > maxChange) maxChange = std::fabs(incomeGrowth[k]);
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
    priceChange[0][g] = now.consumerPrice[0][g] / last.consumerPrice[0][g] - 1.0;
    priceChange[1][g] = now.consumerPrice[1][g] / last.consumerPrice[1][g] - 1.0;
    priceChange[2][g] = 0.0;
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
  const double elasticity = incomeElasticity[m][k];
  DemandTerms t;
  t.cross[other] = share[other] * priceResponse[k];
  t.cross[m] = 0.0 - t.cross[other];
  t.change = 0.0;
  for (int n = 0; n < kMarketGoods; ++n) {
    t.compensated[n] = t.cross[n] - share[n] * elasticity;
    t.change += t.compensated[n] * change[n];
  }
  t.change += elasticity * incomeGrowth[k];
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
    for (int n = 0; n < kMarketGoods; ++n) c.of[n][k] = priceChange[n][g];
  }
  return c;
}

// The shares good m of group k starts from: good 1 starts from the share of good 0 that the
// same pass has just made.
template <int m>
inline void StartingShares(int k, double (&share)[kMarketGoods]) {
  share[0] = m == 0 ? sharesBefore[0][k] : budgetShare[0][k];
  share[1] = sharesBefore[1][k];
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
    budgetShare[m][k] = spending / now.householdIncome[k];
  }
}

// New spending and shares of every group (the responses are left to RecordDemandResponses).
// The groups do not depend on each other: every group's good 0 first, then every group's
// good 1, so that the groups' divisions overlap.
void UpdateSpending() {
  sharesBefore = budgetShare;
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
      crossResponse[m][n][k] = t.cross[n];
      compensatedResponse[m][n][k] = t.compensated[n];
    }
    demandChange[m][k] = t.change;
  }
}

// crossResponse, compensatedResponse and demandChange of the last UpdateSpending, from the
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
// Official prices and coefficients stay the same through a step's iterations.
struct PurchasePlan {
  bool sells[model::kRegions];
  int evaluations = 0;
  int region[model::kGroups];
  double base[model::kGroups];
  double steepness[model::kGroups];
  int evaluationOf[model::kGroups];  // -1: the group's region sells nothing officially
};

PurchasePlan PlanPurchases() {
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
    PurchaseCurve& curve = purchaseCurves[k];
    if (!curve.made || !SameBits(curve.base, purchaseShareBase[k]) ||
        !SameBits(curve.slope, purchaseShareSlope[k])) {
      curve.base = purchaseShareBase[k];
      curve.slope = purchaseShareSlope[k];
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

bool SolveYear() {
  model::Slice& now = model::st.state[0];
  const model::Slice& before = model::st.state[-1];
  iterations = 0;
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
  stepCount = StepCountFor(maxChange);
  const int n = stepCount;
  // The decided values, which the last step reaches exactly (a price stepped down to 0 is 0,
  // not a rounding residue that the next year would divide by).
  const model::PerRegion decidedQty = now.officialSalesQty;
  const model::GoodByRegion decidedPrice = now.officialSellingPrice;
  PairByRegion decidedSupply{};
  for (int m = 0; m < kMarketGoods; ++m) {
    decidedSupply[m][0] = now.marketSupply[m][0];
    decidedSupply[m][1] = now.marketSupply[m][1] + now.marketSupply[m][2];
  }

  for (int k = 0; k < model::kGroups; ++k) {
    incomeGrowth[k] = std::exp(std::log(incomeGrowth[k] + 1.0) / n) - 1.0;
    now.householdIncome[k] = before.householdIncome[k];
    for (int m = 0; m < kMarketGoods; ++m) savedSpending[m][k] = before.consumerSpending[m][k];
  }
  for (int g = 0; g < model::kRegions; ++g) {
    salesQtyStep[g] = (now.officialSalesQty[g] - before.officialSalesQty[g]) / n;
    now.officialSalesQty[g] = before.officialSalesQty[g];
    for (int m = 0; m < kMarketGoods; ++m) {
      sellingPriceStep[m][g] =
          (now.officialSellingPrice[m][g] - before.officialSellingPrice[m][g]) / n;
      now.officialSellingPrice[m][g] = before.officialSellingPrice[m][g];
      savedPrice[m][g] = before.consumerPrice[m][g];
    }
  }
  for (int m = 0; m < kMarketGoods; ++m) {
    supplyStep[m][0] = (now.marketSupply[m][0] - before.marketSupply[m][0]) / n;
    const double lastShared = before.marketSupply[m][1] + before.marketSupply[m][2];
    supplyStep[m][1] = (now.marketSupply[m][1] + now.marketSupply[m][2] - lastShared) / n;
    now.marketSupply[m][0] = before.marketSupply[m][0];
    now.marketSupply[m][1] = lastShared;
    now.marketSupply[m][2] = 0.0;
  }

  DrawProgressFrame();
  model::Slice& previous = model::st.state[-1];
  for (stepNo = 1; stepNo <= n; ++stepNo) {
    for (int k = 0; k < model::kGroups; ++k) now.householdIncome[k] *= incomeGrowth[k] + 1.0;
    const bool lastStep = stepNo == n;
    for (int g = 0; g < model::kRegions; ++g) {
      now.officialSalesQty[g] =
          lastStep ? decidedQty[g] : now.officialSalesQty[g] + salesQtyStep[g];
      for (int m = 0; m < kMarketGoods; ++m) {
        now.officialSellingPrice[m][g] =
            lastStep ? decidedPrice[m][g] : now.officialSellingPrice[m][g] + sellingPriceStep[m][g];
      }
    }
    for (int m = 0; m < kMarketGoods; ++m) {
      now.marketSupply[m][0] =
          lastStep ? decidedSupply[m][0] : now.marketSupply[m][0] + supplyStep[m][0];
      now.marketSupply[m][1] =
          lastStep ? decidedSupply[m][1]
                   : now.marketSupply[m][1] + now.marketSupply[m][2] + supplyStep[m][1];
      now.marketSupply[m][2] = 0.0;
    }
    // The iteration budget is shared by all steps of the year.
    // AdjustPrices leaves -1 once the markets have cleared; a squared excess that is not a
    // number has not cleared them either.
    excess = 1.0;
    const PurchasePlan purchases = PlanPurchases();
    model::PerGroup purchaseShares;
    while (!(excess < 0.0) && iterations < kIterationsPerStep * n) {
      OfficialPurchaseShares(purchases, purchaseShares);
      UpdateConsumerPrices();
      UpdateSpending();
      AggregateDemandWith(purchaseShares);
      AdjustPrices(excess);
      ++iterations;
    }
    if (!(excess < 0.0)) {
      RecordDemandResponses();
      RestoreLastYear();
      ClearProgressFrame();
      return false;
    }
    // The next step measures its changes from this step's solution.
    for (int m = 0; m < kMarketGoods; ++m) {
      for (int g = 0; g < model::kRegions; ++g)
        previous.consumerPrice[m][g] = now.consumerPrice[m][g];
      for (int k = 0; k < model::kGroups; ++k) {
        previous.consumerSpending[m][k] = now.consumerSpending[m][k];
      }
    }
    DrawProgress(stepNo, n);
  }
  RecordDemandResponses();
  RestoreLastYear();

  CloseOfficialStocks();
  ExternalAccount();
  GovernmentBudget();
  NutritionIndicators();
  model::ShiftLags();
  ClearProgressFrame();
  return true;
}

}  // namespace dynamics
