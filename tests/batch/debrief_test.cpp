// The debrief's data: the true twin of a published row, the labels of the cells, the quantiles
// over seeds and the plain words, on the shipped economy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "batch/debrief_content.h"
#include "batch/debrief_csv.h"
#include "batch/indicators.h"
#include "batch/run_log.h"
#include "batch/saved_run_log.h"
#include "batch/seed_bands.h"
#include "batch/sim_run.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "rules/statistics_requests.h"
#include "statistics/tables.h"
#include "storage/real48.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

class DebriefTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "no shipped data";
    batch::StartGame();
  }
  // Plays `years` status-quo years with every statistics group bought, logging them; with
  // `records`, the record of each year as histout.bin gets it.
  void PlayLogged(int years, std::vector<storage::YearRecord>* records = nullptr) {
    batch::BeginRunLog(log_);
    for (int y = 0; y < years; ++y) {
      std::vector<int> all;
      for (int g = 1; g <= 13; ++g) all.push_back(g);
      rules::BuyStatistics(all);
      const batch::YearDecisions last = batch::DecisionsOfLastYear();
      ASSERT_EQ(batch::PlayYear(y == 0 ? nullptr : &last, nullptr, false, &log_).outcome,
                batch::YearOutcome::kPlayed);
      if (records != nullptr) {
        records->emplace_back();
        storage::PackYearRecordInto(records->back());
      }
    }
  }
  batch::RunLog log_;
};

TEST_F(DebriefTest, TheTrueTwinTakesNoDrawAndEqualsThePublishedRowOfTheExactTables) {
  PlayLogged(3);  // groups of lag 2 publish from the third year on
  ASSERT_FALSE(log_.rows.empty());
  bool measuredDiffers[model::kTables] = {};
  for (const batch::PublishedRow& row : log_.rows) {
    ASSERT_EQ(row.published.count, row.truth.count) << row.table;
    ASSERT_EQ(static_cast<int>(row.cells.size()), row.truth.count) << row.table;
    for (int i = 0; i < row.truth.count; ++i) {
      if (batch::TableIsExact(row.table)) {
        EXPECT_EQ(row.published.value[i], row.truth.value[i]) << row.table << " cell " << i;
      } else if (row.published.value[i] != row.truth.value[i]) {
        measuredDiffers[row.table] = true;
      }
      EXPECT_EQ(row.cells[i],
                statistics::CellText(row.published.value[i], row.published.format[i]));
    }
  }
  for (int t = 0; t < model::kTables; ++t) {
    if (!batch::TableIsExact(t)) {
      EXPECT_TRUE(measuredDiffers[t]) << "table " << t;
    }
  }
  // The twin of every table now: no draw is made.
  const uint32_t seed = dynamics::st.randomSeed;
  for (int t = 0; t < model::kTables; ++t) {
    statistics::RowCells cells;
    statistics::ComputeRowCells(t, false, cells);
  }
  EXPECT_EQ(dynamics::st.randomSeed, seed);
}

TEST_F(DebriefTest, TheTwinReadsTheLagSlotsOfTheCatalogue) {
  PlayLogged(1);
  // After the year (and its shift) slot 0 and slot -1 hold the year; a lag-2 table reads -2.
  statistics::RowCells cells;
  statistics::ComputeRowCells(7, false, cells);  // household income, lag 2
  EXPECT_EQ(cells.value[1], 1000.0 * model::st.state[-2].householdIncome[0]);
  statistics::ComputeRowCells(19, false, cells);  // government budget, slot 0
  EXPECT_EQ(cells.value[7], model::st.state[0].budgetBalance);
  statistics::ComputeRowCells(4, false, cells);  // yields of the true areas and productions
  EXPECT_DOUBLE_EQ(cells.value[0],
                   model::st.state[-1].production[0][1] / model::st.state[-1].cropArea[0][1]);
}

TEST_F(DebriefTest, CellLabelsComeFromTheHeadingLines) {
  struct Case {
    int table;
    int cell;
    const char* label;
  };
  for (const Case& c :
       {Case{0, 0, "Maize N.farm"}, Case{0, 7, "Cotton D.estate"}, Case{5, 1, "North Labour"},
        Case{10, 8, "All Total"}, Case{17, 3, "Below 90 North"}, Case{19, 7, "Year's balance"},
        Case{21, 5, "Interest rate"}, Case{14, 1, "Delta"}}) {
    EXPECT_EQ(batch::CellLabel(c.table, c.cell), c.label) << c.table << " " << c.cell;
  }
}

