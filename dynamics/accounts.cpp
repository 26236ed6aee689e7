/*
 * Closes a simulated year's books in state[0], carrying reserves, cash and nutrition figures
 * forward from state[-1]. Foreign trade must be settled before the budget, because it leaves the
 * year's total of allocated inputs in st.inputTotal and fixes the trade quantities of goods 1 and
 * 2 that the budget then values. The nutrition step uses the normal integral at the end to turn a
 * mean and a spread into the share lying below a limit.
 */
#include "dynamics/accounts.h"

#include <cmath>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/state.h"

namespace dynamics {

namespace {

constexpr double kTaxRate = 0.15;
constexpr double kTransferShare = 0.25;

}  // namespace

// Only good 0 is settled. The quantity sold is recovered from money: with 100 offered, sales worth
// 300 at price 4 mean 75 sold and 25 left.
void CloseOfficialStocks() {
  model::Slice& now = model::st.state[0];
  for (int g = 0; g < model::kRegions; ++g) {
    // A region whose selling price is 0 has sold nothing officially (its sales value is 0).
    const double price = now.officialSellingPrice[0][g];
    const double sold = price != 0.0 ? now.officialSalesValue[0][g] / price : 0.0;
    now.officialUnsold[0][g] = now.officialSalesQty[g] - sold;
  }
  // The release follows the loop because the loop assigns these figures afresh; added earlier it
  // would be lost.
  now.officialUnsold[0][2] += now.stockRelease[0];
}

// Good 0 keeps the trade quantities it already has. Those of goods 1 and 2 restart from zero, so
// running this twice does not pile up exports.
void ExternalAccount() {
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  now.exportQty[1] = 0.0;
  now.exportQty[2] = 0.0;
  now.importQty[1] = 0.0;
  now.importQty[2] = 0.0;
  st.inputTotal = 0.0;
  for (int k = 1; k <= 3; ++k) {
    now.exportQty[2] += now.production[2][k];  // all of good 2 is exported
    st.inputTotal += now.inputAllocation[k];
  }
  // Stored as a negative amount, so the balance below simply adds it.
  now.inputImportCost = -st.inputTotal * now.inputWorldPrice;
  // Changes sign where groups 5 to 7 together reach 15000, since 0.02 * 15000 = 300.
  now.otherForeignFlow =
      (0.02 * (now.population[5] + now.population[6] + now.population[7]) - 300.0) /
      now.exchangeRate;
  // Interest is earned on the opening reserves, so it does not depend on the balance being worked
  // out here.
  now.reserveInterest = now.interestRate * last.foreignReserves;
  now.externalBalance = 0.0;
  for (int m = 0; m < model::kGoods; ++m) {
    now.netExportValue[m] = (now.exportQty[m] - now.importQty[m]) * now.worldPrice[m];
    now.externalBalance += now.netExportValue[m];
  }
  now.externalBalance += now.inputImportCost + now.otherForeignFlow + now.reserveInterest;
  now.foreignReserves = last.foreignReserves + now.externalBalance;
}

void GovernmentBudget() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  // The cost follows the inputs allocated, the receipts added below follow the inputs used; a gap
  // between the two quantities stays in this account.
  now.inputAccount = -st.inputTotal * (now.inputWorldPrice * now.exchangeRate + now.handlingCost);
  for (int k = 1; k <= 3; ++k) {
    for (int m = 0; m < model::kGoods; ++m) now.inputAccount += now.inputUse[m][k] * now.inputPrice;
  }
  now.transferCost = 0.0;
  double income = 0.0;
  for (int k = 0; k < model::kGroups; ++k) {
    now.transferCost += c.transferRate[k] * now.transferLevel * now.households[k];
    income += now.householdIncome[k] * now.households[k];
  }
  now.taxRevenue = kTaxRate * income;
  // Scaled once, after the sum over the groups is complete. It stays a positive cost, which is why
  // the balance subtracts it.
  now.transferCost = kTransferShare * now.transferCost;
  now.cashInterest = now.interestRate * last.governmentCash;
  // Negative while total income is below 8250, since 0.02 * 8250 = 165.
  now.otherRevenue = 0.02 * income - 165.0;
  now.budgetBalance = 0.0;
  for (int m = 0; m < model::kGoods; ++m) {
    // Exports and imports are netted for their value but added together for handling, which is
    // paid on both.
    now.officialTradeBalance[m] =
        now.worldPrice[m] * now.exchangeRate * (now.exportQty[m] - now.importQty[m]) -
        (now.exportQty[m] + now.importQty[m]) * now.handlingCost -
        now.officialPurchases[m] * now.officialBuyingPrice[m];
    for (int g = 0; g < model::kRegions; ++g) {
      now.officialTradeBalance[m] += now.officialSalesValue[m][g];
    }
    now.budgetBalance += now.officialTradeBalance[m];
  }
  now.budgetBalance +=
      now.inputAccount + now.otherRevenue + now.taxRevenue - now.transferCost + now.cashInterest;
  now.governmentCash = last.governmentCash + now.budgetBalance;
}

