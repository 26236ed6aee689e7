// The rows of all twenty-three published tables, written out cell by cell from the table
// catalogue: which state values fill which cells in which order, from which lag slot, in which
// format, and which cells carry a measurement error of which spread. Checked on a fixture state
// whose every value is distinct, once against the exact draws of a pass and once over many
// passes against the spread of the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "publication_fixture.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

using model::Slice;
using tablestest::PublicationTest;

// What a cell shows and how it came about.
enum class Kind {
  kExact,    // the state value itself
  kNoisy,    // the state value times one measurement factor of its own
  kDerived,  // made of values drawn for other cells (sums, yields, repeats)
};

struct ExpectedCell {
  std::string text;
  Kind kind;
  double truth;  // the value without measurement errors
  double sd;     // the spread of a noisy cell's factor
};

// The expected cells of the rows of one publication pass. With `withErrors` every draw takes
// the next factor from the generator, in the order the cells are listed; without, every factor
// is 1 and the generator is not touched.
class Pass {
 public:
  explicit Pass(bool withErrors) : withErrors_(withErrors) {}

  std::vector<ExpectedCell>& cells() { return cells_; }

  // One factor for a value that cells are made of.
  double Draw(double value, double sd) {
    return withErrors_ ? value * dynamics::NoiseFactor(sd) : value;
  }
  void Exact(double value, int w, int d, bool percent = false) {
    cells_.push_back({Text(value, w, d, percent), Kind::kExact, value, 0});
  }
  // A cell of its own draw; returns the drawn value.
  double Noisy(double value, double sd, int w, int d, bool percent = false) {
    const double shown = Draw(value, sd);
    cells_.push_back({Text(shown, w, d, percent), Kind::kNoisy, value, sd});
    return shown;
  }
  void Derived(double value, int w, int d) {
    cells_.push_back({Text(value, w, d, false), Kind::kDerived, 0, 0});
  }

  // Values that later tables of the same pass show again.
  double area[8] = {};
  double production[8] = {};
  double region2[4] = {};

 private:
  static std::string Text(double value, int w, int d, bool percent) {
    const std::string text = tablestest::Cell(value, w, d);
    return percent ? (text + "%").substr(0, 9) : text;
  }

  bool withErrors_;
  std::vector<ExpectedCell> cells_;
};

struct GoodGroup {
  int m;
  int k;
};
// Columns of the production tables 0..4 and of the household tables 5..7.
constexpr GoodGroup kProductionCells[8] = {{0, 1}, {0, 3}, {0, 2}, {1, 1},
                                           {1, 3}, {2, 1}, {2, 3}, {2, 2}};
constexpr int kHouseholdCells[8] = {1, 0, 3, 2, 4, 5, 6, 7};

double WeightedMean(const model::PerGroup& x, const model::PerGroup& p, int a, int b) {
  return (x[a] * p[a] + x[b] * p[b]) / (p[a] + p[b]);
}

// Tables 17 and 18: for the group pairs (1, 0), (3, 4), (6, 7) the population-weighted mean,
// then 100 times the weighted shortfall, each with its own draw and "%" after it.
void NutritionCells(Pass& p, const Slice& L, const model::PerGroup& mean,
                    const model::PerGroup& shortfall) {
  const int pairs[3][2] = {{1, 0}, {3, 4}, {6, 7}};
  for (const auto& q : pairs) {
    p.Noisy(WeightedMean(mean, L.population, q[0], q[1]), 0.015, 8, 1, true);
  }
  for (const auto& q : pairs) {
    p.Noisy(100 * WeightedMean(shortfall, L.population, q[0], q[1]), 0.015, 8, 1, true);
  }
}

// L is the slice at the table's lag, Z the current year's.
using CellsOf = std::function<void(Pass&, const Slice& L, const Slice& Z)>;

struct TableCase {
  int t;
  int group;
  int stage;
  CellsOf cells;
};

