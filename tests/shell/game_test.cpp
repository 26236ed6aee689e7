#include "shell/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dynamics/parameters.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/screen_help.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/main_menu.h"
#include "shell/message_box.h"
#include "shell/startup.h"
#include "shell/year_run.h"
#include "shell_fixture.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/state.h"
#include "tests/support/game_files.h"

namespace {

using namespace shelltest;
using model::GridCell;

// The shipped data in a scratch game directory, and the game started on a page of `mode` as
// far as the main menu.
class GameTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {}
  // `before`: keys pressed during the start-up; with `record` every frame presented is kept.
  void Begin(const Mode& mode, std::string_view before = "", bool record = false) {
    Prepare(mode, before, record);
    if (!started_) return;
    shell::StartGame();
  }
  // As Begin, up to the start of the game.
  void Prepare(const Mode& mode, std::string_view before = "", bool record = false) {
    EnterNewScratchDir();
    if (!testing_support::CopyShippedData()) GTEST_SKIP() << "the data files are not all shipped";
    screen::Reset();
    shell::ResetShellState();
    model::Reset();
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
    started_ = true;
  }
  void TearDown() override {
    if (!started_) return ScratchDirTest::TearDown();
    storage::Reset();
    platform::CloseGraph();
    screen::Reset();
    shell::ResetShellState();
    model::Reset();
    dynamics::Reset();
    platform::OverrideDate(std::nullopt);
    platform::headless::Reset();
    platform::ResetKeyboard();
    ScratchDirTest::TearDown();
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
    for (int y = 3 * screen::st.maxY / 4; y < 3 * screen::st.maxY / 4 + 30; ++y) {
      for (int x = 0; x < w; ++x) {
        if (frame[static_cast<size_t>(y) * w + x] == 4) return true;
      }
    }
    return false;
  };
  const auto first = std::find_if(frames.begin(), frames.end(), redTitle);
  EXPECT_NE(first, frames.end()) << "no presented frame shows the title";
  EXPECT_GE(platform::headless::PausedMilliseconds(), 1500) << "held for 1.5 s";
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 2, 3 * screen::st.maxY / 4 + 10), 0)
      << "cleared once the files are loaded";
}

TEST_F(GameTest, AKeyEndsTheTitleAndIsTaken) {
  Begin(kVgaMode, "x");
  if (!started_) return;
  EXPECT_EQ(platform::headless::PendingKeys(), 0) << "the key that ended the title is taken";
  EXPECT_LT(platform::headless::PausedMilliseconds(), 1500);
}

// Pixels of `colour` in rows y1..y2 of a frame.
int CountInRows(const std::vector<uint8_t>& frame, int y1, int y2, int colour) {
  const size_t w = platform::PageWidth();
  return static_cast<int>(std::count(frame.begin() + y1 * w, frame.begin() + (y2 + 1) * w, colour));
}

// The title shows the class key and the scenario that destin.txt and scenario.txt put in force,
// in yellow below the credits, while the files load.
TEST_F(GameTest, TheTitleShowsTheClassKeyAndTheScenario) {
  Prepare(kVgaMode, "", true);
  if (!started_) return;
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile("destin.txt");
  std::string options(bytes.begin(), bytes.end());
  const size_t line2 = options.find('\n') + 1;
  options.replace(line2, options.find('\n', line2) - line2, "class 5");
  platform::WriteTextFile("destin.txt", options);
  platform::WriteTextFile("scenario.txt", "title: Dry\nyear 3: naturalInput * 0.6\n");
  shell::StartGame();
  EXPECT_EQ(dynamics::st.classKey, 5u);
  EXPECT_EQ(dynamics::st.scenario.title, "Dry");
  const int maxY = screen::st.maxY;
  int keyShown = 0, titleShown = 0;
  for (const auto& frame : platform::headless::Frames()) {
    keyShown = std::max(keyShown, CountInRows(frame, 10 * maxY / 16, 11 * maxY / 16 - 1, 14));
    titleShown = std::max(titleShown, CountInRows(frame, 11 * maxY / 16, 3 * maxY / 4 - 1, 14));
  }
  EXPECT_GT(keyShown, 20) << "no frame shows the class key";
  EXPECT_GT(titleShown, 20) << "no frame shows the scenario";
}

