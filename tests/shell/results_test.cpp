// The results screen with scripted keys: the group list, a group's tables and their three
// actions, and the way back to the menu.
#include "shell/results.h"

#include <gtest/gtest.h>

#include <string>

#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "shell/table_display.h"
#include "shell_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

using namespace shelltest;

// Menu 2.2 over the tables of TableTextTest, every group published.
class ResultsTest : public TableTextTest {
 protected:
  void Begin(const Mode& mode) {
    StartWithTables(mode);
    for (int r = 1; r <= 13; ++r) statistics::st.groupStatus[r] = "H42";
    shell::st.menuLevel1 = 2;
    shell::st.menuLevel2 = 2;
  }
  static bool Run() {
    return RunUntilKeysRunOut([] { shell::ResultsScreen(); });
  }
  static std::string Printed() {
    if (!platform::FileExists(platform::kPrinterCaptureFile)) return "";
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(platform::kPrinterCaptureFile);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(ResultsTest, TablesOfEachGroup) {
  Begin(kVgaMode);
  const int counts[14] = {0, 5, 3, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2};
  const int records[14] = {0, 90, 126, 162, 198, 234, 270, 306, 102, 138, 174, 210, 246, 282};
  int listed = 0;
  for (int r = 1; r <= 13; ++r) {
    EXPECT_EQ(shell::DrawGroupTables(r), counts[r]) << "group " << r;
    EXPECT_EQ(shell::GroupHeadingRecord(r), records[r]) << "group " << r;
    const shell::TableRange tables = shell::TablesOfGroup(r);
    EXPECT_EQ(tables.last - tables.first + 1, counts[r]);
    listed += counts[r];
  }
  EXPECT_EQ(listed, 23) << "every table in one group";
}

TEST_F(ResultsTest, LeftAndRightBeepInTheGroupListAndEscEndsIt) {
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Begin(mode);
    Left();
    Right();
    Down();
    Up();
    Up();
    Esc();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(shell::st.menuLevel3, 0);
    EXPECT_EQ(shell::st.menuLevel4, 0);
    EXPECT_EQ(shell::st.gridColumn, 0);
    EXPECT_TRUE(shell::st.keyEscape.empty()) << "the Esc does not also close the menu";
    // The list's area is cleared.
    EXPECT_EQ(platform::GetPixel(screen::st.maxX / 2, screen::st.maxY / 2), 0);
  }
}

TEST_F(ResultsTest, TheCursorLiesOnTheStatusColumn) {
  Begin(kVgaMode);
  Down();
  Down();
  ASSERT_TRUE(Run());
  EXPECT_EQ(shell::st.menuLevel4, 3);
  // Group 3's status box is highlighted (colour 3), group 1's is not.
  const int x = 2 * screen::st.maxX / 3 + 4;
  const int h = screen::st.maxY / 18 - 1;
  const int y0 = screen::st.maxY / 6;
  EXPECT_EQ(platform::GetPixel(x, y0 + 3 * h + 3), 3);
  EXPECT_EQ(platform::GetPixel(x, y0 + h + 3), 8);
  EXPECT_EQ(screen::st.lastHelpIndex, 22);
}

TEST_F(ResultsTest, EscFromAGroupsTablesSetsYearCompletedToFirstRunDone) {
  for (const bool firstRunDone : {true, false}) {
    SCOPED_TRACE(firstRunDone);
    Begin(kEgaMode);
    model::st.firstRunDone = firstRunDone;
    rules::st.yearCompleted = !firstRunDone;
    Enter();  // group 1
    Esc();    // its tables, nothing looked at
    ASSERT_TRUE(Run());
    EXPECT_EQ(rules::st.yearCompleted, firstRunDone);
    EXPECT_TRUE(shell::st.keyEscape.empty()) << "back in the group list";
    EXPECT_EQ(Beeps(), 0);
  }
}

TEST_F(ResultsTest, ShowPrintAndChartTheTableOfARow) {
  Begin(kVgaMode);
  Down();
  Down();
  Down();
  Enter();  // group 4: tables 17 and 18
  Down();
  Right();
  Enter();  // print table 18
  Esc();
  Esc();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Printed(), "table 18\r\n \r\n \r\n \r\n \r\n");
  EXPECT_EQ(Beeps(), 0);

