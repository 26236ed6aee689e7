#include "shell/results.h"

#include "charts/table_charts.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/fixed_string.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/covered_page.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "shell/status_line.h"
#include "shell/table_display.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace shell {

namespace {

constexpr TableRange kGroupTables[13] = {{0, 4},   {5, 7},   {16, 16}, {17, 18}, {14, 14},
                                         {15, 15}, {10, 11}, {8, 9},   {19, 19}, {20, 20},
                                         {21, 21}, {22, 22}, {12, 13}};
constexpr int kGroups = 13;

// The group list: X = maxX div 3, Y = maxY div 6, W = maxX div 12, H = maxY div 18 - 1.
struct ListLayout {
  int x, y, w, h;
};
ListLayout GroupListLayout() {
  return {screen::st.maxX / 3, screen::st.maxY / 6, screen::st.maxX / 12, screen::st.maxY / 18 - 1};
}
// The tables of a group: X = maxX div 8, Y = maxY div 2, W = maxX div 7, H = maxY div 15.
ListLayout GroupTablesLayout() {
  return {screen::st.maxX / 8, screen::st.maxY / 2, screen::st.maxX / 7, screen::st.maxY / 15};
}

void DrawBoxOf(const screen::Box& box, int colour, bool shadow) {
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, colour, shadow);
}

void DrawHeadingText(int record) {
  platform::DrawText(screen::st.textX, screen::st.textY, screen::HeadingText(record));
}

}  // namespace

TableRange TablesOfGroup(int r) {
  return kGroupTables[platform::CheckRange(r, 1, kGroups, "statistics group") - 1];
}

screen::Box GroupNameBox(int r) {
  const ListLayout l = GroupListLayout();
  const int top = l.y + r * l.h;
  return {l.x, l.x + (r == 0 ? 5 : 4) * l.w, top, top + l.h};
}

screen::Box GroupStatusBox(int r) {
  const ListLayout l = GroupListLayout();
  const int top = l.y + r * l.h;
  return {l.x + 4 * l.w, l.x + 5 * l.w, top, top + l.h};
}

screen::Box TableTitleBox(int row) {
  const ListLayout l = GroupTablesLayout();
  const int top = l.y + row * l.h;
  return {l.x, l.x + (row == 0 ? 5 : 2) * l.w, top, top + l.h};
}

screen::Box TableActionBox(int row, int i) {
  const ListLayout l = GroupTablesLayout();
  const int top = l.y + row * l.h;
  return {l.x + (i + 1) * l.w, l.x + (i + 2) * l.w, top, top + l.h};
}

int GroupHeadingRecord(int r) {
  platform::CheckRange(r, 1, kGroups, "statistics group");
  return r <= 7 ? 18 + 36 * (r + 1) : 30 + 36 * (r - 6);
}

void ResultsScreen() {
  st.menuLevel3 = 1;
  // A table or a chart is shown over the menus as they were, not over the lists.
  st.pageUnderResults = screen::CoverPage();
  DrawGroupList();
  GroupListLoop();
  st.pageUnderResults = screen::CoveredPage{};
  st.menuLevel3 = 0;
  st.menuLevel4 = 0;
  st.gridColumn = 0;
  st.keyEscape = "";
  screen::ClearArea(screen::st.maxX / 3, 3 * screen::st.maxX / 4, screen::st.maxY / 6,
                    22 * screen::st.maxY / 24 - 1);
}

void DrawGroupList() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(5, 11, 4, 10);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  SetMenuColours(4);
  DrawBoxOf(GroupNameBox(0), st.boxColour, true);
  screen::DrawHeading(st.menuLevel1, st.menuLevel2, 1, 0);
  screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, 1, 0);

  screen::ApplyTextStyle(st.gridTextStyle);
  for (int r = 1; r <= kGroups; ++r) {
    DrawBoxOf(GroupNameBox(r), st.boxColour, r == kGroups);
    DrawHeadingText(GroupHeadingRecord(r));
    DrawBoxOf(GroupStatusBox(r), st.boxColour, true);
    platform::DrawText(screen::st.textX, screen::st.textY, statistics::st.groupStatus[r]);
  }
}