// A bad line of scenario.txt is shown in a box on the title until a key, and the start-up ends
// with run-time error 106 before the history files are opened.
TEST_F(GameTest, ABadScenarioFileEndsTheStartUpAfterItsBox) {
  Prepare(kVgaMode, "x", true);
  if (!started_) return;
  platform::WriteTextFile("scenario.txt", "title: t\n\nyear 0: naturalInput * 0.6\n");
  EXPECT_EQ(testing_support::ErrorCodeOf([] { shell::StartGame(); }),
            platform::kInvalidNumericFormat);
  EXPECT_EQ(platform::headless::PendingKeys(), 0) << "the box waits for a key";
  ASSERT_FALSE(platform::headless::Frames().empty());
  const std::vector<uint8_t>& last = platform::headless::Frames().back();
  EXPECT_GT(CountInRows(last, screen::st.maxY / 2 - 10, screen::st.maxY / 2 + 10, 4), 1000)
      << "no red box in the middle of the screen";
  EXPECT_FALSE(platform::FileExists("histout.bin")) << "the run's history was opened";
  EXPECT_TRUE(dynamics::st.scenario.Empty());
}

// A run leaves a sign that it happened: its box is presented and stays 0.3 s, then goes.
TEST_F(GameTest, TheRunningBoxIsPresentedAndHeld) {
  Begin(kVgaMode);
  if (!started_) return;
  shell::st.menuLevel1 = 1;
  shell::st.menuLevel2 = 1;
  shell::st.menuLevel3 = 2;
  RepeatLastYear(1);
  const screen::Box box = shell::MessageBoxArea();
  const int x = box.x1 + 3, y = box.y1 + 3;  // inside the box, clear of its text
  for (int stage = 1; stage <= 2; ++stage) {
    SCOPED_TRACE(stage);
    platform::headless::RecordFrames(true);
    const int pausedBefore = platform::headless::PausedMilliseconds();
    if (stage == 1) {
      shell::RunFirstStage();
      ASSERT_TRUE(model::st.firstRunDone);
      RepeatLastYear(2);
      for (int row : {2, 3, 4, 8}) GridCell(1, 2, 6, row) = "    1";
      shell::st.menuLevel2 = 2;
    } else {
      shell::RunSecondStage();
      ASSERT_TRUE(rules::st.yearCompleted);
    }
    EXPECT_GT(FramesWith(x, y, 5), 0) << "no presented frame shows the running box";
    EXPECT_GE(platform::headless::PausedMilliseconds() - pausedBefore, 300);
    EXPECT_EQ(platform::GetPixel(x, y), 0) << "the box is cleared after the run";
  }
}

TEST_F(GameTest, StartUpFillsTheGridsAndTheMarks) {
  Begin(kVgaMode);
  if (!started_) return;
  EXPECT_EQ(model::st.yearLabelShown.view(), "2031");
  EXPECT_EQ(model::st.yearLabels[1].view(), "2027");
  EXPECT_TRUE(model::st.yearLabels[10].empty());
  EXPECT_EQ(shell::st.menuTextStyle, (screen::TextStyle{1, 11, 23, 26}));
  EXPECT_NE(shell::st.gridTextStyle, (screen::TextStyle{0, 0, 0, 0}));
  EXPECT_EQ(model::st.markA.view(), (" " + screen::HeadingText(36).str() + " ").substr(0, 5));
  EXPECT_EQ(model::st.markB.view(), (" " + screen::HeadingText(37).str() + " ").substr(0, 5));
  for (int g = 1; g <= 13; ++g)
    EXPECT_EQ(statistics::st.groupStatus[g].view(), screen::HeadingText(41));
  for (int t = 0; t <= 22; ++t) EXPECT_TRUE(statistics::st.tableOn[t]);
  const std::string budget = platform::FormatReal(dynamics::st.coefficients.commonParam, 7, 0);
  EXPECT_EQ(GridCell(2, 1, 2, 9).view(), budget);
  EXPECT_EQ(GridCell(2, 2, 2, 8).view(), budget);
  EXPECT_EQ(GridCell(2, 1, 2, 2).view(),
            platform::FormatReal(dynamics::st.coefficients.groupParam[0], 7, 0));
  EXPECT_EQ(GridCell(2, 2, 2, 7).view(),
            platform::FormatReal(dynamics::st.coefficients.groupParam[12], 7, 0));
  EXPECT_EQ(GridCell(2, 2, 2, 1).view(), screen::HeadingText(35).view().substr(0, 15));
  for (int c = 2; c <= 5; ++c) EXPECT_FALSE(GridCell(1, 1, c, 1).empty()) << "history " << c;
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 2, screen::st.maxY / 2), 0) << "below the title";
}