  // Show: one key closes the table, which is then listed again.
  Begin(kVgaMode);
  Enter();
  Enter();  // show table 0
  Keys("x");
  ASSERT_TRUE(Run());
  EXPECT_EQ(shell::st.lastKey, 'x');
  EXPECT_EQ(screen::st.lastHelpIndex, 58);
  EXPECT_EQ(Beeps(), 0);

  // Chart: table 13's time series of three publications waits for its key.
  Begin(kVgaMode);
  const int store = statistics::ChartStoreOfTable(13);
  statistics::st.chartPointCount[13] = 3;
  for (int slot = 8; slot <= 10; ++slot) statistics::st.chartData->series[store][1][slot] = slot;
  Up();
  Enter();  // group 13: tables 12 and 13
  Down();
  Right();
  Right();
  Enter();  // chart of table 13
  ASSERT_TRUE(Run());
  EXPECT_EQ(platform::GetPixel(5, screen::st.maxY / 2), 7) << "the chart's grey background";
  EXPECT_EQ(screen::st.lastStatusIndex, 24);
}

TEST_F(ResultsTest, TwoTablesOfOneTitleAreBothPrintedOrShown) {
  Begin(kVgaMode);
  statistics::st.tableTitle[1] = " Same title";
  statistics::st.tableTitle[2] = " Same title";
  Enter();  // group 1
  Down();   // row 2, the title of tables 1 and 2
  Right();
  Enter();  // print
  Down();   // row 3: the same title again
  Enter();
  ASSERT_TRUE(Run());
  const std::string both = "table 1\r\n \r\n \r\n \r\n \r\ntable 2\r\n \r\n \r\n \r\n \r\n";
  EXPECT_EQ(Printed(), both + both);

  Begin(kVgaMode);
  statistics::st.tableTitle[1] = " Same title";
  statistics::st.tableTitle[2] = " Same title";
  Enter();
  Down();
  Enter();  // show: two tables, a key each
  Keys("ab");
  Esc();
  Esc();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0) << "no key was left over for the list";
  EXPECT_EQ(shell::st.lastKey, 'b');
}

TEST_F(ResultsTest, MovingInTheTablesWrapsAndUnknownKeysBeep) {
  Begin(kCgaMode);
  Enter();  // group 1, five tables
  Up();     // wraps to row 5
  Left();   // wraps to column 3
  Keys("z");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(screen::st.lastHelpIndex, 130) << "the chart action's help line";
}

TEST_F(ResultsTest, MenuPositionTwoTwoOpensTheResults) {
  Begin(kVgaMode);
  shell::st.menuLevel1 = 2;
  shell::st.menuLevel2 = 0;
  Enter();  // top item 2 opens its menu
  Down();   // 2.2
  Enter();  // the results screen
  Esc();    // leaves it
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
  EXPECT_EQ(shell::st.menuLevel2, 2) << "back in the level-2 menu";
  EXPECT_EQ(shell::st.menuLevel3, 0);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ResultsTest, OnlyTheCursorIsHighlightedInAGroupsTables) {
  const struct {
    Mode mode;
    int box, highlight;
  } cases[] = {{kVgaMode, 8, 3}, {kEgaMode, 8, 3}, {kCgaMode, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.name);
    Begin(c.mode);
    Down();
    Down();
    Down();
    Enter();  // group 4: tables 17 and 18
    ASSERT_TRUE(Run());
    auto inside = [](const screen::Box& b) { return platform::GetPixel(b.x1 + 3, b.y1 + 3); };
    for (int row : {1, 2}) EXPECT_EQ(inside(shell::TableTitleBox(row)), c.box) << "title " << row;
    EXPECT_EQ(inside(shell::TableActionBox(1, 1)), c.highlight) << "the cursor: show, row 1";
    EXPECT_EQ(inside(shell::TableActionBox(2, 1)), c.box);
    platform::CloseGraph();
  }
}

}  // namespace
