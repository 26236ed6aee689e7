// Seeds played by workers over the shipped economy: the state after start-up put back from its
// copy plays as the state itself, and a seed that ends its worker in a floating-point trap
// stops alone, with the same results for any number of workers.
#include "batch/seeds.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <string>
#include <vector>

#include "batch/program_state.h"
#include "batch/sim_run.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/fresh_program.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

template <typename T>
std::vector<uint8_t> BytesOf(const T& value) {
  const auto* at = reinterpret_cast<const uint8_t*>(&value);
  return std::vector<uint8_t>(at, at + sizeof value);
}

// Two runs of a seed alike to the bit.
void ExpectSameRun(const batch::SeedRun& a, const batch::SeedRun& b) {
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.failure, b.failure) << "seed " << a.seed;
  EXPECT_EQ(a.failedYear, b.failedYear) << "seed " << a.seed;
  EXPECT_EQ(a.refusedRows, b.refusedRows) << "seed " << a.seed;
  ASSERT_EQ(a.years.size(), b.years.size()) << "seed " << a.seed;
  for (size_t y = 0; y < a.years.size(); ++y) {
    EXPECT_EQ(BytesOf(a.years[y]), BytesOf(b.years[y])) << "seed " << a.seed << " year " << y;
  }
}

// One seed played in this process from the current state, as a worker plays it.
batch::SeedRun PlayedHere(const batch::RunPlan& plan, long seed) {
  batch::SeedRun run;
  run.seed = seed;
  batch::Play play;
  play.plan = plan;
  play.seedRun = &run;
  play.quiet = true;
  play.writeRecords = false;
  std::string why;
  batch::UseSeed(seed);
  if (batch::PlayYears(play, why) != 0) run.failure = why;
  return run;
}

class BatchSeeds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
    batch::StartGame();
  }
  testing_support::ScratchWorkDir dir_;
};

TEST_F(BatchSeeds, TheStatePutBackIsTheStateAfterStartUpAndPlaysAsIt) {
  const batch::ProgramState start = batch::TakeProgramState();
  const std::string tables = batch::TablesText();
  const auto state = BytesOf(model::st.state);
  const auto grids = BytesOf(*model::st.gridText);
  const auto charts = BytesOf(*statistics::st.chartData);
  const auto labels = BytesOf(*statistics::st.seriesLabels);
  const std::string year(model::st.yearLabelShown.view());

  // Every group bought, so that the settings, the tables and the chart stores all move, and a
  // budget period passed.
  batch::RunPlan plan;
  for (int g = 1; g <= 13; ++g) plan.buy.push_back(g);
  plan.years = 7;
  const batch::SeedRun first = PlayedHere(plan, 5);
  ASSERT_EQ(first.failure, "");
  ASSERT_EQ(first.years.size(), 7u);
  ASSERT_NE(batch::TablesText(), tables);

  batch::RestoreProgramState(start);
  EXPECT_EQ(batch::TablesText(), tables);
  EXPECT_EQ(BytesOf(model::st.state), state);
  EXPECT_EQ(BytesOf(*model::st.gridText), grids);
  EXPECT_EQ(BytesOf(*statistics::st.chartData), charts);
  EXPECT_EQ(BytesOf(*statistics::st.seriesLabels), labels);
  EXPECT_EQ(model::st.yearLabelShown.view(), year);
  ExpectSameRun(PlayedHere(plan, 5), first);

  // A second seed after the first, as a worker takes them, plays as it does alone.
  batch::RestoreProgramState(start);
  const batch::SeedRun other = PlayedHere(plan, 9);
  batch::RestoreProgramState(start);
  PlayedHere(plan, 5);
  batch::RestoreProgramState(start);
  ExpectSameRun(PlayedHere(plan, 9), other);
}

