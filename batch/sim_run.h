// The batch runner's engine: the decisions file, the game's start in a game directory, one
// played year, and the rows of the state file. korandel-sim and the benchmarks use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamics/decisions.h"

namespace batch {

// The decisions of one year: the typed rows of both grids.
struct YearDecisions {
  dynamics::GridValues first{};
  dynamics::GridValues second{};
};

// The batch runner's own state: what the last played year was asked to decide, the warnings
// of the year not written yet, and whether the reason for refused statistics was given.
struct State {
  YearDecisions lastDecisions;
  std::string pendingWarnings;
  bool budgetRefusalExplained = false;
};
extern State st;
void Reset();

// The columns a decisions file must have: the typed cells of both grids.
std::vector<const dynamics::DecisionCell*> DecisionColumns();

std::vector<std::string_view> SplitCells(std::string_view line);

// A decimal number and nothing else (an optional sign, digits, a fraction, an exponent).
enum class NumberRead { kNumber, kNotANumber, kOutOfRange };
NumberRead ReadNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, double& value);

// Reads the text of a decisions file: a header of column names (every typed decision cell,
// in any order; a `year` column is allowed and ignored), then one row per year. A byte-order
// mark at the start and blank lines are passed over. On a problem `error` names the line and
// the column and nothing is returned.
bool ParseDecisions(std::string_view text, std::vector<YearDecisions>& years, std::string& error);

// The game's start in the current directory on the headless presenter: the page is opened,
// then everything the game does before its main menu — the table stores and headings, the text
// resources, the run options with the parameters and the replay of the base history, the
// grids, the markers and the prices of the statistics groups. The page is unseen, so that
// nothing is rasterised, unless `pictureAtEnd`: a run that writes a picture of the page draws
// it all as the game does.
void StartGame(bool pictureAtEnd = false);

// The newest row of every table that got one in the last publication pass.
void CollectNewRows(std::vector<std::pair<int, std::string>>& rows);

// Every row the tables hold now, table by table (at the start: the historical years).
void CollectAllRows(std::vector<std::pair<int, std::string>>& rows);

// The tables as the screen shows them: each table's heading lines, then its rows, then a
// blank line.
std::string TablesText();

// One CSV line per table row: the table, the year label, then the cells.
std::string TableRowsCsv(const std::vector<std::pair<int, std::string>>& rows);

enum class YearOutcome { kPlayed, kNotSolved, kRefused };

struct YearReport {
  YearOutcome outcome = YearOutcome::kPlayed;
  uint16_t year = 0;
  // Second-grid rows that overdrew the official stock: refused (0), or lowered to the stock
  // left with fitToStock.
  int refusedRows = 0;
  std::vector<dynamics::StockOverdraw> overdrawn;
  // kRefused: the grid (1 or 2) whose run the game refuses and the first row 1..6 that is 0.
  int refusedGrid = 0;
  int refusedRow = 0;
  const char* refusedColumn = nullptr;
};

// The decisions the last played year was asked to take, before the stock refused any row.
YearDecisions& LastDecisions();
YearDecisions DecisionsOfLastYear();

// Plays the year in yearLabelShown as the two run actions of the game do, with the given
// decisions, or with last year's (the status quo) when there are none: the checks of both
// runs, both publication passes of the tables, the record of the year and the move to the next
// year included. A year the game refuses ends as kRefused: refused in its first stage, nothing
// of it is played; refused in its second, its first stage stands and nothing is recorded.
// When the first stage of the year is done already (a loaded run saved between the stages),
// only the second stage is played. `fitToStock` lowers a second-grid row that overdraws the
// stock to the stock left instead of refusing it. The new table rows are added to `newRows`
// when it is given. With a run log, each publication pass is logged with the true twin of its
// rows (run_log.h); without writeRecord the year is not appended to histout.bin (the runs of
// --seeds).
struct RunLog;
YearReport PlayYear(const YearDecisions* decisions,
                    std::vector<std::pair<int, std::string>>* newRows = nullptr,
                    bool fitToStock = false, RunLog* log = nullptr, bool writeRecord = true);

// The state file: `year`, then every value of slot 0 in storage order.
std::string StateHeader();

// One row of the state file for a played year (slot 0 after the year, shortest exact form).
void AppendStateRow(uint16_t year, std::string& out);

}  // namespace batch