// The F1 help of each grid row names last year's decision of the shipped history as its status
// quo, and the help of each settings row the group's price in the cost column and its lag.
TEST_F(GameTest, TheHelpOfTheGridAndSettingsRowsAgreesWithTheModel) {
  Begin(kVgaMode);
  if (!started_) return;
  auto number = [](const std::string& line, const std::string& after) {
    const size_t at = line.find(after);
    EXPECT_NE(at, std::string::npos) << "\"" << after << "\" not in \"" << line << "\"";
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + after.size());
  };
  for (int grid = 1; grid <= 2; ++grid) {
    for (int row = 1; row <= (grid == 1 ? 7 : 8); ++row) {
      const std::string page = "grid " + std::to_string(grid) + " row " + std::to_string(row);
      SCOPED_TRACE(page);
      const std::vector<std::string> lines = screen::HelpBoxLines({page});
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0].substr(0, 4 + std::to_string(row).size() + 1),
                "Row " + std::to_string(row) + ":");
      EXPECT_DOUBLE_EQ(number(lines[1], "Status quo "),
                       model::CellValue(GridCell(1, grid, 5, row)));
    }
  }
  for (int group = 1; group <= 13; ++group) {
    const std::string page = "group " + std::to_string(group);
    SCOPED_TRACE(page);
    const int settingsPage = group <= 7 ? 1 : 2;
    const int row = group <= 7 ? group + 1 : group - 6;
    const std::string first = screen::HelpBoxLines({page}).front();
    EXPECT_DOUBLE_EQ(number(first, "price "), model::CellValue(GridCell(2, settingsPage, 2, row)));
    const int lag = rules::LagOfRow(settingsPage, row);
    const std::string said = lag == 0   ? "no lag"
                             : lag == 1 ? "lag 1 year"
                                        : "lag " + std::to_string(lag) + " years";
    EXPECT_NE(first.find(said), std::string::npos) << first << ": the lag is " << lag;
  }
}

