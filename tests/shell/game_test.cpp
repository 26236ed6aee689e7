#include "shell/game.h"

#include <gtest/gtest.h>

#include <string>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/startup.h"
#include "shell/year_run.h"
#include "shell_fixture.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "tests/storage/game_dir.h"

namespace {

using namespace shelltest;
using model::GridCell;

// The shipped data in a scratch game directory, and the game started on a page of `mode` as
// far as the main menu.
class GameTest : public ::testing::Test {
 protected:
  void Begin(const Mode& mode) {
    EnterScratchDir("shell-test-shipped-game");
    platform::RemoveFile("histout.bin");
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the data files are not all shipped";
    shell::ResetShellState();
    shell::ResetMenuState();
    model::ResetState();
    platform::OverrideDate(platform::Date{2031, 5, 1, 4});
    platform::headless::Reset();
    platform::ResetKeyboard();
    platform::headless::SetDisplayAvailable(true);
    if (mode.driver == platform::kVga) {
      shell::InitGraphics();  // detection gives VGA
    } else {
      shell::InitGraphics();
      platform::CloseGraph();
      OpenMode(mode.driver, mode.mode);
    }
    shell::StartGame();
    started_ = true;
  }
  void TearDown() override {
    if (!started_) return;
    storage::CloseHistoryFiles();
    platform::CloseGraph();
    screen::FreeTextResources();
    shell::ResetShellState();
    shell::ResetMenuState();
    model::ResetState();
    dynamics::ResetParameters();
    platform::OverrideDate(std::nullopt);
    platform::headless::Reset();
    platform::ResetKeyboard();
    if (chdir(KORANDEL_BINARY_DIR) != 0) ADD_FAILURE() << "cannot leave the game directory";
  }
  // Last year's decisions again in the current column of grid `page`.
  static void RepeatLastYear(int page) {
    for (int row = 1; row <= 9; ++row) {
      GridCell(1, page, 6, row) = GridCell(1, page, 5, row);
    }
  }
  bool started_ = false;
};

TEST_F(GameTest, StartUpFillsTheGridsAndTheMarks) {
  Begin(kVgaMode);
  if (!started_) return;
  EXPECT_EQ(model::yearLabelShown.view(), "2031");
  EXPECT_EQ(model::yearLabels[1].view(), "2027");
  EXPECT_TRUE(model::yearLabels[10].empty());
  EXPECT_EQ(shell::menuTextStyle, (screen::TextStyle{1, 11, 23, 26}));
  EXPECT_NE(shell::gridTextStyle, (screen::TextStyle{0, 0, 0, 0}));
  EXPECT_EQ(model::markA.view(), (" " + screen::HeadingText(36).str() + " ").substr(0, 5));
  EXPECT_EQ(model::markB.view(), (" " + screen::HeadingText(37).str() + " ").substr(0, 5));
  for (int g = 1; g <= 13; ++g)
    EXPECT_EQ(statistics::groupStatus[g].view(), screen::HeadingText(41));
  for (int t = 0; t <= 22; ++t) EXPECT_TRUE(statistics::tableOn[t]);
  const std::string budget = platform::FormatReal(dynamics::commonParam, 7, 0);
  EXPECT_EQ(GridCell(2, 1, 2, 9).view(), budget);
  EXPECT_EQ(GridCell(2, 2, 2, 8).view(), budget);
  EXPECT_EQ(GridCell(2, 1, 2, 2).view(), platform::FormatReal(dynamics::groupParam[0], 7, 0));
  EXPECT_EQ(GridCell(2, 2, 2, 7).view(), platform::FormatReal(dynamics::groupParam[12], 7, 0));
  EXPECT_EQ(GridCell(2, 2, 2, 1).view(), screen::HeadingText(35).view().substr(0, 15));
  for (int c = 2; c <= 5; ++c) EXPECT_FALSE(GridCell(1, 1, c, 1).empty()) << "history " << c;
  EXPECT_EQ(platform::GetPixel(screen::maxX / 2, screen::maxY / 2), 0) << "below the title";
}

TEST_F(GameTest, CgaMenusUseTheBitmapFont) {
  Begin(kCgaMode);
  if (!started_) return;
  EXPECT_EQ(shell::menuTextStyle, (screen::TextStyle{0, 1, 1, 1}));
}

TEST_F(GameTest, AYearInTwoStages) {
  Begin(kVgaMode);
  if (!started_) return;
  shell::menuLevel1 = 1;
  shell::menuLevel3 = 2;
  RepeatLastYear(1);
  GridCell(1, 1, 6, 7) = "";  // rows 7 and 8 may stay empty
  GridCell(1, 1, 6, 8) = "";
  shell::menuLevel2 = 1;
  shell::RunFirstStage();
  ASSERT_TRUE(shell::firstRunDone);
  EXPECT_EQ(model::firstRunDoneText.view(), "YES");
  EXPECT_TRUE(shell::firstGridTouched);
  EXPECT_EQ(Beeps(), 0);
  const double stock = model::state[0].officialStock[0][0] + model::state[0].officialStock[0][1] +
                       model::state[0].officialStock[0][2];
  EXPECT_EQ(GridCell(1, 2, 6, 9).view(), platform::FormatReal(stock, 5, 0));

  RepeatLastYear(2);
  for (int row : {2, 3, 4, 8}) GridCell(1, 2, 6, row) = "    1";
  shell::menuLevel2 = 2;
  shell::UpdateStockRemainder(2);
  const std::string typed = GridCell(1, 2, 6, 1).str();
  shell::RunSecondStage();
  EXPECT_FALSE(shell::firstRunDone);
  EXPECT_TRUE(shell::yearCompleted);
  EXPECT_EQ(model::firstRunDoneText.view(), "NO");
  EXPECT_EQ(model::yearLabelShown.view(), "2032");
  EXPECT_EQ(model::blockYear, 2);
  EXPECT_EQ(GridCell(1, 2, 5, 1).view(), typed) << "this year's column became history";
  EXPECT_TRUE(GridCell(1, 2, 6, 1).empty());
  EXPECT_EQ(platform::ReadBinaryFile("histout.bin").size() % 2829, 0u);
  EXPECT_GE(platform::ReadBinaryFile("histout.bin").size(), 2829u);
  EXPECT_EQ(Beeps(), 0);
}

}  // namespace
