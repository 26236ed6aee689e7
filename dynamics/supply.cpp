/*
 * Advances slot 0 of the lagged state through the supply side of one year and can then check that
 * state for values the next year's formulas cannot take. SupplyStep runs the stages in a fixed
 * order: population sets the land and expectations set the producer prices that planning needs,
 * planning feeds the harvest, and the harvest feeds sales and then stocks. The stages pass results
 * only through model::st.state, reading history from the negative slots. Official buying prices,
 * input price, input allocation and imports are read from slot 0 but not set here, so they must be
 * in place beforehand.
 */
#include "dynamics/supply.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"

namespace dynamics {

namespace {

using model::RegionOfGroup;

// Groups 1 to 3 lie in regions 0 and 1, so the loops over producers never index a price of region
// 2.
constexpr int kFirstProducer = 1;
constexpr int kLastProducer = 3;

// (V[-3] + 2 V[-2] + 3 V[-1]) / 6 of the value that `value` picks out of a slice.
template <class Pick>
double Trend(Pick value) {
  // The weights sum to 1, so a constant series keeps its level; 90, 100, 110 gives (90 + 200 +
  // 330) / 6 = 103.3.
  return (value(model::st.state[-3]) + 2.0 * value(model::st.state[-2]) +
          3.0 * value(model::st.state[-1])) /
         6.0;
}

// base^exponent, taken as exp(exponent * ln base) as the production function is written.
double Power(double base, double exponent) {
  // The base must be above 0: a negative one gives NaN, and 0 has no finite logarithm.
  return std::exp(exponent * std::log(base));
}

}  // namespace

void SupplyStep(std::string_view yearText, bool noDraws) {
  // The year is set first because seeding and the scenario both depend on it, directly or through
  // YearOfRun. A malformed label gives year 0.
  model::st.currentYear = model::YearOfLabel(yearText);
  DrawExogenous(noDraws);
  UpdatePopulation();
  UpdateExpectations();
  PlanProduction();
  Produce();
  SellProduce();
  UpdateStocks();
}

void DrawExogenous(bool noDraws) {
  if (noDraws) return;
  model::Slice& now = model::st.state[0];
  // A nonzero class key takes precedence over the random mode and seeds by year of the run, not by
  // calendar year. With neither case met, no seed is set here and the draws continue from the
  // generator's present state.
  if (st.classKey != 0) {
    SeedForClassYear(st.classKey, model::YearOfRun());
  } else if (st.randomMode == "repeatable") {
    SeedForYear(model::st.currentYear);
  }
  // Each noise factor is drawn before its trend is formed; the order fixes the draws.
  for (int m = 0; m < model::kGoods; ++m) {
    const double f = NoiseFactor(0.1);
    now.worldPrice[m] = f * Trend([m](const model::Slice& s) { return s.worldPrice[m]; });
  }
  {
    const double f = NoiseFactor(0.1);
    now.inputWorldPrice = f * Trend([](const model::Slice& s) { return s.inputWorldPrice; });
  }
  {
    const double f = NoiseFactor(0.1);
    now.interestRate = f * Trend([](const model::Slice& s) { return s.interestRate; });
  }
  {
    // Reserves of 1000 give exp(-0.1) = 0.905 and so pull the rate down, zero reserves leave it
    // alone, and negative reserves push it up.
    const double drift = std::exp(-model::st.state[-1].foreignReserves / 10000.0);
    const double f = NoiseFactor(0.05);
    now.exchangeRate = drift * f * Trend([](const model::Slice& s) { return s.exchangeRate; });
  }
  {
    const double f = NoiseFactor(0.05);
    now.handlingCost = f * Trend([](const model::Slice& s) { return s.handlingCost; }) * 1.05;
  }
  const double w = SkewedFactor(0.4);
  const double u = NextUniform();
  // With u between 0 and 1, v lies between 1 and w, so groups 2 and 3 feel a damped form of group
  // 1's deviation. For w = 0.8 and u = 0.5, v is 0.9 and the inputs are 420 for group 1 and 810
  // for the other two.
  const double v = 1.0 + (w - 1.0) * u;
  now.naturalInput[1] = 525.0 * w;
  now.naturalInput[3] = 900.0 * v;
  now.naturalInput[2] = now.naturalInput[3];
  // The lesson's shocks come after every draw: the draws, and every year before, stay as
  // they were.
  ApplyScenario(st.scenario, model::YearOfRun());
}

void UpdatePopulation() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  const auto incomeSum = [](int k) {
    return model::st.state[-1].householdIncome[k] + model::st.state[-2].householdIncome[k] +
           model::st.state[-3].householdIncome[k];
  };
  // Group 7 collects the negated flows of the other groups, so it must start at 0 and the migrants
  // of all eight groups sum to zero.
  now.migrants[7] = 0.0;
  const double s7 = incomeSum(7);
  for (int k = 0; k <= 6; ++k) {
    const double sk = incomeSum(k);
    // A positive number leaves the group. With 1000 people, a rate of 0.02 and half of group 7's
    // three-year income, 10 leave; an income above group 7's turns the sign and brings people in.
    now.migrants[k] = last.population[k] * c.migrationRate[k] * (1.0 - sk / s7);
    now.migrants[7] -= now.migrants[k];
    now.population[k] = last.population[k] * (c.populationGrowth[k] + 1.0) - now.migrants[k];
    // Land follows population growth at nine tenths of its rate but does not shrink: growth of 10
    // percent gives 9 percent more land, a decline leaves the area as it was.
    if (now.population[k] > last.population[k]) {
      const double growth = (now.population[k] - last.population[k]) / last.population[k];
      now.landArea[k] = last.landArea[k] * (0.9 * growth + 1.0);
    } else {
      now.landArea[k] = last.landArea[k];
    }
  }
  // This has to follow the loop, when migrants[7] is complete; it is negative for a net inflow, so
  // subtracting it adds the arrivals.
  now.population[7] = (1.0 + c.populationGrowth[7]) * last.population[7] - now.migrants[7];
  for (int k = 0; k < model::kGroups; ++k) {
    now.households[k] = now.population[k] / c.householdSize[k];
  }
}

