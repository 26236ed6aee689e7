/*
 * Queues scripted keys, runs the decision grids on them, and compares the cell texts, beep count,
 * help line index and single pixels with what the keys should have produced. A case opens a grid
 * in one display mode, puts texts and the stock into the shared model state, queues its keys and
 * only then enters the decision screen, which reads them from that queue. What is typed lands in
 * the current year's column, and the total of grid 1 or the remainder of grid 2 is worked out from
 * it. An entry that is refused leaves the text H101 in its cell.
 */
#include "shell/grids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;
using model::GridCell;

// A test that calls DecisionScreen directly must queue the key that closes the grid, as the call
// has to return by itself. RunUntilKeysRunOut serves the tests that look at a grid still open: it
// gives true when the screen was waiting for another key as the queue ran dry, false when the
// screen returned first.
class GridTest : public ShellTest {
 protected:
  // Opens decision grid `page` as the menu does (position 1.page.1).
  void Open(const Mode& mode, int page) {
    Start(mode);
    shell::st.menuLevel1 = 1;
    shell::st.menuLevel2 = static_cast<int16_t>(page);
    shell::st.menuLevel3 = 1;
    rules::SetYearLabels(2030);
  }
  // Column 6 is this year and columns 2 to 5 are the four years before it, so last year's
  // neighbour of a cell is column 5 of the same row. The reference lets a test preset the cell as
  // well as read it.
  static model::CellText& Current(int page, int row) { return GridCell(1, page, 6, row); }
  // A pixel just inside the top-left corner of the current column's cell of grid row `row`.
  static int CellPixel(int page, int row) {
    // Repeats the grid's layout in whole-number arithmetic. With maxX 639 and maxY 479, y0 is 95
    // and h on page 1 is 384 / 10 - 1 = 37, so row 1 is probed at x 8 * 71 + 2 = 570, y 95 + 37 +
    // 2 = 134. Page 2 divides by 11 and gets h 33.
    const int y0 = screen::st.maxY / 5;
    const int h = (screen::st.maxY - y0) / ((page == 1 ? 9 : 10) + 1) - 1;
    return platform::GetPixel(8 * (screen::st.maxX / 9) + 2, y0 + row * h + 2);
  }
};

