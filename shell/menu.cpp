/*
 * Turns key presses into shared state and draws the menus and grids from it. ReadCommandKey leaves
 * a move or an answer in st, and the caller's next MoveHighlight applies that move to the column
 * and row it is given, so a loop goes highlight, read, act. The mover works out its boxes from the
 * caller's origin and steps, which must give the same rectangles the menu or grid was drawn with.
 * The menu levels in st choose the headings, so they must be set before drawing.
 */
#include "shell/menu.h"

#include <string>
#include <vector>

#include "model/cells.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/key.h"
#include "screen/screen.h"
#include "shell/message_box.h"
#include "shell/state.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace shell {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;

// The text of a cell of a menu or grid kind, centred on the box just drawn (x1 to x2, y1 to
// y2); a row of the saved-run list with its year and stage beside the name.
void DrawCellText(int kind, int col, int row, const screen::Box& box) {
  // Kind 4 serves several screens, so the open menu item decides which grid or list the row
  // indexes. Grid texts go to screen::st.textX and textY, which belong to the last box drawn, so
  // the box has to come first.
  switch (kind) {
    case 1:
      screen::DrawHeading(col, 0, 0, 0);
      break;
    case 2:
      screen::DrawHeading(col, row, 0, 0);
      break;
    case 3:
      screen::DrawHeading(st.menuLevel1, st.menuLevel2, row, 0);
      break;
    case 4:
      if (st.menuLevel1 == 1) {
        platform::DrawText(screen::st.textX, screen::st.textY,
                           model::GridCell(1, st.menuLevel2, col, row));
      } else if (st.menuLevel1 == 2 && st.menuLevel2 == 1) {
        platform::DrawText(screen::st.textX, screen::st.textY,
                           model::GridCell(2, st.menuLevel3, col, row));
      } else if (st.menuLevel1 == 2 && st.menuLevel2 == 2) {
        platform::DrawText(screen::st.textX, screen::st.textY, statistics::st.groupStatus[row]);
      } else if (st.menuLevel1 == 3 && st.menuLevel2 == 2) {
        DrawRowTexts(box, st.shownNames[row], st.shownStages[row]);
      }
      break;
    case 5:
      screen::DrawHeading(st.menuLevel1, st.menuLevel2, 1, col);
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<std::string> HelpPagesInFront() {
  const int l1 = st.menuLevel1;
  const int l2 = st.menuLevel2;
  const int l3 = st.menuLevel3;
  const int l4 = st.menuLevel4;
  // Level 4 is tested first because the lower levels stay set while a grid or list is open over
  // the menus. A combination not matched here falls through to the menu pages.
  if (l4 > 0) {
    if (l1 == 1 && l3 == 1) {
      const std::string grid = "grid " + std::to_string(l2);
      return {grid, grid + " row " + std::to_string(l4)};
    }
    // Level 4 runs one ahead of the group, and each further level-3 item adds seven: level 3 at 2
    // and level 4 at 3 give group 3 - 1 + 7 = 9.
    if (l1 == 2 && l2 == 1) return {"settings", "group " + std::to_string(l4 - 1 + 7 * (l3 - 1))};
    if (l1 == 2 && l2 == 2) return {st.groupTablesOpen ? "group tables" : "results"};
    if (l1 == 3 && l2 == 2) return {"load run"};
  }
  // A menu: what the highlighted item does, then how the menus are used.
  std::string item = "menu " + std::to_string(l1);
  // Deeper levels join only when set, so the names run from "menu 2" through "menu 2.1" to "menu
  // 2.1.2".
  if (l2 > 0) item += "." + std::to_string(l2);
  if (l2 > 0 && l3 > 0) item += "." + std::to_string(l3);
  return {item, "menus"};
}

bool KeyMoves() {
  return st.keyDeltaX != 0 || st.keyDeltaY != 0;
}

int MenuWidth() {
  return screen::st.maxX / 4;
}
// Each quotient is cut to a whole number first, so this can differ from maxY / 12: with maxY 479
// it is 119 - 79 = 40, not 39. Boxes and highlights must both take the step from here to line up.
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

void ReadCommandKey() {
  // Every field is emptied first, so what is set afterwards describes this key alone. A key with
  // no meaning here leaves them all empty, which the menu loops answer with a beep.
  st.keyDeltaX = st.keyDeltaY = 0;
  st.keyEnter = "";
  st.keyEscape = "";
  st.keyChar = "";
  st.keyDelete = false;
  st.keyConfirm = false;
  st.keyCopy = false;

  // A close of the window is answered here, wherever the player is; playing on reads the next
  // key in its place. F1 opens the help of the screen in front and is no key of the screen's.
  screen::WholeKey whole = screen::ReadKeyWithHelp(HelpPagesInFront());
  // AnswerClose comes back only when the player plays on. The extended test keeps a scan code of
  // the same value from passing for a close.
  while (!whole.extended && whole.key == platform::kCloseKey) {
    AnswerClose();
    whole = screen::ReadKeyWithHelp(HelpPagesInFront());
  }
  const char key = whole.key;
  if (whole.extended && key == platform::kScanF2) {
    st.keyCopy = true;
    return;
  }
  // The code is compared without regard to whether the key was extended, so one case takes both an
  // arrow's scan code and the capital letter that shares its number.
  switch (key) {
    case 75:  // Left, or K
      st.keyDeltaX = -1;
      break;
    case 77:  // Right, or M
      st.keyDeltaX = 1;
      break;
    case 72:  // Up, or H
      st.keyDeltaY = -1;
      break;
    case 80:  // Down, or P
      st.keyDeltaY = 1;
      break;
    case kEsc:
      st.keyEscape = std::string_view(&key, 1);
      break;
    case kEnter:
      st.keyEnter = std::string_view(&key, 1);
      st.keyDelete = false;
      // Enter and Delete both confirm; keyDelete tells the two apart.
      st.keyConfirm = true;
      break;
    case 83:  // Delete, or S
      st.keyDelete = true;
      st.keyConfirm = true;
      break;
    default:
      if ((key >= '0' && key <= '9') || key == '.' || key == kBackspace) {
        st.keyChar = std::string_view(&key, 1);
      }
      break;
  }
}

void SetMenuColours(int kind) {
  if (!screen::IsEgaVga()) {
    st.boxColour = 0;
    st.highlightColour = 1;
    st.textColour = 1;
    return;
  }
  static constexpr int16_t kBoxColours[6] = {0, 4, 1, 8, 8, 8};
  // A kind outside 1 to 5 takes entry 0, which keeps the lookup inside the table.
  const int k = kind >= 1 && kind <= 5 ? kind : 0;
  st.boxColour = kBoxColours[k];
  st.highlightColour = 9;
  st.textColour = 7;
  if (kind == 4 || kind == 5) st.highlightColour = 3;
}

// Repaints the cell at col and row as plain, applies the last key's move, paints the new cell
// highlighted and writes the position back. With no move the same cell is painted twice and ends
// highlighted, which is how a first call shows the cursor.
void MoveHighlight(int kind, int x0, int xStep, int y0, int yStep, int margin, int colMin,
                   int colMax, int rowMin, int rowMax, int16_t& col, int16_t& row) {
  SetMenuColours(kind);
  int c = col;
  int r = row;
  // Columns and rows count from 1. The margin narrows a box at its left and right only, as the top
  // and level-2 boxes are narrowed by 10.
  auto boxAt = [&](int cc, int rr) {
    return screen::Box{x0 + (cc - 1) * xStep + margin, x0 + cc * xStep - margin,
                       y0 + (rr - 1) * yStep, y0 + rr * yStep};
  };
  const screen::Box from = boxAt(c, r);
  screen::DrawBox(from.x1, from.x2, from.y1, from.y2, st.boxColour, false);
  // The old cell's text is drawn in the colour and style current on entry, so callers must put
  // those back after showing anything else.
  DrawCellText(kind, c, r, from);

  c += st.keyDeltaX;
  r += st.keyDeltaY;
  // A step past either end wraps round: with rows 1 to 13, down from 13 gives 14 and then 1, and
  // up from 1 gives 0 and then 13. Where there is one column, a sideways key lands on it again.
  if (c > colMax) c = colMin;
  if (c < colMin) c = colMax;
  if (r > rowMax) r = rowMin;
  if (r < rowMin) r = rowMax;

  const screen::Box to = boxAt(c, r);
  screen::DrawBox(to.x1, to.x2, to.y1, to.y2, st.highlightColour, false);
  platform::SetColour(0);
  DrawCellText(kind, c, r, to);

  col = static_cast<int16_t>(c);
  row = static_cast<int16_t>(r);
  // Undoes the colour 0 of the highlighted text, ready for the plain cell the next call draws
  // first.
  platform::SetColour(st.textColour);
}

void DrawRowTexts(const screen::Box& box, std::string_view left, std::string_view right) {
  const int mid = (box.y1 + box.y2) / 2;
  ApplyMenuTextStyle();
  const int margin = platform::TextWidth("M") / 2 + 2;
  // Both texts with two blanks between them, or the one text, in the menus' style or
  // narrower where that is too wide for the box.
  const std::string both =
      right.empty() ? std::string(left) : std::string(left) + "  " + std::string(right);
  // Two texts also give up a margin at each side. In a box 100 wide with an M of 8, the margin is
  // 6, so a joined width of 80 or more is narrowed, since 80 + 8 reaches 100 - 12.
  if (platform::TextWidth(both) + 8 >= box.x2 - box.x1 - (right.empty() ? 0 : 2 * margin)) {
    screen::TextStyle style{};
    screen::FitTextStyle(both, box.x1 + (right.empty() ? 0 : margin),
                         box.x2 - (right.empty() ? 0 : margin), box.y1, box.y2, style);
  }
  if (right.empty()) {
    platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
    platform::DrawText((box.x1 + box.x2) / 2, mid, left);
    return;
  }
  platform::SetTextJustify(platform::kLeftText, platform::kCentreTextV);
  platform::DrawText(box.x1 + margin, mid, left);
  platform::SetTextJustify(platform::kRightText, platform::kCentreTextV);
  platform::DrawText(box.x2 - margin, mid, right);
  // A narrower fit must not carry over to the next cell drawn.
  ApplyMenuTextStyle();
}

void ApplyMenuTextStyle() {
  if (screen::IsColourAdapter()) {
    screen::ApplyTextStyle(st.menuTextStyle);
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

// Level 3 starts half a column further right for each top item and has no side margin: with maxX
// 639, top item 2 gives 158 to 317.
screen::Box Level3MenuBox(int l1, int k) {
  const int x = (screen::st.maxX / 8) * l1;
  const int step = SubMenuStep();
  const int y3 = Level3Top();
  return screen::Box{x, x + MenuWidth(), y3 + (k - 1) * step, y3 + k * step};
}

// Draws the items all plain; the first MoveHighlight marks the chosen one.
void DrawTopMenu() {
  SetMenuColours(1);
  for (int i = 1; i <= st.level1ItemCount; ++i) {
    ApplyMenuTextStyle();
    TopBox(i, st.boxColour);
    screen::DrawHeading(i, 0, 0, 0);
  }
}

// Column, item count and headings come from st.menuLevel1.
void DrawSubMenu() {
  SetMenuColours(2);
  const int l1 = st.menuLevel1;
  for (int j = 1; j <= st.level2ItemCount[l1]; ++j) {
    const screen::Box box = SubMenuBox(l1, j);
    screen::DrawBox(box.x1, box.x2, box.y1, box.y2, st.boxColour, true);
    ApplyMenuTextStyle();
    screen::DrawHeading(l1, j, 0, 0);
  }
}

// Needs levels 1 and 2 set, the first for the place and both for the headings.
void DrawLevel3Menu() {
  SetMenuColours(3);
  for (int k = 1; k <= st.level3ItemCount; ++k) {
    const screen::Box box = Level3MenuBox(st.menuLevel1, k);
    screen::DrawBox(box.x1, box.x2, box.y1, box.y2, st.boxColour, true);
    ApplyMenuTextStyle();
    screen::DrawHeading(st.menuLevel1, st.menuLevel2, k, 0);
  }
}

// The test comes before the wait, so a key already waiting ends this at once.
void WaitUntilKeyWaiting() {
  while (!platform::KeyPressed()) platform::presenter::WaitForEvent(100);
}

}  // namespace shell
