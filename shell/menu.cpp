#include "shell/menu.h"

#include "model/cells.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "shell/grids.h"
#include "shell/results.h"
#include "shell/save_load.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/status_line.h"
#include "shell/table_display.h"
#include "shell/year_run.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace shell {

int16_t keyDeltaX = 0;
int16_t keyDeltaY = 0;
platform::FixedString<1> keyEnter;
platform::FixedString<1> keyEscape;
platform::FixedString<1> keyChar;
bool keyDelete = false;
bool keyConfirm = false;

int16_t boxColour = 0;
int16_t highlightColour = 0;
int16_t textColour = 0;

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;

bool Moved() {
  return keyDeltaX != 0 || keyDeltaY != 0;
}

// The text of a cell of a menu or grid kind, centred on the box just drawn.
void DrawCellText(int kind, int col, int row) {
  switch (kind) {
    case 1:
      screen::DrawHeading(col, 0, 0, 0);
      break;
    case 2:
      screen::DrawHeading(col, row, 0, 0);
      break;
    case 3:
      screen::DrawHeading(menuLevel1, menuLevel2, row, 0);
      break;
    case 4:
      if (menuLevel1 == 1) {
        platform::DrawText(screen::st.textX, screen::st.textY,
                           model::GridCell(1, menuLevel2, col, row));
      } else if (menuLevel1 == 2 && menuLevel2 == 1) {
        platform::DrawText(screen::st.textX, screen::st.textY,
                           model::GridCell(2, menuLevel3, col, row));
      } else if (menuLevel1 == 2 && menuLevel2 == 2) {
        platform::DrawText(screen::st.textX, screen::st.textY, statistics::st.groupStatus[row]);
      } else if (menuLevel1 == 3 && menuLevel2 == 2) {
        platform::DrawText(screen::st.textX, screen::st.textY, shownNames[row]);
      }
      break;
    case 5:
      screen::DrawHeading(menuLevel1, menuLevel2, 1, col);
      break;
    default:
      break;
  }
}

// ---- The three menu levels ----

int MenuWidth() {
  return screen::st.maxX / 4;
}
int SubMenuStep() {
  return screen::st.maxY / 4 - screen::st.maxY / 6;
}
int Level3Top() {
  return screen::st.maxY / 4 + screen::st.maxY / 20;
}

void TopBox(int i, int colour) {
  const screen::Box box = TopMenuBox(i);
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, colour, true);
}

void Redraw(bool top, bool level2, bool level3) {
  if (top) DrawTopMenu();
  if (level2) DrawSubMenu();
  if (level3) DrawLevel3Menu();
  UpdateStatusLine(menuLevel1, menuLevel3, menuLevel4);
}

// The level-3 actions; each ends by emptying keyEscape, so that the Esc that closed the
// action's screen does not also close the level-3 menu.
void DispatchLevel3() {
  const int position = 100 * menuLevel1 + 10 * menuLevel2 + menuLevel3;
  switch (position) {
    case 111:
    case 121:
      ShowStatusMessage(9);
      DecisionScreen();
      Redraw(true, true, true);
      break;
    case 112:
      RunFirstStage();
      Redraw(false, true, true);
      break;
    case 122:
      RunSecondStage();
      Redraw(false, true, true);
      break;
    case 211:
    case 212:
      // The statistics of a year are bought before its first run.
      if (!(infoChosen && firstRunDone)) {
        ShowStatusMessage(10);
        SettingsScreen(7, menuLevel3 == 1 ? 9 : 8);
        Redraw(false, true, true);
      }
      break;
    case 231:
      shell::ShowAllTables();
      yearCompleted = firstRunDone;
      Redraw(true, true, true);
      break;
    case 232:
      shell::PrintAllTables();
      Redraw(true, true, true);
      break;
    default:
      break;
  }
  keyEscape = "";
  menuLevel4 = 0;
}