TEST_F(BatchSeeds, ASeedThatTrapsEndsItsWorkerOnlyForAnyNumberOfWorkers) {
  // A policy of huge imports: the floating-point overflow comes in the third year for a few
  // seeds, and the others play all three years.
  const std::string header =
      "inputAllocation[1],inputAllocation[2],inputAllocation[3],officialBuyingPrice[0],"
      "officialBuyingPrice[2],inputPrice,importQty[0],transferLevel,officialSalesQty[0],"
      "officialSalesQty[1],officialSalesQty[2],officialSellingPrice[0][0],"
      "officialSellingPrice[0][1],officialSellingPrice[0][2],exportQty[0]\n";
  const std::string row = "62,64,40,1.25,3.5,0.75,3500000,32,22,32,135,1.05,1.05,0.95,0\n";
  std::vector<batch::YearDecisions> decisions;
  std::string error;
  ASSERT_TRUE(batch::ParseDecisions(header + row + row + row, decisions, error)) << error;
  batch::RunPlan plan;
  plan.decisions = &decisions;
  plan.years = 3;

  const batch::ProgramState start = batch::TakeProgramState();
  const std::string tables = batch::TablesText();
  constexpr long kSeeds = 40;
  platform::InstallFloatingPointTraps();  // the workers inherit them
  const std::vector<batch::SeedRun> one = batch::RunSeeds(plan, kSeeds, 1);
  const std::vector<batch::SeedRun> three = batch::RunSeeds(plan, kSeeds, 3);
  const std::vector<batch::SeedRun> eight = batch::RunSeeds(plan, kSeeds, 8);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(batch::TablesText(), tables) << "the parent played a seed";

  int trapped = 0;
  int played = 0;
  ASSERT_EQ(one.size(), static_cast<size_t>(kSeeds));
  for (long s = 0; s < kSeeds; ++s) {
    EXPECT_EQ(one[s].seed, s + 1);
    ExpectSameRun(three[s], one[s]);
    ExpectSameRun(eight[s], one[s]);
    if (one[s].failure == "Runtime error 205 (floating-point overflow)") {
      ++trapped;
      EXPECT_TRUE(one[s].years.empty());
    } else if (one[s].failure.empty()) {
      ++played;
      EXPECT_EQ(one[s].years.size(), 3u);
      // A seed played after a trapped one, by a new worker, as it plays alone from the start.
      batch::RestoreProgramState(start);
      ExpectSameRun(PlayedHere(plan, s + 1), one[s]);
    } else {
      ADD_FAILURE() << "seed " << s + 1 << ": " << one[s].failure;
    }
  }
  EXPECT_GT(trapped, 0);
  EXPECT_GT(played, 0);
}

TEST_F(BatchSeeds, BandsSharedAmongWorkersAreTheBandsMadeInOneProcess) {
  // The status quo of the shipped economy is refused in its 31st year: 35 years give seeds
  // that stop, and bands of fewer seeds after. Bands made here and by 1, 3, 5 and 8 workers.
  batch::RunPlan plan;
  plan.years = 35;
  const std::vector<batch::SeedRun> runs = batch::RunSeeds(plan, 30, 4);
  const batch::SeedBands here = batch::BandsOf(runs, 2030, 35);
  ASSERT_EQ(here.years.size(), 35u);
  EXPECT_GT(here.failed.back() + here.failed[30], 0) << "no seed stopped";
  auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
  };
  for (const int jobs : {1, 3, 5, 8}) {
    SCOPED_TRACE(jobs);
    const batch::SeedBands shared = batch::BandsOfSeeds(runs, 2030, 35, jobs);
    EXPECT_EQ(shared.years, here.years);
    EXPECT_EQ(shared.played, here.played);
    EXPECT_EQ(shared.failed, here.failed);
    EXPECT_EQ(shared.refused, here.refused);
    EXPECT_TRUE(same(shared.p05, here.p05));
    EXPECT_TRUE(same(shared.p50, here.p50));
    EXPECT_TRUE(same(shared.p95, here.p95));
  }
}

}  // namespace

namespace {

// A class key's years depend on the key and the year's number in the run alone: a class that
// plays across New Year, or a student at home a year later, meets the same weather.
TEST(BatchClassKey, TheSameKeyPlaysTheSameYearsUnderAnyCalendarYear) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
  batch::RunPlan plan;
  plan.years = 4;
  plan.buy = {1, 3};
  std::vector<batch::SeedRun> runs;
  for (int year : {2026, 2031}) {
    platform::OverrideDate(platform::Date{year, 12, 31, 4});
    testing_support::StartFreshBatchProgram();
    runs.push_back(PlayedHere(plan, 5));
  }
  platform::OverrideDate(std::nullopt);
  ASSERT_EQ(runs[0].years.size(), 4u);
  ExpectSameRun(runs[0], runs[1]);
}

}  // namespace