TEST(CellError, IsThePrintedFigureAgainstTheTrueOne) {
  // Worked by hand: (417.7 - 416.18) / 416.18 = 0.365227 %, though the figure before rounding
  // was the truth itself; (12.5 - 12) / 12 = 4.1667 %; (-3 - -2) / |-2| = -50 %.
  struct Case {
    const char* cell;
    double truth;
    bool known;
    double percent;
  };
  const Case cases[] = {{"  417.7", 416.18, true, 0.365227}, {" 12.5%", 12.0, true, 4.16667},
                        {"  -3.0", -2.0, true, -50.0},       {"     0", 0.0, false, 0},
                        {"      ", 5.0, false, 0},           {"  n.a.", 5.0, false, 0}};
  for (const Case& c : cases) {
    batch::PublishedRow row;
    row.cells = {c.cell};
    row.truth.count = row.published.count = 1;
    row.truth.value[0] = row.published.value[0] = c.truth;
    double percent = 0;
    ASSERT_EQ(batch::CellError(row, 0, percent), c.known) << c.cell;
    if (c.known) {
      EXPECT_NEAR(percent, c.percent, 1e-5) << c.cell;
    }
  }
}

TEST(TableRowsCsv, EveryRunOfBlanksSeparatesTwoCells) {
  const std::vector<std::pair<int, std::string>> rows = {
      {3, "  2017   12.5 -0.25  "}, {12, "2018 7"}, {0, "   "}, {-1, ""}};
  EXPECT_EQ(batch::TableRowsCsv(rows),
            "table,year,cells...\n3,2017,12.5,-0.25\n12,2018,7\n0\n-1\n");
  EXPECT_EQ(batch::TableRowsCsv({}), "table,year,cells...\n");
}

TEST(Quantile, InterpolatesBetweenTheClosestRanks) {
  struct Case {
    std::vector<double> values;
    double q;
    double expected;
  };
  for (Case c : {Case{{}, 0.5, 0.0}, Case{{7}, 0.95, 7.0}, Case{{5, 1, 4, 2, 3}, 0.5, 3.0},
                 Case{{0, 10}, 0.25, 2.5}, Case{{3, 1, 2}, 0.0, 1.0}, Case{{3, 1, 2}, 1.0, 3.0}}) {
    EXPECT_DOUBLE_EQ(batch::Quantile(c.values, c.q), c.expected) << c.q;
  }
}

TEST(Quantile, TakesTheRanksOfTheSortedValuesFromAnyOrderWithTies) {
  // Sorted: 1 1 3 3 5 7 9.
  const std::vector<double> seeds = {9, 1, 1, 5, 3, 7, 3};
  for (const auto& [q, expected] :
       {std::pair{0.05, 1.0}, std::pair{0.5, 3.0}, std::pair{0.95, 8.4}, std::pair{0.6, 4.2}}) {
    std::vector<double> values = seeds;
    EXPECT_DOUBLE_EQ(batch::Quantile(values, q), expected) << q;
  }
}

// The three bands at once are bit for bit the three quantiles taken one by one, for every count
// of seeds from one to a few dozen and a thousand, with many ties and values of both signs.
TEST(Quantile, TheThreeBandsAtOnceAreTheQuantilesOneByOne) {
  std::vector<size_t> counts;
  for (size_t n = 1; n <= 45; ++n) counts.push_back(n);
  counts.push_back(1000);
  uint32_t bits = 12345;
  auto next = [&bits] {
    bits = bits * 1103515245u + 12345u;
    return static_cast<double>(static_cast<int>((bits >> 16) % 21) - 10) * 0.5;
  };
  for (const size_t n : counts) {
    std::vector<double> seeds(n);
    for (double& v : seeds) v = next();
    double p05 = 0, p50 = 0, p95 = 0;
    std::vector<double> together = seeds;
    batch::BandOf(together, p05, p50, p95);
    for (const auto& [q, got] : {std::pair{0.05, p05}, std::pair{0.5, p50}, std::pair{0.95, p95}}) {
      std::vector<double> alone = seeds;
      const double want = batch::Quantile(alone, q);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
          << n << " seeds, q " << q << ": " << got << " against " << want;
    }
  }
}

