// The player's cells: the texts of the two decision grids and the two information-settings
// pages, the settings marks, the year labels of the grids' columns, the first year of the
// information period and the first stage's done mark. The published tables read them and a
// saved run keeps them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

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
// The current year's column of the decision grids (branch 1); columns 2..5 hold the years
// before.
inline constexpr int kCurrentColumn = 6;
// Inline: the settings and the tables reach cells by the hundred a year.
inline CellText& GridCell(int branch, int page, int column, int row) {
  if (gridText == nullptr) platform::RaiseRangeError("grid cells not allocated");
  return (*gridText)[branch][page][column][row];
}

extern platform::FixedString<5> markA;
extern platform::FixedString<5> markB;
// The first stage of the current year has run; a saved run keeps it as the text "YES" or "NO".
extern bool firstRunDone;
inline std::string_view FirstRunDoneText() {
  return firstRunDone ? "YES" : "NO";
}

// Whether text is the parts one after another, without joining them.
inline bool IsJoined(std::string_view text, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) {
    if (text.substr(0, part.size()) != part) return false;
    text.remove_prefix(part.size());
  }
  return text.empty();
}
// Whether a settings cell holds both marks, in either order.
inline bool HoldsBothMarks(std::string_view text) {
  return IsJoined(text, {markB.view(), markA.view()}) ||
         IsJoined(text, {markA.view(), markB.view()});
}

extern int16_t blockYear;

// The number of a year label such as "2026" or " 987" (leading blanks, then digits and
// nothing else); a label that is not such a number, or above 65535, gives 0.
uint16_t YearOfLabel(std::string_view label);

extern platform::Array<platform::FixedString<4>, 1, 10> yearLabels;

// True when the text is a real in decimal notation after leading blanks: an optional sign, at
// least one digit, optionally a point followed by at least one digit, optionally an exponent.
bool IsNumber(std::string_view text);
// The value of a cell text; 0 when it is not a number.
double CellValue(std::string_view text);

// Every cell released and every text empty (tests).
void ResetCells();

}  // namespace model