void Level3Loop() {
  menuLevel3 = 1;
  menuColumn = 1;
  UpdateStatusLine(menuLevel1, menuLevel3, menuLevel4);
  DrawLevel3Menu();
  const int x0 = (screen::st.maxX / 8) * menuLevel1;
  const int y3 = Level3Top();
  const int step = SubMenuStep();
  do {
    MoveHighlight(3, x0, MenuWidth(), y3, step, 0, 1, 1, 1, 2, menuColumn, menuLevel3);
    screen::ShowHelpLine(menuLevel1, menuLevel2, menuLevel3, 0);
    ReadCommandKey();
    if (keyDeltaY == 0 && keyEnter.empty() && keyEscape.empty()) screen::Beep();
    if (!keyEnter.empty()) DispatchLevel3();
  } while (keyEscape.empty());
  menuLevel3 = 0;
  screen::ClearArea(x0, x0 + MenuWidth(), y3, y3 + level3ItemCount * step);
}

void DispatchLevel2() {
  switch (10 * menuLevel1 + menuLevel2) {
    case 11:
    case 12:
    case 21:
      Level3Loop();
      Redraw(false, true, false);
      break;
    case 22:
      ShowStatusMessage(11);
      ResultsScreen();
      keyEscape = "";
      Redraw(true, true, false);
      break;
    case 23:
      Level3Loop();
      Redraw(true, true, false);
      break;
    case 31:
      SaveRunScreen();
      Redraw(false, true, false);
      break;
    case 32:
      LoadRunScreen();
      Redraw(false, true, false);
      break;
    default:
      break;
  }
}

// Runs the level-2 menu under the current top item until Esc or a horizontal key; the first
// highlight move applies the key that opened it.
void Level2Loop() {
  menuLevel2 = 1;
  DrawSubMenu();
  const int count = level2ItemCount[menuLevel1];
  while (keyDeltaX == 0) {
    MoveHighlight(2, 0, MenuWidth(), screen::st.maxY / 4, SubMenuStep(), 10, 1, 4, 1, count,
                  menuLevel1, menuLevel2);
    screen::ShowHelpLine(menuLevel1, menuLevel2, 0, 0);
    ReadCommandKey();
    if (!Moved() && keyEnter.empty() && keyEscape.empty()) screen::Beep();
    if (!keyEscape.empty()) return;
    if (!keyEnter.empty()) DispatchLevel2();
  }
  menuLevel2 = 0;
}

void OpenLevel2() {
  const int l1 = menuLevel1;
  if (l1 == 4) return;
  Level2Loop();
  const int w = MenuWidth();
  screen::ClearArea(w * (l1 - 1) + 10, w * l1 - 10, screen::st.maxY / 4 + 1,
                    screen::st.maxY / 4 + SubMenuStep() * level2ItemCount[l1]);
  TopBox(l1, 1);
}

}  // namespace

void ReadCommandKey() {
  keyDeltaX = keyDeltaY = 0;
  keyEnter = "";
  keyEscape = "";
  keyChar = "";
  keyDelete = false;
  keyConfirm = false;

  char key = platform::ReadKey();
  if (key == 0 && platform::KeyPressed()) key = platform::ReadKey();
  switch (key) {
    case 75:  // Left, or K
      keyDeltaX = -1;
      break;
    case 77:  // Right, or M
      keyDeltaX = 1;
      break;
    case 72:  // Up, or H
      keyDeltaY = -1;
      break;
    case 80:  // Down, or P
      keyDeltaY = 1;
      break;
    case kEsc:
      keyEscape = std::string_view(&key, 1);
      break;
    case kEnter:
      keyEnter = std::string_view(&key, 1);
      keyDelete = false;
      keyConfirm = true;
      break;
    case 83:  // Delete, or S
      keyDelete = true;
      keyConfirm = true;
      break;
    default:
      if ((key >= '0' && key <= '9') || key == '.' || key == kBackspace) {
        keyChar = std::string_view(&key, 1);
      }
      break;
  }
}

void SetMenuColours(int kind) {
  if (!screen::IsEgaVga()) {
    boxColour = 0;
    highlightColour = 1;
    textColour = 1;
    return;
  }
  static constexpr int16_t kBoxColours[6] = {0, 4, 1, 8, 8, 8};
  const int k = kind >= 1 && kind <= 5 ? kind : 0;
  boxColour = kBoxColours[k];
  highlightColour = 9;
  textColour = 7;
  if (kind == 4 || kind == 5) highlightColour = 3;
}

