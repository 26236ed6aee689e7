#include "shell/settings.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/state.h"
#include "shell/table_display.h"

namespace shell {

int16_t gridColumn = 3;

namespace {

constexpr int kSettingsBranch = 2;
constexpr int kCostColumn = 2;
constexpr int kFirstYearColumn = 3;
constexpr int kLastSummaryColumn = 7;
constexpr int kLastGridColumn = 11;

// The last year column on the screen, as given to SettingsScreen.
int shownLastColumn = 7;

struct PageLayout {
  int y0;  // top of row 1
  int w;   // column width
  int h;   // row height
};

PageLayout CurrentLayout() {
  PageLayout layout;
  layout.y0 = screen::st.maxY / 4 + 5;
  layout.w = screen::st.maxX / (shownLastColumn + 2);
  layout.h = (screen::st.maxY - layout.y0 - 1) / 10;
  return layout;
}

int RowTop(const PageLayout& layout, int row) {
  return layout.y0 + (row - 1) * layout.h;
}
int ColumnLeft(const PageLayout& layout, int column) {
  return (column + 1) * layout.w;
}

// The parts one after another into a cell, cut at its capacity as an assignment cuts. The parts
// may be views of the cell itself.
template <int Capacity>
void SetJoined(platform::FixedString<Capacity>& cell,
               std::initializer_list<std::string_view> parts) {
  char text[Capacity];
  size_t n = 0;
  for (const std::string_view part : parts) {
    const size_t take = std::min(part.size(), static_cast<size_t>(Capacity) - n);
    std::memcpy(text + n, part.data(), take);
    n += take;
  }
  cell.Assign(std::string_view(text, n));
}

void CheckCell(int page, int column, int row) {
  platform::CheckRange(page, 1, 2, "settings page");
  platform::CheckRange(column, kFirstYearColumn, kLastSummaryColumn, "settings column");
  platform::CheckRange(row, 2, SettingsSummaryRow(page) - 1, "settings row");
}

void CopySummaryRow(int fromPage, int toPage) {
  const int fromRow = SettingsSummaryRow(fromPage);
  const int toRow = SettingsSummaryRow(toPage);
  for (int c = kCostColumn; c <= kLastSummaryColumn; ++c) {
    model::GridCell(kSettingsBranch, toPage, c, toRow) =
        model::GridCell(kSettingsBranch, fromPage, c, fromRow);
  }
}

int OtherPage(int page) {
  return page == 1 ? 2 : 1;
}

int GroupOfRow(int page, int row) {
  return 7 * (page - 1) + (row - 2);
}

int LagOfRow(int page, int row) {
  return platform::CheckRange(dynamics::groupLag[GroupOfRow(page, row)], 0, 4, "group lag");
}

// Writes the remaining budget and the spending of one year back as numbers.
void WriteSummary(int page, int column, double budget, double spent) {
  const int summaryRow = SettingsSummaryRow(page);
  model::GridCell(kSettingsBranch, page, column, summaryRow) = platform::FormatReal(spent, 7, 0);
  model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow) =
      platform::FormatReal(budget, 7, 0);
}

struct Money {
  double price;
  double budget;
  double spent;
};

Money ReadMoney(int page, int column, int row) {
  const int summaryRow = SettingsSummaryRow(page);
  return Money{CellValue(model::GridCell(kSettingsBranch, page, kCostColumn, row)),
               CellValue(model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow)),
               CellValue(model::GridCell(kSettingsBranch, page, column, summaryRow))};
}

// Box and centred text of one cell, the outline and text in the current drawing colour.
void DrawCell(int x1, int x2, int y1, int y2, int fill, std::string_view text) {
  screen::DrawBox(x1, x2, y1, y2, fill, false);
  platform::DrawText(screen::st.textX, screen::st.textY, text);
}

void DrawGridCell(const PageLayout& layout, int column, int row, std::string_view text) {
  const int x = column == kCostColumn ? 3 * layout.w : ColumnLeft(layout, column);
  DrawCell(x, x + layout.w, RowTop(layout, row), RowTop(layout, row) + layout.h, boxColour, text);
}

