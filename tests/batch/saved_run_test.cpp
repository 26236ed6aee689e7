// The batch runner with saved runs of the shipped economy: a run saved between the two stages
// of a year goes on with that year's second stage, as the game's load screen lets a player,
// and a run saved and loaded goes on as it would have gone on without the break.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/play.h"
#include "batch/saved_run_log.h"
#include "batch/seeds.h"
#include "batch/sim_run.h"
#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "rules/run.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/screen.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "storage/state.h"
#include "storage/year_record.h"
#include "tests/support/fresh_program.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(BatchSavedRun, ARunSavedAfterTheFirstStagePlaysOnlyTheSecond) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
  batch::StartGame();
  ASSERT_EQ(batch::PlayYear(nullptr).outcome, batch::YearOutcome::kPlayed);

  // The first stage of the next year, as the game's first-stage run does, then the save.
  batch::YearDecisions year{dynamics::DecisionsInState(1, -1), dynamics::DecisionsInState(2, -1)};
  dynamics::ApplyFirstStageDecisions(year.first);
  dynamics::SupplyStep(model::st.yearLabelShown, false);
  dynamics::SetStockAvailable();
  statistics::PublishTables(0);
  model::st.firstRunDone = true;
  const double allocated = model::st.state[0].inputAllocation[1];
  const uint16_t savedYear = model::st.currentYear;
  ASSERT_TRUE(rules::SaveRun("mid").done);
  const std::vector<uint8_t> saved = platform::ReadBinaryFile("runs/mid.bin");

  // Another first stage is typed, then the run is loaded: its first stage stands.
  model::st.firstRunDone = false;
  ASSERT_TRUE(rules::LoadRun("mid").done);
  EXPECT_TRUE(model::st.firstRunDone);
  year.first[1] = allocated + 77;
  const batch::YearReport report = batch::PlayYear(&year);
  ASSERT_EQ(report.outcome, batch::YearOutcome::kPlayed);
  EXPECT_EQ(report.year, savedYear);
  EXPECT_EQ(model::st.state[0].inputAllocation[1], allocated);
  EXPECT_FALSE(model::st.firstRunDone);
  EXPECT_EQ(model::FirstRunDoneText(), "NO");
  // histout.bin: the records loaded, their snapshot included, and the year finished.
  std::vector<uint8_t> history = platform::ReadBinaryFile(storage::kRunHistoryFile);
  ASSERT_EQ(history.size(), saved.size() + storage::kYearRecordSize);
  history.resize(saved.size());
  EXPECT_EQ(history, saved);

  // The next year plays both stages again.
  year.first[1] = allocated + 1;
  ASSERT_EQ(batch::PlayYear(&year).outcome, batch::YearOutcome::kPlayed);
  EXPECT_EQ(model::st.state[0].inputAllocation[1], allocated + 1);
  storage::CloseHistoryFiles();
  for (const std::string& f : platform::FindFiles("runs", "*")) {
    platform::RemoveFile(platform::JoinPath("runs", f));
  }
  rmdir("runs");
}

// A dump and records of two different saves are not read as one run.
TEST(BatchSavedRun, ADumpAndRecordsOfTwoRunsAreRefused) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
  batch::StartGame();
  ASSERT_TRUE(rules::SaveRun("one").done);
  ASSERT_EQ(batch::PlayYear(nullptr).outcome, batch::YearOutcome::kPlayed);
  ASSERT_EQ(batch::PlayYear(nullptr).outcome, batch::YearOutcome::kPlayed);
  ASSERT_TRUE(rules::SaveRun("two").done);
  platform::CopyFile("runs/two.bin", "runs/one.bin");
  batch::SavedRunFiles files;
  std::string error;
  ASSERT_TRUE(batch::ReadSavedRunFiles("one", files, error)) << error;
  EXPECT_FALSE(batch::CheckSavedRunDump(files, error));
  EXPECT_NE(error.find("the saved run one is damaged: its .dmp and .bin are of two different runs"),
            std::string::npos)
      << error;
  EXPECT_FALSE(rules::LoadRun("one").done);
  storage::CloseHistoryFiles();
  for (const std::string& f : platform::FindFiles("runs", "*")) {
    platform::RemoveFile(platform::JoinPath("runs", f));
  }
  rmdir("runs");
}

// A new program from start-up, as each korandel-sim command starts.
void FreshGame() {
  testing_support::StartFreshBatchProgram();
}

// `years` years of the status quo with statistics groups 1 and 3 bought, as
// `korandel-sim --years N --buy 1,3` plays them from the state it has.
void PlayStatusQuo(long years) {
  batch::Play play;
  play.plan.buy = {1, 3};
  play.plan.years = years;
  play.quiet = true;
  std::string why;
  ASSERT_EQ(batch::PlayYears(play, why), 0) << why;
}

// The next year's first stage as PlayYears would run it: the groups bought, the decisions of
// the year before.
void RunFirstStageOfNextYear() {
  rules::BuyStatistics({1, 3});
  ASSERT_EQ(rules::RunFirstStage(batch::DecisionsOfLastYear().first).check, rules::Check::kNone);
}

std::vector<std::vector<uint8_t>> RecordsOf(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> records;
  for (size_t at = 0; at + storage::kYearRecordSize <= file.size(); at += storage::kYearRecordSize)
    records.emplace_back(file.begin() + at, file.begin() + at + storage::kYearRecordSize);
  return records;
}

// Where a run is saved and loaded again.
struct Cut {
  long yearsBefore;  // years played before the save
  bool firstStage;   // the next year's first stage run before the save
};

struct Breaks {
  const char* what;
  std::vector<Cut> cuts;  // in order: each load plays on to the next save
  long seed;              // 0: the repeatable mode of the shipped run options; else class key K
};

