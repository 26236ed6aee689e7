/*
 * Turns a CSV of decisions into one pair of grids per year, plays the game one year at a time from
 * such grids, and writes what the tables and the state hold as text. ParseDecisions checks the
 * whole text and hands over years only if every row passes. StartGame opens the screen and the
 * run, and PlayYear then takes a year through its two stages, stopping early when a stage is
 * refused or the year is not solved. The collectors, the table texts and the state rows read the
 * shared state of the model and the statistics, so what they give depends on when they are called.
 */
#include "batch/sim_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/run_log.h"
#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/state.h"

namespace batch {

// Shared by the functions here: PlayYear leaves each year's decisions in it, and Reset puts it
// back to its initial values.
State st;

void Reset() {
  st = State{};
}

namespace {

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// Keeps the order of dynamics::decisionCells and points into that table, so the pointers can be
// compared with those FindDecisionCell gives, as the check for missing columns does.
std::vector<const dynamics::DecisionCell*> DecisionColumns() {
  std::vector<const dynamics::DecisionCell*> columns;
  for (const dynamics::DecisionCell& cell : dynamics::decisionCells) {
    if (cell.kind == dynamics::DecisionKind::kTyped) columns.push_back(&cell);
  }
  return columns;
}

// Splits at every comma and knows no quoting. Empty cells are kept: "1,,2" gives three cells,
// "1,2," also three with the last one empty, and an empty line gives one empty cell. The cells are
// views into the line.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    // At the last cell comma is npos; the count is then larger than what is left, and substr cuts
    // it to the end of the line.
    cells.push_back(Trim(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return cells;
}

// The form is checked before the conversion, so text that passes as a number and still fails to
// convert is reported as out of range, not as a wrong cell. A leading space is refused here; cells
// from SplitCells are already trimmed.
NumberRead ReadNumber(std::string_view text, double& value) {
  if (text.empty() || text.front() == ' ' || !model::IsNumber(text)) return NumberRead::kNotANumber;
  return platform::ConvertReal(text, value) ? NumberRead::kNumber : NumberRead::kOutOfRange;
}

bool ParseNumber(std::string_view text, double& value) {
  return ReadNumber(text, value) == NumberRead::kNumber;
}

namespace {

bool ReadDecisionRows(std::string_view text, std::vector<YearDecisions>& years,
                      std::string& error) {
  // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first column's name and make it unknown. A
  // text shorter than the mark gives a shorter piece, which simply does not match.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  // Lines end in LF, CR LF or a lone CR (as some spreadsheets still write them).
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF must count as one line end, or the line numbers in the messages would be wrong. In
    // "a\r\nb" the CR is at 1, start becomes 2, finds the LF there and moves on to 3, where "b"
    // begins.
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  // Blank lines (before the header, between rows, at the end) are passed over; the lines keep
  // their numbers in the messages.
  size_t headerLine = 0;
  while (headerLine < lines.size() && Trim(lines[headerLine]).empty()) ++headerLine;
  // Reached for an empty text too, since there are then no lines at all.
  if (headerLine == lines.size()) {
    error = "line 1: the header row of column names is missing";
    return false;
  }
  const std::string headerWhere = "line " + std::to_string(headerLine + 1);

  // Which decision cell each column of the file fills (nullptr: the ignored year column).
  const std::vector<std::string_view> header = SplitCells(lines[headerLine]);
  std::vector<const dynamics::DecisionCell*> cellOfColumn;
  for (size_t c = 0; c < header.size(); ++c) {
    const std::string name(header[c]);
    const dynamics::DecisionCell* cell = dynamics::FindDecisionCell(name);
    if (name == "year") {
      cell = nullptr;
    } else if (cell == nullptr) {
      error =
          headerWhere + ", column " + std::to_string(c + 1) + ": unknown column \"" + name + "\"";
      return false;
    } else if (cell->kind != dynamics::DecisionKind::kTyped) {
      error = headerWhere + ", column \"" + name + "\": computed by the grid, not a decision";
      return false;
    }
    // Names are compared, not cells, so a second "year" column is refused as well although both
    // map to nullptr.
    for (size_t earlier = 0; earlier < c; ++earlier) {
      if (header[earlier] == header[c]) {
        error = headerWhere + ", column \"" + name + "\": given twice";
        return false;
      }
    }
    cellOfColumn.push_back(cell);
  }
  // With unknown, computed and repeated columns already refused, this leaves each typed cell
  // exactly once, in any order, with or without a year column.
  for (const dynamics::DecisionCell* wanted : DecisionColumns()) {
    bool found = false;
    for (const dynamics::DecisionCell* cell : cellOfColumn) found = found || cell == wanted;
    if (!found) {
      error = headerWhere + ": missing column \"" + wanted->column + "\"";
      return false;
    }
  }

  for (size_t l = headerLine + 1; l < lines.size(); ++l) {
    if (Trim(lines[l]).empty()) continue;
    const std::string where = "line " + std::to_string(l + 1);
    const std::vector<std::string_view> cells = SplitCells(lines[l]);
    // The counts must agree before the loop below, which uses a cell's index to look up
    // cellOfColumn. A trailing comma counts as one more, empty cell.
    if (cells.size() != header.size()) {
      error = where + ": " + std::to_string(cells.size()) + " cells for " +
              std::to_string(header.size()) + " columns";
      return false;
    }
    YearDecisions year;
    // Rows that no column fills, such as the computed ones, stay 0.
    year.first.Fill(0);
    year.second.Fill(0);
    for (size_t c = 0; c < cells.size(); ++c) {
      const dynamics::DecisionCell* cell = cellOfColumn[c];
      // The year's cell is not even read as a number: the years are taken in the order of the
      // rows.
      if (cell == nullptr) continue;
      const std::string column = std::string(", column \"") + cell->column + "\": ";
      double value = 0;
      const NumberRead read = ReadNumber(cells[c], value);
      if (read == NumberRead::kNotANumber) {
        error = where + column + "\"" + std::string(cells[c]) + "\" is not a number";
        return false;
      }
      if (read == NumberRead::kOutOfRange) {
        error = where + column + "\"" + std::string(cells[c]) + "\" is too large a number";
        return false;
      }
      // The grid takes digits and a point only.
      if (value < 0) {
        error = where + column + "a decision cannot be negative";
        return false;
      }
      if (value == 0 && cell->row <= dynamics::kRequiredRows) {
        error = where + column + "must not be 0 (the year's run refuses rows 1 to 6 empty)";
        return false;
      }
      (cell->grid == 1 ? year.first : year.second)[cell->row] = value;
    }
    years.push_back(year);
  }
  return true;
}

}  // namespace

// Rows before a faulty one have already been added when the fault is found, so the list is cleared
// on failure as well as at the start. After success the error is empty.
bool ParseDecisions(std::string_view text, std::vector<YearDecisions>& years, std::string& error) {
  years.clear();
  error.clear();
  if (ReadDecisionRows(text, years, error)) return true;
  years.clear();  // a file with a fault gives no years at all
  return false;
}

void StartGame(bool pictureAtEnd) {
  screen::OpenScreen();
  platform::SetPageUnseen(!pictureAtEnd);
  rules::NewRun();
  // histout.bin is made by the first year played: a run that plays none leaves it alone.
  storage::st.runHistoryAtFirstYear = true;
  // The game reads its title's texts before any other file: so here, so that a broken text
  // file fails as it does in the game.
  screen::ReadTitleTexts();
  rules::StartRun();
}

void CollectNewRows(std::vector<std::pair<int, std::string>>& rows) {
  for (int t = 0; t < model::kTables; ++t) {
    if (!statistics::st.tableOn[t]) continue;
    const auto& lines = (*statistics::st.tableLines)[t];
    for (int line = 10; line >= 1; --line) {
      // A line not in use holds a single space, not an empty string.
      if (lines[line] != std::string_view(" ")) {
        rows.emplace_back(t, lines[line].str());
        break;
      }
    }
  }
}

// Unlike CollectNewRows, this takes every line in use from top to bottom, and from tables that are
// switched off too.
void CollectAllRows(std::vector<std::pair<int, std::string>>& rows) {
  for (int t = 0; t < model::kTables; ++t) {
    const auto& lines = (*statistics::st.tableLines)[t];
    for (int line = 1; line <= 10; ++line) {
      if (lines[line] != std::string_view(" ")) rows.emplace_back(t, lines[line].str());
    }
  }
}

std::string TablesText() {
  std::string text;
  for (int t = 0; t < model::kTables; ++t) {
    for (int k = 1; k <= statistics::st.tableHeadCount[t]; ++k) {
      text += (*statistics::st.tableHeads)[t][k].view();
      text += '\n';
    }
    const auto& lines = (*statistics::st.tableLines)[t];
    for (int line = 1; line <= 10; ++line) {
      if (lines[line] == std::string_view(" ")) continue;
      text += lines[line].view();
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

// Any run of spaces separates two cells, so the padding of the table's columns disappears: table 3
// with the line " 12  4.5 7" becomes "3,12,4.5,7".
std::string TableRowsCsv(const std::vector<std::pair<int, std::string>>& rows) {
  std::string text = "table,year,cells...\n";
  // A row's text is never longer than its line with the table's number in front.
  size_t length = text.size();
  for (const auto& row : rows) length += row.second.size() + 8;
  text.reserve(length);
  for (const auto& [t, line] : rows) {
    char number[16];
    const auto written = std::to_chars(number, number + sizeof number, t);
    // std::to_chars writes no terminating zero, so the end has to come from the pointer it
    // returns.
    text.append(number, written.ptr);
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end) {
      while (at < end && *at == ' ') ++at;
      // Spaces at the end of the line would otherwise add an empty cell.
      if (at == end) break;
      const char* const cell = at;
      while (at < end && *at != ' ') ++at;
      text += ',';
      text.append(cell, at);
    }
    text += '\n';
  }
  return text;
}

YearDecisions& LastDecisions() {
  return st.lastDecisions;
}

YearDecisions DecisionsOfLastYear() {
  return LastDecisions();
}

// Without decisions given, the year is played with those already in the state. The rows of the
// first stage are collected before the second stage is tried, so newRows can hold them even when
// the report says refused or not solved.
YearReport PlayYear(const YearDecisions* decisions,
                    std::vector<std::pair<int, std::string>>* newRows, bool fitToStock, RunLog* log,
                    bool writeRecord) {
  YearReport report;
  YearDecisions year;
  if (decisions != nullptr) {
    year = *decisions;
  } else {
    year.first = dynamics::DecisionsInState(1, -1);
    year.second = dynamics::DecisionsInState(2, -1);
  }
  // Kept before the stock is settled and before any check, so these are the amounts as asked for,
  // also for a year that is then refused.
  LastDecisions() = year;
  // A first value from the label shown, so that a refusal in the first stage still carries a year;
  // it is replaced by the model's current year once that stage is done.
  report.year = model::YearOfLabel(model::st.yearLabelShown);
  auto refuse = [&](const rules::Refusal& refusal) {
    report.outcome = YearOutcome::kRefused;
    report.refusedGrid = refusal.grid;
    report.refusedRow = refusal.row;
    report.refusedColumn = dynamics::DecisionCellOf(refusal.grid, refusal.row).column;
    return report;
  };

  // A loaded run saved between the stages has run the year's first stage already.
  if (!model::st.firstRunDone) {
    const rules::Refusal refusal = rules::RunFirstStage(year.first);
    if (refusal.check != rules::Check::kNone) return refuse(refusal);
    if (newRows != nullptr) CollectNewRows(*newRows);
    if (log != nullptr) LogPublication(*log, model::st.currentYear);
  }
  report.year = model::st.currentYear;
  // The second grid takes its rows as the player types them: one that overdraws the stock is
  // refused (0), or lowered to the stock left; then the second-stage run is refused while a
  // row 1..6 is 0, a refused sales row included.
  report.refusedRows = dynamics::SettleStockRemainder(year.second, fitToStock, &report.overdrawn);
  // A refused row shows in the grid as the game's refusal of the cell.
  if (!fitToStock) {
    for (const dynamics::StockOverdraw& row : report.overdrawn)
      rules::RefuseDecisionCell(2, row.row);
  }
  const rules::Refusal refusal = rules::StartSecondStage(year.second);
  if (refusal.check != rules::Check::kNone) return refuse(refusal);
  // An unsolved year returns before the second stage is published and the year closed.
  if (!dynamics::SolveYear()) {
    report.outcome = YearOutcome::kNotSolved;
    return report;
  }
  rules::PublishSecondStage();
  if (newRows != nullptr) CollectNewRows(*newRows);
  if (log != nullptr) LogPublication(*log, report.year);
  rules::CloseYear(writeRecord);
  return report;
}

// Names the same values in the same order as AppendStateRow writes them; both run over
// model::kRealsPerSlice and have to change together.
std::string StateHeader() {
  std::string line = "year";
  for (int i = 0; i < model::kRealsPerSlice; ++i) line += "," + dynamics::StateValueName(i);
  return line + "\n";
}

void AppendStateRow(uint16_t year, std::string& out) {
  out += std::to_string(year);
  const double* reals = model::Reals(model::st.state[0]);
  char buffer[32];
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    // Without a precision, std::to_chars gives the shortest digits that read back as exactly the
    // same value, which fits easily in the 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, reals[i]);
    out += ',';
    out.append(buffer, result.ptr);
  }
  out += '\n';
}

}  // namespace batch
