/*
 * Plays scripted keys into the menus and compares the page and the shared state with what the keys
 * should have led to. Most tests call Start, queue keys and let MainMenu run until the queue is
 * empty, so what they inspect is the moment at which the program waits for another key. Levels,
 * beeps and help and status records come from the state, while highlights and cleared areas are
 * read as single pixels. The last test works below the menus and feeds ReadCommandKey one key at a
 * time.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include "model/cells.h"
#include "model/state.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/main_menu.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;

// Fill colours of a top box at rest and under the highlight, which depend on the adapter.
struct Palette {
  int box;
  int highlight;
};

// The position helpers repeat the menu's layout arithmetic, including its truncating divisions, so
// a change to the layout has to be made here too or the pixels are read in the wrong place.
class MenuTest : public ShellTest {
 protected:
  // A pixel inside the top-left corner of a box: the fill, away from the outline, a shadow and the
  // centred text.
  static int Inside(int x1, int y1) { return platform::GetPixel(x1 + 8, y1 + 8); }
  // On a 640 by 480 page item 2 starts at 639 / 4 + 10 = 169 across and 958 / 11 = 87 down, so the
  // pixel read is (177, 95).
  static int Top(int i) {
    return Inside(screen::st.maxX / 4 * (i - 1) + 10, 2 * screen::st.maxY / 11);
  }
  // Boxes of a column are one step apart: with maxY 479 that is 119 - 79 = 40, and box 3 starts at
  // row 119 + 2 * 40 = 199.
  static int Sub(int l1, int j) {
    const int step = screen::st.maxY / 4 - screen::st.maxY / 6;
    return Inside(screen::st.maxX / 4 * (l1 - 1) + 10, screen::st.maxY / 4 + (j - 1) * step);
  }
  // The pair uses the same step but starts maxY / 20 lower than the column. Under item 1 with maxX
  // 639 and maxY 479, its second box starts at (79, 119 + 23 + 40), which is (79, 182).
  static int Level3(int l1, int k) {
    const int step = screen::st.maxY / 4 - screen::st.maxY / 6;
    return Inside(screen::st.maxX / 8 * l1,
                  screen::st.maxY / 4 + screen::st.maxY / 20 + (k - 1) * step);
  }
  // True means that the menu was still asking for a key when the queue ran dry; a false result
  // would mean that MainMenu had returned.
  static bool RunMenu() {
    return RunUntilKeysRunOut([] { shell::MainMenu(); });
  }
};

TEST_F(MenuTest, OpensOnItemTwoInEachAdapterColours) {
  const struct {
    Mode mode;
    Palette top;
  } cases[] = {{kVgaMode, {4, 9}}, {kEgaMode, {4, 9}}, {kCgaMode, {0, 1}}};
  // No key is pushed, so the checks see the menu exactly as it is first drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.name);
    Start(c.mode);
    ASSERT_TRUE(RunMenu());
    EXPECT_EQ(shell::st.menuLevel1, 2);
    EXPECT_EQ(Top(2), c.top.highlight);
    for (int i : {1, 3, 4}) EXPECT_EQ(Top(i), c.top.box) << "top box " << i;
    EXPECT_EQ(screen::st.lastHelpIndex, 2) << "help line of top item 2";
    EXPECT_EQ(screen::st.lastStatusIndex, 40) << "status message 1: buy statistics first";
    EXPECT_EQ(model::st.statusMessageNo, 1);
    platform::CloseGraph();
  }
}

// The start is item 2, so three steps right pass 3 and 4 and come round to 1, and two steps left
// pass 1 and end on 4.
TEST_F(MenuTest, TopHighlightWrapsAtBothEnds) {
  const struct {
    const char* name;
    std::vector<int> scans;
    int item;
  } cases[] = {
      {"left", {platform::kScanLeft}, 1},
      {"left past the first", {platform::kScanLeft, platform::kScanLeft}, 4},
      {"right to the last", {platform::kScanRight, platform::kScanRight}, 4},
      {"right past the last",
       {platform::kScanRight, platform::kScanRight, platform::kScanRight},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kVgaMode);
    for (int scan : c.scans) platform::headless::PushExtended(scan);
    ASSERT_TRUE(RunMenu());
    EXPECT_EQ(shell::st.menuLevel1, c.item);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Top(i), i == c.item ? 9 : 4) << "top box " << i;
    EXPECT_EQ(Beeps(), 0);
    platform::CloseGraph();
  }
}

// The key that opens the column also picks its box: Enter the first, Down the second and Up the
// last. The last depends on the item, being box 3 under item 2 and box 2 under item 1.
TEST_F(MenuTest, OpeningKeyChoosesTheFirstHighlightOfLevelTwo) {
  const struct {
    const char* name;
    void (*keys)();
    int item;
    int box;
  } cases[] = {
      {"Enter: first box", [] { Enter(); }, 2, 1},
      {"Down: second box", [] { Down(); }, 2, 2},
      {"Up: last box of three", [] { Up(); }, 2, 3},
      {"Up: last box of two", [] { Left(), Up(); }, 1, 2},
      {"capital P acts as Down", [] { Keys("P"); }, 2, 2},
      {"Up on the first box wraps to the last", [] { Enter(), Up(); }, 2, 3},
      {"Down on the last box wraps to the first", [] { Up(), Down(); }, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kEgaMode);
    c.keys();
    ASSERT_TRUE(RunMenu());
    EXPECT_EQ(shell::st.menuLevel1, c.item);
    EXPECT_EQ(shell::st.menuLevel2, c.box);
    const int count = shell::st.level2ItemCount[c.item];
    for (int j = 1; j <= count; ++j) EXPECT_EQ(Sub(c.item, j), j == c.box ? 9 : 1) << "box " << j;
    // Levels that are not open count as 0 in the path, so the help line belongs to the highlighted
    // box itself.
    EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(c.item, c.box, 0, 0));
    EXPECT_EQ(Beeps(), 0);
    platform::CloseGraph();
  }
}

TEST_F(MenuTest, EscClosesLevelTwoAndKeepsTheTopHighlight) {
  Start(kVgaMode);
  Down();
  Esc();
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel1, 2);
  EXPECT_EQ(shell::st.menuLevel2, 0);
  EXPECT_EQ(Top(2), 9);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(Sub(2, j), 0) << "the column is cleared";
  EXPECT_EQ(Beeps(), 0);
}

// One Left does two things, closing the column and moving the highlight, but it does not open the
// column of the item it reaches.
TEST_F(MenuTest, LeftInLevelTwoClosesItAndMovesTheTopHighlight) {
  Start(kVgaMode);
  Down();
  Left();
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel1, 1);
  EXPECT_EQ(shell::st.menuLevel2, 0);
  EXPECT_EQ(Top(1), 9);
  EXPECT_EQ(Top(2), 4);
  EXPECT_EQ(Sub(2, 1), 0);
}

// A refused key costs one beep, so three keys must give three beeps with the highlight still on
// item 2.
TEST_F(MenuTest, KeysWithoutMeaningBeepAndChangeNothing) {
  Start(kVgaMode);
  Esc();      // on the top menu
  Keys("x");  // not a key of the game
  Keys("7");  // a digit means nothing in a menu
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(shell::st.menuLevel1, 2);
  EXPECT_EQ(Top(2), 9);
}

// Down and Up are accepted silently here although they open nothing, unlike the meaningless keys,
// which beep.
TEST_F(MenuTest, UpAndDownOnTheLastItemDoNothingAndEnterEnds) {
  Start(kVgaMode);
  Right();
  Right();
  Down();
  Up();
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel1, 4);
  EXPECT_EQ(shell::st.menuLevel2, 0);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Sub(4, 1), 0) << "no column opens under the last item";

  Start(kVgaMode);
  Left();
  Left();
  Enter();
  // Enter on the last item leaves by throwing ProgramExit, so MainMenu is called directly and the
  // code is caught; -1 would remain if nothing were thrown.
  int code = -1;
  try {
    shell::MainMenu();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 0);
  // The text resources must have been released before the exit is thrown.
  EXPECT_FALSE(screen::TextResourcesLoaded());
}

TEST_F(MenuTest, LevelThreeOpensOnItsFirstBoxAndEscClosesOnlyIt) {
  Start(kVgaMode);
  Left();   // top item 1
  Enter();  // 1.1
  Enter();  // 1.1 opens its pair
  Right();  // beeps: no horizontal movement here
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel3, 1);
  EXPECT_EQ(Level3(1, 1), 9);
  EXPECT_EQ(Level3(1, 2), 8);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(1, 1, 1, 0));
  EXPECT_EQ(screen::st.lastStatusIndex, 40) << "status line of the cycle: top item 1";

  Start(kVgaMode);
  Left();
  Enter();
  Enter();
  Down();  // 1.1.2
  Esc();
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel3, 0);
  EXPECT_EQ(shell::st.menuLevel2, 1) << "back in the level-2 column";
  EXPECT_EQ(Sub(1, 1), 9);
  // On VGA the point is 79 + 159 - 5 = 233 across and 119 + 23 + 40 + 5 = 187 down. A pixel under
  // the column would be painted over by its boxes and could not show whether the pair was erased.
  const int step = screen::st.maxY / 4 - screen::st.maxY / 6;
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 8 + screen::st.maxX / 4 - 5,
                               screen::st.maxY / 4 + screen::st.maxY / 20 + step + 5),
            0)
      << "the pair is cleared where the column does not cover it";
}

TEST_F(MenuTest, SettingsAreClosedOnceBoughtAndTheFirstRunIsDone) {
  Start(kVgaMode);
  rules::st.infoChosen = true;
  model::st.firstRunDone = true;
  Enter();  // 2.1
  Enter();  // 2.1.1 pair
  Enter();  // 2.1.1: not offered now
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(shell::st.menuLevel3, 1) << "still in the pair";
  EXPECT_EQ(Beeps(), 0);
  // The record drawn and the number kept differ on purpose. Below item 2 the line shows message
  // 11, while a purchase and a finished first run without a completed year still give the cycle
  // message 4.
  EXPECT_EQ(screen::st.lastStatusIndex, 136) << "message 11 below top item 2";
  EXPECT_EQ(model::st.statusMessageNo, 4) << "the cycle's message (run the first stage) is kept";
}

TEST_F(MenuTest, TheKeyThatDismissesARefusedRunIsReadByTheMenu) {
  Start(kVgaMode);
  Left();   // top item 1
  Enter();  // 1.1
  Enter();  // its pair
  Down();   // 1.1.2, the first-stage run
  Enter();  // refused: the grid is empty
  Enter();  // dismisses the box, and the menu runs the action again
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
  // One beep belongs to the Enter that chose the run and one to the Enter that dismissed the box,
  // since the latter is taken as choosing 1.1.2 again.
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(shell::st.menuLevel3, 2);
  EXPECT_FALSE(model::st.firstRunDone);
  EXPECT_EQ(Level3(1, 2), 9) << "the pair is drawn again with its highlight";
}

TEST_F(MenuTest, DecisionGridFromTheMenuAndBack) {
  Start(kEgaMode);
  Left();
  Enter();
  Enter();
  Enter();  // 1.1.1: grid 1
  // The carriage return ends the typed entry, and the Esc after it closes only the grid, so the
  // menu is back on 1.1.1 with level 3 still open.
  Keys("7\r");
  Esc();
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
  // The cell holds the typed digit behind a leading blank.
  EXPECT_EQ(model::GridCell(1, 1, 6, 1).view(), " 7");
  EXPECT_EQ(model::st.statusMessageNo, 1) << "message 9 while in the grid, then the cycle's";
  EXPECT_EQ(shell::st.menuLevel3, 1);
  EXPECT_EQ(shell::st.menuLevel4, 0);
  EXPECT_EQ(Top(2), 4) << "the top row is drawn again";
  EXPECT_EQ(Level3(1, 1), 9);
}

TEST_F(MenuTest, SaveAndLoadShowTheirStatusMessages) {
  // The expected records are those of messages 8 and 11. With no Down the choice is box 1, with
  // one Down it is box 2, hence downs + 1 below.
  const struct {
    const char* name;
    int downs;
    int statusIndex;
  } cases[] = {{"save run: message 8", 0, 28}, {"load run: message 11", 1, 136}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kVgaMode);
    Right();  // top item 3
    Enter();
    for (int i = 0; i < c.downs; ++i) Down();
    Enter();
    ASSERT_TRUE(RunMenu());
    EXPECT_EQ(shell::st.menuLevel2, c.downs + 1) << "the screen is waiting for its keys";
    EXPECT_EQ(screen::st.lastStatusIndex, c.statusIndex);
    platform::CloseGraph();
  }
}

TEST(ReadCommandKeyTest, ClassifiesEveryKindOfKey) {
  // The defaults describe a key without meaning, so a case names only the fields its key should
  // set, and {} demands that all of them are at rest.
  struct Expect {
    int dx = 0, dy = 0;
    const char* ch = "";
    bool enter = false, escape = false, del = false, confirm = false;
  };
  // The capitals act as movement keys because their character codes equal the scan codes: K is 75
  // like Left, H is 72 like Up and S is 83 like Delete. The small p has another code and does
  // nothing.
  const struct {
    const char* name;
    int extended;  // scan code, or -1 for the plain key below
    char plain;
    Expect want;
  } cases[] = {
      {"left arrow", platform::kScanLeft, 0, {.dx = -1}},
      {"right arrow", platform::kScanRight, 0, {.dx = 1}},
      {"up arrow", platform::kScanUp, 0, {.dy = -1}},
      {"down arrow", platform::kScanDown, 0, {.dy = 1}},
      {"Delete", platform::kScanDelete, 0, {.del = true, .confirm = true}},
      {"capital K", -1, 'K', {.dx = -1}},
      {"capital H", -1, 'H', {.dy = -1}},
      {"capital S", -1, 'S', {.del = true, .confirm = true}},
      {"digit", -1, '4', {.ch = "4"}},
      {"point", -1, '.', {.ch = "."}},
      {"backspace", -1, 8, {.ch = "\b"}},
      {"Enter", -1, 13, {.enter = true, .confirm = true}},
      {"Esc", -1, 27, {.escape = true}},
      {"small letter", -1, 'p', {}},
      {"minus", -1, '-', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::headless::Reset();
    platform::ResetKeyboard();
    shelltest::ForgetLastKey();
    // Stale values are planted first, as a field that the read failed to clear would otherwise
    // look right for keys that leave it at rest.
    shell::st.keyDeltaX = 5;  // every field is reset by the read
    shell::st.keyChar = "9";
    if (c.extended >= 0) {
      platform::headless::PushExtended(c.extended);
    } else {
      platform::headless::PushKeys(std::string(1, c.plain));
    }
    shell::ReadCommandKey();
    EXPECT_EQ(shell::st.keyDeltaX, c.want.dx);
    EXPECT_EQ(shell::st.keyDeltaY, c.want.dy);
    EXPECT_EQ(shell::st.keyChar.view(), c.want.ch);
    EXPECT_EQ(!shell::st.keyEnter.empty(), c.want.enter);
    EXPECT_EQ(!shell::st.keyEscape.empty(), c.want.escape);
    EXPECT_EQ(shell::st.keyDelete, c.want.del);
    EXPECT_EQ(shell::st.keyConfirm, c.want.confirm);
    EXPECT_EQ(platform::headless::PendingKeys(), 0) << "an extended key is read whole";
  }
  // There is no fixture to tidy up after this test, so it clears the last key itself.
  shelltest::ForgetLastKey();
}

}  // namespace
