#include "shell/grids.h"

#include <string>

#include "dynamics/decisions.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/menu.h"
#include "shell/state.h"

namespace shell {

namespace {

constexpr char kBackspace = 8;
// The help line a grid opens with: its keys, F2 among them.
constexpr int kGridKeysHelp = 386;

// Geometry of the decision screen of grid p.
struct GridLayout {
  int y0;    // top of the heading row
  int w;     // column width
  int h;     // row height
  int rows;  // screen rows, headings included
  int editRows;
};

GridLayout LayoutOf(int page) {
  GridLayout layout{};
  layout.y0 = screen::st.maxY / 5;
  layout.w = screen::st.maxX / 9;
  layout.rows = page == 1 ? 9 : 10;
  layout.h = (screen::st.maxY - layout.y0) / (layout.rows + 1) - 1;
  layout.editRows = page == 1 ? dynamics::kFirstGridTypedRows : dynamics::kSecondGridTypedRows;
  return layout;
}

model::CellText& Cell(int page, int row) {
  return model::GridCell(1, page, kCurrentColumn, row);
}

void DefaultFont() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
}

// A cell of the current column painted black inside its box, its text centred.
void RepaintCell(int page, int row) {
  const GridLayout g = LayoutOf(page);
  const int x = 8 * g.w;
  const int y = g.y0 + row * g.h;
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(x + 1, y + 1, x + g.w - 1, y + g.h - 1);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText(x + g.w / 2, y + g.h / 2, Cell(page, row));
}

// A cell box of the grid with its text (kind 4 colours, no shadow).
void GridBox(int x1, int x2, int y1, int y2, std::string_view text) {
  screen::DrawBox(x1, x2, y1, y2, st.boxColour, false);
  platform::DrawText(screen::st.textX, screen::st.textY, text);
}

// A refused entry: the beep, the message in the cell and on the help line, and a wait for the
// key that the next read then takes.
void RefuseCell(int page, int row, int helpLevel2) {
  screen::Beep();
  rules::RefuseDecisionCell(page, row);
  RepaintCell(page, row);
  screen::ShowHelpLine(4, helpLevel2, 0, 0);
  // The help line leaves its own font: the cells drawn after the refusal use the grid's.
  DefaultFont();
  WaitUntilKeyWaiting();
  // An Esc that ended the refused entry leaves the grid open, so that the message is seen.
  st.keyEscape = "";
}

// A key that is none of the keys the grids know (a letter, a sign).
bool KeyWithoutMeaning() {
  return st.keyChar.empty() && st.keyEnter.empty() && st.keyEscape.empty() && !KeyMoves() &&
         !st.keyDelete && !st.keyCopy;
}

double CurrentValue(int page, int row) {
  return model::CellValue(Cell(page, row));
}

// F2: last year's column into this year's, row by row as if each number were typed there; a
// row that last year left without a number keeps its cell.
void CopyLastYear(int page) {
  const GridLayout g = LayoutOf(page);
  for (int row = 1; row <= g.editRows; ++row) {
    const model::CellText& last = model::GridCell(1, page, kCurrentColumn - 1, row);
    if (!model::IsNumber(last.view())) continue;
    Cell(page, row) = last;
    RepaintCell(page, row);
    if (page == 2) {
      UpdateStockRemainder(row);
      RepaintCell(page, row);
    }
  }
  if (page == 1) {
    UpdateAllocationTotal();
    rules::st.firstGridTouched = true;
  } else {
    RepaintCell(page, 9);
    rules::st.firstGridTouched = false;
  }
}

}  // namespace

screen::Box DecisionHeadingBox(int page, int row) {
  const GridLayout g = LayoutOf(page);
  const int y1 = g.y0 + (row - 1) * g.h;
  return screen::Box{0, 4 * g.w, y1, y1 + g.h};
}

screen::Box DecisionCellBox(int page, int row) {
  const GridLayout g = LayoutOf(page);
  const int y = g.y0 + row * g.h;
  return screen::Box{8 * g.w, 9 * g.w, y, y + g.h};
}

dynamics::GridValues DecisionColumn(int page) {
  dynamics::GridValues values{};
  values.Fill(0);
  const int rows = page == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
  for (int row = 1; row <= rows; ++row) values[row] = CurrentValue(page, row);
  return values;
}

