#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/state.h"

namespace {

// Profit p*A*x^a*y^b*R^g - c*x - d*y maximised numerically over both factors by nested
// golden-section searches in the logarithms.
double Profit(double A, double p, double c, double d, double a, double b, double g, double R,
              double x, double y) {
  return p * A * std::pow(x, a) * std::pow(y, b) * std::pow(R, g) - c * x - d * y;
}

template <class F>
double GoldenMax(F f, double lo, double hi) {
  const double phi = (std::sqrt(5.0) - 1) / 2;
  double a = lo, b = hi;
  for (int i = 0; i < 200; ++i) {
    const double m1 = b - phi * (b - a), m2 = a + phi * (b - a);
    if (f(m1) < f(m2))
      a = m1;
    else
      b = m2;
  }
  return (a + b) / 2;
}

TEST(OptimalInput, MaximisesProfitOverBothFactors) {
  struct Case {
    double A, p, c, d, a, b, g, R;
  };
  const Case cases[] = {
      {3.15, 1.18, 0.40, 0.80, 0.297, 0.08, 0.45, 525},
      {58.9, 0.50, 0.40, 0.80, 0.12, 0.04, 0.20, 525},
      {6.50, 1.18, 0.40, 0.70, 0.097, 0.15, 0.35, 900},
      {2.00, 3.00, 1.50, 0.20, 0.40, 0.35, 0.00, 1},
  };
  for (const Case& k : cases) {
    const auto bestY = [&](double lx) {
      return GoldenMax(
          [&](double ly) {
            return Profit(k.A, k.p, k.c, k.d, k.a, k.b, k.g, k.R, std::exp(lx), std::exp(ly));
          },
          -10, 15);
    };
    const double lx = GoldenMax(
        [&](double lx) {
          return Profit(k.A, k.p, k.c, k.d, k.a, k.b, k.g, k.R, std::exp(lx), std::exp(bestY(lx)));
        },
        -10, 15);
    const double area = dynamics::OptimalInput(k.A, k.p, k.c, k.d, k.a, k.b, k.g, k.R);
    const double input = dynamics::OptimalInput(k.A, k.p, k.d, k.c, k.b, k.a, k.g, k.R);
    EXPECT_NEAR(area, std::exp(lx), 1e-5 * area);
    EXPECT_NEAR(input, std::exp(bestY(lx)), 1e-5 * input);
  }
}

TEST(LogisticShare, PassesThroughItsReferencePointWithItsElasticity) {
  for (double a : {0.05, 0.15, 0.5, 0.9}) {
    for (double b : {0.5, 2.0, 3.0}) {
      EXPECT_NEAR(dynamics::LogisticShare(1.0, 1, 0, 1, a, b), a, 1e-15);
      const double h = 1e-6;
      const double up = dynamics::LogisticShare(1 + h, 1, 0, 1, a, b);
      const double down = dynamics::LogisticShare(1 - h, 1, 0, 1, a, b);
      EXPECT_NEAR((std::log(up) - std::log(down)) / (2 * h), b, 1e-6);
      EXPECT_GT(dynamics::LogisticShare(50, 1, 0, 1, a, b), 0.99);
      EXPECT_LT(dynamics::LogisticShare(0, 1, 0, 1, a, b), a);
    }
  }
}

// One producer (group 1) with two crops that the land or the input allocation limit.
class ProducerPlan : public testing::Test {
 protected:
  void SetUp() override {
    model::Reset();
    dynamics::Reset();
    dynamics::st.coefficients.areaCost = 0.4;
    for (int m = 0; m < 3; ++m) {
      dynamics::st.coefficients.prodScale[m][1] = 3.0;
      dynamics::st.coefficients.areaElasticity[m][1] = 0.3;
      dynamics::st.coefficients.inputElasticity[m][1] = 0.1;
      dynamics::st.coefficients.naturalElasticity[m][1] = 0.4;
      dynamics::st.coefficients.inputBase[m][1] = 5;
    }
    for (int l = -4; l <= 0; ++l) model::st.state[l].naturalInput[1] = 500;
    model::Slice& s = model::st.state[0];
    s.inputPrice = 0.8;
    for (int m = 0; m < 3; ++m) s.producerPrice[m][1] = 1.0 + m;
    s.landArea[1] = 1e9;
    s.inputAllocation[1] = 1e9;
    dynamics::PlanProduction();
    for (int m = 0; m < 3; ++m) {
      freeArea[m] = s.cropArea[m][1];
      freeInput[m] = s.inputUse[m][1];
    }
  }
  double freeArea[3];
  double freeInput[3];
};

TEST_F(ProducerPlan, ScalesAreasDownToTheLandInProportion) {
  const double total = freeArea[0] + freeArea[1] + freeArea[2];
  model::st.state[0].landArea[1] = 0.6 * total;
  dynamics::PlanProduction();
  double sum = 0;
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(model::st.state[0].cropArea[m][1], 0.6 * freeArea[m], 1e-9 * freeArea[m]);
    sum += model::st.state[0].cropArea[m][1];
  }
  EXPECT_NEAR(sum, model::st.state[0].landArea[1], 1e-9 * sum);
  // More land than the plans ask for leaves them as computed.
  model::st.state[0].landArea[1] = 2 * total;
  dynamics::PlanProduction();
  for (int m = 0; m < 3; ++m) EXPECT_DOUBLE_EQ(model::st.state[0].cropArea[m][1], freeArea[m]);
}

