// The shipped economy: the base history is what the generator makes, and the economy it
// leaves solves and stays sound under the status quo and under random policies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "platform/files.h"
#include "tests/dynamics/shipped_economy.h"

namespace {

// Runs the generator as a child process and compares its output with the shipped history byte for
// byte, so even a last-bit change in a stored value fails.
TEST(ShippedHistory, EqualsWhatTheGeneratorWrites) {
  const std::string tool = std::string(KORANDEL_BINARY_DIR) + "/tools/make-history";
  ASSERT_TRUE(platform::FileExists(tool)) << "build the make-history tool first";
  econ_test::ShippedEconomy economy;  // a scratch directory with the shipped inputs
  // The file names are relative because the fixture has made its scratch directory the working
  // directory; the output and the log both land there and go with it.
  const std::string command = "'" + tool + "' generated.bin > generator.log 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so WEXITSTATUS means something only once
  // WIFEXITED holds. Stopping here keeps a failed run from showing up as a history mismatch.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const auto generated = platform::ReadBinaryFile("generated.bin");
  const auto shipped = platform::ReadBinaryFile("histhis.bin");
  // 14 * 2829 = 39606 bytes. Checked apart from the contents so that a missing or extra year shows
  // as two sizes, not just as "not equal".
  EXPECT_EQ(generated.size(), 14u * 2829) << "four lead-in years and ten historical years";
  EXPECT_TRUE(generated == shipped)
      << "The model no longer reproduces the shipped base history. Most often this is a fault "
         "in the code that plays a year (a lag, an index, a region): find the change that moved "
         "it and run the model's own tests first. Write a new data/histhis.bin with "
         "make-history only for a change that is meant to change the history, and say so in "
         "its commit.";
}

// The ranges seen over a run, printed for the calibration note.
struct Range {
  const char* name;
  // The bounds start crossed so that the first value seen sets both. A NaN compares false in See
  // and leaves them as they were, so a range cannot reveal one.
  double low = 1e300;
  double high = -1e300;
  void See(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

struct Ranges {
  Range maize{"maize market price"}, cassava{"cassava market price"};
  Range income{"household income (thousand)"}, shortfallA{"nutrition shortfall A"};
  Range meanB{"nutrition mean B"}, budget{"budget balance"}, cash{"government cash"};
  Range reserves{"foreign reserves"}, exchange{"exchange rate"}, steps{"solver steps"};

  void See() {
    const model::Slice& s = model::st.state[0];
    // One range covers all three regions, so its low and high may come from different regions and
    // years.
    for (int g = 0; g < 3; ++g) {
      maize.See(s.marketPrice[0][g]);
      cassava.See(s.marketPrice[1][g]);
    }
    for (int k = 0; k < 8; ++k) {
      income.See(s.householdIncome[k]);
      shortfallA.See(s.nutritionShortfallA[k]);
      meanB.See(s.nutritionMeanB[k]);
    }
    budget.See(s.budgetBalance);
    cash.See(s.governmentCash);
    reserves.See(s.foreignReserves);
    exchange.See(s.exchangeRate);
    steps.See(dynamics::st.stepCount);
  }
  void Print(const char* title) const {
    std::printf("%s\n", title);
    // A range added to the struct must be listed here and fed in See; one that is never fed prints
    // its crossed starting bounds.
    for (const Range* r : {&maize, &cassava, &income, &shortfallA, &meanB, &budget, &cash,
                           &reserves, &exchange, &steps}) {
      std::printf("  %-28s %12.3f .. %12.3f\n", r->name, r->low, r->high);
    }
  }
};

// Each coefficient a coming year needs safe, made unsafe on its own in the shipped economy, is
// named; the other coefficients of the list are not checked.
TEST(FirstUnsafeValue, NamesTheOneUnsafeCoefficient) {
  econ_test::ShippedEconomy economy;
  // The shipped values must pass first, or a name found below could not be put down to the one
  // changed coefficient.
  ASSERT_EQ(dynamics::FirstUnsafeValue(), "");
  dynamics::Coefficients& c = dynamics::st.coefficients;
  // c refers to the live coefficients and this is a copy of them. The pointers in the table point
  // into the live ones, so they stay valid when the copy is assigned back.
  const dynamics::Coefficients shipped = c;
  const struct {
    double* value;
    double unsafe;
    const char* name;
  } cases[] = {
      {&c.prodScale[1][3], 0, "prodScale[1][3]"},
      {&c.areaElasticity[0][1], -0.1, "areaElasticity[0][1]"},
      {&c.inputElasticity[2][2], NAN, "inputElasticity[2][2]"},
      {&c.areaElasticity[1][2], 0.999, "areaElasticity + inputElasticity[1][2]"},
      {&c.areaCost, 0, "areaCost"},
      {&c.saleShareBase[3], 1, "saleShareBase[3]"},
      {&c.householdSize[0], -2, "householdSize[0]"},
      {&c.householdSize[6], 0, "householdSize[6]"},
      {&c.purchaseShareBase[7], 0, "purchaseShareBase[7]"},
      {&c.stockLossRate, -5, ""},
      {&c.saleShareBase[0], 7, ""},  // not a producing group
      {&c.prodScale[0][5], 0, ""},
      {&c.naturalElasticity[0][1], -1, ""},
  };
  for (const auto& k : cases) {
    *k.value = k.unsafe;
    EXPECT_EQ(dynamics::FirstUnsafeValue(), k.name) << k.name;
    c = shipped;
  }
}

TEST(Calibration, StatusQuoSolvesThirtyYearsAndStaysSound) {
  econ_test::ShippedEconomy economy;
  // Both grids are read once, before the first year, so all thirty years play the same decisions
  // and not ones read back from a state that has moved on.
  const dynamics::GridValues first = econ_test::FirstGridNow();
  const dynamics::GridValues second = econ_test::SecondGridNow();
  Ranges ranges;
  for (int year = 1; year <= 30; ++year) {
    // Fatal because PlayYear advances currentYear only when the year solves; going on would play
    // the same year again.
    ASSERT_TRUE(econ_test::PlayYear(first, second)) << "year " << year;
    ASSERT_EQ(dynamics::FirstUnsafeValue(), "") << "year " << year;
    ranges.See();
  }
  ranges.Print("status quo, 30 years, repeatable");
  // Playable: prices and incomes within their usual bands, nobody starving outright.
  EXPECT_GT(ranges.maize.low, 0.6);
  EXPECT_LT(ranges.maize.high, 3.0);
  EXPECT_LT(ranges.shortfallA.high, 0.5);
}

// Decisions drawn within 30 % of the last historical ones, year after year.
dynamics::GridValues Vary(dynamics::GridValues base, int rows, std::mt19937& draw) {
  std::uniform_real_distribution<double> factor(0.7, 1.3);
  // Rows count from 1 and each gets its own factor; element 0 is left alone.
  for (int row = 1; row <= rows; ++row) base[row] *= factor(draw);
  return base;
}

// The fatal assertions below leave only this function, so the caller has to ask whether one
// failed.
void RandomPaths(bool repeatable, Ranges& ranges) {
  constexpr int kPaths = 200;
  constexpr int kYears = 20;
  econ_test::ShippedEconomy economy;
  // All five slots are saved, not just the current one, since the model looks back over earlier
  // years; slot l sits at index l + 4.
  const model::Slice start[5] = {model::st.state[-4], model::st.state[-3], model::st.state[-2],
                                 model::st.state[-1], model::st.state[0]};
  const uint16_t startYear = model::st.currentYear;
  const dynamics::GridValues first = econ_test::FirstGridNow();
  const dynamics::GridValues second = econ_test::SecondGridNow();
  // Fixed seeds make a failing path repeatable. This generator draws only the policies and runs on
  // across paths, 15 factors a year, so a path played alone would get other policies.
  std::mt19937 draw(repeatable ? 1987 : 2024);
  dynamics::st.randomMode = repeatable ? "repeatable" : "non-repeatable";
  for (int path = 0; path < kPaths; ++path) {
    for (int l = -4; l <= 0; ++l) model::st.state[l] = start[l + 4];
    model::st.currentYear = startYear;
    // Gives each path its own start for the model's random numbers: 7919 for path 0, 15838 for
    // path 1.
    if (!repeatable) dynamics::st.randomSeed = 7919u * (path + 1);
    for (int year = 1; year <= kYears; ++year) {
      dynamics::GridValues a = Vary(first, 7, draw);
      // Row 8 is the total of rows 1 to 3, so it is summed after they vary and not drawn. With 10,
      // 20, 30 and factors 1.1, 0.9, 1.0 it becomes 11 + 18 + 30 = 59.
      a[8] = a[1] + a[2] + a[3];
      // All eight rows vary here, so sales and exports may exceed the stock; PlayYear then scales
      // rows 2, 3, 4 and 8 back to 95 % of it.
      const dynamics::GridValues b = Vary(second, 8, draw);
      ASSERT_TRUE(econ_test::PlayYear(a, b)) << "path " << path << " year " << year;
      ASSERT_EQ(dynamics::FirstUnsafeValue(), "") << "path " << path << " year " << year;
      ranges.See();
    }
  }
}

TEST(Calibration, RandomPoliciesWithinThirtyPercentSolveInBothRandomModes) {
  for (bool repeatable : {true, false}) {
    Ranges ranges;
    RandomPaths(repeatable, ranges);
    // Without this, the second mode would still run after a failure and ranges of an unfinished
    // run would be printed.
    if (HasFatalFailure()) return;
    ranges.Print(repeatable ? "200 random paths of 20 years, repeatable"
                            : "200 random paths of 20 years, non-repeatable");
  }
}

}  // namespace
