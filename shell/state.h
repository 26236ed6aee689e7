// The shell's own state, created at start-up and alive for the whole run.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "shell/draw.h"

namespace shell {

// Screen, as found by detection; maxX/maxY are read once after the page is opened.
extern int16_t graphDriver;
extern int16_t graphMode;
extern int16_t maxX;
extern int16_t maxY;

extern TextStyle gridTextStyle;
extern TextStyle menuTextStyle;

// Cells of the two decision grids (branch 1) and the two information-settings pages
// (branch 2): gridText[branch][page][column][row], 15 characters each.
using CellText = platform::FixedString<15>;
using GridColumn = platform::Array<CellText, 1, 10>;
using GridPage = platform::Array<GridColumn, 1, 11>;
using GridBranch = platform::Array<GridPage, 1, 2>;
extern platform::Array<GridBranch, 1, 2>* gridText;
CellText& GridCell(int branch, int page, int column, int row);

extern platform::FixedString<5> markA;
extern platform::FixedString<5> markB;
extern platform::FixedString<3> firstRunDoneText;

// The cycle flags.
extern bool infoChosen;
extern bool firstGridTouched;
extern bool firstRunDone;
extern bool yearCompleted;

extern int16_t blockYear;

extern platform::Array<platform::FixedString<4>, 1, 10> yearLabels;

// Menu position and counts.
extern int16_t menuLevel1;
extern int16_t menuLevel2;
extern int16_t menuLevel3;
extern int16_t menuLevel4;
extern int16_t menuColumn;
extern int16_t level1ItemCount;
extern platform::Array<int16_t, 1, 4> level2ItemCount;
extern int16_t level3ItemCount;

// Everything back to its value before start-up (tests).
void ResetShellState();

}  // namespace shell
