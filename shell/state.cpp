#include "shell/state.h"

namespace shell {

int16_t graphDriver = 0;
int16_t graphMode = 0;
int16_t maxX = 0;
int16_t maxY = 0;
TextStyle gridTextStyle{0, 0, 0, 0};
TextStyle menuTextStyle{0, 0, 0, 0};
platform::Array<GridBranch, 1, 2>* gridText = nullptr;
platform::FixedString<5> markA;
platform::FixedString<5> markB;
platform::FixedString<3> firstRunDoneText;
bool infoChosen = false;
bool firstGridTouched = false;
bool firstRunDone = false;
bool yearCompleted = false;
int16_t blockYear = 1;
platform::Array<platform::FixedString<4>, 1, 10> yearLabels{};
int16_t menuLevel1 = 1;
int16_t menuLevel2 = 0;
int16_t menuLevel3 = 0;
int16_t menuLevel4 = 0;
int16_t menuColumn = 1;
int16_t level1ItemCount = 4;
platform::Array<int16_t, 1, 4> level2ItemCount{{2, 3, 2, 0}};
int16_t level3ItemCount = 2;

CellText& GridCell(int branch, int page, int column, int row) {
  if (gridText == nullptr) platform::RaiseRangeError("grid cells not allocated");
  return (*gridText)[branch][page][column][row];
}

void ResetShellState() {
  graphDriver = graphMode = maxX = maxY = 0;
  gridTextStyle = menuTextStyle = TextStyle{0, 0, 0, 0};
  delete gridText;
  gridText = nullptr;
  markA = "";
  markB = "";
  firstRunDoneText = "";
  infoChosen = firstGridTouched = firstRunDone = yearCompleted = false;
  blockYear = 1;
  for (auto& label : yearLabels) label = "";
  menuLevel1 = 1;
  menuLevel2 = menuLevel3 = menuLevel4 = 0;
  menuColumn = 1;
  level1ItemCount = 4;
  level2ItemCount = {{2, 3, 2, 0}};
  level3ItemCount = 2;
}

}  // namespace shell
