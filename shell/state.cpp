/*
 * Defines the shell's state and resets it, alone or after model and rules.
 */
#include "shell/state.h"

#include "model/cells.h"
#include "model/state.h"
#include "rules/year.h"

namespace shell {

State st;

void Reset() {
  st = State{};
}

void ResetShellState() {
  model::Reset();
  rules::Reset();
  Reset();
}

}  // namespace shell
