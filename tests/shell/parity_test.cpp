// The game's screens and the batch runner play the same year alike: the keys of a player in
// the menus and grids, and the same decisions as numbers through batch::PlayYear, leave the
// same histout.bin and save the same run, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/sim_run.h"
#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/run.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/screen.h"
#include "shell/game.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell_fixture.h"
#include "storage/history.h"
#include "storage/state.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace shelltest;

struct SavedFiles {
  std::vector<uint8_t> history, dump, records;
};

void ResetAll() {
  storage::Reset();
  screen::Reset();
  shell::ResetShellState();
  model::Reset();
  dynamics::Reset();
  batch::Reset();
  platform::headless::Reset();
  platform::ResetKeyboard();
}

SavedFiles SaveAndRead() {
  EXPECT_TRUE(rules::SaveRun("par").done);
  storage::CloseHistoryFiles();
  return {platform::ReadBinaryFile(storage::kRunHistoryFile),
          platform::ReadBinaryFile(storage::SavedRunPath("par", ".dmp")),
          platform::ReadBinaryFile(storage::SavedRunPath("par", ".bin"))};
}

// Last year's decisions as a player would retype them: each a number of at most five typed
// characters; rows 2-4 and 8 of the second grid a unit each, within any stock.
batch::YearDecisions Decisions() {
  batch::YearDecisions year{dynamics::DecisionsInState(1, 0), dynamics::DecisionsInState(2, 0)};
  for (int row = 1; row <= 7; ++row) year.first[row] = std::round(year.first[row] * 10) / 10;
  year.first[8] = 0;
  for (int row = 1; row <= 8; ++row) year.second[row] = std::round(year.second[row] * 10) / 10;
  for (const int row : {2, 3, 4, 8}) year.second[row] = 1;
  year.second[9] = 0;
  return year;
}

// Types a grid's rows from the top, each ended by Down, and leaves the grid.
void TypeGrid(const dynamics::GridValues& values, int rows) {
  for (int row = 1; row <= rows; ++row) {
    const std::string text = rules::TypedDecisionText(values[row]);
    EXPECT_LE(text.size(), 6u) << "row " << row << " cannot be typed: " << text;
    Keys(text.substr(1));
    Down();
  }
  Esc();
}

class ParityTest : public testing_support::ScratchDirTest {
 protected:
  void TearDown() override {
    ResetAll();
    platform::OverrideDate(std::nullopt);
    ScratchDirTest::TearDown();
  }
};

// The export row within the stock, and over it: the grid refuses the row (0) and says so in
// its cell.
TEST_F(ParityTest, TheGameAndTheBatchRunnerPlayAndSaveAYearAlike) {
  platform::OverrideDate(platform::Date{2031, 5, 1, 4});
  for (const double exportQty : {1.0, 99999.0}) {
    SCOPED_TRACE(exportQty);

    // The batch runner.
    EnterNewScratchDir();
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the data files are not all shipped";
    ResetAll();
    batch::StartGame();
    batch::YearDecisions year = Decisions();
    year.second[8] = exportQty;
    ASSERT_EQ(rules::BuyStatistics({1}).at(0).outcome, rules::SettingsOutcome::kRequested);
    const batch::YearReport report = batch::PlayYear(&year);
    ASSERT_EQ(report.outcome, batch::YearOutcome::kPlayed);
    EXPECT_EQ(report.refusedRows, exportQty == 1 ? 0 : 1);
    const SavedFiles batchFiles = SaveAndRead();
    platform::CloseGraph();

    // The game: the same decisions typed in its grids and both stages run from its menus.
    EnterNewScratchDir();
    ASSERT_TRUE(testing_support::CopyShippedData());
    ResetAll();
    platform::headless::SetDisplayAvailable(true);
    shell::InitGraphics();
    shell::StartGame();
    ASSERT_EQ(Decisions().second[1], year.second[1]) << "both start from the same year";
    Enter();  // the statistics of group 1, on the settings page's first cell
    Enter();
    Enter();
    Enter();
    Esc();
    Esc();
    Esc();
    Left();  // the first grid
    Enter();
    Enter();
    Enter();
    TypeGrid(year.first, dynamics::kFirstGridTypedRows);
    Down();  // its run
    Enter();
    Esc();  // the second grid
    Down();
    Enter();
    Enter();
    TypeGrid(year.second, dynamics::kSecondGridTypedRows);
    Down();  // its run
    Enter();
    ASSERT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
    ASSERT_TRUE(rules::st.yearCompleted) << "the keys played the year";
    EXPECT_EQ(model::st.yearLabelShown.view(), "2032");
    EXPECT_TRUE(rules::st.infoChosen);
    const SavedFiles gameFiles = SaveAndRead();
    platform::CloseGraph();

    ASSERT_EQ(gameFiles.history.size(), static_cast<size_t>(storage::kYearRecordSize));
    EXPECT_EQ(gameFiles.history[storage::kStatusOffset], 4)
        << "the year was closed with the message to run its second stage";
    EXPECT_TRUE(gameFiles.history == batchFiles.history) << "histout.bin";
    EXPECT_TRUE(gameFiles.records == batchFiles.records) << "the saved records";
    ASSERT_EQ(gameFiles.dump.size(), batchFiles.dump.size());
    int differ = 0;
    for (size_t i = 0; i < gameFiles.dump.size(); ++i)
      differ += gameFiles.dump[i] != batchFiles.dump[i];
    EXPECT_EQ(differ, 0) << "bytes of the saved dump differ";
  }
}

}  // namespace
