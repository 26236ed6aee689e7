// The shell's own state, created at start-up and alive for the whole run: the text styles of
// the grids and menus, the cycle flags and the menu position.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "screen/draw.h"

namespace shell {

extern screen::TextStyle gridTextStyle;
extern screen::TextStyle menuTextStyle;

// The cycle flags.
extern bool infoChosen;
extern bool firstGridTouched;
extern bool firstRunDone;
extern bool yearCompleted;

// Menu position and counts.
extern int16_t menuLevel1;
extern int16_t menuLevel2;
extern int16_t menuLevel3;
extern int16_t menuLevel4;
extern int16_t menuColumn;
extern int16_t level1ItemCount;
extern platform::Array<int16_t, 1, 4> level2ItemCount;
extern int16_t level3ItemCount;

// Everything back to its value before start-up, the player's cells included (tests; the
// screen's state has screen::Reset).
void ResetShellState();

}  // namespace shell
