#include "shell/state.h"

#include "model/cells.h"
#include "screen/draw.h"

namespace shell {

screen::TextStyle gridTextStyle{0, 0, 0, 0};
screen::TextStyle menuTextStyle{0, 0, 0, 0};
bool infoChosen = false;
bool firstGridTouched = false;
bool firstRunDone = false;
bool yearCompleted = false;
int16_t menuLevel1 = 1;
int16_t menuLevel2 = 0;
int16_t menuLevel3 = 0;
int16_t menuLevel4 = 0;
int16_t menuColumn = 1;
int16_t level1ItemCount = 4;
platform::Array<int16_t, 1, 4> level2ItemCount{{2, 3, 2, 0}};
int16_t level3ItemCount = 2;

void ResetShellState() {
  model::ResetCells();
  gridTextStyle = menuTextStyle = screen::TextStyle{0, 0, 0, 0};
  infoChosen = firstGridTouched = firstRunDone = yearCompleted = false;
  menuLevel1 = 1;
  menuLevel2 = menuLevel3 = menuLevel4 = 0;
  menuColumn = 1;
  level1ItemCount = 4;
  level2ItemCount = {{2, 3, 2, 0}};
  level3ItemCount = 2;
}

}  // namespace shell
