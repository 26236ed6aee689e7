/*
 * Draws one page of the settings grid and runs its cursor loop until Esc. Positions come from
 * CurrentLayout, which divides the screen by a number taken from st.shownLastColumn, so
 * SettingsScreen stores that field before it computes anything, and the two box functions depend
 * on it as well. A confirmed key goes to EditSettingsCell, which lets the rules accept or refuse
 * the change and then redraws from model::GridCell; the loop redraws the summary cells afterwards.
 */
#include "shell/settings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "rules/statistics_requests.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/state.h"

namespace shell {

namespace {

constexpr int kSettingsBranch = 2;
constexpr int kCostColumn = 2;
constexpr int kFirstYearColumn = 3;

struct PageLayout {
  int y0;  // top of row 1
  int w;   // column width
  int h;   // row height
};

// The heading takes three column widths, the cost column one and the years the rest, hence the +
// 2: a last column of 7 cuts the screen in nine, and a maxX of 639 gives w = 71.
PageLayout CurrentLayout() {
  PageLayout layout;
  layout.y0 = screen::st.maxY / 4 + 5;
  layout.w = screen::st.maxX / (st.shownLastColumn + 2);
  // A maxY of 479 gives y0 = 124 and h = 35, so row 9 runs from 404 to 439.
  layout.h = (screen::st.maxY - layout.y0 - 1) / 10;
  return layout;
}

int RowTop(const PageLayout& layout, int row) {
  return layout.y0 + (row - 1) * layout.h;
}
int ColumnLeft(const PageLayout& layout, int column) {
  // Column 2 starts at 3 * w, just right of the heading, and column 3 at 4 * w.
  return (column + 1) * layout.w;
}

// Box and centred text of one cell, the outline and text in the current drawing colour.
void DrawCell(int x1, int x2, int y1, int y2, int fill, std::string_view text) {
  // The box comes first: the text position read on the next line is the one belonging to the box
  // just drawn.
  screen::DrawBox(x1, x2, y1, y2, fill, false);
  platform::DrawText(screen::st.textX, screen::st.textY, text);
}

void DrawGridCell(const PageLayout& layout, int column, int row, std::string_view text) {
  const int x = column == kCostColumn ? 3 * layout.w : ColumnLeft(layout, column);
  DrawCell(x, x + layout.w, RowTop(layout, row), RowTop(layout, row) + layout.h, st.boxColour,
           text);
}

// The help line's band starts above the bottom of page 1's summary row, so drawing the help
// line wipes that row's lower edge: the cells' fill and outlines from the band down are drawn
// again.
void RepairSummaryRow(const PageLayout& layout, int summaryRow, int lastColumn) {
  const int bottom = RowTop(layout, summaryRow) + layout.h;
  const int top = std::max(screen::HelpLineBand().y1, RowTop(layout, summaryRow) + 1);
  // A band that starts below the row has wiped nothing. When top equals bottom only the outlines
  // are drawn, as there is no inside left for the bar to fill.
  if (top > bottom) return;
  std::vector<std::pair<int, int>> cells = {{0, 3 * layout.w}, {3 * layout.w, 4 * layout.w}};
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    cells.emplace_back(ColumnLeft(layout, c), ColumnLeft(layout, c) + layout.w);
  }
  platform::SetFillStyle(platform::kSolidFill, st.boxColour);
  platform::SetColour(st.textColour);
  for (const auto& [x1, x2] : cells) {
    if (top < bottom) platform::Bar(x1 + 1, top, x2 - 1, bottom - 1);
    platform::DrawLine(x1, top, x1, bottom);
    platform::DrawLine(x2, top, x2, bottom);
    platform::DrawLine(x1, bottom, x2, bottom);
  }
}

void DefaultFontSizeOne() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
}

}  // namespace

screen::Box SettingsHeadingBox(int row) {
  const PageLayout layout = CurrentLayout();
  return screen::Box{0, 3 * layout.w, RowTop(layout, row), RowTop(layout, row) + layout.h};
}

screen::Box SettingsCellBox(int column, int row) {
  const PageLayout layout = CurrentLayout();
  const int x = column == kCostColumn ? 3 * layout.w : ColumnLeft(layout, column);
  return screen::Box{x, x + layout.w, RowTop(layout, row), RowTop(layout, row) + layout.h};
}

