// The information-settings grids: the player buys statistics groups for the years of the
// five-year information period out of one budget.
#pragma once

#include <cstdint>

namespace shell {

extern int16_t gridColumn;  // the cursor column of the settings grid

// Draws a page and runs its editing loop until Esc: (7, 9) for page 1, (7, 8) for page 2.
void SettingsScreen(int lastColumn, int rows);
void EditSettingsCell(int x, int y);

}  // namespace shell
