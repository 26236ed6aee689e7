// The information-settings grids: the player buys statistics groups for the years of the
// five-year information period out of one budget.
//
// Page 1 holds groups 0..6 on rows 2..8 with its summary on row 9; page 2 holds groups 7..12
// on rows 2..7 with its summary on row 8. The cells live in gridText branch 2: column 2 the
// price of each group and, on the summary row, the remaining budget; columns 3..7 the current
// year and the four years after it (rows of groups hold markers, the summary row the amount
// spent in that year); columns 8..11 later years that only receive availability markers.
// A cell holds "", markA (requested this year), markB (available this year),
// markA markB or markB markA.
#pragma once

#include <cstdint>

#include "model/cells.h"
#include "screen/draw.h"

namespace shell {

extern int16_t gridColumn;  // the cursor column of the settings grid

// What a request or a cancellation did.
enum class SettingsOutcome {
  kRequested,         // the group was bought for the year; budget and spending updated
  kAlreadyRequested,  // the cell already held markA: nothing changed
  kOverBudget,        // the price is above the remaining budget: nothing changed
  kCancelled,         // a request was taken back and its price returned to the budget
  kNothingToCancel,   // the cell held no request: nothing changed
};

// The boxes of a settings page as SettingsScreen(7, ...) draws them: the heading of screen row
// `row` (1 the page's title, then the groups and the summary) and the cell of a column (2 the
// cost column, 3..7 the years) on that row.
screen::Box SettingsHeadingBox(int row);
screen::Box SettingsCellBox(int column, int row);

// The summary row of a page: 9 on page 1, 8 on page 2.
int SettingsSummaryRow(int page);

// The request and cancel logic of one cell, without drawing or sound, so that the batch runner
// buys statistics exactly as a player does in the grids. page 1..2, column 3..7 (the year
// columns on the screen), row 2 .. summary row - 1 (the group of the row); anything else is
// run-time error 201. A request marks the cell with markA and the cell groupLag years on
// with markB, takes the price out of the budget and adds it to the year's spending; a
// cancellation undoes that. Both keep the summary rows of the two pages equal. Every outcome except
// kNothingToCancel and kOverBudget sets infoChosen. The markers are rebuilt from heading
// records 36 and 37 when the text resources are loaded.
SettingsOutcome RequestGroup(int page, int column, int row);
SettingsOutcome CancelGroup(int page, int column, int row);

// markA := " " + heading record 36 + " ", markB := the same with record 37, each cut
// to 5.
void RebuildMarkers();

// Draws a page and runs its editing loop until Esc: (7, 9) for page 1, (7, 8) for page 2. The
// page is menuLevel3.
void SettingsScreen(int lastColumn, int rows);
// Request (Enter) or cancel (Delete) the statistics of the cursor cell (column gridColumn, row
// menuLevel4), whose top-left corner on the screen is (x, y); redraws the cells it changes and
// beeps when the budget is too small.
void EditSettingsCell(int x, int y);

}  // namespace shell