TEST(SeedBands, CountSeedsThatStopAndLeaveThemOutOfLaterYears) {
  std::vector<batch::SeedRun> runs(3);
  for (int s = 0; s < 3; ++s) {
    runs[s].seed = s + 1;
    for (int y = 0; y < 3; ++y) {
      if (s == 1 && y == 1) break;  // seed 2 stops in the second year
      batch::Indicators values{};
      values[8] = 10.0 * (s + 1) + y;
      runs[s].years.push_back(values);
      runs[s].refusedRows.push_back(s == 2 ? 1 : 0);
    }
  }
  runs[1].failure = "year 2001 could not be solved";
  const batch::SeedBands bands = batch::BandsOf(runs, 2000, 3);
  EXPECT_EQ(bands.years, (std::vector<uint16_t>{2000, 2001, 2002}));
  EXPECT_EQ(bands.played, (std::vector<int>{3, 2, 2}));
  EXPECT_EQ(bands.failed, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(bands.refused, (std::vector<int>{1, 1, 1}));
  EXPECT_DOUBLE_EQ(bands.p50[0][8], 20.0);
  EXPECT_DOUBLE_EQ(bands.p50[1][8], 21.0);  // seeds 1 and 3: 11 and 31
}

TEST_F(DebriefTest, PlainWordsSayBetterOrWorseByTheSenseOfEachIndicator) {
  batch::BeginRunLog(log_);
  batch::PlayedYear year;
  year.year = static_cast<uint16_t>(log_.baseYear + 1);
  year.indicators = log_.base;
  year.indicators[0] += 5;     // more of group 0 short of food
  year.indicators[8] += 10;    // a better budget balance
  year.indicators[10] -= 10;   // fewer reserves
  year.indicators[11] *= 1.2;  // dearer maize in the north
  log_.years.push_back(year);
  batch::DebriefInput input;
  input.run = &log_;
  std::string words;
  for (const auto& [name, text] : batch::DebriefCsv(input)) {
    if (name == "words.csv") words = text;
  }
  const auto verdictOf = [&words](const std::string& key) {
    std::istringstream lines(words);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind(key + ",", 0) != 0) continue;
      for (const char* v : {",better,", ",worse,", ",higher,", ",lower,", ",unchanged,"}) {
        if (line.find(v) != std::string::npos) return std::string(v);
      }
    }
    return std::string("none");
  };
  EXPECT_EQ(verdictOf("nutritionShortfallA[0]"), ",worse,");
  EXPECT_EQ(verdictOf("nutritionShortfallA[1]"), ",unchanged,");
  EXPECT_EQ(verdictOf("budgetBalance"), ",better,");
  EXPECT_EQ(verdictOf("foreignReserves"), ",worse,");
  EXPECT_EQ(verdictOf("marketPrice[0][0]"), ",higher,");
}

// The change of a balance, which crosses and sits near zero, is given in its units alone; a
// price's also in percent of the price it started from.
TEST_F(DebriefTest, PlainWordsGiveAPercentOnlyForPrices) {
  struct Case {
    int indicator;
    double before, after;
    const char* says;
  };
  const Case cases[] = {
      {8, -17.2, 38.1, "better, up by 55.3."},  // a budget that crosses zero
      {10, 5.0, 30.0, "better, up by 25.0."},   // reserves just above zero
      {9, -3961.1, -3850.6, "better, up by 110.5."},  {11, 1.0, 1.2, "up by 0.20 (20 %): dearer"},
      {13, 1.5, 1.2, "down by 0.30 (20 %): cheaper"},
  };
  for (const Case& c : cases) {
    batch::BeginRunLog(log_);
    log_.base[c.indicator] = c.before;
    batch::PlayedYear year;
    year.year = static_cast<uint16_t>(log_.baseYear + 1);
    year.indicators = log_.base;
    year.indicators[c.indicator] = c.after;
    log_.years = {year};
    std::string verdict;
    double change = 0;
    const std::string text = batch::PlainWords(log_, c.indicator, verdict, change);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find('%') == std::string::npos, c.indicator < 11) << text;
  }
}

