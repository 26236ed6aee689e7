// The player's cells: the texts of the two decision grids and the two information-settings
// pages, the settings marks, the year labels of the grids' columns, the first year of the
// information period and the first stage's done mark. The published tables read them and a
// saved run keeps them. Their data live in model::st (model/state.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "model/state.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace model {

// The current year's column of the decision grids (branch 1); columns 2..5 hold the years
// before.
inline constexpr int kCurrentColumn = 6;
// Inline: the settings and the tables reach cells by the hundred a year.
inline CellText& GridCell(int branch, int page, int column, int row) {
  if (!st.gridText) platform::RaiseRangeError("grid cells not allocated");
  return (*st.gridText)[branch][page][column][row];
}

// st.firstRunDone as a saved run keeps it.
inline std::string_view FirstRunDoneText() {
  return st.firstRunDone ? "YES" : "NO";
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
  return IsJoined(text, {st.markB.view(), st.markA.view()}) ||
         IsJoined(text, {st.markA.view(), st.markB.view()});
}

// The number of a year label such as "2026" or " 987" (leading blanks, then digits and
// nothing else); a label that is not such a number, or above 65535, gives 0.
uint16_t YearOfLabel(std::string_view label);

// True when the text is a real in decimal notation after leading blanks: an optional sign, at
// least one digit, optionally a point followed by at least one digit, optionally an exponent.
bool IsNumber(std::string_view text);
// The value of a cell text; 0 when it is not a number.
double CellValue(std::string_view text);

}  // namespace model