// x has to be the left edge of gridColumn, because the partner cell's position is counted from it.
// Each refusal returns before a cell is drawn, so the grid stays as it was.
void EditSettingsCell(int x, int y) {
  const int page = st.menuLevel3;
  const int column = st.gridColumn;
  const int row = st.menuLevel4;
  // The rules run before any drawing, so the texts read from GridCell further down are those after
  // the change.
  const rules::SettingsOutcome outcome =
      st.keyDelete ? rules::CancelGroup(page, column, row) : rules::RequestGroup(page, column, row);
  if (outcome == rules::SettingsOutcome::kOverBudget) {
    const rules::RequestMoney money = rules::MoneyOfRequest(page, row);
    ShowRefusal({BoxLine(kOverBudget),
                 BoxLine(kBudgetLeft) + " " + platform::FormatReal(money.budgetLeft, 1, 0),
                 BoxLine(kGroupCosts) + " " + platform::FormatReal(money.price, 1, 0)},
                true);
    return;
  }
  if (outcome == rules::SettingsOutcome::kAlreadyRequested ||
      outcome == rules::SettingsOutcome::kNothingToCancel) {
    const bool request = outcome == rules::SettingsOutcome::kAlreadyRequested;
    ShowRefusal({BoxLine(request ? kAlreadyBought : kNothingToCancel)}, false);
    return;
  }

  const PageLayout layout = CurrentLayout();
  const int lag = rules::LagOfRow(page, row);
  // The partner cell first, so that with lag 0 the cursor cell ends up highlighted.
  if (lag > 0 && column + lag <= st.shownLastColumn) {
    // With lag 2 and the cursor in column 4, x is 5 * w and the partner lands on 7 * w, the left
    // edge of column 6. From column 6 it would be column 8, past a last column of 7, and is left
    // out.
    platform::SetColour(st.textColour);
    const int px = x + lag * layout.w;
    DrawCell(px, px + layout.w, y, y + layout.h, st.boxColour,
             model::GridCell(kSettingsBranch, page, column + lag, row));
  }
  platform::SetColour(st.textColour);
  screen::DrawBox(x, x + layout.w, y, y + layout.h, st.highlightColour, false);
  // Text on the highlight is drawn in colour 0; the normal text colour is put back for whatever is
  // drawn next.
  platform::SetColour(0);
  platform::DrawText(screen::st.textX, screen::st.textY,
                     model::GridCell(kSettingsBranch, page, column, row));
  platform::SetColour(st.textColour);
}

// The count in rows includes the title and the summary, so the groups lie on rows 2 to rows - 1:
// seven of them for 9, six for 8.
void SettingsScreen(int lastColumn, int rows) {
  st.shownLastColumn = lastColumn;
  const int page = platform::CheckRange(st.menuLevel3, 1, 2, "settings page");
  const int summaryRow = rows;
  const PageLayout layout = CurrentLayout();
  const int w = layout.w;

  // Row 1: title, cost heading and the year headings.
  ApplyMenuTextStyle();
  SetMenuColours(4);
  platform::SetColour(st.textColour);
  screen::DrawBox(0, 3 * w, layout.y0, layout.y0 + layout.h, st.boxColour, false);
  screen::DrawHeading(st.menuLevel1, st.menuLevel2, st.menuLevel3, 1);
  // The cost heading is read from page 1 whichever page is shown.
  DrawCell(3 * w, 4 * w, layout.y0, layout.y0 + layout.h, st.boxColour,
           model::GridCell(kSettingsBranch, 1, kCostColumn, 1));
  DefaultFontSizeOne();
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    // The label index is the column plus 2: column 3 shows label 5 and column 7 label 9.
    DrawGridCell(layout, c, 1, model::st.yearLabels[c + 2]);
  }
  // The cost column with the budget, and the spending of each year.
  for (int r = 2; r <= summaryRow; ++r) {
    DrawGridCell(layout, kCostColumn, r, model::GridCell(kSettingsBranch, page, kCostColumn, r));
  }
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    DrawGridCell(layout, c, summaryRow, model::GridCell(kSettingsBranch, page, c, summaryRow));
  }
  // Row headings and the markers.
  screen::ApplyTextStyle(st.gridTextStyle);
  for (int r = 2; r <= summaryRow; ++r) {
    screen::DrawBox(0, 3 * w, RowTop(layout, r), RowTop(layout, r) + layout.h, st.boxColour, false);
    screen::DrawHeading(st.menuLevel1, st.menuLevel2, st.menuLevel3, r);
    // The summary cells were drawn above in the default font; only their heading was still to
    // come.
    if (r == summaryRow) continue;
    for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
      DrawGridCell(layout, c, r, model::GridCell(kSettingsBranch, page, c, r));
    }
  }

  st.gridColumn = kFirstYearColumn;
  st.menuLevel4 = 2;
  do {
    // The origin 2 * w is where a column 1 would start, two widths left of column 3. The limits
    // keep the cursor on year columns and group rows, so the title, cost and summary cells cannot
    // be edited.
    MoveHighlight(4, 2 * w, w, layout.y0, layout.h, 0, kFirstYearColumn, lastColumn, 2,
                  summaryRow - 1, st.gridColumn, st.menuLevel4);
    screen::ApplyScreenHelpStyle();
    // Taken before the call that may change it: the comparison below then repairs the summary row
    // only when a different help line was shown.
    const int16_t helpBefore = screen::st.lastHelpIndex;
    screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, st.menuLevel3, st.menuLevel4);
    if (screen::st.lastHelpIndex != helpBefore) RepairSummaryRow(layout, summaryRow, lastColumn);
    ReadCommandKey();
    const bool moves = st.keyDeltaX != 0 || st.keyDeltaY != 0;
    if (!st.keyConfirm && !moves && st.keyEscape.empty()) screen::Beep();
    // The help line has its own text style, so the grid's is set again before EditSettingsCell
    // draws.
    screen::ApplyTextStyle(st.gridTextStyle);
    if (st.keyConfirm) {
      EditSettingsCell(ColumnLeft(layout, st.gridColumn), RowTop(layout, st.menuLevel4));
      DefaultFontSizeOne();
      platform::SetColour(st.textColour);
      // This also runs after a refusal, when it simply draws the same figures again.
      DrawGridCell(layout, kCostColumn, summaryRow,
                   model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow));
      DrawGridCell(layout, st.gridColumn, summaryRow,
                   model::GridCell(kSettingsBranch, page, st.gridColumn, summaryRow));
      screen::ApplyTextStyle(st.gridTextStyle);
    }
  } while (st.keyEscape.empty());
  screen::ClearArea(0, screen::st.maxX, layout.y0, 22 * screen::st.maxY / 24 - 1);
}

}  // namespace shell
