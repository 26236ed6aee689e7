/*
 * Drives the two decision stages of a year through the shell and checks what reaches the model,
 * the screen and the grids. Begin sets up the mode, the menu position and the year 2030; a test
 * then fills column 6, queues keys and runs a stage. Refused runs must leave the model state as it
 * was, while the later tests apply the decisions or advance the year directly and read the
 * results. The state is global, so TearDown resets the dynamics part before the shell fixture
 * cleans up.
 */
#include "shell/year_run.h"

#include <gtest/gtest.h>

#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;
using model::GridCell;

class YearRunTest : public ShellTest {
 protected:
  // Called by each test in place of a SetUp, because the stage differs between tests and some
  // start over several times. The year labels must be set before ShowYearLabel picks one of them;
  // position 5 is the current year.
  void Begin(int stage) {
    Start(kVgaMode);
    shell::st.menuLevel1 = 1;
    shell::st.menuLevel2 = static_cast<int16_t>(stage);
    shell::st.menuLevel3 = 2;
    rules::SetYearLabels(2030);
    shell::ShowYearLabel(5);
  }
  // Column 6 holds this year's decisions. The first stage needs rows 1..7 of page 1 and the second
  // rows 1..8 of page 2; tests then spoil a single row.
  static void FillColumn(int page, int rows) {
    for (int row = 1; row <= rows; ++row) GridCell(1, page, 6, row) = " 5";
  }
  // A point three pixels inside the upper left part of the message box. It reads 4 (red) while a
  // box is up and 0 once the box is cleared; with limits 639 and 479 it is (130, 195).
  static int BoxPixel() {
    return platform::GetPixel(screen::st.maxX / 5 + 3,
                              (screen::st.maxY - screen::st.maxY / 5) / 2 + 3);
  }
  void TearDown() override {
    dynamics::Reset();
    ShellTest::TearDown();
  }
};

TEST_F(YearRunTest, FirstStageRefusesAGridWithAMissingRow) {
  // One bad row among seven is enough to refuse the run, whether it is blank, zero or not a
  // number.
  const struct {
    const char* name;
    int row;
    const char* text;
  } cases[] = {
      {"row 6 empty", 6, ""},
      {"row 1 zero", 1, "    0"},
      {"row 3 not a number", 3, "H101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(1);
    FillColumn(1, 7);
    GridCell(1, 1, 6, c.row) = c.text;
    // This box waits for a key but does not take it, so the key is still pending afterwards. The
    // box of the next refusal, in SecondFirstStageRunSaysWhyAndChangesNothing, does take it.
    Enter();  // the key that dismisses the box
    shell::RunFirstStage();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(screen::st.lastHelpIndex, 99);
    EXPECT_TRUE(platform::KeyPressed()) << "the key is left for the menu";
    EXPECT_EQ(BoxPixel(), 0) << "the box is cleared";
    EXPECT_FALSE(model::st.firstRunDone);
    EXPECT_EQ(model::FirstRunDoneText(), "NO");
    EXPECT_EQ(model::st.state[0].inputAllocation[1], 0) << "nothing reaches the model";
    platform::CloseGraph();
  }
}

TEST_F(YearRunTest, ErrorBoxWaitsInRedWithRecord99) {
  // The grid is left unfilled and no key is queued, so the run stops while the box is waiting.
  // That is the moment at which its colour can be seen.
  Begin(1);
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::RunFirstStage(); }));
  EXPECT_EQ(BoxPixel(), 4);
  EXPECT_EQ(screen::st.lastHelpIndex, 99);
}

TEST_F(YearRunTest, SecondFirstStageRunSaysWhyAndChangesNothing) {
  Begin(1);
  FillColumn(1, 7);
  // The grid is complete, so the flag alone causes the refusal. It comes before the run box opens,
  // which is why the help index stays 0 and not 99.
  model::st.firstRunDone = true;
  Keys("x");  // closes the box of the reason
  shell::RunFirstStage();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(platform::KeyPressed()) << "the key was taken by the box";
  EXPECT_EQ(screen::st.lastHelpIndex, 0) << "no run box, no help line";
  EXPECT_EQ(BoxPixel(), 0);
  EXPECT_EQ(model::st.state[0].inputAllocation[1], 0);
}