TEST_F(ProducerPlan, ScalesInputToTheAllocationAndNeverBelowZero) {
  const double total = freeInput[0] + freeInput[1] + freeInput[2];
  ASSERT_GT(freeInput[0], 0);
  model::st.state[0].inputAllocation[1] = 0.5 * total;
  dynamics::PlanProduction();
  for (int m = 0; m < 3; ++m)
    EXPECT_NEAR(model::st.state[0].inputUse[m][1], 0.5 * freeInput[m], 1e-9);

  // An optimum below the base level gives no input, and the harvest uses the base alone.
  dynamics::st.coefficients.inputBase[0][1] = 1e6;
  model::st.state[0].inputAllocation[1] = 1e9;
  dynamics::PlanProduction();
  EXPECT_EQ(model::st.state[0].inputUse[0][1], 0.0);
  model::st.state[0].naturalInput[1] = 500;
  dynamics::Produce();
  const model::Slice& s = model::st.state[0];
  EXPECT_NEAR(s.production[0][1],
              3.0 * std::pow(s.cropArea[0][1], 0.3) * std::pow(500.0, 0.4) * std::pow(1e6, 0.1),
              1e-9 * s.production[0][1]);
  EXPECT_DOUBLE_EQ(s.cropYield[0][1], s.production[0][1] / s.cropArea[0][1]);
  EXPECT_DOUBLE_EQ(s.cropIncome[0][1], s.production[0][1] * 1.0);
}

TEST(UpdatePopulation, MovesMigrantsToGroupSevenAndGrowsLandOnlyWithPopulation) {
  model::Reset();
  dynamics::Reset();
  for (int l = -4; l <= 0; ++l) {
    for (int k = 0; k < 8; ++k) {
      model::st.state[l].householdIncome[k] = k == 7 ? 2.0 : 1.0;
      model::st.state[l].population[k] = 1000;
      model::st.state[l].landArea[k] = 100;
    }
  }
  for (int k = 0; k < 8; ++k) dynamics::st.coefficients.householdSize[k] = 5;
  dynamics::st.coefficients.migrationRate[0] = 0.1;      // half the income of group 7: 5 % leave
  dynamics::st.coefficients.populationGrowth[0] = 0.02;  // grows by 2 % less 5 %: shrinks
  dynamics::st.coefficients.populationGrowth[1] = 0.03;  // grows by 3 %
  dynamics::UpdatePopulation();
  const model::Slice& s = model::st.state[0];
  EXPECT_DOUBLE_EQ(s.migrants[0], 50);
  EXPECT_DOUBLE_EQ(s.migrants[7], -50);
  EXPECT_DOUBLE_EQ(s.population[0], 970);
  EXPECT_DOUBLE_EQ(s.landArea[0], 100);  // a shrinking group keeps its land
  EXPECT_DOUBLE_EQ(s.population[1], 1030);
  EXPECT_DOUBLE_EQ(s.landArea[1], 100 * (0.9 * 0.03 + 1));
  EXPECT_DOUBLE_EQ(s.population[7], 1050);
  EXPECT_DOUBLE_EQ(s.households[7], 210);
}

