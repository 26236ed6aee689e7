// The information-settings grids on the screen: the player buys statistics groups for the years
// of the five-year information period out of one budget. The pages, their cells and the rules
// of a request are those of rules/statistics_requests.h; here they are drawn and edited.
#pragma once

#include "screen/draw.h"

namespace shell {

// The boxes of a settings page as SettingsScreen(7, ...) draws them: the heading of screen row
// `row` (1 the page's title, then the groups and the summary) and the cell of a column (2 the
// cost column, 3..7 the years) on that row.
screen::Box SettingsHeadingBox(int row);
screen::Box SettingsCellBox(int column, int row);

// Draws a page and runs its editing loop until Esc: (7, 9) for page 1, (7, 8) for page 2. The
// page is menuLevel3.
void SettingsScreen(int lastColumn, int rows);
// Request (Enter) or cancel (Delete) the statistics of the cursor cell (column gridColumn, row
// menuLevel4), whose top-left corner on the screen is (x, y); redraws the cells it changes and
// beeps when the budget is too small.
void EditSettingsCell(int x, int y);

}  // namespace shell
