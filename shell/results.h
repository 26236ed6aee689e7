// The results screen (menu 2.2): the thirteen statistics groups with their status, and for a
// chosen group the list of its tables, each of which can be shown, printed or drawn as a chart.
#pragma once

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

}  // namespace shell