const std::vector<TableCase>& Catalogue() {
  static const std::vector<TableCase> tables = {
      {0, 1, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (int i = 0; i < 8; ++i) {
           const auto [m, k] = kProductionCells[i];
           p.area[i] = p.Noisy(L.cropArea[m][k], 0.025, 9, 1);
         }
       }},
      {1, 1, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (const auto [m, k] : kProductionCells) p.Noisy(L.inputUse[m][k], 0.025, 9, 1);
       }},
      {2, 1, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (int i = 0; i < 8; ++i) {
           const auto [m, k] = kProductionCells[i];
           p.production[i] = p.Noisy(L.production[m][k], 0.025, 9, 1);
         }
       }},
      {3, 1, 1,
       [](Pass& p, const Slice&, const Slice& Z) {
         for (const auto [m, k] : kProductionCells) p.Noisy(Z.soldOfficially[m][k], 0.025, 9, 1);
       }},
      {4, 1, 1,
       [](Pass& p, const Slice&, const Slice&) {
         for (int i = 0; i < 8; ++i) p.Derived(p.production[i] / p.area[i], 9, 1);
       }},
      {5, 2, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (const int k : kHouseholdCells) p.Noisy(1000 * L.consumerSpending[0][k], 0.025, 9, 0);
       }},
      {6, 2, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (const int k : kHouseholdCells) p.Noisy(1000 * L.consumerSpending[1][k], 0.025, 9, 0);
       }},
      {7, 2, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (const int k : kHouseholdCells) p.Noisy(1000 * L.householdIncome[k], 0.025, 9, 0);
       }},
      {8, 8, 0,
       [](Pass& p, const Slice& L, const Slice& Z) {
         const auto& a = L.inputAllocation;
         p.Exact(a[1], 9, 1);
         p.Exact(a[3], 9, 1);
         p.Exact(a[2], 9, 1);
         p.Exact(a[1] + a[3] + a[2], 9, 1);
         p.Exact(Z.inputPrice, 9, 2);
         p.Exact(L.officialBuyingPrice[0], 9, 2);
         p.Exact(L.officialBuyingPrice[2], 9, 2);
         p.Exact(L.importQty[0], 9, 0);
       }},
      {9, 8, 1,
       [](Pass& p, const Slice& L, const Slice& Z) {
         for (int g = 0; g < 3; ++g) p.Exact(L.officialSalesQty[g], 8, 0);
         p.Exact(L.stockRelease[0], 8, 0);
         p.Exact(L.exportQty[0], 8, 0);
         for (int g = 0; g < 3; ++g) p.Exact(L.officialSellingPrice[0][g], 8, 2);
         p.Exact(Z.transferLevel, 8, 0);
       }},
      {10, 7, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         // Each population is drawn once, in the order p1, p0, p3, p2, p4, p5, p6, p7.
         const auto& pop = L.population;
         const double p1 = p.Noisy(pop[1], 0.015, 8, 0);
         const double p0 = p.Noisy(pop[0], 0.015, 8, 0);
         p.Derived(p1 + p0, 8, 0);
         const double p3 = p.Noisy(pop[3], 0.015, 8, 0);
         const double p2 = p.Noisy(pop[2], 0.015, 8, 0);
         const double p4 = p.Noisy(pop[4], 0.015, 8, 0);
         p.Derived(p3 + p2 + p4, 8, 0);
         const double p5 = p.Draw(pop[5], 0.015);
         const double p6 = p.Draw(pop[6], 0.015);
         const double p7 = p.Draw(pop[7], 0.015);
         p.Derived(p5 + p6 + p7, 8, 0);
         p.Derived(p1 + p0 + p3 + p2 + p4 + p5 + p6 + p7, 8, 0);
         p.region2[0] = p5;
         p.region2[1] = p6;
         p.region2[2] = p7;
         p.region2[3] = p5 + p6 + p7;
       }},
      {11, 7, 1,
       [](Pass& p, const Slice&, const Slice&) {
         for (const double v : p.region2) p.Derived(v, 9, 0);
       }},
      {12, 13, 0,
       [](Pass& p, const Slice& L, const Slice&) {
         const auto& bought = L.officialPurchasesByRegion[0];
         const auto& stock = L.officialStock[0];
         p.Exact(bought[0], 9, 0);
         p.Exact(bought[1], 9, 0);
         p.Exact(bought[0] + bought[1], 9, 0);
         p.Exact(stock[0], 9, 0);
         p.Exact(stock[1], 9, 0);
         p.Exact(stock[2], 9, 0);
         p.Exact(stock[0] + stock[1] + stock[2], 9, 0);
       }},
      {13, 13, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         double sold = 0, unsold = 0;
         for (int g = 0; g < 3; ++g) {
           const double q = L.officialSalesValue[0][g] / L.officialSellingPrice[0][g];
           sold += q;
           p.Exact(q, 9, 0);
         }
         p.Exact(sold, 9, 0);
         for (int g = 0; g < 3; ++g) {
           unsold += L.officialUnsold[0][g];
           p.Exact(L.officialUnsold[0][g], 9, 0);
         }
         p.Exact(unsold, 9, 0);
       }},
      {14, 5, 0,
       [](Pass& p, const Slice& L, const Slice&) {
         p.Noisy(L.naturalInput[1], 0.01, 9, 0);
         p.Noisy(L.naturalInput[3], 0.01, 9, 0);
       }},
      {15, 6, 0,
       [](Pass& p, const Slice& L, const Slice&) {
         for (int m = 0; m < 3; ++m) {
           p.Noisy(L.production[m][1], 0.2, 9, 0);
           p.Noisy(L.production[m][3] + L.production[m][2], 0.15, 9, 0);
         }
       }},
      {16, 3, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         for (int m = 0; m < 2; ++m) {
           for (int g = 0; g < 3; ++g) p.Noisy(L.marketPrice[m][g], 0.015, 9, 2);
         }
       }},
      {17, 4, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         NutritionCells(p, L, L.nutritionMeanA, L.nutritionShortfallA);
       }},
      {18, 4, 1,
       [](Pass& p, const Slice& L, const Slice&) {
         NutritionCells(p, L, L.nutritionMeanB, L.nutritionShortfallB);
       }},
      {19, 9, 1,
       [](Pass& p, const Slice&, const Slice& Z) {
         p.Exact(Z.officialTradeBalance[0], 8, 1);
         p.Exact(Z.officialTradeBalance[2], 7, 1);
         p.Exact(Z.inputAccount, 8, 1);
         p.Exact(Z.otherRevenue, 8, 1);
         p.Exact(Z.taxRevenue, 7, 0);
         p.Exact(-Z.transferCost, 7, 0);
         p.Exact(Z.cashInterest, 9, 1);
         p.Exact(Z.budgetBalance, 9, 1);
         p.Exact(Z.governmentCash, 9, 1);
       }},
      {20, 10, 1,
       [](Pass& p, const Slice&, const Slice& Z) {
         p.Exact(Z.netExportValue[0], 9, 1);
         p.Exact(Z.netExportValue[2], 9, 1);
         p.Exact(Z.inputImportCost, 9, 1);
         p.Exact(Z.otherForeignFlow, 9, 1);
         p.Exact(Z.reserveInterest, 9, 1);
         p.Exact(Z.externalBalance, 9, 1);
         p.Exact(Z.foreignReserves, 9, 1);
       }},
      {21, 11, 1,
       [](Pass& p, const Slice&, const Slice& Z) {
         for (int m = 0; m < 3; ++m) p.Exact(Z.worldPrice[m], 9, 2);
         p.Exact(Z.inputWorldPrice, 9, 2);
         p.Exact(Z.exchangeRate, 9, 2);
         p.Exact(100 * Z.interestRate, 8, 1, true);
         p.Exact(Z.handlingCost, 9, 2);
       }},
      {22, 12, 0,
       [](Pass& p, const Slice& L, const Slice&) {
         const auto& bought = L.officialPurchasesByRegion[2];
         p.Exact(bought[0], 9, 0);
         p.Exact(bought[1], 9, 0);
         p.Exact(bought[0] + bought[1], 9, 0);
       }},
  };
  return tables;
}

