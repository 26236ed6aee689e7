#include "shell/year_run.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/presenting.h"
#include "platform/runtime_error.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/table_display.h"
#include "statistics/tables.h"
#include "storage/history.h"

namespace shell {

namespace {

// A run is quick: its box stays this long, so that the player sees that it ran.
constexpr int kRunBoxMilliseconds = 300;

int BoxLeft() {
  return screen::st.maxX / 5;
}
int BoxRight() {
  return screen::st.maxX / 5 + screen::st.maxX / 6;
}
int BoxTop() {
  return (screen::st.maxY - screen::st.maxY / 5) / 2;
}
int BoxBottom() {
  return BoxTop() + (screen::st.maxY - screen::st.maxY / 4) / 10;
}

dynamics::GridValues CurrentColumn(int page) {
  dynamics::GridValues values{};
  values.Fill(0);
  const int rows = page == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
  for (int row = 1; row <= rows; ++row) {
    values[row] = CellValue(model::GridCell(1, page, kCurrentColumn, row));
  }
  return values;
}

// The refusal of a run: the box turns red (or the foreground colour on two-colour screens)
// with message 99, the help line explains, and the key that dismisses it is left for the menu.
void RefuseRun(int helpA, int helpB, int helpC, int helpD) {
  screen::Beep();
  DrawMessageBox(screen::IsEgaVga() ? 4 : 1);
  platform::SetColour(0);
  screen::DrawHeading(3, 0, 2, 2);
  screen::ShowHelpLine(helpA, helpB, helpC, helpD);
  WaitUntilKeyWaiting();
  ClearMessageBox();
}

void ShowRunBox() {
  ApplyMenuTextStyle();
  screen::ShowHelpLine(menuLevel1, menuLevel2, menuLevel3, 1);
  ApplyMenuTextStyle();
  DrawMessageBox(5);
  screen::DrawHeading(menuLevel1, menuLevel2, menuLevel3, 1);
  platform::StartHold();
}

}  // namespace

void EndUnsolvedYear() {
  screen::Beep();
  const int x1 = screen::st.maxX / 5;
  const int x2 = screen::st.maxX - screen::st.maxX / 5;
  const int y1 = BoxTop();
  const int y2 = y1 + screen::st.maxY / 6;
  screen::DrawBox(x1, x2, y1, y2, screen::IsEgaVga() ? 4 : 1, true);
  platform::SetColour(screen::IsEgaVga() ? 15 : 0);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  const int line = platform::TextHeight("M") * 2;
  platform::DrawText(screen::st.textX, screen::st.textY - line, "The markets of this year");
  platform::DrawText(screen::st.textX, screen::st.textY, "could not be solved.");
  platform::DrawText(screen::st.textX, screen::st.textY + line, "Press a key: the game ends.");
  platform::ReadKey();
  platform::CloseGraph();
  screen::FreeTextResources();
  throw platform::ProgramExit{kUnsolvedYearExit};
}

screen::Box MessageBoxArea() {
  return screen::Box{BoxLeft(), BoxRight(), BoxTop(), BoxBottom()};
}

void DrawMessageBox(int colour) {
  screen::DrawBox(BoxLeft(), BoxRight(), BoxTop(), BoxBottom(), colour, true);
}

void ClearMessageBox() {
  screen::ClearArea(BoxLeft(), BoxRight(), BoxTop(), BoxBottom());
}

void RunFirstStage() {
  if (firstRunDone) return;
  ShowRunBox();
  if (dynamics::FirstMissingRow(CurrentColumn(1)) != 0) {
    RefuseRun(3, 0, 2, 2);
    return;
  }
  ApplyFirstStageDecisions();
  dynamics::SupplyStep(model::yearLabelShown, false);
  ShowStockAvailable();
  statistics::PublishTables(0);
  platform::EndHold(kRunBoxMilliseconds);
  ClearMessageBox();
  model::firstRunDoneText = "YES";
  firstRunDone = true;
  firstGridTouched = true;
  yearCompleted = false;
}

void RunSecondStage() {
  ShowRunBox();
  if (!firstRunDone) {
    RefuseRun(1, 2, 2, 2);
    return;
  }
  if (dynamics::FirstMissingRow(CurrentColumn(2)) != 0) {
    RefuseRun(3, 0, 2, 2);
    return;
  }
  ApplySecondStageDecisions();
  if (!dynamics::SolveYear()) EndUnsolvedYear();
  statistics::PublishTables(1);
  storage::AppendYearRecord();
  AdvanceYear();
  platform::EndHold(kRunBoxMilliseconds);
  ClearMessageBox();
  model::firstRunDoneText = "NO";
  firstRunDone = false;
  firstGridTouched = false;
  yearCompleted = true;
}

void ApplyFirstStageDecisions() {
  dynamics::ApplyFirstStageDecisions(CurrentColumn(1));
}

void ApplySecondStageDecisions() {
  dynamics::ApplySecondStageDecisions(CurrentColumn(2));
}

void ShowStockAvailable() {
  dynamics::SetStockAvailable();
  model::GridCell(1, 2, kCurrentColumn, 9) =
      platform::FormatReal(model::state[0].stockRelease[0], 5, 0);
}

void AdvanceYear() {
  if (model::blockYear == 5) {
    model::blockYear = 1;
    infoChosen = false;
    const std::string budget = platform::FormatReal(dynamics::commonParam, 6, 0);
    model::GridCell(2, 1, 2, 9) = budget;
    model::GridCell(2, 2, 2, 8) = budget;
  } else {
    ++model::blockYear;
  }

  const std::string label(model::yearLabelShown.view());
  const long year = std::strtol(label.c_str(), nullptr, 10) + 1;
  SetYearLabels(static_cast<uint16_t>(year));
  ShowYearLabel(5);

  // Every grid one year to the left. The last column, which no year has reached yet, is emptied
  // as it moves: a marker left standing there would come back in every later year.
  // The settings keep their first two columns (the groups' costs). Whole columns move.
  model::GridCell(1, 1, 1, 1);  // the grids must exist
  for (int branch = 1; branch <= 2; ++branch) {
    for (int page = 1; page <= 2; ++page) {
      model::GridPage& grid = (*model::gridText)[branch][page];
      for (int c = branch == 1 ? 1 : 3; c <= 10; ++c) grid[c] = grid[c + 1];
      for (model::CellText& cell : grid[11]) cell = "";
    }
  }
}

}  // namespace shell
