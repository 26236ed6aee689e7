#include "model/cells.h"

#include "platform/runtime_error.h"

namespace model {

platform::Array<GridBranch, 1, 2>* gridText = nullptr;
platform::FixedString<5> markA;
platform::FixedString<5> markB;
platform::FixedString<3> firstRunDoneText;
int16_t blockYear = 1;
platform::Array<platform::FixedString<4>, 1, 10> yearLabels{};

CellText& GridCell(int branch, int page, int column, int row) {
  if (gridText == nullptr) platform::RaiseRangeError("grid cells not allocated");
  return (*gridText)[branch][page][column][row];
}

void ResetCells() {
  delete gridText;
  gridText = nullptr;
  markA = "";
  markB = "";
  firstRunDoneText = "";
  blockYear = 1;
  for (auto& label : yearLabels) label = "";
}

}  // namespace model
