// The shell's own state, created at start-up and alive for the whole run: the text styles of
// the grids and menus, the menu position.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "screen/draw.h"

namespace shell {

extern screen::TextStyle gridTextStyle;
extern screen::TextStyle menuTextStyle;

// Menu position and counts.
extern int16_t menuLevel1;
extern int16_t menuLevel2;
extern int16_t menuLevel3;
extern int16_t menuLevel4;
extern int16_t menuColumn;
extern int16_t level1ItemCount;
extern platform::Array<int16_t, 1, 4> level2ItemCount;
extern int16_t level3ItemCount;

// The cursor column of the grid on the screen (decisions, settings, the load screen's list).
extern int16_t gridColumn;
// The names of the load screen's page, the cell texts of its cursor.
extern platform::Array<platform::FixedString<12>, 1, 6> shownNames;

// Everything back to its value before start-up, the screen's size and the player's cells
// included (tests).
void ResetShellState();

}  // namespace shell
