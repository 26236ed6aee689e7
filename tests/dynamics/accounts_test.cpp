/*
 * Checks the year-end accounts against sums worked by hand: unsold official stocks, the external
 * balance, the government budget and the nutrition indicators. Each test fills the current year in
 * state[0], and where a figure carries over also last year in state[-1], then calls one step of
 * the economy and reads the results from the same slice. Both global states are reset before each
 * test, so inputs that a test does not mention are at their reset values. Inputs that an earlier
 * step of the year would have produced, such as inputTotal for the budget, are set directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/state.h"

namespace {

class Accounts : public testing::Test {
 protected:
  void SetUp() override {
    model::Reset();
    dynamics::Reset();
  }
};

TEST_F(Accounts, UnsoldStockCountsNothingSoldAtAZeroPrice) {
  model::Slice& s = model::st.state[0];
  for (int g = 0; g < 3; ++g) s.officialSalesQty[g] = 100;
  s.officialSellingPrice[0][0] = 2;
  s.officialSalesValue[0][0] = 50;  // 25 sold
  // The quantity sold is value divided by price, which a price of 0 would make impossible. Such an
  // entry counts as nothing sold, so all 100 stay unsold, and the third entry also gets the 40 of
  // stockRelease.
  s.officialSellingPrice[0][1] = 0;
  s.officialSellingPrice[0][2] = 0;
  s.stockRelease[0] = 40;
  dynamics::CloseOfficialStocks();
  EXPECT_EQ(s.officialUnsold[0][0], 75);
  EXPECT_EQ(s.officialUnsold[0][1], 100);
  EXPECT_EQ(s.officialUnsold[0][2], 140);
}

TEST_F(Accounts, ExternalBalanceWithoutTradeIsInputOtherFlowAndInterest) {
  model::Slice& s = model::st.state[0];
  model::st.state[-1].foreignReserves = 200;
  s.interestRate = 0.05;
  s.exchangeRate = 2;
  s.inputWorldPrice = 0.5;
  s.worldPrice = {{1, 1, 1}};
  for (int k = 1; k <= 3; ++k) s.inputAllocation[k] = 10;
  s.population[5] = 5000;  // 0.02 * 10000 - 300 = -100 domestic, -50 foreign
  s.population[6] = 3000;
  s.population[7] = 2000;
  s.importQty[1] = 7;  // reset: only good 0 is traded by decision
  dynamics::ExternalAccount();
  for (int m = 0; m < 3; ++m) EXPECT_EQ(s.netExportValue[m], 0);
  EXPECT_EQ(s.importQty[1], 0);
  EXPECT_EQ(dynamics::st.inputTotal, 30);
  // Inputs cost 30 * 0.5 = 15, the other flow is the -50 worked above, and last year's reserves of
  // 200 earn 5 percent, which is 10. The sum is -55.
  EXPECT_DOUBLE_EQ(s.externalBalance, -15 - 50 + 10);
  EXPECT_DOUBLE_EQ(s.foreignReserves, 200 - 55);
}

TEST_F(Accounts, BudgetAddsTradeInputTaxesTransfersAndInterest) {
  model::Slice& s = model::st.state[0];
  model::st.state[-1].governmentCash = 1000;
  s.interestRate = 0.04;
  s.exchangeRate = 2;
  s.handlingCost = 0.1;
  s.inputWorldPrice = 0.5;
  s.inputPrice = 0.8;
  s.inputUse[0][1] = 20;
  dynamics::st.inputTotal = 25;
  s.transferLevel = 10;
  for (int k = 0; k < 8; ++k) {
    dynamics::st.coefficients.transferRate[k] = 0.01;
    s.households[k] = 100;
    s.householdIncome[k] = 2;
  }
  s.worldPrice[0] = 0.6;
  s.importQty[0] = 10;
  s.officialPurchases[0] = 50;
  s.officialBuyingPrice[0] = 1.2;
  s.officialSalesValue[0][2] = 40;
  dynamics::GovernmentBudget();
  // Each of the 25 units costs 0.5 * 2 + 0.1 = 1.1 at home, and the 20 units used bring in 20 *
  // 0.8 = 16, so the account ends at -11.5.
  EXPECT_DOUBLE_EQ(s.inputAccount, -25 * 1.1 + 16);
  // Each of the 8 groups contributes 0.01 * 100 * 10 = 10, which makes the 80. The 1600 in the
  // next lines is 8 groups * 100 households * 2 of income.
  EXPECT_DOUBLE_EQ(s.transferCost, 0.25 * 80);
  EXPECT_DOUBLE_EQ(s.taxRevenue, 0.15 * 1600);
  EXPECT_DOUBLE_EQ(s.otherRevenue, 0.02 * 1600 - 165);
  // Imports cost 12, their handling 1 and the purchases 60, against 40 from sales, which leaves
  // -33.
  EXPECT_DOUBLE_EQ(s.officialTradeBalance[0], -0.6 * 2 * 10 - 10 * 0.1 - 60 + 40);
  EXPECT_DOUBLE_EQ(s.cashInterest, 40);
  EXPECT_DOUBLE_EQ(s.budgetBalance, s.officialTradeBalance[0] + s.inputAccount + s.otherRevenue +
                                        s.taxRevenue - s.transferCost + 40);
  EXPECT_DOUBLE_EQ(s.governmentCash, 1000 + s.budgetBalance);
}

// Group 0 eats exactly `energy` kcal a day from maize alone and spends all its income on it
// (the numbers are chosen so that the energy is computed exactly).
void SetEnergy(double energy) {
  model::Slice& s = model::st.state[0];
  dynamics::st.coefficients.householdSize[0] = 5;
  dynamics::st.coefficients.energyContent[0] =
      5 * 365;  // with a price of 1000, a spending of e gives e kcal
  s.consumerPrice[0][0] = 1000;
  s.consumerPrice[1][0] = 1;
  s.consumerSpending[0][0] = energy;
  s.householdIncome[0] = s.consumerSpending[0][0];
}

TEST_F(Accounts, NutritionAtTheCutOffAndAboveIt) {
  SetEnergy(2200);
  dynamics::NutritionIndicators();
  const model::Slice& s = model::st.state[0];
  // d = 0, lambda = 0: mean B 100 with sd 9, mean A 98 with sd 5, each weighted with last year's 0.
  EXPECT_NEAR(s.nutritionMeanB[0], 40, 1e-9);
  EXPECT_NEAR(s.nutritionMeanA[0], 0.6 * 98, 1e-9);
  // The argument is the limit less the mean, over the spread: (90 - 98) / 5 for A and (80 - 100) /
  // 9 for B.
  EXPECT_NEAR(s.nutritionShortfallA[0], 0.6 * dynamics::NormalTail(-8.0 / 5, false), 1e-9);
  EXPECT_NEAR(s.nutritionShortfallB[0], 0.4 * dynamics::NormalTail(-20.0 / 9, false), 1e-9);

  SetEnergy(2500);
  model::st.state[-1].nutritionMeanA[0] = 100;
  dynamics::NutritionIndicators();
  // 0.6 * 100 from this year and 0.4 * 100 from last year. Above the cut-off the A mean is 100, so
  // its limit of 90 lies two spreads below.
  EXPECT_NEAR(s.nutritionMeanA[0], 100, 1e-9);
  EXPECT_NEAR(s.nutritionShortfallA[0], 0.6 * dynamics::NormalTail(-2, false), 1e-12);

  // Well below: the deficit lowers the mean and widens the spread.
  SetEnergy(1700);
  dynamics::NutritionIndicators();
  // The deficit is 2200 - 1700 = 500. It brings the mean to 98 - 2 - 1.25 = 94.75, and with last
  // year's 40 the weighted figure is 96.85.
  const double d = 500, lambda = std::log(501.0);
  const double meanA = 98 - 0.004 * d - 5e-6 * d * d;
  EXPECT_NEAR(s.nutritionMeanA[0], 0.6 * meanA + 40, 1e-9);
  EXPECT_NEAR(s.nutritionShortfallA[0],
              0.6 * dynamics::NormalTail((90 - meanA) / (0.5 * lambda + 5), false), 1e-9);
}

}  // namespace
