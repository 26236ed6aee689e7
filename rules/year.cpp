#include "rules/year.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "screen/text_resources.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/year_record.h"

namespace rules {

State st;

void Reset() {
  st = State{};
}

int CycleMessage() {
  const bool touched = st.firstGridTouched;
  const bool run = model::st.firstRunDone;
  const bool completed = st.yearCompleted;
  if (!st.infoChosen) return 1;
  int k = 0;
  if (!touched && !run && !completed) k = 2;
  if (touched && !run && !completed) k = 3;
  if (run && !completed) k = 4;
  if (touched && run && completed) k = 5;
  if (!touched && run && completed) k = 6;
  if (!touched && !run && completed) k = 7;
  return k;  // (touched, not run, completed) leaves the line as it is
}

bool StatisticsOpen() {
  return !(st.infoChosen && model::st.firstRunDone);
}

namespace {

constexpr int kRefusedCellHeading = 101;
// The status of a statistics group published this year ("Yes").
constexpr int kPublishedHeading = 41;

Refusal MissingRow(int grid, int row) {
  Refusal refusal;
  refusal.check = Check::kRowMissing;
  refusal.grid = grid;
  refusal.row = row;
  refusal.help = TextPath{3, 0, 2, 2};
  return refusal;
}

// The status number of the cycle as the status line sets it (0 leaves it as it is).
void SetCycleStatus() {
  if (const int k = CycleMessage(); k != 0) model::st.statusMessageNo = static_cast<uint16_t>(k);
}

}  // namespace

std::string TypedDecisionText(double value) {
  if (value == 0) return "";
  // The fewest decimals that give the value back (the shortest fixed form); beyond what a cell
  // holds, the form with an exponent.
  char digits[400];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto fixed = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  *fixed.ptr = '\0';
#else
  // A library without the shortest forms (the browser build's): decimals added until the value
  // comes back, the same text.
  for (int decimals = 0; decimals <= 15; ++decimals) {
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    if (std::strtod(digits, nullptr) == value) break;
  }
#endif
  if (std::strlen(digits) > 14) std::snprintf(digits, sizeof digits, "%.17g", value);
  return " " + std::string(digits);
}

void SetDecisionTexts(int grid, const dynamics::GridValues& values) {
  const int rows = grid == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
  for (int row = 1; row <= rows; ++row) {
    std::string text;
    if (grid == 1 && row == 8) {
      text = platform::FormatReal(values[1] + values[2] + values[3], 5, 1);
    } else if (grid == 2 && row == 9) {
      text = platform::FormatReal(values[9], 5, 0);
    } else {
      text = TypedDecisionText(values[row]);
    }
    model::CellText& cell = model::GridCell(1, grid, model::kCurrentColumn, row);
    if (model::CellValue(cell) != model::CellValue(text)) cell = text;
  }
}

void RefuseDecisionCell(int grid, int row) {
  model::GridCell(1, grid, model::kCurrentColumn, row) =
      screen::HeadingText(kRefusedCellHeading).view();
}

Refusal RunFirstStage(const dynamics::GridValues& first) {
  if (model::st.firstRunDone) {
    Refusal refusal;
    refusal.check = Check::kFirstStageRun;
    return refusal;
  }
  SetDecisionTexts(1, first);
  if (const int row = dynamics::FirstMissingRow(first); row != 0) return MissingRow(1, row);
  dynamics::ApplyFirstStageDecisions(first);
  dynamics::SupplyStep(model::st.yearLabelShown, false);
  dynamics::SetStockAvailable();
  // A run can be saved between the stages: what follows starts from what the save holds.
  storage::RoundSlotToRecord(0);
  statistics::PublishTables(0);
  model::st.firstRunDone = true;
  st.playUnsaved = true;
  st.firstGridTouched = true;
  st.yearCompleted = false;
  // Row 9 of the second grid: the stock to release.
  model::GridCell(1, 2, model::kCurrentColumn, 9) =
      platform::FormatReal(model::st.state[0].stockRelease[0], 5, 0);
  SetCycleStatus();
  return Refusal{};
}

Refusal StartSecondStage(const dynamics::GridValues& second) {
  if (!model::st.firstRunDone) {
    Refusal refusal;
    refusal.check = Check::kFirstStageDue;
    refusal.help = TextPath{1, 2, 2, 2};
    return refusal;
  }
  SetDecisionTexts(2, second);
  if (const int row = dynamics::FirstMissingRow(second); row != 0) return MissingRow(2, row);
  dynamics::ApplySecondStageDecisions(second);
  return Refusal{};
}

void PublishSecondStage() {
  // The year is published, and the years go on, from what its record holds, written or not:
  // as a loaded run goes on. The year solved stands in slot -1 and, as the start of the next,
  // in slot 0 (the solver's last step copies it there).
  storage::RoundSlotToRecord(0);
  model::st.state[-1] = model::st.state[0];
  // The second stage publishes its own tables; a group published at the first stage stays
  // published for the year.
  const auto statusBefore = statistics::st.groupStatus;
  statistics::PublishTables(1);
  const std::string_view published = screen::HeadingText(kPublishedHeading).view();
  for (int n = 1; n <= model::kStatisticsGroups; ++n) {
    if (statusBefore[n] == published) statistics::st.groupStatus[n] = published;
  }
}

void CloseYear(bool writeRecord) {
  SetCycleStatus();
  if (writeRecord) storage::AppendYearRecord();
  AdvanceYear();
  // The year just played joins the history as every year before it shows: in its cells'
  // formats, from the decisions the year's record holds, not as they were typed.
  FillDecisionHistoryColumn(1);
  model::st.firstRunDone = false;
  st.firstGridTouched = false;
  st.yearCompleted = true;
  SetCycleStatus();
}

void SetYearLabels(uint16_t year) {
  model::st.yearLabels[5] = platform::FormatInteger(year, 4);
  for (int i = 1; i <= 4; ++i) {
    model::st.yearLabels[5 + i] = platform::FormatInteger(year + i, 4);
    model::st.yearLabels[5 - i] = platform::FormatInteger(year - i, 4);
  }
}

void AdvanceYear() {
  st.playUnsaved = true;
  if (model::st.blockYear == 5) {
    model::st.blockYear = 1;
    st.infoChosen = false;
    const std::string budget = platform::FormatReal(dynamics::st.coefficients.commonParam, 6, 0);
    model::GridCell(2, 1, 2, 9) = budget;
    model::GridCell(2, 2, 2, 8) = budget;
  } else {
    ++model::st.blockYear;
  }

  SetYearLabels(static_cast<uint16_t>(model::YearOfLabel(model::st.yearLabelShown) + 1));
  model::st.yearLabelShown = model::st.yearLabels[5];

  // Every grid one year to the left. The last column, which no year has reached yet, is emptied
  // as it moves: a marker left standing there would come back in every later year.
  // The settings keep their first two columns (the groups' costs). Whole columns move.
  model::GridCell(1, 1, 1, 1);  // the grids must exist
  for (int branch = 1; branch <= 2; ++branch) {
    for (int page = 1; page <= 2; ++page) {
      model::GridPage& grid = (*model::st.gridText)[branch][page];
      for (int c = branch == 1 ? 1 : 3; c <= 10; ++c) grid[c] = grid[c + 1];
      for (model::CellText& cell : grid[11]) cell = "";
    }
  }
}

void FillDecisionHistoryColumn(int lag) {
  const int column = model::kCurrentColumn - lag;
  for (int page = 1; page <= 2; ++page) {
    const int rows = page == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
    const dynamics::GridValues values = dynamics::DecisionsInState(page, -lag);
    for (int row = 1; row <= rows; ++row) {
      const dynamics::DecisionCell& cell = dynamics::DecisionCellOf(page, row);
      model::GridCell(1, page, column, row) =
          platform::FormatReal(values[row], cell.width, cell.decimals);
    }
  }
}

double StockRemainder(const dynamics::GridValues& second) {
  return std::trunc(model::st.state[0].stockRelease[0]) - second[2] - second[3] - second[4] -
         second[8];
}

}  // namespace rules
