#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/state.h"
#include "tests/dynamics/shipped_economy.h"

namespace {

TEST(StepCount, RoundsTheFivePercentStepsHalfAwayFromZero) {
  const struct {
    double change;
    int steps;
  } cases[] = {
      {0.0, 1},
      {0.049, 1},
      {0.05, 2},
      {0.12, 3},
      {0.52, 11},
      {1.0, 21},
      {1e12, dynamics::kMaxSteps},
      {NAN, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(dynamics::StepCountFor(c.change), c.steps) << c.change;
}

// One region's market with given demand and supply values, for the price adjustment.
class PriceAdjustment : public testing::Test {
 protected:
  void SetUp() override {
    model::Reset();
    for (int g = 0; g < 3; ++g) {
      for (int m = 0; m < 2; ++m) {
        model::st.state[0].marketPrice[m][g] = 1;
        model::st.state[0].marketSupply[m][g] = 100;
        model::st.state[0].marketDemandValue[m][g] = 100;
      }
    }
  }
};

TEST_F(PriceAdjustment, SignalsConvergenceWithoutMovingPrices) {
  model::st.state[0].marketDemandValue[0][1] = 100.3;  // squared excess 0.09
  double excess = 0;
  dynamics::AdjustPrices(excess);
  EXPECT_EQ(excess, -1);
  EXPECT_EQ(model::st.state[0].marketPrice[0][1], 1);
}

TEST_F(PriceAdjustment, CutsLargeCorrectionsToAQuarter) {
  model::st.state[0].marketDemandValue[0][0] = 1e6;  // far above supply: +25 %
  model::st.state[0].marketDemandValue[1][2] = 0;    // nothing demanded: -25 % at most
  model::st.state[0].marketDemandValue[1][1] = 120;  // (120 - 100) / 220
  double excess = 0;
  dynamics::AdjustPrices(excess);
  EXPECT_GT(excess, 0.1);
  EXPECT_DOUBLE_EQ(model::st.state[0].marketPrice[0][0], 1.25);
  EXPECT_DOUBLE_EQ(model::st.state[0].marketPrice[1][2], 0.75);
  EXPECT_DOUBLE_EQ(model::st.state[0].marketPrice[1][1], 1 + 20.0 / 220);
}

TEST(UpdateDemand, NeverLetsSpendingFallBelowAThousandth) {
  model::Reset();
  dynamics::Reset();
  for (int k = 0; k < 8; ++k) {
    model::st.state[-1].consumerSpending[0][k] = 2;
    model::st.state[-1].consumerSpending[1][k] = 1;
    model::st.state[0].householdIncome[k] = 1;
    dynamics::st.coefficients.incomeElasticity[0][k] = 1;
    dynamics::st.incomeGrowth[k] = -3;
  }
  dynamics::UpdateDemand();
  EXPECT_DOUBLE_EQ(model::st.state[0].consumerSpending[0][0], 2 * 0.001);
  EXPECT_EQ(model::st.state[0].consumerSpending[1][0], 1);  // income elasticity 0: unchanged
}

// A clean model whose eight groups spend 1 on good 0, ten households each, and buy half of it
// officially at equal prices; returns the current slice.
model::Slice& EightEqualGroups() {
  model::Reset();
  dynamics::Reset();
  model::Slice& s = model::st.state[0];
  for (int k = 0; k < 8; ++k) {
    s.consumerSpending[0][k] = 1;
    s.households[k] = 10;
    dynamics::st.coefficients.purchaseShareBase[k] = 0.5;
    dynamics::st.coefficients.purchaseShareSlope[k] = 1;
  }
  return s;
}

TEST(AggregateDemand, SellsNothingOfficiallyAtANearZeroPriceAndCapsTheRest) {
  model::Slice& s = EightEqualGroups();
  for (int g = 0; g < 3; ++g) {
    s.marketPrice[0][g] = 1;
    s.marketPrice[1][g] = 1;
    s.marketSupply[0][g] = 10;
    s.marketSupply[1][g] = 10;
  }
  s.officialSellingPrice[0][0] = 1;  // share 0.5 of 20, offered 4: capped at 4
  s.officialSalesQty[0] = 4;
  s.officialSellingPrice[0][1] = 1;  // share 0.5 of 30, offered plenty
  s.officialSalesQty[1] = 1000;
  s.officialSellingPrice[0][2] = 0.001;
  s.officialSalesQty[2] = 1000;
  dynamics::AggregateDemand();
  EXPECT_DOUBLE_EQ(s.officialSalesValue[0][0], 4);
  EXPECT_DOUBLE_EQ(s.marketDemandValue[0][0], 16);
  EXPECT_DOUBLE_EQ(s.officialSalesValue[0][1], 15);
  EXPECT_EQ(s.officialSalesValue[0][2], 0);
  EXPECT_DOUBLE_EQ(s.marketDemandValue[0][2], 30);
  // The shared supply of regions 1 and 2 (20) goes by the quantities demanded, 15 and 30.
  EXPECT_DOUBLE_EQ(s.marketSupply[0][2], 20 * 30.0 / 45);
  EXPECT_DOUBLE_EQ(s.marketSupply[0][1] + s.marketSupply[0][2], 20);
}

// The purchase curve of a group follows its coefficients from one call to the next.
TEST(AggregateDemand, FollowsChangedPurchaseCoefficients) {
  model::Slice& s = EightEqualGroups();
  for (int g = 0; g < 3; ++g) {
    s.marketPrice[0][g] = 1.2;
    s.marketPrice[1][g] = 1;
    s.officialSellingPrice[0][g] = 1;
    s.officialSalesQty[g] = 1000;
  }
  const auto region1 = [] {
    double value = 0;
    for (int k = 2; k <= 4; ++k) {
      value +=
          10 * dynamics::LogisticShare(1.2, 1, 0, 1, dynamics::st.coefficients.purchaseShareBase[k],
                                       dynamics::st.coefficients.purchaseShareSlope[k]);
    }
    return value;
  };
  dynamics::AggregateDemand();
  EXPECT_DOUBLE_EQ(s.officialSalesValue[0][1], region1());
  dynamics::st.coefficients.purchaseShareSlope[3] = 3;
  dynamics::st.coefficients.purchaseShareBase[4] = 0.25;
  dynamics::AggregateDemand();
  EXPECT_DOUBLE_EQ(s.officialSalesValue[0][1], region1());
}

bool AllFinite() {
  for (int l = -4; l <= 0; ++l) {
    const double* reals = model::Reals(model::st.state[l]);
    for (int i = 0; i < model::kRealsPerSlice; ++i) {
      if (!std::isfinite(reals[i])) return false;
    }
  }
  return true;
}

TEST(SolveYear, StatusQuoYearContinuesTheHistoryWithoutAJump) {
  econ_test::ShippedEconomy economy;
  const model::Slice last = model::st.state[0];
  ASSERT_TRUE(econ_test::PlayYear(econ_test::FirstGridNow(), econ_test::SecondGridNow()));
  EXPECT_EQ(dynamics::FirstUnsafeValue(), "");
  // A few steps at most, and the year shifted into slot -1.
  EXPECT_LE(dynamics::st.stepCount, 12);
  EXPECT_EQ(model::st.state[-1].marketPrice[0][0], model::st.state[0].marketPrice[0][0]);
  for (int g = 0; g < 3; ++g) {
    EXPECT_NEAR(model::st.state[0].marketPrice[0][g], last.marketPrice[0][g],
                0.35 * last.marketPrice[0][g]);
  }
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(model::st.state[0].householdIncome[k], last.householdIncome[k],
                0.35 * last.householdIncome[k]);
  }
}

// The demand responses left by the solver are those of its last iteration, in which good 1
// started from the final share of good 0 (a year of several steps, whose earlier iterations
// had other shares).
TEST(SolveYear, LeavesTheDemandResponsesOfItsLastIteration) {
  econ_test::ShippedEconomy economy;
  ASSERT_TRUE(econ_test::PlayYear(econ_test::FirstGridNow(), econ_test::SecondGridNow()));
  ASSERT_GT(dynamics::st.iterations, 1);
  for (int k = 0; k < 8; ++k) {
    const double cross =
        dynamics::st.budgetShare[0][k] * dynamics::st.coefficients.priceResponse[k];
    EXPECT_EQ(dynamics::st.crossResponse[1][0][k], cross) << "group " << k;
    EXPECT_EQ(dynamics::st.crossResponse[1][1][k], 0.0 - cross) << "group " << k;
    EXPECT_EQ(
        dynamics::st.compensatedResponse[1][0][k],
        cross - dynamics::st.budgetShare[0][k] * dynamics::st.coefficients.incomeElasticity[1][k]);
    EXPECT_NE(dynamics::st.demandChange[0][k], 0.0) << "group " << k;
  }
}

TEST(SolveYear, ASellingPriceOfZeroInTheCapitalAndBackIsSound) {
  econ_test::ShippedEconomy economy;
  dynamics::GridValues second = econ_test::SecondGridNow();
  const double price = second[7];
  ASSERT_GT(price, 0);
  second[7] = 0;
  ASSERT_TRUE(econ_test::PlayYear(econ_test::FirstGridNow(), second));
  ASSERT_TRUE(AllFinite());
  // Nothing is sold officially in the capital: everything offered is left unsold.
  const model::Slice& s = model::st.state[0];
  EXPECT_EQ(s.officialSellingPrice[0][2], 0);  // the last step lands on the decision
  EXPECT_EQ(s.officialSalesValue[0][2], 0);
  EXPECT_DOUBLE_EQ(s.officialUnsold[0][2], s.officialSalesQty[2] + s.stockRelease[0]);

  // Back to the old price from a base of 0: stepped from 0, and no relative change entered.
  second = econ_test::SecondGridNow();
  second[7] = price;
  ASSERT_TRUE(econ_test::PlayYear(econ_test::FirstGridNow(), second));
  ASSERT_TRUE(AllFinite());
  EXPECT_TRUE(std::isfinite(dynamics::st.maxChange));
  EXPECT_LT(dynamics::st.stepCount, 30);
  EXPECT_DOUBLE_EQ(model::st.state[0].officialSellingPrice[0][2], price);
  EXPECT_GT(model::st.state[0].officialSalesValue[0][2], 0);
  EXPECT_EQ(dynamics::FirstUnsafeValue(), "");
}

TEST(SolveYear, SpreadsAPolicyChangeOverStepsOfAboutFivePercent) {
  econ_test::ShippedEconomy economy;
  dynamics::GridValues second = econ_test::SecondGridNow();
  const double before = second[5];
  second[5] = before * 1.52;  // the selling price of the north up by 52 %: 11 steps or more
  ASSERT_TRUE(econ_test::PlayYear(econ_test::FirstGridNow(), second));
  EXPECT_GE(dynamics::st.maxChange, 0.52 - 1e-9);
  EXPECT_GE(dynamics::st.stepCount, 11);
  EXPECT_EQ(dynamics::st.stepCount, dynamics::StepCountFor(dynamics::st.maxChange));
  EXPECT_NEAR(model::st.state[0].officialSellingPrice[0][0], before * 1.52, 1e-12);
  EXPECT_LE(dynamics::st.iterations, 25 * dynamics::st.stepCount);
}

TEST(SolveYear, ReportsAMarketThatDoesNotClearAndLeavesTheYearUnshifted) {
  econ_test::ShippedEconomy economy;
  dynamics::ApplyFirstStageDecisions(econ_test::FirstGridNow());
  dynamics::SupplyStep(model::YearText(model::st.currentYear), false);
  dynamics::ApplySecondStageDecisions(econ_test::SecondGridNow());
  // No cassava reaches the north's market, this year or last, and its buyers hold on to a
  // thousandth of a billion times their spending however high the price: the market cannot
  // clear.
  for (int l : {-1, 0}) model::st.state[l].marketSupply[1][0] = 0;
  for (int k = 0; k < 2; ++k) model::st.state[-1].consumerSpending[1][k] *= 1e9;
  const model::Slice last = model::st.state[-1];
  const model::Slice now = model::st.state[0];
  EXPECT_FALSE(dynamics::SolveYear());
  EXPECT_EQ(dynamics::st.iterations, 25 * dynamics::st.stepCount);
  // Last year's slot is as it was: restored, and not aged into by a shift.
  const double* lastNow = model::Reals(model::st.state[-1]);
  const double* lastBefore = model::Reals(last);
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    EXPECT_EQ(lastNow[i], lastBefore[i]) << dynamics::StateValueName(i);
  }
  EXPECT_EQ(model::st.state[0].production[0][1], now.production[0][1]);  // the harvest stays
}

// ---- The solver in steps ----

// The year's first stage and the second grid, with the selling price of the north up by 52 %
// (11 steps or more).
void PrepareSteppedYear() {
  dynamics::ApplyFirstStageDecisions(econ_test::FirstGridNow());
  dynamics::SupplyStep(model::YearText(model::st.currentYear), false);
  dynamics::SetStockAvailable();
  dynamics::GridValues second = econ_test::SecondGridNow();
  second[5] *= 1.52;
  dynamics::SettleStockRemainder(second);
  dynamics::ApplySecondStageDecisions(second);
}

bool SameReals(const model::Slice& a, const model::Slice& b) {
  return std::memcmp(model::Reals(a), model::Reals(b), sizeof(double) * model::kRealsPerSlice) == 0;
}

// The steps report 1..n in turn and only the last one is done; finishing gives the same year,
// to the bit, as SolveYear run from a copy of both layers' state taken before the year.
TEST(SolveSteps, ReportEachStepInTurnAndEndAsSolveYearEnds) {
  econ_test::ShippedEconomy economy;
  PrepareSteppedYear();
  const auto modelBefore = model::st.state;
  const dynamics::State dynamicsBefore = dynamics::st;

  dynamics::SolveProgress progress = dynamics::BeginSolveYear();
  ASSERT_GE(progress.steps, 11);
  EXPECT_EQ(progress.step, 0);
  EXPECT_FALSE(progress.done);
  for (int step = 1; step <= progress.steps; ++step) {
    dynamics::SolveStep(progress);
    EXPECT_EQ(progress.step, step);
    EXPECT_EQ(progress.done, step == progress.steps) << "step " << step;
    EXPECT_EQ(progress.solved, step == progress.steps) << "step " << step;
  }
  const model::Slice beforeFinish = model::st.state[0];
  dynamics::SolveStep(progress);  // once done, a step does nothing
  EXPECT_EQ(progress.step, progress.steps);
  EXPECT_TRUE(SameReals(model::st.state[0], beforeFinish));
  dynamics::FinishSolveYear();
  const auto stepped = model::st.state;

  model::st.state = modelBefore;
  dynamics::st = dynamicsBefore;
  ASSERT_TRUE(dynamics::SolveYear());
  EXPECT_EQ(dynamics::st.stepCount, progress.steps);
  for (int l = model::kOldestSlot; l <= 0; ++l) {
    EXPECT_TRUE(SameReals(model::st.state[l], stepped[l])) << "slot " << l;
  }
}

// A step that does not converge ends the progress unsolved, with the steps before it counted.
TEST(SolveSteps, AStepThatDoesNotClearEndsUnsolved) {
  econ_test::ShippedEconomy economy;
  dynamics::ApplyFirstStageDecisions(econ_test::FirstGridNow());
  dynamics::SupplyStep(model::YearText(model::st.currentYear), false);
  dynamics::ApplySecondStageDecisions(econ_test::SecondGridNow());
  for (int l : {-1, 0}) model::st.state[l].marketSupply[1][0] = 0;  // as in the unsolved year above
  for (int k = 0; k < 2; ++k) model::st.state[-1].consumerSpending[1][k] *= 1e9;
  dynamics::SolveProgress progress = dynamics::BeginSolveYear();
  int calls = 0;
  while (!progress.done && calls < 1000) {
    dynamics::SolveStep(progress);
    ++calls;
  }
  EXPECT_TRUE(progress.done);
  EXPECT_FALSE(progress.solved);
  EXPECT_EQ(progress.step, calls - 1);  // the steps solved before the failing one
  EXPECT_EQ(dynamics::st.iterations, 25 * progress.steps);
}

// ---- Worked examples with values by hand ----

TEST(ComputeIncomes, CropIncomeOfGoodsZeroAndOneWithTheTradeMarginAndTransfers) {
  model::Reset();
  dynamics::Reset();
  model::Slice& now = model::st.state[0];
  model::Slice& last = model::st.state[-1];
  // Trade margin: (1.5 - 1) * 8 + (1.25 - 1) * 40 = 14.
  dynamics::st.coefficients.valueFactor[0] = 1.5;
  dynamics::st.coefficients.valueFactor[1] = 1.25;
  dynamics::st.coefficients.valueFactor[2] = 9;  // good 2 earns no margin
  now.nationalProduction[0] = 8;
  now.nationalProduction[1] = 40;
  now.nationalProduction[2] = 1000;
  now.transferLevel = 20;
  last.transferLevel = 999;
  // Group 1 grows goods 0 and 1 (crop income 30 and 10; good 2's 1000 does not count), the
  // others grow nothing.
  now.cropIncome[0][1] = 30;
  now.cropIncome[1][1] = 10;
  now.cropIncome[2][1] = 1000;
  const double households[8] = {7, 4, 2, 2, 2, 2, 2, 7};
  const double share[8] = {0.25, 0.5, 0, 0, 0, 0, 0.25, 0};
  const double transfer[8] = {0.5, 0.1, 0, 0, 0, 0, 0, 0.05};
  for (int k = 0; k < 8; ++k) {
    now.households[k] = households[k];
    last.households[k] = 1;
    dynamics::st.coefficients.incomeShare[k] = share[k];
    dynamics::st.coefficients.transferRate[k] = transfer[k];
    last.householdIncome[k] = 10;
    now.householdIncome[k] = 0;  // as StartSolve leaves it
  }
  dynamics::ComputeIncomes();
  // By hand: crops / households + share * margin / households + rate * transfers.
  const double expected[8] = {
      0.25 * 14 / 7 + 0.5 * 20,            // 10.5
      40.0 / 4 + 0.5 * 14 / 4 + 0.1 * 20,  // 13.75
      0,
      0,
      0,
      0,
      0.25 * 14 / 2,  // 1.75
      0.05 * 20,      // 1
  };
  EXPECT_DOUBLE_EQ(now.tradeMargin, 14);
  for (int k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(now.householdIncome[k], expected[k]) << "group " << k;
    EXPECT_DOUBLE_EQ(dynamics::st.incomeGrowth[k], expected[k] / 10 - 1) << "group " << k;
  }
  EXPECT_DOUBLE_EQ(dynamics::st.maxChange, 1.0) << "the groups left with nothing";
}

TEST(UpdateConsumerPrices, OfficialAndMarketPricesWeightedByTheirSalesValues) {
  model::Reset();
  dynamics::Reset();
  model::Slice& now = model::st.state[0];
  model::Slice& last = model::st.state[-1];
  // Region g: official price 2, sales value 30; market price 4 + g, demand value 10 * (g + 1).
  for (int g = 0; g < 3; ++g) {
    now.officialSellingPrice[0][g] = 2;
    now.officialSalesValue[0][g] = 30;
    now.marketPrice[0][g] = 4 + g;
    now.marketDemandValue[0][g] = 10 * (g + 1);
    now.marketPrice[1][g] = 3 + g;
    now.officialSellingPrice[1][g] = 100;  // good 1 is never sold officially
    now.officialSalesValue[1][g] = 100;
    last.consumerPrice[0][g] = 2;
    last.consumerPrice[1][g] = 2;
  }
  dynamics::st.priceChange[2][1] = 5;
  dynamics::UpdateConsumerPrices();
  // (2 * 30 + 4 * 10) / 40 = 2.5; (2 * 30 + 5 * 20) / 50 = 3.2; (2 * 30 + 6 * 30) / 60 = 4.
  const double good0[3] = {2.5, 3.2, 4.0};
  for (int g = 0; g < 3; ++g) {
    EXPECT_DOUBLE_EQ(now.consumerPrice[0][g], good0[g]) << "region " << g;
    EXPECT_DOUBLE_EQ(now.consumerPrice[1][g], 3 + g) << "region " << g;
    EXPECT_DOUBLE_EQ(dynamics::st.priceChange[0][g], good0[g] / 2 - 1) << "region " << g;
    EXPECT_DOUBLE_EQ(dynamics::st.priceChange[1][g], (3.0 + g) / 2 - 1) << "region " << g;
    EXPECT_EQ(dynamics::st.priceChange[2][g], 0) << "region " << g;
  }
}

}  // namespace