// Leading blanks are allowed, trailing ones are not, and a point needs digits on both sides. A
// text that fails counts as 0 as a whole: "12." does not give 12, and the refusal mark H101 adds
// nothing.
TEST(NumberRuleTest, DecimalRealsOnly) {
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {" 7", true, 7},       {"  1253", true, 1253}, {"12.5", true, 12.5},    {"-3", true, -3},
      {"+2.25", true, 2.25}, {"1e3", true, 1000},    {" 2.5E-1", true, 0.25}, {"12.", false, 0},
      {"1.2.3", false, 0},   {".5", false, 0},       {"", false, 0},          {" ", false, 0},
      {"7 ", false, 0},      {"1e", false, 0},       {"H101", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::IsNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(model::CellValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// A new number starts with one blank, hence " 7", and typing goes on at the end of a number
// already there. The blanks count towards the six characters: "  125" takes the 3 and drops the 4.
TEST_F(GridTest, TypingIntoTheCurrentCell) {
  const struct {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
  } cases[] = {
      {"a digit on an empty cell", "", "7\r", " 7"},
      {"a digit appends to a number", "  125", "3\r", "  1253"},
      {"six characters are kept", "  125", "34\r", "  1253"},
      {"backspace takes the last character", "  125", "\b\b9\r", "  19"},
      {"a text that is not a number starts afresh", "H101", "4\r", " 4"},
      {"a decimal number is accepted", "", "12.5\r", " 12.5"},
      {"a trailing point is refused", "", "12.\r", "H101"},
      {"two points are refused", "", "1.2.3\r", "H101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kVgaMode, 1);
    Current(1, 1) = c.before;
    Keys(c.keys);
    // One Esc is enough for the refused cases too: the key that dismisses the message is then
    // handled as a normal key, and so closes the grid.
    Esc();
    shell::DecisionScreen();
    EXPECT_EQ(Current(1, 1).view(), c.after);
    // Holds for the two refused cases as well: an entry marks the first grid as touched even when
    // no number comes of it.
    EXPECT_TRUE(rules::st.firstGridTouched);
    EXPECT_EQ(platform::headless::PendingKeys(), 0)
        << "the key after a refusal is read by the entry loop";
    platform::CloseGraph();
  }
}

TEST_F(GridTest, RefusedEntryShowsItsMessageAndWaitsForAKey) {
  Open(kVgaMode, 1);
  Keys("1.2.3\r");
  // No key follows the Enter, so the run stops with the message still up. The checks below show
  // that the cell is marked before the message is dismissed.
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  EXPECT_EQ(Current(1, 1).view(), "H101");
  EXPECT_EQ(screen::st.lastHelpIndex, 8);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(GridTest, EscEndsTheEntryKeepingTheNumberAndClosesTheGrid) {
  const struct {
    const char* name;
    int page;
    int row;
    const char* keys;
    const char* typed;
    int sumRow;
    const char* sum;
  } cases[] = {
      {"grid 1: the total follows", 1, 1, "12", " 12", 8, " 12.0"},
      {"grid 2: the remainder follows", 2, 2, "30", " 30", 9, "   70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kVgaMode, c.page);
    model::st.state[0].stockRelease[0] = 100.7;
    // The cursor opens on row 1, so row r takes r - 1 moves. Grid 2 is tried on row 2, since its
    // row 1 is not taken from the stock.
    for (int r = 1; r < c.row; ++r) Down();
    Keys(c.keys);
    Esc();
    // The same Esc ends the entry and closes the grid, but not before the sum is updated: 100.7
    // counts as 100, and 100 - 30 leaves "   70".
    EXPECT_FALSE(RunUntilKeysRunOut([] { shell::DecisionScreen(); })) << "one Esc closes the grid";
    EXPECT_EQ(Current(c.page, c.row).view(), c.typed);
    EXPECT_EQ(Current(c.page, c.sumRow).view(), c.sum);
    EXPECT_EQ(Beeps(), 0);
    platform::CloseGraph();
  }
}

// Here Esc is used up by ending the entry. Because the entry is refused, it must not close the
// grid as it does after a good number, or the message would never be seen.
TEST_F(GridTest, ARefusedEntryEndedByEscKeepsTheGridOpen) {
  const struct {
    const char* name;
    int page;
    int row;
    const char* keys;
  } cases[] = {
      {"not a number", 1, 1, "12."},
      {"more than the stock", 2, 2, "500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kVgaMode, c.page);
    model::st.state[0].stockRelease[0] = 100.7;
    for (int r = 1; r < c.row; ++r) Down();
    Keys(c.keys);
    Esc();
    Down();  // dismisses the message, and moves in the grid
    ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
    EXPECT_EQ(Current(c.page, c.row).view(), "H101");
    EXPECT_EQ(shell::st.menuLevel4, c.row + 1) << "still in the grid";
    platform::CloseGraph();
  }
}

// The refusal comes at the offending key, without Enter. So "1e" fails here although IsNumber
// takes "1e3": an exponent can stand in a cell's text but cannot be typed.
TEST_F(GridTest, AKeyThatCannotBeInANumberRefusesTheEntry) {
  for (const char* keys : {"1e", "25-", "3,"}) {
    SCOPED_TRACE(keys);
    Open(kEgaMode, 1);
    Current(1, 1) = "  40";
    Keys(keys);
    ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
    EXPECT_EQ(Current(1, 1).view(), "H101") << "not the digits with the key dropped";
    EXPECT_EQ(screen::st.lastHelpIndex, 8);
    EXPECT_EQ(Beeps(), 1);
    platform::CloseGraph();
  }
}

TEST_F(GridTest, CellsAfterAStockRefusalAreDrawnInTheGridFont) {
  // Row 9 is repainted after an entry, refused or not; both show the same remainder, so the
  // pixels of its cell must be the same.
  auto remainderCell = [this](const Mode& mode, const char* typed, const char* row2) {
    Open(mode, 2);
    model::st.state[0].stockRelease[0] = 100.7;
    Down();
    Keys(typed);
    Enter();
    // Dismisses the message and moves after a refusal, and merely moves after an accepted entry,
    // so both runs end with the cursor on row 3.
    Down();
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
    const screen::Box cell = shell::DecisionCellBox(2, 9);
    std::vector<int> pixels;
    for (int y = cell.y1; y <= cell.y2; ++y)
      for (int x = cell.x1; x <= cell.x2; ++x) pixels.push_back(platform::GetPixel(x, y));
    // Both texts are checked in each run, so that a difference in the pixels can only come from
    // the drawing and not from another remainder.
    EXPECT_EQ(Current(2, 2).view(), row2);
    EXPECT_EQ(Current(2, 9).view(), "  100");
    platform::CloseGraph();
    return pixels;
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    const std::vector<int> refused = remainderCell(mode, "500", "H101");
    EXPECT_EQ(refused, remainderCell(mode, "0", " 0"));
  }
}

TEST_F(GridTest, MovementEndsTheEntryAndMovesTheCursor) {
  Open(kVgaMode, 1);
  Keys("5");
  Down();
  Keys("6");
  Up();
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  EXPECT_EQ(Current(1, 1).view(), " 5");
  EXPECT_EQ(Current(1, 2).view(), " 6");
  EXPECT_EQ(shell::st.menuLevel4, 1);
  EXPECT_EQ(CellPixel(1, 1), 3) << "highlight of the grid cursor";
  EXPECT_EQ(CellPixel(1, 2), 8);
  // The last part of the path is the cursor's row plus one: row 1 gives 2, row 2 gives 3.
  EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(1, 1, 1, 2));
}

// Enter stores the number and leaves the cursor where it is, so each row needs its own Down. The
// total is 10 + 20 + 5.5 = 35.5, without the 9 of row 4.
TEST_F(GridTest, AllocationTotalFollowsTheFirstThreeRows) {
  Open(kEgaMode, 1);
  Keys("10\r");
  Down();
  Keys("20\r");
  Down();
  Keys("5.5\r");
  Down();
  Keys("9\r");  // row 4 is a price, not an allocation
  Esc();
  shell::DecisionScreen();
  EXPECT_EQ(Current(1, 8).view(), " 35.5");
  EXPECT_EQ(Beeps(), 0);
}

// With no entry under way Enter has nothing to end and beeps like Left and Right. Up from row 1
// wraps silently to row 7, passing over the total in row 8.
TEST_F(GridTest, LeftRightAndEnterBeepAndTheCursorStaysInRowsOneToSeven) {
  Open(kCgaMode, 1);
  Left();
  Right();
  Enter();
  Up();  // wraps to the last editable row
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(shell::st.gridColumn, 6);
  EXPECT_EQ(shell::st.menuLevel4, 7);
  EXPECT_EQ(CellPixel(1, 7), 1) << "CGA highlight";
  EXPECT_EQ(CellPixel(1, 6), 0);
  EXPECT_FALSE(rules::st.firstGridTouched);
}

TEST_F(GridTest, AllocationsAboveTheStockAreRefused) {
  Open(kVgaMode, 2);
  model::st.state[0].stockRelease[0] = 100.7;  // its whole part is shared out
  Down();
  Keys("60\r");
  Down();
  Keys("50\r");
  // Stops at the message. Of the 100 to share out, 60 leaves 40, so the 50 of row 3 is refused and
  // row 2 keeps its number.
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  EXPECT_EQ(Current(2, 3).view(), "H101") << "the cell that overdrew the stock";
  EXPECT_EQ(screen::st.lastHelpIndex, 12);
  EXPECT_EQ(Beeps(), 1);
  // The remainder without the refused cell is written once the message is dismissed.
  Open(kVgaMode, 2);
  model::st.state[0].stockRelease[0] = 100.7;
  Down();
  Keys("60\r");
  Down();
  Keys("50\r");
  Keys("8");  // dismisses the message, then types into row 3 again
  Keys("\r");
  Esc();
  shell::DecisionScreen();
  EXPECT_EQ(Current(2, 2).view(), " 60");
  EXPECT_EQ(Current(2, 3).view(), " 8");
  // 100 - 60 - 8: the refused 50 has left no trace in the remainder.
  EXPECT_EQ(Current(2, 9).view(), "   32");
  EXPECT_EQ(CellPixel(2, 9), 0) << "the remainder cell is repainted black";
  EXPECT_FALSE(rules::st.firstGridTouched);
}

// The stock is cut to its whole part, not rounded: 250.9 shows as 250. Esc is the only key, so the
// remainder must be written without any entry.
TEST_F(GridTest, RemainderIsTheStockBeforeAnyAllocation) {
  Open(kVgaMode, 2);
  model::st.state[0].stockRelease[0] = 250.9;
  Esc();
  shell::DecisionScreen();
  EXPECT_EQ(Current(2, 9).view(), "  250");
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 2, screen::st.maxY / 2), 0)
      << "the grid is cleared";
}

TEST_F(GridTest, HistoryColumnsComeFromTheLags) {
  Start(kVgaMode);
  for (int lag = 1; lag <= 4; ++lag) {
    // Past years lie at negative indexes of the state array, and lag n fills column 6 - n. The
    // values vary with the lag where a swapped column has to show up.
    model::Slice& s = model::st.state[-lag];
    s.inputAllocation[1] = 100 * lag + 0.4;
    s.inputAllocation[2] = 10;
    s.inputAllocation[3] = 1;
    s.officialBuyingPrice[0] = 1.234;
    s.officialBuyingPrice[2] = lag;
    s.transferLevel = 2.5;
    s.officialSellingPrice[0][2] = 0.125;
    s.stockRelease[0] = 77;
  }
  rules::FillDecisionHistory();
  EXPECT_EQ(GridCell(1, 1, 2, 1).view(), "  400") << "column 2 is four years back";
  EXPECT_EQ(GridCell(1, 1, 5, 1).view(), "  100") << "column 5 is last year";
  EXPECT_EQ(GridCell(1, 1, 3, 4).view(), " 1.23");
  EXPECT_EQ(GridCell(1, 1, 4, 5).view(), " 2.00");
  // 400.4 + 10 + 1, shown without decimals, unlike this year's total, which has one.
  EXPECT_EQ(GridCell(1, 1, 2, 8).view(), "  411") << "the total of rows 1 to 3";
  EXPECT_EQ(GridCell(1, 2, 2, 1).view(), "  2.5");
  // 0.125 is exact in binary, so this is a true tie and it must go up. Formatting that rounds ties
  // to even would give 0.12.
  EXPECT_EQ(GridCell(1, 2, 5, 7).view(), " 0.13");
  EXPECT_EQ(GridCell(1, 2, 3, 9).view(), "   77");
  EXPECT_TRUE(GridCell(1, 1, 6, 1).empty()) << "the current column starts empty";
}

// ---- F2: last year's column into this year's ----

void F2() {
  // F2 has no character, so it is queued by its scan code and not through Keys.
  platform::headless::PushExtended(platform::kScanF2);
}

// The pixels of a cell's text: those of the cell of `column` (5 or 6) in grid row `row` that
// differ from the cell's background, as positions inside the cell.
std::vector<int> TextPixels(int page, int column, int row) {
  const int w = screen::st.maxX / 9;
  const int y0 = screen::st.maxY / 5;
  const int h = (screen::st.maxY - y0) / ((page == 1 ? 9 : 10) + 1) - 1;
  // Column 6 starts at 8 * w, where CellPixel looks, and column 5 at 7 * w.
  const int x = (column + 2) * w;
  const int y = y0 + row * h;
  const int background = platform::GetPixel(x + 2, y + 2);
  std::vector<int> lit;
  for (int dy = 2; dy < h - 1; ++dy) {
    for (int dx = 2; dx < w - 1; ++dx) {
      // Positions count from the cell's own corner, so equal texts in columns 5 and 6 give equal
      // lists even when their backgrounds differ. With w 71, the pixel at dx 3, dy 2 is 145.
      if (platform::GetPixel(x + dx, y + dy) != background) lit.push_back(dy * w + dx);
    }
  }
  return lit;
}

TEST_F(GridTest, F2CopiesEveryNumberOfLastYearsColumnAndTheTotalsFollow) {
  // Last year's column as the history shows it; an empty text is a row that last year left
  // without a number, whose cell this year keeps what it had.
  const struct {
    int page;
    std::vector<const char*> lastYear;  // rows 1..
    int keptRow;
    const char* total;  // grid 1 row 8: 62 + 64 + 40; grid 2 row 9: 500 - 32 - 20 - 30 - 0
  } grids[] = {
      {1, {"   62", "   64", "   40", " 1.25", " 3.50", "", "   80"}, 6, "166.0"},
      {2, {"  2.5", "   32", "   20", "   30", "", " 1.05", " 0.95", "    0"}, 5, "  418"},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    for (const auto& grid : grids) {
      SCOPED_TRACE(std::string(mode.name) + ", grid " + std::to_string(grid.page));
      Open(mode, grid.page);
      model::st.state[0].stockRelease[0] = 500;
      for (size_t i = 0; i < grid.lastYear.size(); ++i) {
        GridCell(1, grid.page, 5, static_cast<int>(i) + 1) = grid.lastYear[i];
      }
      Current(grid.page, grid.keptRow) = " 9";
      Current(grid.page, 1) = " 4";  // typed before: replaced
      F2();
      ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
      for (size_t i = 0; i < grid.lastYear.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(Current(grid.page, row).view(), row == grid.keptRow ? " 9" : grid.lastYear[i])
            << "row " << row;
        // Drawn as the history column draws it (the cursor's row 1 is highlighted).
        if (row > 1) {
          // The kept row is compared with itself, since last year's cell is empty there and has no
          // text to match.
          EXPECT_EQ(TextPixels(grid.page, 6, row),
                    TextPixels(grid.page, row == grid.keptRow ? 6 : 5, row))
              << "row " << row;
        }
      }
      // The 9 kept in row 5 of grid 2 is not subtracted, as that row is no allocation; the same
      // holds for row 6 of grid 1 and its total.
      EXPECT_EQ(Current(grid.page, grid.page == 1 ? 8 : 9).view(), grid.total);
      EXPECT_FALSE(TextPixels(grid.page, 6, grid.page == 1 ? 8 : 9).empty());
      EXPECT_EQ(rules::st.firstGridTouched, grid.page == 1);
      EXPECT_EQ(Beeps(), 0);
      EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(1, grid.page, 1, 2))
          << "after the key, the cursor row's help";
      platform::CloseGraph();
    }
  }
}

TEST_F(GridTest, TheGridOpensWithItsKeysOnTheHelpLine) {
  Open(kVgaMode, 1);
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  // The line about the keys stays only until a key is handled; the Down below already replaces it
  // with the help of row 2.
  EXPECT_EQ(screen::st.lastHelpIndex, 386);
  platform::CloseGraph();
  Open(kVgaMode, 1);
  Down();
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::DecisionScreen(); }));
  EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(1, 1, 1, 3));
}

