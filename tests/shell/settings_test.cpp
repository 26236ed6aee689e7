/*
 * Checks how requests for groups of statistics are marked, paid for and cancelled in the grid
 * cells, and how the settings page shows this and takes its keys. SettingsTest fills the two pages
 * with prices and one budget, and its tests call RequestGroup and CancelGroup directly.
 * SettingsScreenTest adds an open graph and runs the real page on queued keys for each of three
 * adapters, then reads cells and pixels. Both pages carry a copy of the same budget and spending,
 * so a test that sets one summary row by hand sets the other too. StartClean closes the graph, so
 * it goes before OpenPage.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/state.h"
#include "shell/year_run.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using model::GridCell;
using rules::SettingsOutcome;

// Heading record i reads "Statistics of group <i>" and help record i "help <i>", except the
// cost heading (35) and the two marker words (36, 37).
void WriteTextResources() {
  // The return type is spelled out because the branches give a string literal and a std::string,
  // from which a lambda cannot deduce one type.
  testing_support::WriteResourceFile("HEADFIL1.TXT", 35, 432, [](int i) -> std::string {
    if (i == 35) return "Cost";
    if (i == 36) return "R";
    if (i == 37) return "A";
    return "Statistics of group " + std::to_string(i);
  });
  testing_support::WriteResourceFile("HELPFIL1.TXT", 61, 432,
                                     [](int i) { return "help " + std::to_string(i); });
}

// The letters of the constants are not those of the words: kA holds R, the text of heading 36, and
// kB holds A, the text of heading 37, each with a blank on both sides. A change to those two
// records in WriteTextResources has to be made here as well.
const std::string kA = " R ";  // markA
const std::string kB = " A ";  // markB

// Both pages as start-up leaves them: prices 100, 200, ... 1300 for groups 0..12, a budget of
// 1000, nothing spent; group g has lag g % 3 unless a test says otherwise.
class SettingsTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // The files are written after the base class has set up the scratch directory and before they
    // are loaded; StartClean then rebuilds the markers with the texts in place.
    WriteTextResources();
    screen::LoadTextResources();
    StartClean();
  }

  // Both pages, the flags and the keys as at start-up.
  void StartClean() {
    // Also called in the middle of tests, between the cases of a table or before a page is opened
    // a second time, so it has to cope with a graph that is still open. It leaves the loaded texts
    // alone.
    if (platform::GraphIsOpen()) platform::CloseGraph();
    shell::ResetShellState();
    dynamics::Reset();
    platform::headless::Reset();
    platform::ResetKeyboard();
    // Replaces the whole grid, so no marker or amount of an earlier case is left in a cell.
    model::st.gridText.emplace();
    rules::RebuildMarkers();
    dynamics::st.coefficients.commonParam = 1000;
    for (int g = 0; g <= 12; ++g) {
      dynamics::st.coefficients.groupParam[g] = 100.0 * (g + 1);
      dynamics::st.coefficients.groupLag[g] = static_cast<int16_t>(g % 3);
    }
    for (int page = 1; page <= 2; ++page) {
      // The summary row is 9 on page 1 and 8 on page 2, so the rows from 2 up to it hold seven
      // groups on the first page and six on the second.
      const int summary = rules::SettingsSummaryRow(page);
      GridCell(2, page, 2, 1) = "Cost";
      for (int row = 2; row < summary; ++row) {
        // Amounts are right-aligned in seven characters, and the tests compare them with their
        // leading blanks, as in "    900".
        GridCell(2, page, 2, row) =
            platform::FormatReal(dynamics::st.coefficients.groupParam[Group(page, row)], 7, 0);
      }
      GridCell(2, page, 2, summary) = "   1000";
    }
    // Gives 1996 to 2004. Label 5 is 2000, the year that is set as shown.
    for (int k = 1; k <= 9; ++k) model::st.yearLabels[k] = std::to_string(1995 + k);
    model::st.yearLabelShown = "2000";
  }

  void TearDown() override {
    if (platform::GraphIsOpen()) platform::CloseGraph();
    shell::ResetShellState();
    screen::Reset();
    dynamics::Reset();
    platform::headless::Reset();
    platform::ResetKeyboard();
    model::Reset();
    ScratchDirTest::TearDown();
  }

  // Page 1 has groups 0 to 6 in rows 2 to 8, page 2 has groups 7 to 12 in rows 2 to 7. Row 3 of
  // page 2, for example, is 7 * 1 + 3 - 2 = group 8.
  static int Group(int page, int row) { return 7 * (page - 1) + row - 2; }

  // The summary rows of the two pages, columns 2..7, as one text per page.
  static std::string Summary(int page) {
    std::string text;
    // The bar after each cell keeps the columns apart, so an amount in the wrong column makes the
    // texts differ.
    for (int c = 2; c <= 7; ++c)
      text += GridCell(2, page, c, rules::SettingsSummaryRow(page)).str() + "|";
    return text;
  }
};

TEST_F(SettingsTest, RequestsMarkTheYearAndTheYearOfPublication) {
  // A request puts kA in the chosen year and kB lag columns further on; with lag 0 both go into
  // the one cell. Neighbouring requests can share a cell: with lag 1, a cell that holds kB gets kA
  // added and its partner that holds kA gets kB added. A cell that is neither empty nor just kB
  // counts as already requested, even with "junk" in it, and then nothing is marked or paid.
  const struct {
    int lag;
    std::string cell, partner;  // before: cell in column 4, partner lag columns on
    SettingsOutcome outcome;
    std::string cellAfter, partnerAfter, budget, spent;
  } cases[] = {
      {0, "", "", SettingsOutcome::kRequested, kA + kB, kA + kB, "    900", "    100"},
      {0, kB, kB, SettingsOutcome::kRequested, kA + kB, kA + kB, "    900", "    100"},
      {1, "", "", SettingsOutcome::kRequested, kA, kB, "    900", "    100"},
      {1, kB, kA, SettingsOutcome::kRequested, kB + kA, kA + kB, "    900", "    100"},
      {2, "", "", SettingsOutcome::kRequested, kA, kB, "    900", "    100"},
      {2, kA, kB, SettingsOutcome::kAlreadyRequested, kA, kB, "   1000", ""},
      {1, kB + kA, "", SettingsOutcome::kAlreadyRequested, kB + kA, "", "   1000", ""},
      {1, "junk", "", SettingsOutcome::kAlreadyRequested, "junk", "", "   1000", ""},
  };
  for (const auto& k : cases) {
    StartClean();
    SCOPED_TRACE(testing::Message() << "lag " << k.lag << " cell '" << k.cell << "'");
    dynamics::st.coefficients.groupLag[0] = static_cast<int16_t>(k.lag);
    GridCell(2, 1, 4, 2) = k.cell;
    // With lag 0 the partner is the cell itself, which has just been filled.
    if (k.lag > 0) GridCell(2, 1, 4 + k.lag, 2) = k.partner;

    EXPECT_EQ(rules::RequestGroup(1, 4, 2), k.outcome);
    EXPECT_EQ(GridCell(2, 1, 4, 2), k.cellAfter);
    EXPECT_EQ(GridCell(2, 1, 4 + k.lag, 2), k.partnerAfter);
    EXPECT_EQ(GridCell(2, 1, 2, 9), k.budget);
    EXPECT_EQ(GridCell(2, 1, 4, 9), k.spent);
    EXPECT_EQ(Summary(1), Summary(2)) << "both pages show one budget";
    // Holds for each row of the table, so asking again for something already requested sets the
    // flag too.
    EXPECT_TRUE(rules::st.infoChosen);
  }
}

TEST_F(SettingsTest, CancellationsGiveThePriceBack) {
  // Only the markers of the cancelled request go: with lag 1, kB + kA and kA + kB become kB and
  // kA, which belong to the requests of the years beside it. A cell without kA has no request of
  // its own, so a lone kB cannot be cancelled from there and its money stays spent.
  const struct {
    int lag;
    std::string cell, partner;
    SettingsOutcome outcome;
    std::string cellAfter, partnerAfter, budget, spent;
    bool infoChosen;
  } cases[] = {
      {0, kA + kB, kA + kB, SettingsOutcome::kCancelled, "", "", "   1100", "      0", true},
      {1, kA, kB, SettingsOutcome::kCancelled, "", "", "   1100", "      0", true},
      {1, kB + kA, kA + kB, SettingsOutcome::kCancelled, kB, kA, "   1100", "      0", true},
      {2, kA + kB, kB, SettingsOutcome::kCancelled, kB, "", "   1100", "      0", true},
      {1, "", kB, SettingsOutcome::kNothingToCancel, "", kB, "   1000", "    100", false},
      {1, kB, "", SettingsOutcome::kNothingToCancel, kB, "", "   1000", "    100", false},
  };
  for (const auto& k : cases) {
    StartClean();
    SCOPED_TRACE(testing::Message() << "lag " << k.lag << " cell '" << k.cell << "'");
    dynamics::st.coefficients.groupLag[0] = static_cast<int16_t>(k.lag);
    GridCell(2, 1, 4, 2) = k.cell;
    if (k.lag > 0) GridCell(2, 1, 4 + k.lag, 2) = k.partner;
    // The budget stays at 1000 although 100 is entered as spent, so a cancellation that gives back
    // the price of 100 shows as 1100 and leaves 0 spent.
    GridCell(2, 1, 4, 9) = "    100";
    GridCell(2, 2, 4, 8) = "    100";

    EXPECT_EQ(rules::CancelGroup(1, 4, 2), k.outcome);
    EXPECT_EQ(GridCell(2, 1, 4, 2), k.cellAfter);
    EXPECT_EQ(GridCell(2, 1, 4 + k.lag, 2), k.partnerAfter);
    EXPECT_EQ(GridCell(2, 1, 2, 9), k.budget);
    EXPECT_EQ(GridCell(2, 1, 4, 9), k.spent);
    EXPECT_EQ(Summary(1), Summary(2));
    EXPECT_EQ(rules::st.infoChosen, k.infoChosen);
  }
}

TEST_F(SettingsTest, ARequestOverTheBudgetChangesNothing) {
  GridCell(2, 1, 2, 9) = "    150";
  GridCell(2, 2, 2, 8) = "    150";
  GridCell(2, 1, 3, 9) = "    850";
  GridCell(2, 2, 3, 8) = "    850";
  const std::string page1 = Summary(1);
  // Group 1 costs 200 and has lag 1; group 0 costs 100.
  EXPECT_EQ(rules::RequestGroup(1, 3, 3), SettingsOutcome::kOverBudget);
  EXPECT_EQ(GridCell(2, 1, 3, 3), "");
  EXPECT_EQ(GridCell(2, 1, 4, 3), "");
  EXPECT_EQ(Summary(1), page1);
  EXPECT_EQ(Summary(2), page1);
  EXPECT_FALSE(rules::st.infoChosen);

  // Spending the budget down to exactly nothing is allowed.
  GridCell(2, 1, 2, 9) = "    100";
  GridCell(2, 2, 2, 8) = "    100";
  // Price 100 against a budget of 100 leaves 0, and the spending of the column grows from 850 to
  // 950.
  EXPECT_EQ(rules::RequestGroup(1, 3, 2), SettingsOutcome::kRequested);
  EXPECT_EQ(GridCell(2, 2, 2, 8), "      0");
  EXPECT_EQ(GridCell(2, 2, 3, 8), "    950");
}

TEST_F(SettingsTest, RequestsOnOnePageSpendTheBudgetOfBoth) {
  // The two requests take 100 and 800 of the 1000, which leaves 100; group 8 at 900 is too dear.
  // Cancelling group 0 raises the rest to 200 and lowers the spending of column 3 to 800, although
  // the cancelled cell is on the other page.
  EXPECT_EQ(rules::RequestGroup(1, 3, 2), SettingsOutcome::kRequested);  // 100
  EXPECT_EQ(rules::RequestGroup(2, 3, 2), SettingsOutcome::kRequested);  // group 7: 800
  EXPECT_EQ(GridCell(2, 1, 2, 9), "    100");
  EXPECT_EQ(GridCell(2, 2, 3, 8), "    900");
  // Group 8 (900) no longer fits, from either page.
  EXPECT_EQ(rules::RequestGroup(2, 4, 3), SettingsOutcome::kOverBudget);
  EXPECT_EQ(rules::CancelGroup(1, 3, 2), SettingsOutcome::kCancelled);
  EXPECT_EQ(GridCell(2, 2, 2, 8), "    200");
  EXPECT_EQ(GridCell(2, 2, 3, 8), "    800");
}

TEST_F(SettingsTest, CellsOutsideTheYearColumnsAndGroupRowsAreRangeErrors) {
  // Valid are pages 1 and 2, columns 3 to 7, and rows 2 to 8 on page 1 but only 2 to 7 on page 2.
  // Each entry goes one step over one of these limits; row 9 of page 1 and row 8 of page 2 are the
  // summary rows.
  const struct {
    int page, column, row;
  } cases[] = {{1, 2, 2}, {1, 8, 2}, {1, 3, 1}, {1, 3, 9}, {2, 3, 8}, {0, 3, 2}, {3, 3, 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.page << "," << k.column << "," << k.row);
    for (bool cancel : {false, true}) {
      EXPECT_EQ(testing_support::ErrorCodeOf([&] {
                  cancel ? rules::CancelGroup(k.page, k.column, k.row)
                         : rules::RequestGroup(k.page, k.column, k.row);
                }),
                platform::kRangeCheckError);
    }
  }
  // The lag itself is out of range here: 3 + 5 is column 8, while a lag of 2 from column 7 may
  // mark column 9. The cell must still be empty afterwards, so the check comes before the first
  // marker is written.
  dynamics::st.coefficients.groupLag[0] = 5;
  EXPECT_THROW(rules::RequestGroup(1, 3, 2), platform::RuntimeError);
  EXPECT_EQ(GridCell(2, 1, 3, 2), "");
}

// ---- The screen, on the three adapters ----

struct Adapter {
  int16_t driver, mode;
  // Becomes the last part of the test names, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
};

class SettingsScreenTest : public SettingsTest, public ::testing::WithParamInterface<Adapter> {
 protected:
  // The sizes of the page are known only once the graph is open, and the text styles and the cell
  // sizes are worked out from them. A failed assertion leaves this function but not the test that
  // called it.
  void OpenPage(int page) {
    screen::st.graphDriver = GetParam().driver;
    screen::st.graphMode = GetParam().mode;
    platform::OpenGraph(screen::st.graphDriver, screen::st.graphMode);
    ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
    screen::st.maxX = static_cast<int16_t>(platform::MaxX());
    screen::st.maxY = static_cast<int16_t>(platform::MaxY());
    shell::st.menuTextStyle = screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26}
                                                        : screen::TextStyle{0, 1, 1, 1};
    screen::FitTextStyle("Statistics of group 342", 0, screen::st.maxX / 3, 0,
                         3 * screen::st.maxY / 40, shell::st.gridTextStyle);
    shell::st.menuLevel1 = 2;
    shell::st.menuLevel2 = 1;
    shell::st.menuLevel3 = static_cast<int16_t>(page);
    // Repeats the layout of the page for the pixel checks, and has to change with it. With maxX
    // 639 and maxY 479 the grid starts at y 124, and a cell is 71 wide and 35 high.
    y0_ = screen::st.maxY / 4 + 5;
    w_ = screen::st.maxX / 9;
    h_ = (screen::st.maxY - y0_ - 1) / 10;
  }

  // Runs the page until its script of keys runs out (the screen still standing) or it ends.
  bool Run(int page) {
    // True means that the page was left, false that it still waited for a key. This is the reverse
    // of RunUntilKeysRunOut, which gives true for a screen that is waiting.
    try {
      shell::SettingsScreen(7, rules::SettingsSummaryRow(page));
    } catch (const platform::headless::KeysExhausted&) {
      return false;
    }
    return true;
  }

  // A pixel just inside the top-left corner of cell (column, row); column 2 is the cost column.
  int Fill(int column, int row) const {
    // Column c starts c + 1 widths from the left, since the row headings take the first three
    // widths: column 2 begins at 3 * w_ and column 7 ends at 9 * w_. Two pixels in is past the
    // border and usually short of the text.
    return platform::GetPixel((column + 1) * w_ + 2, y0_ + (row - 1) * h_ + 2);
  }
  // The pixels inside the outline of a box.
  static std::vector<int> Region(int x1, int x2, int y1, int y2) {
    // Both borders are left out, so a box without text has a single colour throughout.
    std::vector<int> pixels;
    for (int y = y1 + 1; y < y2; ++y) {
      for (int x = x1 + 1; x < x2; ++x) pixels.push_back(platform::GetPixel(x, y));
    }
    return pixels;
  }
  std::vector<int> Pixels(int column, int row) const {
    return Region((column + 1) * w_, (column + 2) * w_, y0_ + (row - 1) * h_, y0_ + row * h_);
  }
  // Whether a box shows a text: pixels other than the fill of its first inner pixel.
  static bool HasText(const std::vector<int>& pixels) {
    // An empty region gives false; front() is not reached then, as the loop has nothing to go
    // through.
    for (int pixel : pixels) {
      if (pixel != pixels.front()) return true;
    }
    return false;
  }
  bool ShowsText(int column, int row) const { return HasText(Pixels(column, row)); }
  int Highlight() const { return screen::IsEgaVga() ? 3 : 1; }
  int BoxFill() const { return screen::IsEgaVga() ? 8 : 0; }

  int y0_ = 0, w_ = 0, h_ = 0;
};

TEST_P(SettingsScreenTest, DrawsThePageAndMovesTheCursorWithWrapping) {
  OpenPage(2);
  // Left from column 3 wraps to 7, Up from row 2 wraps to the last group row (7 on page 2).
  platform::headless::PushExtended(platform::kScanLeft);
  platform::headless::PushExtended(platform::kScanUp);
  platform::headless::PushKeys("x");  // no meaning here
  // False because no key here leaves the page, so it still stands when the pixels are read.
  EXPECT_FALSE(Run(2));

  EXPECT_EQ(shell::st.gridColumn, 7);
  EXPECT_EQ(shell::st.menuLevel4, 7);
  EXPECT_EQ(Fill(7, 7), Highlight());
  EXPECT_EQ(Fill(3, 2), BoxFill());
  EXPECT_EQ(Fill(2, 8), BoxFill());
  // One beep is a tone of 1000 followed by 0 for silence. It is the only one, so the two wrapping
  // moves made no sound and x made this one.
  EXPECT_EQ(platform::headless::TonesPlayed(), (std::vector<int>{1000, 0}));
  // Row 1 shows the title, the cost heading and the years; the summary row its budget.
  EXPECT_TRUE(HasText(Region(0, 3 * w_, y0_, y0_ + h_)));
  for (int r = 2; r <= 8; ++r) {
    EXPECT_TRUE(HasText(Region(0, 3 * w_, y0_ + (r - 1) * h_, y0_ + r * h_))) << r;
  }
  EXPECT_TRUE(ShowsText(2, 1));
  for (int c = 3; c <= 7; ++c) EXPECT_TRUE(ShowsText(c, 1)) << c;
  EXPECT_TRUE(ShowsText(2, 8));
  EXPECT_FALSE(ShowsText(3, 8)) << "nothing spent yet";
  EXPECT_FALSE(ShowsText(4, 4)) << "no request yet";
  // Nothing is drawn below the summary row of page 2.
  EXPECT_FALSE(HasText(Region(0, screen::st.maxX, y0_ + 8 * h_ + 1, y0_ + 9 * h_)));
  EXPECT_EQ(rules::st.infoChosen, false);
}

// The help line's band reaches into page 1's summary row: every new help line leaves that
// row's bottom border and fill standing.
TEST_P(SettingsScreenTest, TheSummaryRowKeepsItsBorderUnderNewHelpLines) {
  // Only page 1 has its summary row in row 9, the lowest the grid reaches. Down and Right each
  // move the cursor and so bring a new help line after the page has been drawn.
  OpenPage(1);
  platform::headless::PushExtended(platform::kScanDown);
  platform::headless::PushExtended(platform::kScanRight);
  EXPECT_FALSE(Run(1));
  const int bottom = y0_ + 9 * h_;
  const int outline = screen::IsEgaVga() ? 7 : 1;
  for (int column = 2; column <= 7; ++column) {
    // Half a cell in from the side, so that neither a vertical border nor the corner of a box is
    // taken for the bottom line.
    const int x = column == 2 ? 3 * w_ + w_ / 2 : (column + 1) * w_ + w_ / 2;
    EXPECT_EQ(platform::GetPixel(x, bottom), outline) << "bottom border, column " << column;
    EXPECT_EQ(platform::GetPixel(x, bottom - 1), BoxFill()) << "fill, column " << column;
  }
  EXPECT_EQ(platform::GetPixel(w_, bottom), outline) << "under the row heading";
}

TEST_P(SettingsScreenTest, EnterRequestsDeleteCancelsEscLeaves) {
  OpenPage(1);
  // Set after OpenPage and before Run, because the page works with the lags as they are when Enter
  // is pressed. Group 1 gets lag 2 so that its partner falls outside the columns on view.
  dynamics::st.coefficients.groupLag[0] = 0;
  dynamics::st.coefficients.groupLag[1] = 2;
  platform::headless::PushKeys("\r");  // group 0, lag 0, this year
  platform::headless::PushExtended(platform::kScanDown);
  // Wraps from column 3 to column 7. The request there is charged to column 7, the year in which
  // it is made, and not to column 9, where its second marker lands.
  platform::headless::PushExtended(platform::kScanLeft);
  platform::headless::PushKeys("\r");  // group 1, lag 2, in the last year column
  EXPECT_FALSE(Run(1));

  EXPECT_EQ(GridCell(2, 1, 3, 2), kA + kB);
  EXPECT_EQ(GridCell(2, 1, 7, 3), kA);
  EXPECT_EQ(GridCell(2, 1, 9, 3), kB) << "marked beyond the screen";
  // 1000 less 100 for group 0 and 200 for group 1. The requests were made on page 1, but the
  // budget is read from page 2.
  EXPECT_EQ(GridCell(2, 2, 2, 8), "    700");
  EXPECT_EQ(GridCell(2, 2, 7, 8), "    200");
  EXPECT_TRUE(rules::st.infoChosen);
  EXPECT_TRUE(ShowsText(3, 2));
  EXPECT_TRUE(ShowsText(7, 3));
  EXPECT_TRUE(ShowsText(3, 9));
  EXPECT_TRUE(ShowsText(7, 9));
  EXPECT_EQ(Fill(7, 3), Highlight()) << "the changed cursor cell stays highlighted";
  EXPECT_TRUE(platform::headless::TonesPlayed().empty());

  // Back to the first request, Delete it, leave.
  shelltest::ForgetLastKey();
  // Delete is the first key of this run, so the page has to start again on column 3, row 2,
  // although the last run ended on column 7, row 3.
  platform::headless::PushExtended(platform::kScanDelete);
  platform::headless::PushKeys("\x1b");
  EXPECT_TRUE(Run(1));
  EXPECT_EQ(GridCell(2, 1, 3, 2), "");
  EXPECT_EQ(GridCell(2, 1, 2, 9), "    800");
  EXPECT_EQ(GridCell(2, 1, 3, 9), "      0");
  // Samples every fifth pixel of every third line from the top of the grid down, short of the
  // lines at the foot of the page. The assertion stops at the first pixel that is not cleared.
  for (int y = y0_; y < 22 * screen::st.maxY / 24; y += 3) {
    for (int x = 0; x <= screen::st.maxX; x += 5)
      ASSERT_EQ(platform::GetPixel(x, y), 0) << x << "," << y;
  }
}

TEST_P(SettingsScreenTest, ARequestOverTheBudgetBeepsAndLeavesTheScreenAsItWas) {
  OpenPage(2);
  GridCell(2, 1, 2, 9) = "    700";
  GridCell(2, 2, 2, 8) = "    700";
  EXPECT_FALSE(Run(2));  // group 7 costs 800
  // The pixels before the refusal, with the cursor on the cell as it will be again in the second
  // run, so the highlight is the same in both.
  const std::vector<int> cell = Pixels(3, 2);
  const std::vector<int> budget = Pixels(2, 8);

  shelltest::ForgetLastKey();
  platform::headless::PushKeys("\rx");  // x closes the box that says why
  EXPECT_FALSE(Run(2));
  // A single beep, the one of the refusal. Had x reached the page and not the box, it would have
  // beeped as well, as a key without a meaning does there.
  EXPECT_EQ(platform::headless::TonesPlayed(), (std::vector<int>{1000, 0}));
  EXPECT_EQ(Pixels(3, 2), cell);
  EXPECT_EQ(Pixels(2, 8), budget);
  EXPECT_EQ(GridCell(2, 2, 3, 2), "");
  EXPECT_EQ(GridCell(2, 2, 3, 8), "");
  EXPECT_FALSE(rules::st.infoChosen);
}

TEST_P(SettingsScreenTest, RequestsOnPageOneLowerTheBudgetShownOnPageTwo) {
  OpenPage(1);
  platform::headless::PushKeys("\r\x1b");
  // Esc has to end the first page, as the second is entered afterwards in the same graph.
  ASSERT_TRUE(Run(1));
  shell::st.menuLevel3 = 2;
  shelltest::ForgetLastKey();
  EXPECT_FALSE(Run(2));
  const std::vector<int> shown = Pixels(2, 8);
  const std::vector<int> spent = Pixels(3, 8);

  // The same page drawn from cells that hold the lowered budget directly.
  const std::string budget = GridCell(2, 2, 2, 8).str();
  EXPECT_EQ(budget, "    900");
  // Closes the graph and empties the grid, so the pixels and the budget text had to be copied
  // before. The second drawing then owes nothing to a request, and equal pixels show that page 2
  // took its amounts from the shared budget.
  StartClean();
  OpenPage(2);
  GridCell(2, 2, 2, 8) = budget;
  GridCell(2, 2, 3, 8) = "    100";
  EXPECT_FALSE(Run(2));
  EXPECT_EQ(Pixels(2, 8), shown);
  EXPECT_EQ(Pixels(3, 8), spent);
}

TEST_P(SettingsScreenTest, TheFifthYearEndRenewsTheBudget) {
  OpenPage(1);
  ASSERT_EQ(rules::RequestGroup(1, 3, 2), SettingsOutcome::kRequested);
  ASSERT_EQ(rules::RequestGroup(1, 4, 3), SettingsOutcome::kRequested);
  // Year 5 is the last of the period, so this year end fills the budget up again: 700 was left of
  // the 1000 after the two requests, and 1000 is there afterwards.
  model::st.blockYear = 5;
  rules::AdvanceYear();  // the year end of the fifth second-stage run
  EXPECT_FALSE(rules::st.infoChosen);
  EXPECT_EQ(model::CellValue(GridCell(2, 1, 2, 9)), 1000);
  // The new period's requests are paid from the renewed budget, on both pages.
  EXPECT_EQ(rules::RequestGroup(2, 3, 2), SettingsOutcome::kRequested);
  EXPECT_EQ(GridCell(2, 1, 2, 9), "    200");
  EXPECT_EQ(GridCell(2, 2, 2, 8), "    200");
  // The columns move one year to the left, so the 200 spent in column 4 now stand in column 3, and
  // the 800 for group 7 are added to them.
  EXPECT_EQ(GridCell(2, 1, 3, 9), "   1000") << "the year moved into column 3 had 200 spent";
}

// Runs each TEST_P once for every adapter. The tests of the rules above are TEST_F tests and run
// once, as they open no graph.
INSTANTIATE_TEST_SUITE_P(Adapters, SettingsScreenTest,
                         ::testing::Values(Adapter{platform::kVga, platform::kVgaHigh, "Vga"},
                                           Adapter{platform::kEga, platform::kEgaHigh, "Ega"},
                                           Adapter{platform::kCga, platform::kCgaHigh, "Cga"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