void UpdateExpectations() {
  model::Slice& now = model::st.state[0];
  for (int m = 0; m < model::kGoods; ++m) {
    for (int g = 0; g <= 1; ++g) {
      // The two three-year sums share two years, so their ratio turns on the newest price against
      // the oldest. Prices 10, 10, 10, 13 give 33 / 30 and raise the expectation by 10 percent.
      const double recent = model::st.state[-3].marketPrice[m][g] +
                            model::st.state[-2].marketPrice[m][g] +
                            model::st.state[-1].marketPrice[m][g];
      const double earlier = model::st.state[-4].marketPrice[m][g] +
                             model::st.state[-3].marketPrice[m][g] +
                             model::st.state[-2].marketPrice[m][g];
      now.expectedPrice[m][g] = model::st.state[-1].expectedPrice[m][g] * recent / earlier;
    }
  }
  const model::Slice& last = model::st.state[-1];
  for (int k = kFirstProducer; k <= kLastProducer; ++k) {
    const int g = RegionOfGroup(k);
    // Good 0 is sold both ways, so its price is a mean weighted by last year's split. With 40 of
    // 100 units sold officially at 2 and 60 expected to fetch 3, it is (80 + 180) / 100 = 2.6.
    // Last year's production must not be 0.
    now.producerPrice[0][k] = (last.soldOfficially[0][k] * now.officialBuyingPrice[0] +
                               now.expectedPrice[0][g] * last.soldToMarket[0][k]) /
                              last.production[0][k];
    // The prices match the outlets in SellProduce: good 2 goes wholly to official purchase, good 1
    // wholly to the market.
    now.producerPrice[2][k] = now.officialBuyingPrice[2];
    now.producerPrice[1][k] = now.expectedPrice[1][g];
  }
}

