// Buying statistics: the player requests statistics groups for the years of the five-year
// information period out of one budget, in the information-settings cells.
//
// Page 1 holds groups 0..6 on rows 2..8 with its summary on row 9; page 2 holds groups 7..12
// on rows 2..7 with its summary on row 8. The cells live in gridText branch 2: column 2 the
// price of each group and, on the summary row, the remaining budget; columns 3..7 the current
// year and the four years after it (rows of groups hold markers, the summary row the amount
// spent in that year); columns 8..11 later years that only receive availability markers.
// A cell holds "", markA (requested this year), markB (available this year),
// markA markB or markB markA. The cells are the state a saved run keeps, so the money is
// read from them and written back to them as numbers.
#pragma once

#include <vector>

namespace rules {

// What a request or a cancellation did.
enum class SettingsOutcome {
  kRequested,         // the group was bought for the year; budget and spending updated
  kAlreadyRequested,  // the cell already held markA: nothing changed
  kOverBudget,        // the price is above the remaining budget: nothing changed
  kCancelled,         // a request was taken back and its price returned to the budget
  kNothingToCancel,   // the cell held no request: nothing changed
};

// Whether the cells show this information period's statistics chosen: part of its budget
// spent, or a request standing in a year's column. A loaded run takes its infoChosen from
// here, as the flag is not part of what a run saves.
bool StatisticsChosenInCells();

// The summary row of a page: 9 on page 1, 8 on page 2.
int SettingsSummaryRow(int page);

// The lag of the group on a settings row: the years until its statistics are available.
int LagOfRow(int page, int row);

// A request or a cancellation of one cell. page 1..2, column 3..7 (the current year and the
// four after it), row 2 .. summary row - 1 (the group of the row); anything else is run-time
// error 201. A request marks the cell with markA and the cell groupLag years on with markB,
// takes the price out of the budget and adds it to the year's spending; a cancellation undoes
// that. Both keep the summary rows of the two pages equal. Every outcome except
// kNothingToCancel and kOverBudget sets infoChosen. The markers are rebuilt from heading
// records 36 and 37 when the text resources are loaded.
SettingsOutcome RequestGroup(int page, int column, int row);
SettingsOutcome CancelGroup(int page, int column, int row);

// What the group on a settings row costs and the budget left to pay for it, as the cells hold
// them: what the refusal of a request over the budget tells the player. page 1..2, row 2 ..
// summary row - 1; anything else is run-time error 201.
struct RequestMoney {
  double price = 0;
  double budgetLeft = 0;
};
RequestMoney MoneyOfRequest(int page, int row);

// The statistics groups (1..13) requested for the current year, in the order given, and what
// each request did: group s is row s + 1 of page 1 (groups 1..7) or row s - 6 of page 2
// (groups 8..13).
struct BuyReport {
  int group = 0;
  SettingsOutcome outcome = SettingsOutcome::kRequested;
};
std::vector<BuyReport> BuyStatistics(const std::vector<int>& groups);

// markA := " " + heading record 36 + " ", markB := the same with record 37, each cut
// to 5.
void RebuildMarkers();

// Column 2 of the settings pages: the cost heading, the price of each group and the budget.
void FillSettingsCosts();

}  // namespace rules
