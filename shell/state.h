// The shell's own state, alive for the whole run: the text styles of the grids and menus, the
// menu position, the last key read and the menu palette, the cursors and lists of the screens.
// All of it is one struct, st, with its start values written here once; Reset puts them back.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "screen/covered_page.h"
#include "screen/draw.h"

namespace shell {

// The most tables a statistics group lists on the results screen.
inline constexpr int kMostListedTables = 5;

struct State {
  screen::TextStyle gridTextStyle{0, 0, 0, 0};
  screen::TextStyle menuTextStyle{0, 0, 0, 0};

  // Menu position and counts.
  int16_t menuLevel1 = 1;
  int16_t menuLevel2 = 0;
  int16_t menuLevel3 = 0;
  int16_t menuLevel4 = 0;
  int16_t menuColumn = 1;
  int16_t level1ItemCount = 4;
  platform::Array<int16_t, 1, 4> level2ItemCount{{2, 3, 2, 0}};
  int16_t level3ItemCount = 2;

  // The last key read, rewritten by every ReadCommandKey.
  int16_t keyDeltaX = 0;
  int16_t keyDeltaY = 0;
  platform::FixedString<1> keyEnter;
  platform::FixedString<1> keyEscape;
  platform::FixedString<1> keyChar;
  bool keyDelete = false;
  bool keyConfirm = false;
  bool keyCopy = false;  // F2: last year's column into this year's, in a decision grid

  // The menu palette, set by SetMenuColours.
  int16_t boxColour = 0;
  int16_t highlightColour = 0;
  int16_t textColour = 0;

  // The cursor column of the grid on the screen (decisions, settings, the load screen's list).
  int16_t gridColumn = 3;
  // The last year column of the settings page on the screen.
  int shownLastColumn = 7;

  // The load screen's list: the runs found, the page shown of how many, its rows, and the
  // names of the page (the cell texts of its cursor) with the year and stage of each.
  int runCount = 0;
  int runPage = 1;
  int runPages = 1;
  int runRows = 0;
  platform::Array<platform::FixedString<12>, 1, 6> shownNames{};
  platform::Array<platform::FixedString<40>, 1, 6> shownStages{};

  // The titles of the tables a group lists on the results screen, row by row.
  platform::Array<platform::FixedString<30>, 1, kMostListedTables> titleList{};

  // The page under the results screen while it is open: its tables and charts are shown over
  // the menus as they were.
  screen::CoveredPage pageUnderResults{};

  // The tables of a group are listed on the results screen, over its group list.
  bool groupTablesOpen = false;

  char lastKey = 0;               // the key that ended the last ShowTable (0 for an extended key)
  bool printingBoxShown = false;  // the printing box is up while tables go to the printer
};
extern State st;

// The shell's state back to its start values.
void Reset();

// Everything back to its value before start-up, the player's cells and the cycle flags
// included (tests; the screen's state has screen::Reset).
void ResetShellState();

}  // namespace shell
