/*
 * Checks how table rows are stored, labelled, formatted and selected, using a few state values set
 * by hand in each test. A test typically fills state slots and group lags, marks groups available,
 * runs a pass or writes one row, then cuts the stored line into cells and compares their text.
 * State, lags, table lines and generator seed are shared globals that the fixture resets between
 * tests, so a test with several rounds has to clear what it reuses. Expected noisy cells come from
 * replaying the generator from the fixed seed, which ties them to the exact number and order of
 * draws.
 */
#include "statistics/tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/runtime_error.h"
#include "publication_fixture.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "tests/support/game_files.h"

namespace {

using tablestest::Cell;
using tablestest::Cells;
using tablestest::Factors;
using tablestest::PublicationTest;
using tablestest::Repeat;

const std::vector<int> kNine9(9, 9);
// Widths of a row of eight cells, nine characters each; the six characters of the year label are
// skipped by Cells.
const std::vector<int> kEight9(8, 9);

// ---- Text store: scroll, free lines, year labels ----

TEST_F(PublicationTest, EleventhRowScrollsLinesUpAndTakesLineTen) {
  for (int i = 1; i <= 11; ++i) {
    model::st.yearLabelShown = std::to_string(1980 + i);
    model::st.state[0].foreignReserves = i;
    statistics::ScrollTable(20);
    statistics::WriteTableRow(20);
    if (i <= 10) {
      EXPECT_EQ(statistics::st.lastRowLine, i);
    }
  }
  EXPECT_EQ(statistics::st.lastRowLine, 10);
  for (int line = 1; line <= 10; ++line) {
    EXPECT_EQ(Label(20, line), std::to_string(1981 + line)) << "line " << line;
    EXPECT_EQ(Cells(Line(20, line), std::vector<int>(7, 9))[6], Cell(line + 1, 9, 1));
  }
}

TEST_F(PublicationTest, ScrollLeavesATableWithAFreeLastLineAlone) {
  (*statistics::st.tableLines)[3][1] = "first";
  (*statistics::st.tableLines)[3][9] = "ninth";
  statistics::ScrollTable(3);
  EXPECT_EQ(Line(3, 1), "first");
  EXPECT_EQ(Line(3, 9), "ninth");
  EXPECT_EQ(Line(3, 10), " ");
}

TEST_F(PublicationTest, FirstFreeLineIsTheFirstLineOfOneBlank) {
  struct Case {
    std::vector<int> used;   // lines that hold a row
    std::vector<int> empty;  // lines that hold "" (not free: only " " is)
    int expected;
  };
  const Case cases[] = {
      {{}, {}, 1},
      {{1, 2, 3}, {}, 4},
      {{2, 3}, {}, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 10},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 10},
      {{}, {1, 2}, 3},
  };
  for (const Case& c : cases) {
    statistics::ClearTableLines();
    for (const int line : c.used) (*statistics::st.tableLines)[7][line] = "  1990 row";
    for (const int line : c.empty) (*statistics::st.tableLines)[7][line] = "";
    EXPECT_EQ(statistics::FirstFreeLine(7), c.expected);
  }
}