// decisions.csv is a decisions file: its columns are the typed cells, and a decision read back
// from a saved run's six-byte reals is written as it was typed.
TEST_F(DebriefTest, TheDecisionsCsvGivesTheTypedCellsAsTyped) {
  batch::BeginRunLog(log_);
  batch::PlayedYear year;
  year.year = static_cast<uint16_t>(log_.baseYear + 1);
  // The status quo of the two grids, rows 1..7 and 1..8.
  const double first[] = {62, 64, 40, 1.25, 3.5, 0.75, 80};
  const double second[] = {32, 22, 32, 135, 1.05, 1.05, 0.95, 0};
  for (int row = 1; row <= 7; ++row) year.first[row] = first[row - 1];
  for (int row = 1; row <= 8; ++row) year.second[row] = second[row - 1];
  year.first[8] = 166;  // the total of rows 1-3: computed, not a column
  uint8_t bytes[6];
  storage::EncodeReal48(1.05, bytes);
  year.second[5] = storage::DecodeReal48(bytes);  // as a saved run's record gives it back
  ASSERT_NE(year.second[5], 1.05);
  year.second[6] = 0.333333;
  year.second[9] = 197;  // the stock left over: computed, not a column
  log_.years = {year};
  batch::DebriefInput input;
  input.run = &log_;
  std::string csv;
  for (const auto& [name, text] : batch::DebriefCsv(input)) {
    if (name == "decisions.csv") csv = text;
  }
  std::vector<batch::YearDecisions> again;
  std::string error;
  ASSERT_TRUE(batch::ParseDecisions(csv, again, error)) << error << "\n" << csv;
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(csv.find(",1.05,0.333333,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("197"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("166"), std::string::npos) << csv;
  EXPECT_EQ(again[0].first[1], year.first[1]);
  EXPECT_EQ(again[0].second[5], 1.05);
  EXPECT_EQ(again[0].second[8], year.second[8]);
}

}  // namespace

namespace {

// A saved run keeps its years as records and its tables' last rows: the debrief rebuilds the
// true twin of each row from the records alone, equal to the twin taken while the run played.
TEST_F(DebriefTest, TheRecordsOfARunRebuildTheTrueTwinsOfTheRowsItHolds) {
  std::vector<storage::YearRecord> records;
  PlayLogged(5, &records);
  const auto live = model::st.state;
  batch::RunLog read;
  batch::LogRecordedYears(read, records);
  EXPECT_EQ(model::st.state[-2].marketPrice[0][1], live[-2].marketPrice[0][1]);  // state restored
  ASSERT_EQ(read.years.size(), 5u);
  for (size_t y = 0; y < 5; ++y) {
    EXPECT_EQ(read.years[y].year, batch::YearOfRecord(records[0]) + y);
    EXPECT_EQ(read.years[y].indicators[9], batch::SliceOfRecord(records[y]).governmentCash);
  }
  EXPECT_NEAR(read.years.back().indicators[10], live[0].foreignReserves, 1e-9);
  ASSERT_FALSE(read.rows.empty());
  int matched = 0;
  for (const batch::PublishedRow& row : read.rows) {
    const batch::PublishedRow* played = nullptr;
    for (const batch::PublishedRow& p : log_.rows) {
      if (p.table == row.table && p.label == row.label && p.publishedIn == row.publishedIn) {
        played = &p;
      }
    }
    ASSERT_NE(played, nullptr) << row.table << " " << row.label;
    ASSERT_EQ(played->truth.count, row.truth.count);
    for (int i = 0; i < row.truth.count; ++i) {
      // Records keep reals as Real48: the twins agree to its precision.
      EXPECT_NEAR(row.truth.value[i], played->truth.value[i],
                  1e-9 * std::max(1.0, std::fabs(played->truth.value[i])))
          << "table " << row.table << " row " << row.label << " cell " << i;
      EXPECT_EQ(row.cells[i], played->cells[i]) << "table " << row.table << " cell " << i;
    }
    ++matched;
  }
  EXPECT_GE(matched, 40);
  // Every group bought in the first year was published from it or later.
  EXPECT_FALSE(read.years.front().bought.empty());
}

}  // namespace