// The help line's band starts above the bottom of page 1's summary row, so drawing the help
// line wipes that row's lower edge: the cells' fill and outlines from the band down are drawn
// again.
void RepairSummaryRow(const PageLayout& layout, int summaryRow, int lastColumn) {
  const int bottom = RowTop(layout, summaryRow) + layout.h;
  const int top = std::max(screen::HelpLineBand().y1, RowTop(layout, summaryRow) + 1);
  if (top > bottom) return;
  std::vector<std::pair<int, int>> cells = {{0, 3 * layout.w}, {3 * layout.w, 4 * layout.w}};
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    cells.emplace_back(ColumnLeft(layout, c), ColumnLeft(layout, c) + layout.w);
  }
  platform::SetFillStyle(platform::kSolidFill, boxColour);
  platform::SetColour(textColour);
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

int SettingsSummaryRow(int page) {
  return platform::CheckRange(page, 1, 2, "settings page") == 1 ? 9 : 8;
}

void RebuildMarkers() {
  SetJoined(model::markA, {" ", screen::HeadingText(36).view(), " "});
  SetJoined(model::markB, {" ", screen::HeadingText(37).view(), " "});
}

SettingsOutcome RequestGroup(int page, int column, int row) {
  CheckCell(page, column, row);
  const int lag = LagOfRow(page, row);
  CopySummaryRow(OtherPage(page), page);
  if (screen::TextResourcesLoaded()) RebuildMarkers();
  const std::string_view a = model::markA.view();
  const std::string_view b = model::markB.view();

  model::CellText& cell = model::GridCell(kSettingsBranch, page, column, row);
  if (!(cell.empty() || cell == b)) {
    CopySummaryRow(page, OtherPage(page));
    infoChosen = true;
    return SettingsOutcome::kAlreadyRequested;
  }
  Money money = ReadMoney(page, column, row);
  // A request the budget cannot pay is refused outright: cells, budget and flags stay as they
  // were.
  if (money.budget - money.price < 0) return SettingsOutcome::kOverBudget;

  SetJoined(cell, {cell.view(), a});
  model::CellText& partner = model::GridCell(kSettingsBranch, page, column + lag, row);
  SetJoined(partner, {partner.view(), b});
  if (model::IsJoined(cell.view(), {b, a, b}))
    SetJoined(cell, {a, b});  // lag 0 on an available year

  money.budget -= money.price;
  money.spent += money.price;
  WriteSummary(page, column, money.budget, money.spent);
  CopySummaryRow(page, OtherPage(page));
  infoChosen = true;
  return SettingsOutcome::kRequested;
}

SettingsOutcome CancelGroup(int page, int column, int row) {
  CheckCell(page, column, row);
  const int lag = LagOfRow(page, row);
  CopySummaryRow(OtherPage(page), page);
  if (screen::TextResourcesLoaded()) RebuildMarkers();
  const std::string_view a = model::markA.view();
  const std::string_view b = model::markB.view();

  model::CellText& cell = model::GridCell(kSettingsBranch, page, column, row);
  if (!(model::HoldsBothMarks(cell.view()) || cell == a)) {
    return SettingsOutcome::kNothingToCancel;
  }
  Money money = ReadMoney(page, column, row);
  money.budget += money.price;
  money.spent -= money.price;
  WriteSummary(page, column, money.budget, money.spent);

  if (model::HoldsBothMarks(cell.view()) || cell == b) {
    cell = b;
  } else {
    cell = "";
  }
  model::CellText& partner = model::GridCell(kSettingsBranch, page, column + lag, row);
  if (model::HoldsBothMarks(partner.view())) {
    partner = a;
  } else {
    partner = "";
  }
  CopySummaryRow(page, OtherPage(page));
  infoChosen = true;
  return SettingsOutcome::kCancelled;
}