// Every group has a lag of its own (neighbouring groups differ), so a table that read another
// group's lag, or the wrong slot, shows other values.
int LagOfGroup(int n) {
  return 1 + (n - 1) % 4;
}

class TableCatalogue : public PublicationTest {
 protected:
  void SetUp() override {
    PublicationTest::SetUp();
    FillFixtureState();
    for (int n = 1; n <= model::kStatisticsGroups; ++n) {
      dynamics::st.coefficients.groupLag[n - 1] = static_cast<int16_t>(LagOfGroup(n));
    }
  }

  // Every real of every slot a different value of a few thousands, none on a rounding tie;
  // the nutrition shortfalls are shares and the interest rate a rate, as in the game.
  static void FillFixtureState() {
    for (int l = -4; l <= 0; ++l) {
      Slice& s = model::st.state[l];
      double* reals = model::Reals(s);
      for (int i = 0; i < model::kRealsPerSlice; ++i) {
        reals[i] = 10.0 * (i + 1) + 10000.0 * -l + 0.1 * ((7 * i) % 9) + 0.013;
      }
      for (int k = 0; k < 8; ++k) {
        s.nutritionShortfallA[k] = 0.05 + 0.01 * k - 0.003 * l;
        s.nutritionShortfallB[k] = 0.31 + 0.02 * k - 0.007 * l;
      }
      s.interestRate = 0.0412 - 0.0023 * l;
    }
  }

  // The expected rows of every table of `stage` whose group is on, in table order, as one pass.
  static std::vector<std::vector<ExpectedCell>> ExpectedPass(int stage, const bool (&on)[14],
                                                             bool withErrors) {
    std::vector<std::vector<ExpectedCell>> rows(model::kTables);
    Pass pass(withErrors);
    for (const TableCase& c : Catalogue()) {
      if (c.stage != stage || !on[c.group]) continue;
      pass.cells().clear();
      c.cells(pass, model::st.state[-LagOfGroup(c.group)], model::st.state[0]);
      rows[c.t] = pass.cells();
    }
    return rows;
  }

