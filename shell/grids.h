// The two decision grids: the player's policy for the year, one grid per stage, with the
// decisions of the four years before beside the column of the current year.
#pragma once

#include "dynamics/decisions.h"
#include "model/cells.h"
#include "screen/draw.h"

namespace shell {

// The current year's column of the decision grids; columns 2..5 hold the years before.
using model::kCurrentColumn;

// The boxes of decision grid `page` on the screen: the heading of screen row `row` (1 the
// grid's title, 2.. the rows of decisions) and the cell of the current column of grid row
// `row`.
screen::Box DecisionHeadingBox(int page, int row);
screen::Box DecisionCellBox(int page, int row);

// The current column of grid `page` as numbers: a cell that is not a number counts 0.
dynamics::GridValues DecisionColumn(int page);

// Draws grid menuLevel2 and runs its entry loop until Esc.
void DecisionScreen();
// Number entry into the cursor cell (gridColumn, menuLevel4) whose top-left corner is (x, y).
void EditNumberCell(int x, int y);
// Row 8 of grid 1: the total of rows 1..3 of the current column, redrawn.
void UpdateAllocationTotal();
// Row 9 of grid 2: the stock left after the allocations; `row` is the cell blamed when they
// exceed the stock.
void UpdateStockRemainder(int row);

}  // namespace shell
