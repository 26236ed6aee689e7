#include "shell/year_run.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/display.h"
#include "model/state.h"
#include "model/tables.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "shell/draw.h"
#include "shell/grids.h"
#include "shell/help_line.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/text_resources.h"
#include "storage/history.h"

namespace shell {

namespace {

int BoxLeft() {
  return maxX / 5;
}
int BoxRight() {
  return maxX / 5 + maxX / 6;
}
int BoxTop() {
  return (maxY - maxY / 5) / 2;
}
int BoxBottom() {
  return BoxTop() + (maxY - maxY / 4) / 10;
}

dynamics::GridValues CurrentColumn(int page) {
  dynamics::GridValues values{};
  values.Fill(0);
  const int rows = page == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
  for (int row = 1; row <= rows; ++row) {
    values[row] = CellValue(GridCell(1, page, kCurrentColumn, row));
  }
  return values;
}

// The refusal of a run: the box turns red (or the foreground colour on two-colour screens)
// with message 99, the help line explains, and the key that dismisses it is left for the menu.
void RefuseRun(int helpA, int helpB, int helpC, int helpD) {
  model::Beep();
  DrawMessageBox(IsEgaVga() ? 4 : 1);
  platform::SetColour(0);
  DrawHeading(3, 0, 2, 2);
  ShowHelpLine(helpA, helpB, helpC, helpD);
  WaitUntilKeyWaiting();
  ClearMessageBox();
}

void ShowRunBox() {
  ApplyMenuTextStyle();
  ShowHelpLine(menuLevel1, menuLevel2, menuLevel3, 1);
  ApplyMenuTextStyle();
  DrawMessageBox(5);
  DrawHeading(menuLevel1, menuLevel2, menuLevel3, 1);
}

}  // namespace

void EndUnsolvedYear() {
  model::Beep();
  const int x1 = maxX / 5;
  const int x2 = maxX - maxX / 5;
  const int y1 = BoxTop();
  const int y2 = y1 + maxY / 6;
  DrawBox(x1, x2, y1, y2, IsEgaVga() ? 4 : 1, true);
  platform::SetColour(IsEgaVga() ? 15 : 0);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  const int line = platform::TextHeight("M") * 2;
  platform::DrawText(textX, textY - line, "The markets of this year");
  platform::DrawText(textX, textY, "could not be solved.");
  platform::DrawText(textX, textY + line, "Press a key: the game ends.");
  platform::ReadKey();
  platform::CloseGraph();
  FreeTextResources();
  throw platform::ProgramExit{kUnsolvedYearExit};
}

Box MessageBoxArea() {
  return Box{BoxLeft(), BoxRight(), BoxTop(), BoxBottom()};
}

void DrawMessageBox(int colour) {
  DrawBox(BoxLeft(), BoxRight(), BoxTop(), BoxBottom(), colour, true);
}

void ClearMessageBox() {
  ClearArea(BoxLeft(), BoxRight(), BoxTop(), BoxBottom());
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
  model::PublishTables(0);
  ClearMessageBox();
  firstRunDoneText = "YES";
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
  model::PublishTables(1);
  storage::AppendYearRecord();
  AdvanceYear();
  ClearMessageBox();
  firstRunDoneText = "NO";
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
  GridCell(1, 2, kCurrentColumn, 9) = platform::FormatReal(model::state[0].stockRelease[0], 5, 0);
}

void AdvanceYear() {
  if (blockYear == 5) {
    blockYear = 1;
    infoChosen = false;
    const std::string budget = platform::FormatReal(dynamics::commonParam, 6, 0);
    GridCell(2, 1, 2, 9) = budget;
    GridCell(2, 2, 2, 8) = budget;
  } else {
    ++blockYear;
  }

  const std::string label(model::yearLabelShown.view());
  const long year = std::strtol(label.c_str(), nullptr, 10) + 1;
  SetYearLabels(static_cast<uint16_t>(year));
  ShowYearLabel(5);

  // Every grid one year to the left. The last column, which no year has reached yet, is emptied
  // as it moves: a marker left standing there would come back in every later year.
  for (int page = 1; page <= 2; ++page) {
    for (int row = 1; row <= 10; ++row) {
      for (int c = 1; c <= 10; ++c) GridCell(1, page, c, row) = GridCell(1, page, c + 1, row);
      for (int c = 3; c <= 10; ++c) GridCell(2, page, c, row) = GridCell(2, page, c + 1, row);
      GridCell(1, page, 11, row) = "";
      GridCell(2, page, 11, row) = "";
    }
  }
}

}  // namespace shell