TEST(SellProduce, SellsTheBaseShareAtEqualPricesAndAllCottonOfficially) {
  model::Reset();
  dynamics::Reset();
  model::Slice& s = model::st.state[0];
  for (int k = 1; k <= 3; ++k) {
    dynamics::st.coefficients.saleShareBase[k] = 0.1 * k;
    dynamics::st.coefficients.saleShareSlope[k] = 2;
    for (int m = 0; m < 3; ++m) s.production[m][k] = 10 * k + m;
  }
  s.officialBuyingPrice[0] = 1.25;
  s.expectedPrice[0][0] = 1.25;
  s.expectedPrice[0][1] = 1.25;
  dynamics::SellProduce();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(s.soldOfficially[0][k], 0.1 * k * s.production[0][k], 1e-12);
    EXPECT_EQ(s.soldOfficially[2][k], s.production[2][k]);
    EXPECT_EQ(s.soldToMarket[1][k], s.production[1][k]);
  }
  EXPECT_NEAR(s.marketSupply[0][1], 0.8 * 20 + 0.7 * 30, 1e-12);
  EXPECT_EQ(s.marketSupply[1][0], 11);
  EXPECT_EQ(s.nationalProduction[1], 11 + 21 + 31);
  EXPECT_EQ(s.nationalProduction[0], 0);
  EXPECT_EQ(s.officialPurchasesByRegion[2][1], 22 + 32);
}

TEST(DrawExogenous, WithoutDrawsKeepsLastYearAndTouchesNoGenerator) {
  model::Reset();
  dynamics::Reset();
  dynamics::st.randomMode = "repeatable";
  for (int l = -4; l <= 0; ++l) {
    model::st.state[l].worldPrice[0] = 0.5;
    model::st.state[l].exchangeRate = 2;
    model::st.state[l].naturalInput[1] = 400;
  }
  dynamics::st.randomSeed = 77;
  dynamics::DrawExogenous(true);
  EXPECT_EQ(dynamics::st.randomSeed, 77u);
  EXPECT_EQ(model::st.state[0].worldPrice[0], 0.5);
  EXPECT_EQ(model::st.state[0].naturalInput[1], 400);

  // In repeatable mode the draws depend on the year alone: two uniforms for each of the seven
  // noise factors, one for the skewed factor and one for the share of the south.
  model::st.currentYear = 2020;
  dynamics::DrawExogenous(false);
  const model::Slice first = model::st.state[0];
  dynamics::SeedForYear(2020);
  for (int i = 0; i < 16; ++i) dynamics::NextUniform();
  const uint32_t afterDraws = dynamics::st.randomSeed;
  dynamics::st.randomSeed = 12345;
  dynamics::DrawExogenous(false);
  EXPECT_EQ(dynamics::st.randomSeed, afterDraws);
  EXPECT_EQ(model::st.state[0].worldPrice[0], first.worldPrice[0]);
  EXPECT_EQ(model::st.state[0].naturalInput[2], model::st.state[0].naturalInput[3]);
  EXPECT_EQ(model::st.state[0].naturalInput[1], first.naturalInput[1]);
}

// ---- Worked examples with values by hand ----

// Every slot of every real a value that no rule of the year should read: a rule that reads a
// slot or an index it should not gives a number far from the worked one.
void FillWithDecoys() {
  model::Reset();
  dynamics::Reset();
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::st.state[l]);
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 1e6 + 1000.0 * i - 77.0 * l;
  }
}