// Every table opens with ten historical years, each a real year of the model: the lead-in of
// the base history fills the lag slots, so that no row of a lagged table shows zeros.
TEST_F(GameTest, EveryTableOpensWithTenRealYears) {
  Begin(kVgaMode);
  if (!started_) return;
  for (int t = 0; t < model::kTables; ++t) {
    const int lag = statistics::TableLag(t);
    for (int line = 1; line <= 10; ++line) {
      const std::string row((*statistics::st.tableLines)[t][line].view());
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
  EXPECT_EQ(shell::st.menuTextStyle, (screen::TextStyle{0, 1, 1, 1}));
}

TEST_F(GameTest, AYearInTwoStages) {
  Begin(kVgaMode);
  if (!started_) return;
  shell::st.menuLevel1 = 1;
  shell::st.menuLevel3 = 2;
  RepeatLastYear(1);
  GridCell(1, 1, 6, 7) = "";  // rows 7 and 8 may stay empty
  GridCell(1, 1, 6, 8) = "";
  shell::st.menuLevel2 = 1;
  shell::RunFirstStage();
  ASSERT_TRUE(model::st.firstRunDone);
  EXPECT_EQ(model::FirstRunDoneText(), "YES");
  EXPECT_TRUE(rules::st.firstGridTouched);
  EXPECT_EQ(Beeps(), 0);
  const double stock = model::st.state[0].officialStock[0][0] +
                       model::st.state[0].officialStock[0][1] +
                       model::st.state[0].officialStock[0][2];
  EXPECT_EQ(GridCell(1, 2, 6, 9).view(), platform::FormatReal(stock, 5, 0));

  RepeatLastYear(2);
  for (int row : {2, 3, 4, 8}) GridCell(1, 2, 6, row) = "    1";
  shell::st.menuLevel2 = 2;
  shell::UpdateStockRemainder(2);
  const std::string typed = GridCell(1, 2, 6, 1).str();
  shell::RunSecondStage();
  EXPECT_FALSE(model::st.firstRunDone);
  EXPECT_TRUE(rules::st.yearCompleted);
  EXPECT_EQ(model::FirstRunDoneText(), "NO");
  EXPECT_EQ(model::st.yearLabelShown.view(), "2032");
  EXPECT_EQ(model::st.blockYear, 2);
  EXPECT_EQ(GridCell(1, 2, 5, 1).view(), typed) << "this year's column became history";
  EXPECT_TRUE(GridCell(1, 2, 6, 1).empty());
  EXPECT_EQ(platform::ReadBinaryFile("histout.bin").size() % 2829, 0u);
  EXPECT_GE(platform::ReadBinaryFile("histout.bin").size(), 2829u);
  EXPECT_EQ(Beeps(), 0);
}

// ---- What the menu's actions do to the cycle ----

struct CycleFlags {
  bool infoChosen, firstGridTouched, firstRunDone, yearCompleted;
  bool operator==(const CycleFlags&) const = default;
};

CycleFlags Flags() {
  return {rules::st.infoChosen, rules::st.firstGridTouched, model::st.firstRunDone,
          rules::st.yearCompleted};
}
void SetFlags(const CycleFlags& f) {
  rules::st.infoChosen = f.infoChosen;
  rules::st.firstGridTouched = f.firstGridTouched;
  model::st.firstRunDone = f.firstRunDone;
  model::st.firstRunDone = f.firstRunDone;
  rules::st.yearCompleted = f.yearCompleted;
}
std::ostream& operator<<(std::ostream& out, const CycleFlags& f) {
  return out << "{info " << f.infoChosen << ", touched " << f.firstGridTouched << ", run "
             << f.firstRunDone << ", completed " << f.yearCompleted << "}";
}

// The status message (1..11) whose record the status line shows now.
int MessageShown() {
  for (int k = 1; k <= 11; ++k) {
    if (screen::st.lastStatusIndex == 4 + 12 * (k / 4) + 36 * (k % 4)) return k;
  }
  return 0;
}

// The keys from the freshly opened main menu (top item 2 highlighted) to a level-3 position,
// ending with the Enter that chooses it.
void KeysTo(int l1, int l2, int l3) {
  if (l1 == 1) Left();
  if (l2 == 1) Enter();  // opens the column on its first box
  if (l2 == 2) Down();   // on its second
  if (l2 == 3) Up();     // on its last
  Enter();               // opens the pair on its first box
  if (l3 == 2) Down();
  Enter();
}

enum class Before { kNothing, kLastYearsFirstGrid, kFirstStageRun };

struct DispatchCase {
  const char* position;
  Before prepare;
  CycleFlags before;
  const char* keysInAction;  // after the Enter that chose it, to the action's end
  CycleFlags after;
  int messageDuring;  // shown while the action waits for its first key; 0: the action shows none
  int messageAfter;   // on the status line once the menu is back
};

constexpr bool T = true, F = false;

// clang-format off
const DispatchCase kDispatchCases[] = {
    // {position, prepared by, flags before, keys in the action, flags after, message while the
    // action waits, message after it}; flags {infoChosen, firstGridTouched, firstRunDone,
    // yearCompleted}.
    // Decision grids: message 9; an entry in grid 1 touches the year, one in grid 2 clears it.
    {"1.1.1", Before::kNothing,             {T, F, F, F}, "5\r\x1b",    {T, T, F, F},  9,  3},
    {"1.2.1", Before::kNothing,             {T, T, T, F}, "5\r\x1b",    {T, F, T, F},  9,  4},
    // The first-stage run once a year (also after the year before was completed), the second
    // after it; a refused run changes nothing.
    {"1.1.2", Before::kLastYearsFirstGrid,  {T, F, F, F}, "",           {T, T, T, F},  0,  4},
    {"1.1.2", Before::kLastYearsFirstGrid,  {T, F, F, T}, "",           {T, T, T, F},  0,  4},
    {"1.1.2", Before::kNothing,             {T, T, T, F}, "",           {T, T, T, F},  0,  4},
    {"1.2.2", Before::kFirstStageRun,       {T, T, T, F}, "",           {T, F, F, T},  0,  7},
    {"1.2.2", Before::kNothing,             {T, F, F, F}, "5",          {T, F, F, F},  0,  2},
    // Information settings: message 10; a request chooses the information; closed once the
    // year's information is chosen and its first stage run.
    {"2.1.1", Before::kNothing,             {F, F, F, F}, "\r\x1b",     {T, F, F, F}, 10, 11},
    {"2.1.2", Before::kNothing,             {F, T, F, F}, "\r\x1b",     {T, T, F, F}, 10, 11},
    {"2.1.2", Before::kNothing,             {T, F, T, F}, "",           {T, F, T, F},  0, 11},
    // Showing the tables completes the year when its first stage has run; printing them
    // changes nothing.
    {"2.3.1", Before::kNothing,             {T, T, T, F}, "\x1b",       {T, T, T, T},  0, 11},
    {"2.3.1", Before::kNothing,             {T, F, F, T}, "\x1b",       {T, F, F, F},  0, 11},
    {"2.3.2", Before::kNothing,             {T, F, T, F}, "",           {T, F, T, F},  0, 11},
};
// clang-format on

TEST_F(GameTest, MenuActionsMoveTheCycleFlagsAndTheStatusMessage) {
  for (const DispatchCase& c : kDispatchCases) {
    const int l1 = c.position[0] - '0', l2 = c.position[2] - '0', l3 = c.position[4] - '0';
    for (const bool toTheEnd : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.position << " from " << c.before
                                      << (toTheEnd ? ", to the end" : ", at its first key"));
      if (!toTheEnd && c.messageDuring == 0) continue;
      Begin(kVgaMode);
      if (!started_) return;
      if (c.prepare != Before::kNothing) {
        shell::st.menuLevel1 = 1;
        shell::st.menuLevel2 = 1;
        shell::st.menuLevel3 = 2;
        RepeatLastYear(1);
      }
      if (c.prepare == Before::kFirstStageRun) {
        shell::RunFirstStage();
        ASSERT_TRUE(model::st.firstRunDone);
        RepeatLastYear(2);
        for (int row : {2, 3, 4, 8}) GridCell(1, 2, 6, row) = "    1";
        shell::st.menuLevel2 = 2;
        shell::UpdateStockRemainder(2);
      }
      SetFlags(c.before);
      shell::st.menuLevel2 = shell::st.menuLevel3 = 0;
      KeysTo(l1, l2, l3);
      if (toTheEnd) Keys(c.keysInAction);
      ASSERT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
      if (!toTheEnd) {
        EXPECT_EQ(MessageShown(), c.messageDuring);
        EXPECT_EQ(Flags(), c.before) << "nothing changes before the action's first key";
      } else {
        EXPECT_EQ(Flags(), c.after);
        EXPECT_EQ(model::FirstRunDoneText(), c.after.firstRunDone ? "YES" : "NO");
        EXPECT_EQ(MessageShown(), c.messageAfter);
        EXPECT_NE(shell::st.menuLevel3, 0) << "back in the level-3 pair";
      }
      TearDown();
      started_ = false;
    }
  }
}

}  // namespace
