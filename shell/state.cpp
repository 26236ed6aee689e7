#include "shell/state.h"

#include "model/cells.h"
#include "rules/year.h"

namespace shell {

State st;

void Reset() {
  st = State{};
}

void ResetShellState() {
  model::ResetCells();
  rules::Reset();
  Reset();
}

}  // namespace shell
