#include "shell/main_menu.h"

#include <string>

#include "model/cells.h"
#include "model/state.h"
#include "platform/fixed_string.h"
#include "platform/graph.h"
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/covered_page.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/results.h"
#include "shell/save_load.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/status_line.h"
#include "shell/table_display.h"
#include "shell/year_run.h"

namespace shell {

namespace {

// An action opened over the menus: the page as it was before, given back when the action
// closes, highlights included; the year label drawn anew if the action moved the year; the
// status line as the cycle now asks.
struct Covered {
  screen::CoveredPage page;
  platform::FixedString<4> yearLabel;
};

Covered CoverMenus() {
  return Covered{screen::CoverPage(), model::st.yearLabelShown};
}

void GiveBackMenus(const Covered& covered) {
  screen::GiveBackPage(covered.page);
  if (!(model::st.yearLabelShown == covered.yearLabel)) RedrawYearLabel(covered.yearLabel);
  UpdateStatusLine(st.menuLevel1, st.menuLevel3, st.menuLevel4);
  // The menus' text style and colour, as the highlight drew before the action.
  ApplyMenuTextStyle();
  platform::SetColour(screen::IsEgaVga() ? 7 : 1);
}

// The level-3 actions; each ends by emptying keyEscape, so that the Esc that closed the
// action's screen does not also close the level-3 menu.
void DispatchLevel3() {
  const int position = 100 * st.menuLevel1 + 10 * st.menuLevel2 + st.menuLevel3;
  const Covered covered = CoverMenus();
  switch (position) {
    case 111:
    case 121:
      ShowStatusMessage(9);
      DecisionScreen();
      GiveBackMenus(covered);
      break;
    case 112:
      RunFirstStage();
      GiveBackMenus(covered);
      break;
    case 122:
      RunSecondStage();
      GiveBackMenus(covered);
      break;
    case 211:
    case 212:
      // The statistics of a year are bought before its first run, or while none are chosen
      // in the period: else a box says why.
      if (!rules::StatisticsOpen()) {
        ShowRefusal({BoxLine(kSettingsShut), BoxLine(kSettingsShut + 1)}, false);
        break;
      }
      ShowStatusMessage(10);
      SettingsScreen(7, st.menuLevel3 == 1 ? 9 : 8);
      GiveBackMenus(covered);
      break;
    case 231:
      shell::ShowAllTables();
      rules::st.yearCompleted = model::st.firstRunDone;
      GiveBackMenus(covered);
      break;
    case 232:
      shell::PrintAllTables();
      GiveBackMenus(covered);
      break;
    default:
      break;
  }
  st.keyEscape = "";
  st.menuLevel4 = 0;
}

void Level3Loop() {
  st.menuLevel3 = 1;
  st.menuColumn = 1;
  UpdateStatusLine(st.menuLevel1, st.menuLevel3, st.menuLevel4);
  DrawLevel3Menu();
  const int x0 = (screen::st.maxX / 8) * st.menuLevel1;
  const int y3 = Level3Top();
  const int step = SubMenuStep();
  do {
    MoveHighlight(3, x0, MenuWidth(), y3, step, 0, 1, 1, 1, 2, st.menuColumn, st.menuLevel3);
    screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, st.menuLevel3, 0);
    ReadCommandKey();
    if (st.keyDeltaY == 0 && st.keyEnter.empty() && st.keyEscape.empty()) screen::Beep();
    if (!st.keyEnter.empty()) DispatchLevel3();
  } while (st.keyEscape.empty());
  st.menuLevel3 = 0;
  screen::ClearArea(x0, x0 + MenuWidth(), y3, y3 + st.level3ItemCount * step);
}

void DispatchLevel2() {
  const Covered covered = CoverMenus();
  switch (10 * st.menuLevel1 + st.menuLevel2) {
    case 11:
    case 12:
    case 21:
    case 23:
      Level3Loop();
      break;
    case 22:
      ShowStatusMessage(11);
      ResultsScreen();
      st.keyEscape = "";
      break;
    case 31: {
      ShowStatusMessage(8);
      const std::string saved = SaveRunScreen();
      GiveBackMenus(covered);
      if (!saved.empty()) ShowSavedStatus(saved);
      return;
    }
    case 32:
      ShowStatusMessage(11);
      LoadRunScreen();
      break;
    default:
      return;
  }
  GiveBackMenus(covered);
}

// Runs the level-2 menu under the current top item until Esc or a horizontal key; the first
// highlight move applies the key that opened it.
void Level2Loop() {
  st.menuLevel2 = 1;
  DrawSubMenu();
  const int count = st.level2ItemCount[st.menuLevel1];
  while (st.keyDeltaX == 0) {
    MoveHighlight(2, 0, MenuWidth(), screen::st.maxY / 4, SubMenuStep(), 10, 1, 4, 1, count,
                  st.menuLevel1, st.menuLevel2);
    screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, 0, 0);
    ReadCommandKey();
    if (!KeyMoves() && st.keyEnter.empty() && st.keyEscape.empty()) screen::Beep();
    if (!st.keyEscape.empty()) return;
    if (!st.keyEnter.empty()) DispatchLevel2();
  }
  st.menuLevel2 = 0;
}

void OpenLevel2() {
  const int l1 = st.menuLevel1;
  if (l1 == 4) return;
  Level2Loop();
  const int w = MenuWidth();
  screen::ClearArea(w * (l1 - 1) + 10, w * l1 - 10, screen::st.maxY / 4 + 1,
                    screen::st.maxY / 4 + SubMenuStep() * st.level2ItemCount[l1]);
  TopBox(l1, 1);
}

}  // namespace

void MainMenu() {
  st.menuColumn = 1;
  DrawTopMenu();
  st.menuLevel3 = 0;
  st.menuLevel4 = 0;
  st.menuLevel1 = 2;
  const int w = MenuWidth();
  const int y0 = 2 * screen::st.maxY / 11;
  for (;;) {
    UpdateStatusLine(st.menuLevel1, st.menuLevel3, st.menuLevel4);
    MoveHighlight(1, 0, w, y0, screen::st.maxY / 4 - y0, 10, 1, st.level1ItemCount, 1, 1,
                  st.menuLevel1, st.menuColumn);
    screen::ShowHelpLine(st.menuLevel1, 0, 0, 0);
    ReadCommandKey();
    if (!KeyMoves() && st.keyEnter.empty()) screen::Beep();
    // End game: asked first when play is not saved; Esc plays on with the page as it was.
    if (!st.keyEnter.empty() && st.menuLevel1 == st.level1ItemCount &&
        ConfirmLoss(kEndQuestion, kEndAnswers)) {
      break;
    }
    if (!st.keyEnter.empty() || st.keyDeltaY != 0) OpenLevel2();
    st.menuLevel2 = 0;
  }
  ShutDown();
}

}  // namespace shell