// The two first-order conditions fix the other factor at b * ownCost / (a * otherCost) times this
// one; putting that into the production function leaves one equation, solved here in logarithms.
// All arguments that enter a logarithm must be positive and a + b below 1. With scale * price = 8,
// a = b = 0.25, and both costs and the natural input 1, the result is exp(ln 2 / 0.5) = 4.
double OptimalInput(double scale, double price, double ownCost, double otherCost,
                    double ownElasticity, double otherElasticity, double naturalElasticity,
                    double naturalInput) {
  const double a = ownElasticity;
  const double b = otherElasticity;
  return std::exp((std::log(scale * price * a / ownCost) +
                   naturalElasticity * std::log(naturalInput) +
                   b * std::log(b * ownCost / (a * otherCost))) /
                  (1.0 - a - b));
}

void PlanProduction() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  for (int k = kFirstProducer; k <= kLastProducer; ++k) {
    // Planning uses the mean of the four previous years, not this year's draw.
    const double r = (model::st.state[-4].naturalInput[k] + model::st.state[-3].naturalInput[k] +
                      model::st.state[-2].naturalInput[k] + model::st.state[-1].naturalInput[k]) /
                     4.0;
    double total = 0.0;
    for (int m = 0; m < model::kGoods; ++m) {
      now.cropArea[m][k] = OptimalInput(c.prodScale[m][k], now.producerPrice[m][k], c.areaCost,
                                        now.inputPrice, c.areaElasticity[m][k],
                                        c.inputElasticity[m][k], c.naturalElasticity[m][k], r);
      total += now.cropArea[m][k];
    }
    // Scarce land cuts all crops by the same factor: areas 50, 30, 20 on land of 80 become 40, 24,
    // 16.
    if (now.landArea[k] < total) {
      for (int m = 0; m < model::kGoods; ++m) {
        now.cropArea[m][k] = now.cropArea[m][k] * now.landArea[k] / total;
      }
    }
    double totalInput = 0.0;
    for (int m = 0; m < model::kGoods; ++m) {
      // The same formula with the two factors' roles swapped. Produce adds inputBase to inputUse,
      // so the base is taken off the optimum here, and an optimum below the base means no
      // purchased input.
      double use = OptimalInput(c.prodScale[m][k], now.producerPrice[m][k], now.inputPrice,
                                c.areaCost, c.inputElasticity[m][k], c.areaElasticity[m][k],
                                c.naturalElasticity[m][k], r) -
                   c.inputBase[m][k];
      if (use < 0.0) use = 0.0;
      now.inputUse[m][k] = use;
      totalInput += use;
    }
    if (now.inputAllocation[k] < totalInput) {
      for (int m = 0; m < model::kGoods; ++m) {
        now.inputUse[m][k] = now.inputUse[m][k] * now.inputAllocation[k] / totalInput;
      }
    }
  }
}

void Produce() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  for (int k = kFirstProducer; k <= kLastProducer; ++k) {
    for (int m = 0; m < model::kGoods; ++m) {
      // The harvest uses this year's natural input, whereas the plan used a four-year mean, so a
      // good or bad year shows up as a departure from the plan.
      now.production[m][k] = c.prodScale[m][k] * Power(now.cropArea[m][k], c.areaElasticity[m][k]) *
                             Power(now.naturalInput[k], c.naturalElasticity[m][k]) *
                             Power(c.inputBase[m][k] + now.inputUse[m][k], c.inputElasticity[m][k]);
      now.productionValue[m][k] = now.production[m][k] * now.producerPrice[m][k];
      // Only the purchased input is deducted; inputBase and the area cost are not.
      now.cropIncome[m][k] = now.productionValue[m][k] - now.inputUse[m][k] * now.inputPrice;
      now.cropYield[m][k] = now.production[m][k] / now.cropArea[m][k];
    }
  }
}

double LogisticSteepness(double upper, double lower, double x0, double a, double b) {
  // Chosen so that the elasticity at x0 equals b; a must lie strictly between lower and upper, or
  // a divisor is 0. For limits 0 and 1, x0 = 1, a = 0.4 and b = 1.2 the steepness is 0.48 / 0.24 =
  // 2.
  return b * a * (upper - lower) / ((a - lower) * x0 * (upper - a));
}

