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
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/progress_bar.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "statistics/tables.h"
#include "storage/history.h"

namespace shell {

namespace {

// A run is quick: its box stays this long, so that the player sees that it ran.
constexpr int kRunBoxMilliseconds = 300;

// The refusal of a run: the box turns red (or the foreground colour on two-colour screens)
// with message 99, the help line explains, and the key that dismisses it is left for the menu.
void RefuseRun(const rules::Refusal& refusal) {
  const rules::TextPath& heading = refusal.heading;
  const rules::TextPath& help = refusal.help;
  screen::Beep();
  DrawMessageBox(screen::IsEgaVga() ? 4 : 1);
  platform::SetColour(0);
  screen::DrawHeading(heading.level1, heading.level2, heading.level3, heading.level4);
  screen::ShowHelpLine(help.level1, help.level2, help.level3, help.level4);
  WaitUntilKeyWaiting();
  ClearMessageBox();
}

// A stage out of the year's order: a box with the reason, until a key, the page given back.
void RefuseWithReason(const rules::Refusal& refusal) {
  const int first = refusal.check == rules::Check::kFirstStageRun ? kFirstStageRun : kFirstStageDue;
  ShowRefusal({BoxLine(first)}, true);
}

void ShowRunBox() {
  ApplyMenuTextStyle();
  screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, st.menuLevel3, 1);
  ApplyMenuTextStyle();
  DrawMessageBox(5);
  screen::DrawHeading(st.menuLevel1, st.menuLevel2, st.menuLevel3, 1);
  platform::StartHold();
}

// Row 9 of the second grid: the stock to release.
void ShowStockRelease() {
  model::GridCell(1, 2, kCurrentColumn, 9) =
      platform::FormatReal(model::st.state[0].stockRelease[0], 5, 0);
}

}  // namespace

void EndUnsolvedYear() {
  screen::Beep();
  const int x1 = screen::st.maxX / 5;
  const int x2 = screen::st.maxX - screen::st.maxX / 5;
  const int y1 = MessageBoxArea().y1;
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
  throw platform::ProgramExit{rules::kUnsolvedYearExit};
}

void RunFirstStage() {
  // Run twice: the box of the reason, before the run's box is drawn.
  if (model::st.firstRunDone) {
    RefuseWithReason(rules::RunFirstStage(DecisionColumn(1)));
    return;
  }
  ShowRunBox();
  const rules::Refusal refusal = rules::RunFirstStage(DecisionColumn(1));
  if (refusal.check != rules::Check::kNone) {
    RefuseRun(refusal);
    return;
  }
  platform::EndHold(kRunBoxMilliseconds);
  ClearMessageBox();
}

void RunSecondStage() {
  const rules::Refusal refusal = rules::StartSecondStage(DecisionColumn(2));
  if (refusal.check == rules::Check::kFirstStageDue) {
    RefuseWithReason(refusal);
    return;
  }
  ShowRunBox();
  if (refusal.check != rules::Check::kNone) {
    RefuseRun(refusal);
    return;
  }
  dynamics::SolveProgress progress = dynamics::BeginSolveYear();
  DrawProgressFrame();
  while (!progress.done) {
    dynamics::SolveStep(progress);
    if (!progress.done || progress.solved) DrawProgress(progress.step, progress.steps);
  }
  if (progress.solved) dynamics::FinishSolveYear();
  ClearProgressFrame();
  if (!progress.solved) EndUnsolvedYear();
  rules::PublishSecondStage();
  const platform::FixedString<4> shownBefore = model::st.yearLabelShown;
  rules::CloseYear();
  RedrawYearLabel(shownBefore);
  platform::EndHold(kRunBoxMilliseconds);
  ClearMessageBox();
}

void ShowStockAvailable() {
  dynamics::SetStockAvailable();
  ShowStockRelease();
}

}  // namespace shell