void NutritionIndicators() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  for (int k = 0; k < model::kGroups; ++k) {
    const int g = model::RegionOfGroup(k);
    const double size = c.householdSize[k];
    const double perPersonDay = 1000.0 / (size * 365.0);
    // Spending on goods 0 and 1 becomes energy per person and day through their prices; the
    // rest of the income adds energy along a saturating curve.
    double energy = 0.0;
    double rest = now.householdIncome[k];
    for (int m = 0; m <= 1; ++m) {
      // The prices of goods 0 and 1 in the group's region must not be 0 here, nor the household
      // size.
      energy += c.energyContent[m] * now.consumerSpending[m][k] * 1000.0 /
                (now.consumerPrice[m][g] * size * 365.0);
      rest -= now.consumerSpending[m][k];
    }
    rest = perPersonDay * rest;
    // The first units of rest add about 1000 each, and the gain levels off at 3000: a rest of 3
    // gives 3000 * (1 - 1/e), about 1896.
    energy += 3000.0 * (1.0 - std::exp(-1000.0 * rest / 3000.0));

    double meanA = 100.0, meanB = 100.0, sdA = 5.0, sdB = 9.0;
    // At 2200 lambda is log(1) = 0, so the deviations start from 5 and 9 and widen as energy
    // falls. At 1200, d is 1000: meanB is 93.12 and meanA 89.
    if (energy <= 2200.0) {
      const double d = 2200.0 - energy;
      const double lambda = std::log(2201.0 - energy);
      meanB = 100.0 - 0.00375 * d - 3.13e-6 * d * d;
      sdB = 0.3 * lambda + 9.0;
      meanA = 98.0 - 0.004 * d - 5e-6 * d * d;
      sdA = 0.5 * lambda + 5.0;
    }
    // Each indicator blends this year's value with last year's result, so a bad year fades
    // gradually; B keeps 0.6 of the past, A only 0.4. With the default means and deviations the
    // shares below the limits are about 0.013 for B and 0.023 for A.
    now.nutritionMeanB[k] = 0.4 * meanB + 0.6 * last.nutritionMeanB[k];
    now.nutritionShortfallB[k] =
        0.4 * NormalTail((80.0 - meanB) / sdB, false) + 0.6 * last.nutritionShortfallB[k];
    now.nutritionMeanA[k] = 0.6 * meanA + 0.4 * last.nutritionMeanA[k];
    now.nutritionShortfallA[k] =
        0.6 * NormalTail((90.0 - meanA) / sdA, false) + 0.4 * last.nutritionShortfallA[k];
  }
}

// The normal integral, algorithm AS 66 (I. D. Hill, Applied Statistics 22, 1973): the area
// from minus infinity to x, or from x to infinity when upper.
double NormalTail(double x, bool upper) {
  constexpr double kLowerTailOne = 7.0;
  constexpr double kUpperTailZero = 18.0;
  constexpr double kSplit = 1.28;
  constexpr double a1 = 0.398942280444, a2 = 0.399903438504, a3 = 5.75885480458, a4 = 29.8213557808,
                   a5 = 2.62433121679, a6 = 48.6959930692, a7 = 5.92885724438;
  constexpr double b1 = 0.398942280385, b2 = 3.8052e-8, b3 = 1.00000615302, b4 = 3.98064794e-4,
                   b5 = 1.98615381364, b6 = 0.151679116635, b7 = 5.29330324926, b8 = 4.8385912808,
                   b9 = 15.1508972451, b10 = 0.742380924027, b11 = 30.789933034,
                   b12 = 3.99019417011;
  bool up = upper;
  double z = x;
  // By symmetry a negative x is the opposite tail of -x, so the formulas only handle z >= 0.
  if (z < 0.0) {
    up = !up;
    z = -z;
  }
  double area = 0.0;
  // Both branches give the upper tail of z. Past the limits area stays 0, which ends as 0 for an
  // upper tail and 1 for a lower one.
  if (z <= kLowerTailOne || (up && z <= kUpperTailZero)) {
    const double y = 0.5 * z * z;
    if (z > kSplit) {
      area = b1 * std::exp(-y) /
             (z - b2 +
              b3 / (z + b4 + b5 / (z - b6 + b7 / (z + b8 - b9 / (z + b10 + b11 / (z + b12))))));
    } else {
      area = 0.5 - z * (a1 - a2 * y / (y + a3 - a4 / (y + a5 + a6 / (y + a7))));
    }
  }
  // For x = -2 and a lower tail, up was flipped to true, so the small area 0.0228 is returned
  // directly, without losing digits in a subtraction from 1.
  if (!up) area = 1.0 - area;
  return area;
}

}  // namespace dynamics