void DecisionScreen() {
  const int page = st.menuLevel2;
  const GridLayout g = LayoutOf(page);
  if (page == 2) UpdateStockRemainder(2);
  if (!screen::IsColourAdapter()) DefaultFont();
  SetMenuColours(4);

  GridBox(0, 4 * g.w, g.y0, g.y0 + g.h,
          screen::HeadingText(screen::MenuPathIndex(st.menuLevel1, page, st.menuLevel3, 1)));
  DefaultFont();
  for (int c = 2; c <= kCurrentColumn; ++c) {
    GridBox((c + 2) * g.w, (c + 3) * g.w, g.y0, g.y0 + g.h, model::st.yearLabels[c - 1]);
  }
  for (int s = 2; s <= g.rows; ++s) {
    const int y1 = g.y0 + (s - 1) * g.h;
    screen::ApplyTextStyle(st.gridTextStyle);
    GridBox(0, 4 * g.w, y1, y1 + g.h,
            screen::HeadingText(screen::MenuPathIndex(st.menuLevel1, page, st.menuLevel3, s)));
    DefaultFont();
    for (int c = 2; c <= kCurrentColumn; ++c) {
      GridBox((c + 2) * g.w, (c + 3) * g.w, y1, y1 + g.h, model::GridCell(1, page, c, s - 1));
    }
  }

  st.gridColumn = kCurrentColumn;
  st.menuLevel4 = 1;
  bool opening = true;
  do {
    MoveHighlight(4, 3 * g.w, g.w, g.y0 + g.h, g.h, 0, kCurrentColumn, kCurrentColumn, 1,
                  g.editRows, st.gridColumn, st.menuLevel4);
    screen::ApplyScreenHelpStyle();
    // The grid's keys until the first key; then the help of the cursor's row.
    if (opening) {
      screen::ShowHelpRecord(kGridKeysHelp);
    } else {
      screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, st.menuLevel3, st.menuLevel4 + 1);
    }
    opening = false;
    DefaultFont();
    ReadCommandKey();
    if (st.keyChar.empty() && st.keyDeltaY == 0 && st.keyEscape.empty() && !st.keyCopy)
      screen::Beep();
    if (!st.keyChar.empty()) {
      const int row = st.menuLevel4;
      EditNumberCell(8 * g.w, g.y0 + row * g.h);
      if (page == 1) {
        UpdateAllocationTotal();
        rules::st.firstGridTouched = true;
      } else {
        UpdateStockRemainder(row);
        RepaintCell(page, row);
        RepaintCell(page, 9);
        rules::st.firstGridTouched = false;
      }
    }
    // F2 copies, and so does an F2 that ended an entry.
    if (st.keyCopy) CopyLastYear(page);
  } while (st.keyEscape.empty());
  screen::ClearArea(0, screen::st.maxX, screen::st.maxY / 5, 22 * screen::st.maxY / 24 - 1);
}

void EditNumberCell(int x, int y) {
  const int page = st.menuLevel2;
  const GridLayout g = LayoutOf(page);
  model::CellText& cell = model::GridCell(1, page, st.gridColumn, st.menuLevel4);
  std::string buffer(cell.view().substr(0, 6));
  if (!model::IsNumber(buffer)) buffer.assign(1, ' ');
  // A key that cannot be part of a number refuses the entry: dropping it would give a
  // different number from the one the player meant ("1e400" read as 1400).
  bool strayKey = false;
  do {
    if (st.keyChar == std::string_view(&kBackspace, 1)) {
      if (!buffer.empty()) buffer.pop_back();
    } else if (buffer.size() < 6) {
      buffer += st.keyChar.view();
    }
    cell = buffer;
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(x + 1, y + 1, x + g.w - 1, y + g.h - 1);
    platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
    platform::DrawText(x + g.w / 2, y + g.h / 2, cell);
    ReadCommandKey();
    strayKey = KeyWithoutMeaning();
    if (st.keyChar.empty() && st.keyDeltaY == 0 && st.keyEnter.empty() && st.keyEscape.empty() &&
        !strayKey && !st.keyCopy) {
      screen::Beep();
    }
    // Esc ends the entry as Enter does, the number kept, and then closes the grid; F2 ends it
    // and then copies last year's column.
  } while (st.keyEnter.empty() && st.keyEscape.empty() && st.keyDeltaY == 0 && !strayKey &&
           !st.keyCopy);
  if (strayKey || !model::IsNumber(buffer)) RefuseCell(page, st.menuLevel4, 1);
}

void UpdateAllocationTotal() {
  const GridLayout g = LayoutOf(1);
  const double total = CurrentValue(1, 1) + CurrentValue(1, 2) + CurrentValue(1, 3);
  Cell(1, 8) = platform::FormatReal(total, 5, 1);
  SetMenuColours(4);
  const int y = g.y0 + 8 * g.h;
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(8 * g.w + 1, y + 1, 9 * g.w - 1, y + g.h - 1);
  GridBox(8 * g.w, 9 * g.w, y, y + g.h, Cell(1, 8));
  platform::SetColour(st.textColour);
}

void UpdateStockRemainder(int row) {
  auto remainder = []() {
    dynamics::GridValues second{};
    second.Fill(0);
    for (const int r : {2, 3, 4, 8}) second[r] = CurrentValue(2, r);
    return rules::StockRemainder(second);
  };
  double rem = remainder();
  if (rem < 0) {
    RefuseCell(2, row, 2);
    rem = remainder();
  }
  Cell(2, 9) = platform::FormatReal(rem, 5, 0);
}

}  // namespace shell
