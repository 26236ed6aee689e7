#include "shell/state.h"

#include "model/cells.h"
#include "rules/year.h"
#include "screen/screen.h"

namespace shell {

State st;

void Reset() {
  st = State{};
}

void ResetShellState() {
  screen::ResetScreenState();
  model::ResetCells();
  rules::Reset();
  Reset();
}

}  // namespace shell