TEST(BatchSavedRun, ALoadedRunGoesOnAsTheRunWithoutTheBreak) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the shipped data is not in data/";
  constexpr long kYears = 4;
  const Breaks cases[] = {
      {"at the start", {{0, false}}, 0},
      {"after year 1", {{1, false}}, 0},
      {"after year 3", {{3, false}}, 0},
      {"between the stages of year 2", {{1, true}}, 0},
      // A class's run: saved at the end of every lesson, loaded at the start of the next.
      {"after years 1, 2 and 3", {{1, false}, {2, false}, {3, false}}, 0},
      {"at the start, then after year 2", {{0, false}, {2, false}}, 0},
      {"twice at the start, then after year 1 twice",
       {{0, false}, {0, false}, {1, false}, {1, false}},
       0},
      {"between the stages of year 2, then after it", {{1, true}, {2, false}}, 0},
      {"between the stages of year 2 twice, then of year 3", {{1, true}, {1, true}, {2, true}}, 0},
      {"after year 1, then between the stages of year 4", {{1, false}, {3, true}}, 0},
      {"at the start, seed 7", {{0, false}}, 7},
      {"after year 1, seed 7", {{1, false}}, 7},
      {"after year 3, seed 7", {{3, false}}, 7},
      {"between the stages of year 2, seed 7", {{1, true}}, 7},
      {"after years 1 and 2, seed 7", {{1, false}, {2, false}}, 7},
  };
  for (const Breaks& run : cases) {
    SCOPED_TRACE(run.what);
    // The run played straight through.
    FreshGame();
    if (run.seed != 0) batch::UseSeed(run.seed);
    PlayStatusQuo(kYears);
    const auto straight = RecordsOf(platform::ReadBinaryFile(storage::kRunHistoryFile));
    ASSERT_EQ(straight.size(), static_cast<size_t>(kYears));

    // The same run up to each break, saved, and loaded by a new program.
    FreshGame();
    if (run.seed != 0) batch::UseSeed(run.seed);
    long played = 0;  // whole years played so far
    bool midYear = false;
    for (const Cut& cut : run.cuts) {
      if (midYear && cut.yearsBefore > played) {
        // The year loaded between its stages is finished first.
        PlayStatusQuo(1);
        ++played;
        midYear = false;
      }
      PlayStatusQuo(cut.yearsBefore - played);
      played = cut.yearsBefore;
      if (cut.firstStage && !midYear) RunFirstStageOfNextYear();
      midYear = cut.firstStage;
      const auto lags = model::st.state;
      const uint16_t year = model::st.currentYear;
      ASSERT_TRUE(rules::SaveRun("br1").done);

      // Every lag slot exactly as the run had it (the run keeps its state at the precision of
      // the files), each year in one slot.
      FreshGame();
      ASSERT_TRUE(rules::LoadRun("br1").done);
      EXPECT_EQ(model::st.currentYear, year);
      EXPECT_EQ(model::st.firstRunDone, cut.firstStage);
      for (int lag = -4; lag <= 0; ++lag) {
        for (int i = 0; i < model::kRealsPerSlice; ++i) {
          ASSERT_EQ(model::Reals(model::st.state[lag])[i], model::Reals(lags[lag])[i])
              << "slot " << lag << ", value " << i << ", loaded at year " << cut.yearsBefore;
        }
      }
      // The saved run keeps its class key: the new program's options have none.
      EXPECT_EQ(dynamics::st.classKey, static_cast<uint32_t>(run.seed));
    }
    PlayStatusQuo(kYears - played);
    auto loaded = RecordsOf(platform::ReadBinaryFile(storage::kRunHistoryFile));
    ASSERT_EQ(loaded.size(), straight.size() + run.cuts.size());
    // The snapshots taken at saving: a loaded run's histout.bin holds the records it was loaded
    // from, the last its snapshot, and each save adds one.
    std::vector<bool> snapshot(loaded.size(), false);
    for (size_t i = 0; i < run.cuts.size(); ++i) snapshot[run.cuts[i].yearsBefore + i] = true;
    // A year loaded between its stages closes with message 4, the second stage's, as the run
    // played straight through: the loaded cells show the period's statistics chosen.
    size_t y = 0;
    for (size_t r = 0; r < loaded.size(); ++r) {
      if (snapshot[r]) continue;
      SCOPED_TRACE("year record " + std::to_string(y + 1));
      ASSERT_LT(y, straight.size());
      // The switches and the year to the byte.
      EXPECT_TRUE(std::equal(straight[y].begin() + storage::kTableOnOffset,
                             straight[y].begin() + storage::kStatusOffset,
                             loaded[r].begin() + storage::kTableOnOffset));
      EXPECT_EQ(straight[y][storage::kStatusOffset], 4);
      EXPECT_EQ(loaded[r][storage::kStatusOffset], 4);
      EXPECT_EQ(loaded[r][storage::kStatusOffset + 1], 0);
      // Every value to the byte: the breaks change nothing that follows.
      EXPECT_TRUE(std::equal(straight[y].begin(), straight[y].begin() + storage::kTableOnOffset,
                             loaded[r].begin()))
          << "first value that differs: "
          << std::mismatch(straight[y].begin(), straight[y].begin() + storage::kTableOnOffset,
                           loaded[r].begin())
                     .first -
                 straight[y].begin();
      ++y;
    }
    EXPECT_EQ(y, straight.size());
    storage::CloseHistoryFiles();
  }
  for (const std::string& f : platform::FindFiles("runs", "*")) {
    platform::RemoveFile(platform::JoinPath("runs", f));
  }
  rmdir("runs");
}

}  // namespace
