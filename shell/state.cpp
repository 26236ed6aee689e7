#include "shell/state.h"

#include "model/cells.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/screen.h"

namespace shell {

screen::TextStyle gridTextStyle{0, 0, 0, 0};
screen::TextStyle menuTextStyle{0, 0, 0, 0};
int16_t menuLevel1 = 1;
int16_t menuLevel2 = 0;
int16_t menuLevel3 = 0;
int16_t menuLevel4 = 0;
int16_t menuColumn = 1;
int16_t level1ItemCount = 4;
platform::Array<int16_t, 1, 4> level2ItemCount{{2, 3, 2, 0}};
int16_t level3ItemCount = 2;
int16_t gridColumn = 3;
platform::Array<platform::FixedString<12>, 1, 6> shownNames{};

void ResetShellState() {
  screen::ResetScreenState();
  model::ResetCells();
  gridTextStyle = menuTextStyle = screen::TextStyle{0, 0, 0, 0};
  rules::Reset();
  menuLevel1 = 1;
  menuLevel2 = menuLevel3 = menuLevel4 = 0;
  menuColumn = 1;
  level1ItemCount = 4;
  level2ItemCount = {{2, 3, 2, 0}};
  level3ItemCount = 2;
}

}  // namespace shell