void GroupListLoop() {
  const ListLayout l = GroupListLayout();
  st.menuLevel4 = 1;
  st.gridColumn = 1;
  do {
    MoveHighlight(4, 2 * screen::st.maxX / 3 - 1, screen::st.maxX / 12, l.y + l.h, l.h, 0, 1, 1, 1,
                  kGroups, st.gridColumn, st.menuLevel4);
    ReadCommandKey();
    if (st.keyDeltaY == 0 && st.keyEnter.empty() && st.keyEscape.empty()) screen::Beep();
    if (!st.keyEnter.empty()) ShowGroupResults(st.menuLevel4);
  } while (st.keyEscape.empty());
}

void ShowGroupResults(int r) {
  const screen::CoveredPage groupList = screen::CoverPage();
  GroupTablesLoop(r);
  // The group list back as it was, its cursor included.
  screen::GiveBackPage(groupList);
  screen::ApplyTextStyle(st.gridTextStyle);
  platform::SetColour(screen::IsEgaVga() ? 7 : 1);
  rules::st.yearCompleted = model::st.firstRunDone;
  st.keyEscape = "";
}

int DrawGroupTables(int r) {
  const TableRange tables = TablesOfGroup(r);
  screen::ApplyTextStyle(st.gridTextStyle);
  SetMenuColours(5);
  int count = 0;
  DrawBoxOf(TableTitleBox(0), st.boxColour, true);
  DrawHeadingText(GroupHeadingRecord(r));
  for (int t = tables.first; t <= tables.last; ++t) {
    ++count;
    st.titleList[count] = statistics::st.tableTitle[t];
    const bool lastRow = t == tables.last;
    // The titles are plain boxes: the cursor on the row's actions alone says which is chosen.
    platform::SetColour(st.textColour);
    DrawBoxOf(TableTitleBox(count), st.boxColour, lastRow);
    platform::DrawText(screen::st.textX, screen::st.textY, st.titleList[count]);
    for (int i = 1; i <= 3; ++i) {
      DrawBoxOf(TableActionBox(count, i), st.boxColour, lastRow || i == 3);
      screen::DrawHeading(st.menuLevel1, st.menuLevel2, 1, i);
    }
  }
  ShowStatusMessage(model::st.statusMessageNo);
  return count;
}

void GroupTablesLoop(int r) {
  const ListLayout l = GroupTablesLayout();
  const TableRange tables = TablesOfGroup(r);
  const int count = DrawGroupTables(r);
  st.groupTablesOpen = true;
  // The status line just drawn may have left another font (CGA): the first highlight is drawn
  // in the grid text style like every later one.
  screen::ApplyTextStyle(st.gridTextStyle);
  int16_t column = 1;
  int16_t row = 1;
  do {
    MoveHighlight(5, l.x + 2 * l.w, l.w, l.y + l.h, l.h, 0, 1, 3, 1, count, column, row);
    screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, 1, column);
    ReadCommandKey();
    if (!KeyMoves() && st.keyEnter.empty() && st.keyEscape.empty()) screen::Beep();
    if (!st.keyEnter.empty()) {
      const screen::CoveredPage tablesList = screen::CoverPage();
      // Every table of the group with the row's title: two tables of one title both come.
      for (int t = tables.first; t <= tables.last; ++t) {
        if (!(statistics::st.tableTitle[t] == st.titleList[row])) continue;
        // A table or a chart over the menus as they were before the results screen.
        if (column != 2) screen::GiveBackPage(st.pageUnderResults);
        if (column == 1) {
          ShowTable(t);
        } else if (column == 2) {
          // Printing shows its message in a box of its own (the printing message, or the
          // printer's refusal until a key) and clears it again.
          PrintTable(t);
          platform::SetColour(screen::IsEgaVga() ? 7 : 1);
          DrawGroupTables(r);
        } else {
          charts::ShowTableChart(t);
        }
      }
      // The lists back as they were, the cursor and the status line included.
      screen::GiveBackPage(tablesList);
      if (column != 2) DrawGroupTables(r);
    }
    screen::ApplyTextStyle(st.gridTextStyle);
  } while (st.keyEscape.empty());
  st.groupTablesOpen = false;
  screen::ClearArea(l.x, l.x + 5 * l.w, l.y, l.y + (count + 1) * l.h);
  DrawSubMenu();
  ShowStatusMessage(model::st.statusMessageNo);
}

}  // namespace shell