TEST(UpdateStocks, EachRegionKeepsItsOwnUnsoldStockLessLossesAndAddsItsOwnIntake) {
  FillWithDecoys();
  dynamics::st.coefficients.stockLossRate = 0.25;
  model::Slice& now = model::st.state[0];
  model::Slice& last = model::st.state[-1];
  last.officialUnsold[0][0] = 100;  // good 0, last year's unsold stock of each region
  last.officialUnsold[0][1] = 200;
  last.officialUnsold[0][2] = 400;
  now.officialPurchasesByRegion[0][0] = 11;  // this year's official purchases
  now.officialPurchasesByRegion[0][1] = 22;
  now.importQty[0] = 5;  // region 2 has no producers: imports refill it
  const model::GoodByRegion before = now.officialStock;
  dynamics::UpdateStocks();
  EXPECT_EQ(now.officialStock[0][0], 0.75 * 100 + 11);  // 86
  EXPECT_EQ(now.officialStock[0][1], 0.75 * 200 + 22);  // 172
  EXPECT_EQ(now.officialStock[0][2], 0.75 * 400 + 5);   // 305
  for (int m = 1; m < 3; ++m) {
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(now.officialStock[m][g], before[m][g]) << "only good 0 is stocked";
    }
  }
}

TEST(UpdateExpectations, RecentThreeYearsOverTheThreeBeforeAndLastYearsSalesMix) {
  FillWithDecoys();
  // Market prices of the years -4..0 (slot 0 holds last year's again after the shift, here a
  // decoy): the expectation moves by (p[-3] + p[-2] + p[-1]) / (p[-4] + p[-3] + p[-2]).
  const double prices[5] = {1, 2, 3, 5, 11};  // slots -4, -3, -2, -1, 0
  for (int m = 0; m < 3; ++m) {
    for (int g = 0; g < 3; ++g) {
      for (int l = -4; l <= 0; ++l) model::st.state[l].marketPrice[m][g] = (m + 1) * prices[l + 4];
      model::st.state[-1].expectedPrice[m][g] = 3.0 * (g + 1);
      model::st.state[0].expectedPrice[m][g] = 42;
    }
  }
  // Ratio (2 + 3 + 5) / (1 + 2 + 3) = 5/3 whatever the good: last year's 3, 6 become 5, 10.
  model::Slice& now = model::st.state[0];
  model::Slice& last = model::st.state[-1];
  now.officialBuyingPrice[0] = 2;
  now.officialBuyingPrice[2] = 7;
  const double sold[4] = {0, 30, 12, 6}, toMarket[4] = {0, 10, 4, 18};
  for (int k = 1; k <= 3; ++k) {
    last.soldOfficially[0][k] = sold[k];
    last.soldToMarket[0][k] = toMarket[k];
    last.production[0][k] = sold[k] + toMarket[k];
  }
  dynamics::UpdateExpectations();
  for (int m = 0; m < 3; ++m) {
    EXPECT_DOUBLE_EQ(now.expectedPrice[m][0], 5.0);
    EXPECT_DOUBLE_EQ(now.expectedPrice[m][1], 10.0);
    EXPECT_EQ(now.expectedPrice[m][2], 42) << "region 2 keeps its expectation";
  }
  // Good 0 at last year's mix: group 1 in region 0, (30 * 2 + 5 * 10) / 40; groups 2 and 3 in
  // region 1, (12 * 2 + 10 * 4) / 16 and (6 * 2 + 10 * 18) / 24.
  EXPECT_DOUBLE_EQ(now.producerPrice[0][1], 110.0 / 40);
  EXPECT_DOUBLE_EQ(now.producerPrice[0][2], 64.0 / 16);
  EXPECT_DOUBLE_EQ(now.producerPrice[0][3], 192.0 / 24);
  EXPECT_DOUBLE_EQ(now.producerPrice[1][1], 5.0);
  EXPECT_DOUBLE_EQ(now.producerPrice[1][2], 10.0);
  EXPECT_DOUBLE_EQ(now.producerPrice[1][3], 10.0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(now.producerPrice[2][k], 7);
}

TEST(UpdateExpectations, EachYearLookedBackOnHasItsWeight) {
  // One year's price doubled at a time, from a flat history of 1 with last year's expectation
  // 6: years -3 and -2 are in both sums, year -1 only above the line, year -4 only below it,
  // and this year's slot in neither.
  struct Case {
    int slot;
    double expected;
  };
  const Case cases[] = {{-4, 6.0 * 3 / 4}, {-3, 6.0}, {-2, 6.0}, {-1, 6.0 * 4 / 3}, {0, 6.0}};
  for (const Case& c : cases) {
    FillWithDecoys();
    for (int l = -4; l <= 0; ++l) model::st.state[l].marketPrice[0][0] = l == c.slot ? 2 : 1;
    model::st.state[-1].expectedPrice[0][0] = 6;
    dynamics::UpdateExpectations();
    EXPECT_DOUBLE_EQ(model::st.state[0].expectedPrice[0][0], c.expected) << "slot " << c.slot;
  }
}

TEST(DrawExogenous, TrendsTimesTheYearsFactorsInTheirOrderAndTheNaturalInput) {
  FillWithDecoys();
  dynamics::st.randomMode = "repeatable";
  model::st.currentYear = 2031;
  // Weighted trend (V[-3] + 2 V[-2] + 3 V[-1]) / 6: 1, 2, 4 give 17/6; years -4 and 0 decoys.
  const auto history = [](auto field) {
    model::st.state[-3].*field = 1;
    model::st.state[-2].*field = 2;
    model::st.state[-1].*field = 4;
  };
  for (int m = 0; m < 3; ++m) {
    for (int l = -3; l <= -1; ++l) model::st.state[l].worldPrice[m] = (m + 1) * (1 << (l + 3));
  }
  history(&model::Slice::inputWorldPrice);
  history(&model::Slice::interestRate);
  history(&model::Slice::exchangeRate);
  history(&model::Slice::handlingCost);
  model::st.state[-1].foreignReserves = 5000;  // the exchange rate falls by exp(-5000 / 10000)
  model::st.state[0].foreignReserves = 90000;

  // The factors as the generator gives them for the year, in the order of the series.
  dynamics::SeedForYear(2031);
  double f[8];
  for (int i = 0; i < 5; ++i) f[i] = dynamics::NoiseFactor(0.1);
  f[5] = dynamics::NoiseFactor(0.05);
  f[6] = dynamics::NoiseFactor(0.05);
  const double w = dynamics::SkewedFactor(0.4);
  const double u = dynamics::NextUniform();
  dynamics::st.randomSeed = 1;

  dynamics::DrawExogenous(false);
  const model::Slice& now = model::st.state[0];
  const double trend = 17.0 / 6;
  for (int m = 0; m < 3; ++m) EXPECT_DOUBLE_EQ(now.worldPrice[m], f[m] * (m + 1) * trend) << m;
  EXPECT_DOUBLE_EQ(now.inputWorldPrice, f[3] * trend);
  EXPECT_DOUBLE_EQ(now.interestRate, f[4] * trend);
  EXPECT_DOUBLE_EQ(now.exchangeRate, std::exp(-0.5) * f[5] * trend);
  EXPECT_DOUBLE_EQ(now.handlingCost, f[6] * trend * 1.05);
  EXPECT_DOUBLE_EQ(now.naturalInput[1], 525 * w);
  EXPECT_DOUBLE_EQ(now.naturalInput[3], 900 * (1 + (w - 1) * u));
  EXPECT_DOUBLE_EQ(now.naturalInput[2], now.naturalInput[3]);
  EXPECT_EQ(now.naturalInput[0], model::st.state[-1].naturalInput[0] - 77.0)
      << "group 0 draws no natural input";
}

}  // namespace
