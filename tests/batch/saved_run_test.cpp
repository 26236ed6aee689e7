// The batch runner with saved runs of the shipped economy: a run saved between the two stages
// of a year goes on with that year's second stage, as the game's load screen lets a player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "batch/saved_run_log.h"
#include "batch/sim_run.h"
#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "rules/run.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "storage/year_record.h"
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
  EXPECT_EQ(platform::ReadBinaryFile(storage::kRunHistoryFile), saved);
  year.first[1] = allocated + 77;
  const batch::YearReport report = batch::PlayYear(&year);
  ASSERT_EQ(report.outcome, batch::YearOutcome::kPlayed);
  EXPECT_EQ(report.year, savedYear);
  EXPECT_EQ(model::st.state[0].inputAllocation[1], allocated);
  EXPECT_FALSE(model::st.firstRunDone);
  EXPECT_EQ(model::FirstRunDoneText(), "NO");
  EXPECT_EQ(platform::FileLength(storage::kRunHistoryFile),
            static_cast<long>(saved.size()) + storage::kYearRecordSize);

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

}  // namespace
