// The player's cells: the texts of the two decision grids and the two information-settings
// pages, the settings marks, the year labels of the grids' columns, the first year of the
// information period and the first stage's done mark. The published tables read them and a
// saved run keeps them.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace model {

// gridText[branch][page][column][row], 15 characters each: branch 1 the decision grids,
// branch 2 the information-settings pages.
using CellText = platform::FixedString<15>;
using GridColumn = platform::Array<CellText, 1, 10>;
using GridPage = platform::Array<GridColumn, 1, 11>;
using GridBranch = platform::Array<GridPage, 1, 2>;
extern platform::Array<GridBranch, 1, 2>* gridText;
CellText& GridCell(int branch, int page, int column, int row);

extern platform::FixedString<5> markA;
extern platform::FixedString<5> markB;
extern platform::FixedString<3> firstRunDoneText;

extern int16_t blockYear;

extern platform::Array<platform::FixedString<4>, 1, 10> yearLabels;

// Every cell released and every text empty (tests).
void ResetCells();

}  // namespace model