TEST(YearLabel, ConvertsAddsAndCuts) {
  struct Case {
    const char* text;
    int offset;
    const char* expected;
  };
  // Text that is not wholly a number counts as 0, so "19x0" plus 2 gives "2". The result is cut to
  // its first four characters: 9999 + 5 = 10004 becomes "1000".
  const Case cases[] = {
      {"1990", -3, "1987"}, {"1990", 0, "1990"}, {"abc", 0, "0"},        {"19x0", 2, "2"},
      {"", 5, "5"},         {"9999", 5, "1000"}, {"1990", -2000, "-10"}, {"-12", 0, "-12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statistics::YearLabel(c.text, c.offset), c.expected) << c.text << " " << c.offset;
  }
}

// ---- Lags: labels and slots ----

TEST_F(PublicationTest, StageZeroRowShowsTheLaggedSlotUnderTheLaggedYear) {
  // Table 8 (group 8, stage 0): input allocations at the lag slot, the input price at slot 0.
  for (const int lag : {1, 2}) {
    statistics::ClearTableLines();
    // The lag array counts from 0 and the groups from 1, so group 8 has index 7.
    dynamics::st.coefficients.groupLag[7] = static_cast<int16_t>(lag);
    // Each slot gets its own values, so a cell reveals the slot it was read from. With lag 2 the
    // allocation is 100 + 20 = 120 under 1988, while a price of 5 can only come from slot 0.
    for (int l = -4; l <= 0; ++l) {
      model::st.state[l].inputAllocation[1] = 100.0 - 10.0 * l;
      model::st.state[l].inputPrice = 5.0 - l;
    }
    MakeAvailable(8);
    statistics::PublishTables(0);
    ASSERT_TRUE(statistics::st.tableOn[8]);
    EXPECT_FALSE(statistics::st.tableOn[9]) << "table 9 is published in the second stage";
    EXPECT_EQ(Label(8, 1), std::to_string(1990 - lag));
    const auto cells = Cells(Line(8, 1), kEight9);
    EXPECT_EQ(cells[0], Cell(100.0 + 10.0 * lag, 9, 1));
    EXPECT_EQ(cells[4], Cell(5.0, 9, 2)) << "the input price is always this year's";
  }
}

TEST_F(PublicationTest, StageOneRowAfterTheShiftShowsThisYearUnderLastYearsLabel) {
  // Table 9 (group 8, stage 1) is written after the solver has aged the state.
  for (const int lag : {1, 2}) {
    // The shift in the previous round has moved values into older slots, so the whole state is
    // emptied before the next lag is tried.
    model::st.state = {};
    statistics::ClearTableLines();
    model::st.yearLabelShown = "1990";
    dynamics::st.coefficients.groupLag[7] = static_cast<int16_t>(lag);
    model::st.state[-1].officialSalesQty[0] = 300;  // last year
    model::st.state[0].officialSalesQty[0] = 400;   // this year, before the shift
    model::st.state[0].transferLevel = 7;
    // The shift moves 400 from slot 0 to slot -1 and 300 from slot -1 to slot -2. Lag 1 therefore
    // shows 400 under 1989, and lag 2 shows 300 under 1988. The transfer level is read from slot
    // 0, which still holds 7 after the shift.
    model::ShiftLags();
    MakeAvailable(8);
    statistics::PublishTables(1);
    EXPECT_EQ(Label(9, 1), std::to_string(1990 - lag));
    const auto cells = Cells(Line(9, 1), std::vector<int>(9, 8));
    EXPECT_EQ(cells[0], Cell(lag == 1 ? 400 : 300, 8, 0));
    EXPECT_EQ(cells[8], Cell(7, 8, 0));
  }
}

TEST_F(PublicationTest, LaggedGroupDrawsInCellOrderAndReadsSlotZeroForOfficialSales) {
  // Group 1 with lag 2: table 0 shows slot -2 under 1988, table 3 shows slot 0, and the draws
  // go eight per table through tables 0, 1, 2, 3 (table 4 draws nothing).
  dynamics::st.coefficients.groupLag[0] = 2;
  // The 999 values sit in the slots that must not be read, so a mixed-up slot shows at once.
  model::st.state[-2].cropArea[0][1] = 50.0;
  model::st.state[0].cropArea[0][1] = 999.0;
  model::st.state[0].soldOfficially[2][2] = 80.0;
  model::st.state[-2].soldOfficially[2][2] = 999.0;
  MakeAvailable(1);
  // Factors are taken before the pass, and the helper puts the seed back so that the pass draws
  // the same ones. Cell c of table t uses factor 8 * t + c, so the last cell of table 3 uses 3 * 8
  // + 7 = 31.
  const std::vector<double> f = Factors(kSeed, Repeat(0.025, 32));
  statistics::PublishTables(1);
  EXPECT_EQ(Label(0, 1), "1988");
  EXPECT_EQ(Label(3, 1), "1988");
  EXPECT_EQ(Cells(Line(0, 1), kEight9)[0], Cell(50.0 * f[0], 9, 1));
  EXPECT_EQ(Cells(Line(3, 1), kEight9)[7], Cell(80.0 * f[31], 9, 1));
  for (int t = 0; t <= 4; ++t) EXPECT_TRUE(statistics::st.tableOn[t]);
  // The end state has to be saved before the seed is set back. Replaying 32 draws must reach the
  // same state, which catches a surplus or missing draw that the cell checks would not see.
  const uint32_t seedAfterPass = dynamics::st.randomSeed;
  dynamics::st.randomSeed = kSeed;
  for (int i = 0; i < 32; ++i) dynamics::NoiseFactor(0.025);
  EXPECT_EQ(seedAfterPass, dynamics::st.randomSeed) << "exactly 32 draws in the pass";
}

TEST_F(PublicationTest, LagOutsideZeroToFourIsARangeError) {
  // The state has slots -4 to 0, so these are the nearest lags on either side of the valid range.
  // Index 9 is group 10, the group of table 20.
  for (const int lag : {-1, 5}) {
    dynamics::st.coefficients.groupLag[9] = static_cast<int16_t>(lag);
    EXPECT_EQ(testing_support::ErrorCodeOf([] { statistics::WriteTableRow(20); }), 201)
        << "lag " << lag;
  }
}

// ---- Cell formats ----

TEST_F(PublicationTest, PercentCellsGetTheSignOnlyWhenThereIsRoom) {
  dynamics::st.coefficients.groupLag[3] = 0;
  // Table 17 draws three factors for the means and then three for the shortfalls, so the first
  // shortfall uses f[3].
  const std::vector<double> f = Factors(kSeed, Repeat(0.015, 6));
  auto& s = model::st.state[0];
  s.population[1] = 1;  // pair (1, 0): the mean is group 1's value
  s.population[3] = 1;  // pair (3, 4)
  s.population[6] = 2;  // pair (6, 7)
  s.population[7] = 2;
  // Dividing by the factor the cell will draw cancels the error, which allows a literal text to be
  // expected: 98.27 is shown as 98.3.
  s.nutritionMeanA[1] = 98.27 / f[0];
  // This number already fills nine characters, so the sign falls off when the cell is cut to nine.
  s.nutritionMeanA[3] = 1234567.8 / f[1];
  s.nutritionMeanA[6] = 10.0;
  s.nutritionMeanA[7] = 30.0;
  s.nutritionShortfallA[1] = 0.25 / f[3];
  statistics::WriteTableRow(17);
  const auto cells = Cells(Line(17, 1), std::vector<int>(6, 9));
  EXPECT_EQ(cells[0], "    98.3%");
  EXPECT_EQ(cells[1], "1234567.8");
  EXPECT_EQ(cells[2], Cell(20.0 * f[2], 8, 1) + "%") << "population-weighted mean";
  EXPECT_EQ(cells[3], "    25.0%");

  dynamics::st.coefficients.groupLag[10] = 0;
  s.interestRate = 0.075;
  statistics::WriteTableRow(21);
  EXPECT_EQ(Cells(Line(21, 1), std::vector<int>(7, 9))[5], "     7.5%");
}

TEST_F(PublicationTest, ExactTablesShowTheirCellsInCatalogueOrder) {
  auto& s = model::st.state[0];
  auto& last = model::st.state[-1];
  dynamics::st.coefficients.groupLag[7] = 1;   // tables 8, 9
  dynamics::st.coefficients.groupLag[12] = 1;  // tables 12, 13
  dynamics::st.coefficients.groupLag[8] = 3;   // table 19 reads slot 0 whatever the lag
  for (int g = 0; g < 3; ++g) {
    last.officialSalesQty[g] = 10 + g;
    last.officialSellingPrice[0][g] = 1.5 + g;
    // Table 13 shows value divided by price, so each good comes out as 30 units.
    last.officialSalesValue[0][g] = 30.0 * (1.5 + g);
    last.officialUnsold[0][g] = 4 + g;
  }
  // The third quantity becomes 0 and the total 60 instead of 90.
  last.officialSellingPrice[0][2] = 0.0;  // a divisor of 0 shows 0
  last.stockRelease[0] = 21;
  last.exportQty[0] = 22;
  s.transferLevel = 23;
  // These values also pin rounding and sign: 1.24 shows as 1.2, -2.26 as -2.3, and the transfer
  // cost 6.6 appears negated as -7.
  s.officialTradeBalance[0] = 1.24;
  s.officialTradeBalance[2] = -2.26;
  s.inputAccount = 3.0;
  s.otherRevenue = 4.0;
  s.taxRevenue = 5.4;
  s.transferCost = 6.6;
  s.cashInterest = 7.0;
  s.budgetBalance = 8.0;
  s.governmentCash = 9.0;
  statistics::WriteTableRow(9);
  EXPECT_EQ(Line(9, 1),
            "  1989      10      11      12      21      22    1.50    2.50    0.00      23");
  statistics::WriteTableRow(13);
  EXPECT_EQ(Line(13, 1),
            "  1989       30       30        0       60        4        5        6       15");
  statistics::WriteTableRow(19);
  // The label follows the lag of 3 (1990 - 3 = 1987) although the values come from slot 0.
  EXPECT_EQ(Line(19, 1),
            "  1987     1.2   -2.3     3.0     4.0      5     -7      7.0      8.0      9.0");
}

TEST_F(PublicationTest, ZeroDivisorsShowZero) {
  // Table 4 divides by the drawn areas, 13 by the selling prices, 17 and 18 by populations.
  auto& s = model::st.state[0];
  // Non-zero numerators over zero divisors make sure the zeros come from the handling of the
  // divisor, not from an empty state.
  s.production[0][1] = 5.0;
  s.nutritionMeanB[1] = 90.0;
  s.nutritionShortfallB[6] = 0.5;
  MakeAllAvailable();
  statistics::PublishTables(1);
  for (const auto& cell : Cells(Line(4, 1), kEight9)) EXPECT_EQ(cell, "      0.0");
  for (const auto& cell : Cells(Line(13, 1), kEight9)) EXPECT_EQ(cell, "        0");
  for (const int t : {17, 18}) {
    for (const auto& cell : Cells(Line(t, 1), std::vector<int>(6, 9))) EXPECT_EQ(cell, "     0.0%");
  }
}

// ---- Draws shared within a pass ----

TEST_F(PublicationTest, YieldsAndCityPopulationRepeatTheValuesDrawnEarlierInThePass) {
  auto& s = model::st.state[0];
  s.cropArea[0][1] = 20.0;
  s.production[0][1] = 50.0;
  s.cropArea[2][2] = 4.0;
  s.production[2][2] = 9.0;
  for (int k = 0; k < 8; ++k) s.population[k] = 100.0 * (k + 1);
  MakeAvailable(1);  // tables 0..4
  MakeAvailable(7);  // tables 10, 11
  // The spreads must be listed in drawing order: eight each for tables 0 to 3, then eight for
  // table 10. Areas thus use f[0] to f[7], production f[16] to f[23] and populations f[32] to
  // f[39].
  std::vector<double> sds = Repeat(0.025, 32);
  for (int k = 0; k < 8; ++k) sds.push_back(0.015);
  const std::vector<double> f = Factors(kSeed, sds);
  statistics::PublishTables(1);

  const auto yields = Cells(Line(4, 1), kEight9);
  // The yield divides the two values as drawn, errors included, so it agrees with the production
  // and area cells printed in the same pass.
  EXPECT_EQ(yields[0], Cell((50.0 * f[16]) / (20.0 * f[0]), 9, 1));
  EXPECT_EQ(yields[7], Cell((9.0 * f[23]) / (4.0 * f[7]), 9, 1));
  // Table 10 draws p1, p0, p3, p2, p4, p5, p6, p7 in this order.
  const double p5 = 600.0 * f[37], p6 = 700.0 * f[38], p7 = 800.0 * f[39];
  const auto city = Cells(Line(11, 1), std::vector<int>(4, 9));
  EXPECT_EQ(city[0], Cell(p5, 9, 0));
  EXPECT_EQ(city[2], Cell(p7, 9, 0));
  EXPECT_EQ(city[3], Cell(p5 + p6 + p7, 9, 0));
  const auto population = Cells(Line(10, 1), std::vector<int>(9, 8));
  EXPECT_EQ(population[0], Cell(200.0 * f[32], 8, 0));
  EXPECT_EQ(population[7], Cell(p5 + p6 + p7, 8, 0));

  const uint32_t seedAfterPass = dynamics::st.randomSeed;
  dynamics::st.randomSeed = kSeed;
  for (const double sd : sds) dynamics::NoiseFactor(sd);
  EXPECT_EQ(seedAfterPass, dynamics::st.randomSeed) << "tables 4 and 11 draw nothing";
}

TEST_F(PublicationTest, TwoPassesFromTheSameGeneratorStateGiveIdenticalRows) {
  // Varied values are needed because errors are factors: in a zero state every draw would give the
  // same text and a difference between passes would stay hidden.
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::st.state[l]);
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 1.0 + (i * 37 + l * 11) % 97;
  }
  MakeAllAvailable();
  for (int s = 0; s < 13; ++s) dynamics::st.coefficients.groupLag[s] = static_cast<int16_t>(s % 3);
  for (const int stage : {0, 1}) {
    statistics::ClearTableLines();
    dynamics::st.randomSeed = kSeed;
    statistics::PublishTables(stage);
    // This is a copy of all lines, taken before the store is cleared for the second pass.
    const auto first = *statistics::st.tableLines;
    const uint32_t seedAfter = dynamics::st.randomSeed;
    statistics::ClearTableLines();
    dynamics::st.randomSeed = kSeed;
    statistics::PublishTables(stage);
    EXPECT_TRUE(first == *statistics::st.tableLines) << "stage " << stage;
    EXPECT_EQ(dynamics::st.randomSeed, seedAfter);
    // A pass that drew nothing would satisfy the comparisons above trivially, so the seed must
    // have moved in both stages.
    EXPECT_NE(seedAfter, kSeed);
  }
}