TEST_F(GridTest, F2EndsAnEntryAndCopiesAsTypingWould) {
  // An entry ended by F2 is kept where last year has no number, and refused as Enter would
  // refuse it.
  const struct {
    const char* typed;
    const char* lastYear;
    const char* after;
    int beeps;
  } cases[] = {
      {"7", "", " 7", 0},
      {"7", "   12", "   12", 0},
      {"1.", "", "H101", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" over \"") + c.lastYear + "\"");
    Open(kEgaMode, 1);
    GridCell(1, 1, 5, 1) = c.lastYear;
    Keys(c.typed);
    F2();
    // Closes the grid in all three cases; after the refused "1." it dismisses the message first.
    Esc();
    shell::DecisionScreen();
    EXPECT_EQ(Current(1, 1).view(), c.after);
    EXPECT_EQ(Beeps(), c.beeps);
    platform::CloseGraph();
  }
  // Copied allocations above the stock: refused in the row that overdraws it, as typed ones.
  Open(kVgaMode, 2);
  model::st.state[0].stockRelease[0] = 100;
  GridCell(1, 2, 5, 2) = "   60";
  GridCell(1, 2, 5, 3) = "   50";
  GridCell(1, 2, 5, 4) = "   30";
  F2();
  Esc();  // dismisses the refusal, then closes the grid
  shell::DecisionScreen();
  EXPECT_EQ(Current(2, 2).view(), "   60");
  EXPECT_EQ(Current(2, 3).view(), "H101");
  // The copy goes on past the refused row: 60 leaves 40, 50 does not fit and counts as 0, 30 does
  // fit, and 10 remains.
  EXPECT_EQ(Current(2, 4).view(), "   30");
  EXPECT_EQ(Current(2, 9).view(), "   10");
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