void EditSettingsCell(int x, int y) {
  const int page = menuLevel3;
  const int column = gridColumn;
  const int row = menuLevel4;
  const SettingsOutcome outcome =
      keyDelete ? CancelGroup(page, column, row) : RequestGroup(page, column, row);
  if (outcome == SettingsOutcome::kOverBudget) {
    screen::Beep();
    return;
  }
  if (outcome != SettingsOutcome::kRequested && outcome != SettingsOutcome::kCancelled) return;

  const PageLayout layout = CurrentLayout();
  const int lag = LagOfRow(page, row);
  // The partner cell first, so that with lag 0 the cursor cell ends up highlighted.
  if (lag > 0 && column + lag <= shownLastColumn) {
    platform::SetColour(textColour);
    const int px = x + lag * layout.w;
    DrawCell(px, px + layout.w, y, y + layout.h, boxColour,
             model::GridCell(kSettingsBranch, page, column + lag, row));
  }
  platform::SetColour(textColour);
  screen::DrawBox(x, x + layout.w, y, y + layout.h, highlightColour, false);
  platform::SetColour(0);
  platform::DrawText(screen::st.textX, screen::st.textY,
                     model::GridCell(kSettingsBranch, page, column, row));
  platform::SetColour(textColour);
}

void SettingsScreen(int lastColumn, int rows) {
  shownLastColumn = lastColumn;
  const int page = platform::CheckRange(menuLevel3, 1, 2, "settings page");
  const int summaryRow = rows;
  const PageLayout layout = CurrentLayout();
  const int w = layout.w;

  // Row 1: title, cost heading and the year headings.
  ApplyMenuTextStyle();
  SetMenuColours(4);
  platform::SetColour(textColour);
  screen::DrawBox(0, 3 * w, layout.y0, layout.y0 + layout.h, boxColour, false);
  screen::DrawHeading(menuLevel1, menuLevel2, menuLevel3, 1);
  DrawCell(3 * w, 4 * w, layout.y0, layout.y0 + layout.h, boxColour,
           model::GridCell(kSettingsBranch, 1, kCostColumn, 1));
  DefaultFontSizeOne();
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    DrawGridCell(layout, c, 1, model::yearLabels[c + 2]);
  }
  // The cost column with the budget, and the spending of each year.
  for (int r = 2; r <= summaryRow; ++r) {
    DrawGridCell(layout, kCostColumn, r, model::GridCell(kSettingsBranch, page, kCostColumn, r));
  }
  for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
    DrawGridCell(layout, c, summaryRow, model::GridCell(kSettingsBranch, page, c, summaryRow));
  }
  // Row headings and the markers.
  screen::ApplyTextStyle(gridTextStyle);
  for (int r = 2; r <= summaryRow; ++r) {
    screen::DrawBox(0, 3 * w, RowTop(layout, r), RowTop(layout, r) + layout.h, boxColour, false);
    screen::DrawHeading(menuLevel1, menuLevel2, menuLevel3, r);
    if (r == summaryRow) continue;
    for (int c = kFirstYearColumn; c <= lastColumn; ++c) {
      DrawGridCell(layout, c, r, model::GridCell(kSettingsBranch, page, c, r));
    }
  }

  gridColumn = kFirstYearColumn;
  menuLevel4 = 2;
  do {
    MoveHighlight(4, 2 * w, w, layout.y0, layout.h, 0, kFirstYearColumn, lastColumn, 2,
                  summaryRow - 1, gridColumn, menuLevel4);
    screen::ApplyScreenHelpStyle();
    const int16_t helpBefore = screen::st.lastHelpIndex;
    screen::ShowHelpLine(menuLevel1, menuLevel2, menuLevel3, menuLevel4);
    if (screen::st.lastHelpIndex != helpBefore) RepairSummaryRow(layout, summaryRow, lastColumn);
    ReadCommandKey();
    const bool moves = keyDeltaX != 0 || keyDeltaY != 0;
    if (!keyConfirm && !moves && keyEscape.empty()) screen::Beep();
    screen::ApplyTextStyle(gridTextStyle);
    if (keyConfirm) {
      EditSettingsCell(ColumnLeft(layout, gridColumn), RowTop(layout, menuLevel4));
      DefaultFontSizeOne();
      platform::SetColour(textColour);
      DrawGridCell(layout, kCostColumn, summaryRow,
                   model::GridCell(kSettingsBranch, page, kCostColumn, summaryRow));
      DrawGridCell(layout, gridColumn, summaryRow,
                   model::GridCell(kSettingsBranch, page, gridColumn, summaryRow));
      screen::ApplyTextStyle(gridTextStyle);
    }
  } while (keyEscape.empty());
  screen::ClearArea(0, screen::st.maxX, layout.y0, 22 * screen::st.maxY / 24 - 1);
}

}  // namespace shell