// ---- Selection ----

TEST_F(PublicationTest, UnavailableGroupKeepsItsLinesAndStatus) {
  (*statistics::st.tableLines)[0][1] = "  1985 an old row";
  GroupCell(1) = model::st.markA.view();  // requested this year, not yet available
  MakeAvailable(2);
  MakeAvailable(5);  // table 14 is a first-stage table
  statistics::PublishTables(1);
  EXPECT_EQ(Line(0, 1), "  1985 an old row");
  EXPECT_EQ(Line(0, 2), " ");
  EXPECT_FALSE(statistics::st.tableOn[0]);
  EXPECT_EQ(statistics::st.groupStatus[1], screen::HeadingText(42).view());
  EXPECT_TRUE(statistics::st.tableOn[5]);
  EXPECT_EQ(statistics::st.groupStatus[2], screen::HeadingText(41).view());
  EXPECT_EQ(Label(5, 1), "1990");
  EXPECT_FALSE(statistics::st.tableOn[14]);
  // Group 5 is available, but its only table belongs to stage 0, so a stage 1 pass reports the
  // group as off.
  EXPECT_EQ(statistics::st.groupStatus[5], screen::HeadingText(42).view());
}

TEST_F(PublicationTest, OnlyTheAvailabilityMarkersSwitchATableOn) {
  const std::string a(model::st.markA.view());
  const std::string b(model::st.markB.view());
  struct Case {
    std::string text;
    bool on;
  };
  // The cell is compared as a whole, blanks included. Marker b counts alone or joined with a in
  // either order, while b twice, b without its leading blank or b with an extra blank does not.
  const Case cases[] = {{b, true},   {b + a, true},  {a + b, true},        {a, false},
                        {"", false}, {b + b, false}, {b.substr(1), false}, {b + " ", false}};
  for (const Case& c : cases) {
    GroupCell(12) = c.text;  // table 22, stage 0
    statistics::SelectTables(0);
    EXPECT_EQ(statistics::st.tableOn[22], c.on) << "'" << c.text << "'";
    EXPECT_EQ(statistics::st.groupStatus[12], screen::HeadingText(c.on ? 41 : 42).view());
  }
}

TEST_F(PublicationTest, ResetSelectionRestoresTheFixedMapAndStages) {
  // The three arrays are spoiled first, so the values checked below can only come from the reset.
  statistics::st.tableOn.Fill(true);
  statistics::st.tableStage.Fill(7);
  statistics::st.tableGroup.Fill(0);
  statistics::ResetTableSelection();
  // Indexed by table number. A group may span both stages: tables 8 and 9 share group 8, but only
  // table 8 is in stage 0.
  const int groups[23] = {1, 1, 1, 1, 1, 2, 2, 2, 8, 8, 7, 7, 13, 13, 5, 6, 3, 4, 4, 9, 10, 11, 12};
  for (int t = 0; t < 23; ++t) {
    EXPECT_FALSE(statistics::st.tableOn[t]);
    EXPECT_EQ(statistics::st.tableGroup[t], groups[t]) << t;
    const bool stageZero = t == 8 || t == 12 || t == 14 || t == 15 || t == 22;
    EXPECT_EQ(statistics::st.tableStage[t], stageZero ? 0 : 1) << t;
  }
  for (int n = 1; n <= 13; ++n)
    EXPECT_EQ(statistics::st.groupStatus[n], screen::HeadingText(42).view());
}

}  // namespace
