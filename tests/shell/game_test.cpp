#include "shell/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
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
  // `before`: keys pressed during the start-up; with `record` every frame presented is kept.
  void Begin(const Mode& mode, std::string_view before = "", bool record = false) {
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
    platform::headless::RecordFrames(record);
    Keys(before);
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
  // Frames presented in which the pixel (x, y) has `colour`.
  static int FramesWith(int x, int y, int colour) {
    int n = 0;
    for (const auto& frame : platform::headless::Frames()) {
      n += frame[static_cast<size_t>(y) * platform::PageWidth() + x] == colour;
    }
    return n;
  }
  bool started_ = false;
};

// The title reaches the window while the files load and stays 1.5 s; a headless start-up
// never waits for it (the presenter's clock runs with the pauses only).
TEST_F(GameTest, TheTitleIsPresentedAndHeld) {
  Begin(kVgaMode, "", true);
  if (!started_) return;
  const auto& frames = platform::headless::Frames();
  ASSERT_FALSE(frames.empty());
  // The title line in red at three quarters of the height, in the frames before the menu.
  auto redTitle = [](const std::vector<uint8_t>& frame) {
    const int w = platform::PageWidth();
    for (int y = 3 * screen::maxY / 4; y < 3 * screen::maxY / 4 + 30; ++y) {
      for (int x = 0; x < w; ++x) {
        if (frame[static_cast<size_t>(y) * w + x] == 4) return true;
      }
    }
    return false;
  };
  const auto first = std::find_if(frames.begin(), frames.end(), redTitle);
  EXPECT_NE(first, frames.end()) << "no presented frame shows the title";
  EXPECT_GE(platform::headless::PausedMilliseconds(), 1500) << "held for 1.5 s";
  EXPECT_EQ(platform::GetPixel(screen::maxX / 2, 3 * screen::maxY / 4 + 10), 0)
      << "cleared once the files are loaded";
}

TEST_F(GameTest, AKeyEndsTheTitleAndIsTaken) {
  Begin(kVgaMode, "x");
  if (!started_) return;
  EXPECT_EQ(platform::headless::PendingKeys(), 0) << "the key that ended the title is taken";
  EXPECT_LT(platform::headless::PausedMilliseconds(), 1500);
}

// A run leaves a sign that it happened: its box is presented and stays 0.3 s, then goes.
TEST_F(GameTest, TheRunningBoxIsPresentedAndHeld) {
  Begin(kVgaMode);
  if (!started_) return;
  shell::menuLevel1 = 1;
  shell::menuLevel2 = 1;
  shell::menuLevel3 = 2;
  RepeatLastYear(1);
  const screen::Box box = shell::MessageBoxArea();
  const int x = box.x1 + 3, y = box.y1 + 3;  // inside the box, clear of its text
  for (int stage = 1; stage <= 2; ++stage) {
    SCOPED_TRACE(stage);
    platform::headless::RecordFrames(true);
    const int pausedBefore = platform::headless::PausedMilliseconds();
    if (stage == 1) {
      shell::RunFirstStage();
      ASSERT_TRUE(shell::firstRunDone);
      RepeatLastYear(2);
      for (int row : {2, 3, 4, 8}) GridCell(1, 2, 6, row) = "    1";
      shell::menuLevel2 = 2;
    } else {
      shell::RunSecondStage();
      ASSERT_TRUE(shell::yearCompleted);
    }
    EXPECT_GT(FramesWith(x, y, 5), 0) << "no presented frame shows the running box";
    EXPECT_GE(platform::headless::PausedMilliseconds() - pausedBefore, 300);
    EXPECT_EQ(platform::GetPixel(x, y), 0) << "the box is cleared after the run";
  }
}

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

// Every table opens with ten historical years, each a real year of the model: the lead-in of
// the base history fills the lag slots, so that no row of a lagged table shows zeros.
TEST_F(GameTest, EveryTableOpensWithTenRealYears) {
  Begin(kVgaMode);
  if (!started_) return;
  for (int t = 0; t < model::kTables; ++t) {
    const int lag = statistics::TableLag(t);
    for (int line = 1; line <= 10; ++line) {
      const std::string row((*statistics::tableLines)[t][line].view());
      std::istringstream cells(row);
      std::string year, cell;
      cells >> year;
      EXPECT_EQ(year, std::to_string(2021 + line - 1 - lag)) << "table " << t << ": " << row;
      bool allZero = true;
      int count = 0;
      while (cells >> cell) {
        ++count;
        if (std::strtod(cell.c_str(), nullptr) != 0) allZero = false;
      }
      EXPECT_GT(count, 0) << "table " << t << " line " << line;
      EXPECT_FALSE(allZero) << "table " << t << " has a row of zeros: " << row;
    }
  }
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
