#include "dynamics/state.h"

#include "screen/beep.h"

namespace dynamics {

State st;

void Reset() {
  st = State{};
  screen::visualBellAlways = false;  // set by line 3 of destin.txt
}

}  // namespace dynamics