void MoveHighlight(int kind, int x0, int xStep, int y0, int yStep, int margin, int colMin,
                   int colMax, int rowMin, int rowMax, int16_t& col, int16_t& row) {
  SetMenuColours(kind);
  int c = col;
  int r = row;
  screen::DrawBox(x0 + (c - 1) * xStep + margin, x0 + c * xStep - margin, y0 + (r - 1) * yStep,
                  y0 + r * yStep, boxColour, false);
  DrawCellText(kind, c, r);

  c += keyDeltaX;
  r += keyDeltaY;
  if (c > colMax) c = colMin;
  if (c < colMin) c = colMax;
  if (r > rowMax) r = rowMin;
  if (r < rowMin) r = rowMax;

  screen::DrawBox(x0 + (c - 1) * xStep + margin, x0 + c * xStep - margin, y0 + (r - 1) * yStep,
                  y0 + r * yStep, highlightColour, false);
  platform::SetColour(0);
  DrawCellText(kind, c, r);

  col = static_cast<int16_t>(c);
  row = static_cast<int16_t>(r);
  platform::SetColour(textColour);
}

void ApplyMenuTextStyle() {
  if (screen::IsColourAdapter()) {
    screen::ApplyTextStyle(menuTextStyle);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

screen::Box TopMenuBox(int i) {
  const int w = MenuWidth();
  return screen::Box{w * (i - 1) + 10, w * i - 10, 2 * screen::st.maxY / 11, screen::st.maxY / 4};
}

screen::Box SubMenuBox(int l1, int j) {
  const int w = MenuWidth();
  const int step = SubMenuStep();
  const int y0 = screen::st.maxY / 4;
  return screen::Box{w * (l1 - 1) + 10, w * l1 - 10, y0 + (j - 1) * step, y0 + j * step};
}

screen::Box Level3MenuBox(int l1, int k) {
  const int x = (screen::st.maxX / 8) * l1;
  const int step = SubMenuStep();
  const int y3 = Level3Top();
  return screen::Box{x, x + MenuWidth(), y3 + (k - 1) * step, y3 + k * step};
}

void DrawTopMenu() {
  SetMenuColours(1);
  for (int i = 1; i <= level1ItemCount; ++i) {
    ApplyMenuTextStyle();
    TopBox(i, boxColour);
    screen::DrawHeading(i, 0, 0, 0);
  }
}

void DrawSubMenu() {
  SetMenuColours(2);
  const int l1 = menuLevel1;
  for (int j = 1; j <= level2ItemCount[l1]; ++j) {
    const screen::Box box = SubMenuBox(l1, j);
    screen::DrawBox(box.x1, box.x2, box.y1, box.y2, boxColour, true);
    ApplyMenuTextStyle();
    screen::DrawHeading(l1, j, 0, 0);
  }
}

void DrawLevel3Menu() {
  SetMenuColours(3);
  for (int k = 1; k <= level3ItemCount; ++k) {
    const screen::Box box = Level3MenuBox(menuLevel1, k);
    screen::DrawBox(box.x1, box.x2, box.y1, box.y2, boxColour, true);
    ApplyMenuTextStyle();
    screen::DrawHeading(menuLevel1, menuLevel2, k, 0);
  }
}

void MainMenu() {
  menuColumn = 1;
  DrawTopMenu();
  menuLevel3 = 0;
  menuLevel4 = 0;
  menuLevel1 = 2;
  const int w = MenuWidth();
  const int y0 = 2 * screen::st.maxY / 11;
  for (;;) {
    UpdateStatusLine(menuLevel1, menuLevel3, menuLevel4);
    MoveHighlight(1, 0, w, y0, screen::st.maxY / 4 - y0, 10, 1, level1ItemCount, 1, 1, menuLevel1,
                  menuColumn);
    screen::ShowHelpLine(menuLevel1, 0, 0, 0);
    ReadCommandKey();
    if (!Moved() && keyEnter.empty()) screen::Beep();
    if (!keyEnter.empty() && menuLevel1 == level1ItemCount) break;
    if (!keyEnter.empty() || keyDeltaY != 0) OpenLevel2();
    menuLevel2 = 0;
  }
  ShutDown();
}

void ResetMenuState() {
  keyDeltaX = keyDeltaY = 0;
  keyEnter = "";
  keyEscape = "";
  keyChar = "";
  keyDelete = keyConfirm = false;
  boxColour = highlightColour = textColour = 0;
}

}  // namespace shell