double LogisticShare(double x, double upper, double lower, double x0, double a, double b) {
  return LogisticShareAt(x, upper, lower, x0, a, LogisticSteepness(upper, lower, x0, a, b));
}

void SellProduce() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  for (int m = 0; m < model::kGoods; ++m) {
    // ShiftLags leaves last year's values in slot 0, so the sums must be cleared before the
    // producers are added up.
    now.officialPurchases[m] = 0.0;
    now.nationalProduction[m] = 0.0;
    for (int g = 0; g < model::kRegions; ++g) {
      now.officialPurchasesByRegion[m][g] = 0.0;
      now.marketSupply[m][g] = 0.0;
    }
  }
  for (int k = kFirstProducer; k <= kLastProducer; ++k) {
    const int g = RegionOfGroup(k);
    // The official share of good 0 equals saleShareBase when the official and the expected market
    // price are equal, and moves with their ratio.
    const double share = LogisticShare(now.officialBuyingPrice[0] / now.expectedPrice[0][g], 1.0,
                                       0.0, 1.0, c.saleShareBase[k], c.saleShareSlope[k]);
    now.soldOfficially[0][k] = now.production[0][k] * share;
    now.officialPurchases[0] += now.soldOfficially[0][k];
    now.officialPurchasesByRegion[0][g] += now.soldOfficially[0][k];
    now.marketSupply[0][g] += now.production[0][k] - now.soldOfficially[0][k];

    now.soldOfficially[2][k] = now.production[2][k];
    now.officialPurchases[2] += now.soldOfficially[2][k];
    now.officialPurchasesByRegion[2][g] += now.soldOfficially[2][k];

    now.soldOfficially[1][k] = 0.0;
    now.nationalProduction[1] += now.production[1][k];
    now.marketSupply[1][g] += now.production[1][k];

    // UpdateExpectations weights next year's producer price with this split, so the two parts must
    // add up to production.
    for (int m = 0; m < model::kGoods; ++m) {
      now.soldToMarket[m][k] = now.production[m][k] - now.soldOfficially[m][k];
    }
  }
}

void UpdateStocks() {
  const Coefficients& c = st.coefficients;
  model::Slice& now = model::st.state[0];
  const model::Slice& last = model::st.state[-1];
  // Last year's unsold stock carries over less the loss: 100 units at a loss rate of 0.05 plus 40
  // purchased give 135. Region 2 has no producing group, so its inflow is imports.
  const double keep = 1.0 - c.stockLossRate;
  now.officialStock[0][0] = keep * last.officialUnsold[0][0] + now.officialPurchasesByRegion[0][0];
  now.officialStock[0][1] = keep * last.officialUnsold[0][1] + now.officialPurchasesByRegion[0][1];
  now.officialStock[0][2] = keep * last.officialUnsold[0][2] + now.importQty[0];
}

}  // namespace dynamics