TEST_F(YearRunTest, SecondStageNeedsTheFirstAndAFullGrid) {
  // The first case has a full grid but no first stage, the second a first stage but a gap in the
  // grid, so each refusal is tested by itself.
  const struct {
    const char* name;
    bool firstRunDone;
    int emptyRow;
    int help;
  } cases[] = {
      {"before the first stage: a box says why, the help line stays", false, 0, 0},
      {"row 4 empty", true, 4, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(2);
    FillColumn(2, 8);
    if (c.emptyRow != 0) GridCell(1, 2, 6, c.emptyRow) = "";
    model::st.firstRunDone = c.firstRunDone;
    Enter();
    shell::RunSecondStage();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(screen::st.lastHelpIndex, c.help);
    // A refused second stage must not undo the first one, or the player would have to run it
    // again. The year label likewise stays at 2030 because the year is not advanced.
    EXPECT_EQ(model::st.firstRunDone, c.firstRunDone);
    EXPECT_FALSE(rules::st.yearCompleted);
    EXPECT_EQ(model::st.state[0].transferLevel, 0);
    EXPECT_EQ(model::st.yearLabelShown.view(), "2030");
    platform::CloseGraph();
  }
}

TEST_F(YearRunTest, DecisionsGoIntoThisYearsState) {
  Begin(1);
  // Each row has its own value, so a swapped row would show. The first three rows go to
  // inputAllocation[1..3], with index 0 left at 0, and row 5 (2.50) goes to
  // officialBuyingPrice[2], not [1].
  const char* first[] = {"  100", "  200", "  300", " 1.25", " 2.50", " 0.75", "   40"};
  for (int row = 1; row <= 7; ++row) GridCell(1, 1, 6, row) = first[row - 1];
  const char* second[] = {"  1.5", "   11", "   12", "   13", " 0.50", " 0.60", " 0.70", "    9"};
  for (int row = 1; row <= 8; ++row) GridCell(1, 2, 6, row) = second[row - 1];
  // Row 9 is the stock release, the same cell that ShowStockAvailable fills in.
  GridCell(1, 2, 6, 9) = "   33";
  // The decisions are applied directly, without the checks of the stage runs, so no key is needed.
  // Both calls write slot 0 of the state, the current year; slot -1 is the year before.
  dynamics::ApplyFirstStageDecisions(shell::DecisionColumn(1));
  dynamics::ApplySecondStageDecisions(shell::DecisionColumn(2));
  const model::Slice& s = model::st.state[0];
  EXPECT_EQ(s.inputAllocation[1], 100);
  EXPECT_EQ(s.inputAllocation[3], 300);
  EXPECT_EQ(s.inputAllocation[0], 0);
  EXPECT_EQ(s.officialBuyingPrice[0], 1.25);
  EXPECT_EQ(s.officialBuyingPrice[2], 2.5);
  EXPECT_EQ(s.inputPrice, 0.75);
  EXPECT_EQ(s.importQty[0], 40);
  EXPECT_EQ(s.transferLevel, 1.5);
  EXPECT_EQ(s.officialSalesQty[2], 13);
  EXPECT_EQ(s.officialSellingPrice[0][1], 0.6);
  EXPECT_EQ(s.exportQty[0], 9);
  EXPECT_EQ(s.stockRelease[0], 33);
  EXPECT_EQ(model::st.state[-1].inputAllocation[1], 0) << "only this year";
}

TEST_F(YearRunTest, StockAvailableIsTheOfficialStockOfAllRegions) {
  Begin(1);
  // 10.4 + 20.3 + 30.2 = 60.9 is kept unrounded in the state, while the grid cell shows it as 61
  // in five characters. The thousands under index 1 would be seen at once if they were added in.
  model::st.state[0].officialStock[0] = {{10.4, 20.3, 30.2}};
  model::st.state[0].officialStock[1] = {{1000, 1000, 1000}};
  shell::ShowStockAvailable();
  EXPECT_DOUBLE_EQ(model::st.state[0].stockRelease[0], 60.9);
  EXPECT_EQ(GridCell(1, 2, 6, 9).view(), "   61");
}

TEST_F(YearRunTest, AdvanceYearShiftsTheGridsAndTheLabel) {
  Begin(2);
  model::st.blockYear = 2;
  rules::st.infoChosen = true;
  for (int page = 1; page <= 2; ++page) {
    for (int c = 1; c <= 11; ++c) {
      // Each cell holds its own column number, so after the shift its text tells which column it
      // came from.
      GridCell(1, page, c, 3) = std::to_string(c);
      GridCell(2, page, c, 4) = "m" + std::to_string(c);
    }
  }
  rules::AdvanceYear();
  EXPECT_EQ(model::st.blockYear, 3);
  // Block year 3 is still inside the information period, so the choice stays; it is dropped when
  // the block wraps from 5 to 1.
  EXPECT_TRUE(rules::st.infoChosen);
  EXPECT_EQ(model::st.yearLabelShown.view(), "2031");
  EXPECT_EQ(model::st.yearLabels[1].view(), "2027");
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(GridCell(1, page, 1, 3).view(), "2");
    EXPECT_EQ(GridCell(1, page, 5, 3).view(), "6") << "this year's decisions become history";
    EXPECT_EQ(GridCell(1, page, 10, 3).view(), "11");
    // In the second grid the shift begins at column 3, which receives "m4", while column 2 keeps
    // its own text.
    EXPECT_EQ(GridCell(2, page, 2, 4).view(), "m2") << "the cost column stays";
    EXPECT_EQ(GridCell(2, page, 3, 4).view(), "m4");
    EXPECT_EQ(GridCell(2, page, 10, 4).view(), "m11");
    // A marker in the last column moves into view once and is not left behind.
    EXPECT_TRUE(GridCell(2, page, 11, 4).empty());
    EXPECT_TRUE(GridCell(1, page, 11, 3).empty());
  }
}

