// The results screen (menu 2.2): the thirteen statistics groups with their status, and for a
// chosen group the list of its tables, each of which can be shown, printed or drawn as a chart.
#pragma once

#include "screen/draw.h"

namespace shell {

// The menu action: the group list until Esc, then its area cleared.
void ResultsScreen();
// The title box and the thirteen rows of group name and status.
void DrawGroupList();
// The cursor on the status column of the group list; Enter opens a group's tables.
void GroupListLoop();
// The tables of group r (1..13) until Esc, then the group list again.
void ShowGroupResults(int r);
// The table rows of group r with their three actions; gives the number of tables listed.
int DrawGroupTables(int r);
// The cursor on the actions of group r's tables: show, print or chart the table of its row.
void GroupTablesLoop(int r);

// The first and last table of statistics group r (1..13).
struct TableRange {
  int first;
  int last;
};
TableRange TablesOfGroup(int r);
// The heading record that names statistics group r: its row heading in the settings grids.
int GroupHeadingRecord(int r);

// The boxes of the two lists, for the texts drawn in them: the name and the status of group r
// (row 0: the list's title box, as wide as both), and the title and action i (1 show, 2 print,
// 3 chart) of table row `row` (row 0: the title box of the group, as wide as the whole row).
screen::Box GroupNameBox(int r);
screen::Box GroupStatusBox(int r);
screen::Box TableTitleBox(int row);
screen::Box TableActionBox(int row, int i);

}  // namespace shell