namespace dynamics {

namespace {

// Lag slots run from -4 to 0, so 1 cannot be mistaken for one.
constexpr int kNoLag = 1;  // a coefficient, not a lagged value

// A negative index is left out, so ("landArea", 2, -1, -3) gives "landArea[2] at lag -3"; lag 0 is
// spelled out too.
std::string Named(const char* name, int i, int j, int lag) {
  std::string text = name;
  if (i >= 0) text += "[" + std::to_string(i) + "]";
  if (j >= 0) text += "[" + std::to_string(j) + "]";
  if (lag != 1) text += " at lag " + std::to_string(lag);
  return text;
}

// A value is safe when it is a number greater than 0 (a NaN is not).
bool Positive(double v) {
  return v > 0.0;
}
bool Share(double v) {
  return v > 0.0 && v < 1.0;
}

}  // namespace

// Coefficients are checked before the state, and slots from the oldest to the current one, so the
// name returned is the first in that order.
std::string FirstUnsafeValue() {
  const Coefficients& c = st.coefficients;
  for (const CoefficientField& field : kCoefficientFields) {
    if (field.safety == CoefficientSafety::kAny) continue;
    const ElementRange range = ElementsOf(field.shape);
    for (int m = range.goodFirst; m <= range.goodLast; ++m) {
      for (int i = range.indexFirst; i <= range.indexLast; ++i) {
        const double v = RealOf(c, field, m, i);
        if (field.safety == CoefficientSafety::kShare ? !Share(v) : !Positive(v)) {
          return ElementName(field, m, i);
        }
      }
    }
  }
  for (int k = kFirstProducer; k <= kLastProducer; ++k) {
    for (int m = 0; m < model::kGoods; ++m) {
      // OptimalInput divides by 1 minus this sum. The negated comparison also catches NaN.
      if (!(c.areaElasticity[m][k] + c.inputElasticity[m][k] < 1.0)) {
        return Named("areaElasticity + inputElasticity", m, k, kNoLag);
      }
    }
  }

  // Slot 0 is included because the next ShiftLags makes it history.
  for (int l = model::kOldestSlot; l <= 0; ++l) {
    const model::Slice& s = model::st.state[l];
    for (int k = kFirstProducer; k <= kLastProducer; ++k) {
      if (!Positive(s.naturalInput[k])) return Named("naturalInput", k, -1, l);
      if (!Positive(s.landArea[k])) return Named("landArea", k, -1, l);
      if (!Positive(s.production[0][k])) return Named("production", 0, k, l);
      if (!Positive(s.inputAllocation[k])) return Named("inputAllocation", k, -1, l);
      for (int m = 0; m < model::kGoods; ++m) {
        if (!Positive(s.cropArea[m][k])) return Named("cropArea", m, k, l);
        // Input use alone may be 0, since PlanProduction clips it there; the sum is what Produce
        // takes a logarithm of.
        if (!Positive(c.inputBase[m][k] + s.inputUse[m][k]))
          return Named("inputBase + inputUse", m, k, l);
      }
    }
    for (int k = 0; k < model::kGroups; ++k) {
      if (!Positive(s.householdIncome[k])) return Named("householdIncome", k, -1, l);
      if (!Positive(s.population[k])) return Named("population", k, -1, l);
      if (!Positive(s.households[k])) return Named("households", k, -1, l);
    }
    for (int g = 0; g < model::kRegions; ++g) {
      for (int m = 0; m < model::kGoods; ++m) {
        // UpdateExpectations divides by price sums of all three goods in regions 0 and 1; region 2
        // is tested for goods 0 and 1 only, below.
        if (g < 2 && !Positive(s.marketPrice[m][g])) return Named("marketPrice", m, g, l);
      }
      for (int m = 0; m <= 1; ++m) {
        if (!Positive(s.marketPrice[m][g])) return Named("marketPrice", m, g, l);
        if (!Positive(s.consumerPrice[m][g])) return Named("consumerPrice", m, g, l);
        if (g < 2 && !Positive(s.expectedPrice[m][g])) return Named("expectedPrice", m, g, l);
      }
      if (!Positive(s.officialSellingPrice[1][g])) return Named("officialSellingPrice", 1, g, l);
      if (g < 2 && !Positive(s.officialSellingPrice[0][g])) {
        return Named("officialSellingPrice", 0, g, l);
      }
      // The comparison is exact, and NaN counts as different from 0.
      if (s.officialSalesValue[2][g] != 0.0) return Named("officialSalesValue (not 0)", 2, g, l);
    }
    for (int m = 0; m <= 1; ++m) {
      if (!Positive(s.marketSupply[m][0])) return Named("marketSupply", m, 0, l);
      // The regions are tested as a sum because SellProduce adds no supply to region 2, which
      // would fail on its own.
      if (!Positive(s.marketSupply[m][1] + s.marketSupply[m][2])) {
        return Named("marketSupply of regions 1 and 2", m, -1, l);
      }
    }
    if (!Positive(s.exchangeRate)) return Named("exchangeRate", -1, -1, l);
    if (!Positive(s.inputPrice)) return Named("inputPrice", -1, -1, l);
    if (!Positive(s.officialBuyingPrice[0])) return Named("officialBuyingPrice", 0, -1, l);
    if (!Positive(s.officialBuyingPrice[2])) return Named("officialBuyingPrice", 2, -1, l);
  }
  return "";
}

}  // namespace dynamics