TEST_F(YearRunTest, FifthYearOpensANewInformationPeriod) {
  Begin(2);
  dynamics::st.coefficients.commonParam = 480.4;
  // The fifth is the last year of a block, so the next advance goes back to 1 and clears
  // infoChosen.
  model::st.blockYear = 5;
  rules::st.infoChosen = true;
  // Old costs are put in first to show that the new period overwrites them: 480.4 appears as 480,
  // in six characters, on both pages.
  GridCell(2, 1, 2, 9) = "     12";
  GridCell(2, 2, 2, 8) = "     12";
  rules::AdvanceYear();
  EXPECT_EQ(model::st.blockYear, 1);
  EXPECT_FALSE(rules::st.infoChosen);
  EXPECT_EQ(GridCell(2, 1, 2, 9).view(), "   480");
  EXPECT_EQ(GridCell(2, 2, 2, 8).view(), "   480");
  shell::UpdateStatusLine(1, 0, 0);
  EXPECT_EQ(model::st.statusMessageNo, 1) << "the player is asked to buy statistics";
}

TEST_F(YearRunTest, AnUnsolvedYearTellsThePlayerAndEndsWithItsOwnCode) {
  Begin(2);
  // Without a key the call stops at its box, so the box and the beep can be checked before the
  // program would end.
  ASSERT_TRUE(RunUntilKeysRunOut([] { shell::EndUnsolvedYear(); }));
  EXPECT_EQ(BoxPixel(), 4) << "the message waits in a red box";
  EXPECT_EQ(Beeps(), 1);

  Begin(2);
  Keys("x");
  // The end of the program arrives as an exception. The start value -1 remains if none is thrown,
  // and the comparison then fails.
  int code = -1;
  try {
    shell::EndUnsolvedYear();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, rules::kUnsolvedYearExit);
  // Pins the number itself as well as the constant, so that changing the constant does not pass
  // unnoticed.
  EXPECT_EQ(code, 9);
  EXPECT_FALSE(platform::KeyPressed()) << "the key is taken";
  EXPECT_FALSE(screen::TextResourcesLoaded());
}

}  // namespace