  // The cells of the newest row of table t, cut by the widths of the expected cells.
  static std::vector<std::string> ShownCells(int t, const std::vector<ExpectedCell>& expected) {
    const std::string line = Line(t, 1);
    std::vector<std::string> shown;
    size_t at = 6;
    for (const ExpectedCell& e : expected) {
      shown.push_back(at < line.size() ? line.substr(at, e.text.size()) : "");
      at += e.text.size();
    }
    return shown;
  }
};

TEST_F(TableCatalogue, MapsEveryTableToItsGroupAndStage) {
  ASSERT_EQ(Catalogue().size(), 23u);
  for (const TableCase& c : Catalogue()) {
    EXPECT_EQ(statistics::st.tableGroup[c.t], c.group) << "table " << c.t;
    EXPECT_EQ(statistics::st.tableStage[c.t], c.stage) << "table " << c.t;
  }
}

// One group at a time: its tables of the stage get exactly the catalogue's row under the
// lagged year, with the draws of this pass in cell order, and no other table gets a row.
TEST_F(TableCatalogue, EachGroupsRowsShowTheCatalogueCellsWithThePassDraws) {
  for (int n = 1; n <= model::kStatisticsGroups; ++n) {
    for (const int stage : {0, 1}) {
      statistics::ClearTableLines();
      for (int other = 1; other <= model::kStatisticsGroups; ++other) GroupCell(other) = "";
      MakeAvailable(n);
      bool on[14] = {};
      on[n] = true;
      dynamics::st.randomSeed = kSeed;
      const auto expected = ExpectedPass(stage, on, true);
      const uint32_t seedAfterDraws = dynamics::st.randomSeed;
      dynamics::st.randomSeed = kSeed;
      statistics::PublishTables(stage);
      EXPECT_EQ(dynamics::st.randomSeed, seedAfterDraws)
          << "group " << n << " stage " << stage << " draws as many factors as it has errors";
      for (const TableCase& c : Catalogue()) {
        const bool written = c.group == n && c.stage == stage;
        EXPECT_EQ(statistics::st.tableOn[c.t], written) << "table " << c.t;
        if (!written) {
          EXPECT_EQ(Line(c.t, 1), " ") << "table " << c.t << " of group " << c.group;
          continue;
        }
        std::string row = "  " + std::to_string(1990 - LagOfGroup(n));
        for (const ExpectedCell& e : expected[c.t]) row += e.text;
        EXPECT_EQ(Line(c.t, 1), row) << "table " << c.t;
      }
    }
  }
}

// All groups on, many passes: an exact cell always shows the true value, and a noisy cell's
// ratio to the true value stays within the clamp of its factor, averages 1 and has the
// catalogue's spread.
TEST_F(TableCatalogue, MeasurementErrorsHaveTheCatalogueSpread) {
  constexpr int kPasses = 2000;
  MakeAllAvailable();
  bool on[14];
  for (bool& b : on) b = true;
  for (const int stage : {0, 1}) {
    const auto truth = ExpectedPass(stage, on, false);
    std::vector<std::vector<double>> sum(23), sumSquares(23);
    for (int t = 0; t < 23; ++t) {
      sum[t].assign(truth[t].size(), 0.0);
      sumSquares[t].assign(truth[t].size(), 0.0);
    }
    for (int pass = 0; pass < kPasses; ++pass) {
      statistics::ClearTableLines();
      statistics::PublishTables(stage);
      for (int t = 0; t < 23; ++t) {
        if (truth[t].empty()) continue;
        const auto shown = ShownCells(t, truth[t]);
        for (size_t c = 0; c < truth[t].size(); ++c) {
          const ExpectedCell& e = truth[t][c];
          if (e.kind == Kind::kExact) {
            ASSERT_EQ(shown[c], e.text) << "exact cell " << c + 1 << " of table " << t;
          } else if (e.kind == Kind::kNoisy) {
            const double ratio = std::strtod(shown[c].c_str(), nullptr) / e.truth;
            ASSERT_GE(ratio, 0.2 - 1e-3) << "cell " << c + 1 << " of table " << t;
            ASSERT_LE(ratio, 1.8 + 1e-3) << "cell " << c + 1 << " of table " << t;
            sum[t][c] += ratio;
            sumSquares[t][c] += ratio * ratio;
          }
        }
      }
    }
    for (int t = 0; t < 23; ++t) {
      for (size_t c = 0; c < truth[t].size(); ++c) {
        const ExpectedCell& e = truth[t][c];
        if (e.kind != Kind::kNoisy) continue;
        const double mean = sum[t][c] / kPasses;
        const double sd = std::sqrt(sumSquares[t][c] / kPasses - mean * mean);
        EXPECT_NEAR(mean, 1.0, 5 * e.sd / std::sqrt(kPasses))
            << "cell " << c + 1 << " of table " << t;
        EXPECT_NEAR(sd, e.sd, 0.08 * e.sd) << "cell " << c + 1 << " of table " << t;
      }
    }
  }
}

}  // namespace
