#include "dynamics/state.h"

#include "screen/beep.h"
#include "screen/screen.h"

namespace dynamics {

State st;

void Reset() {
  st = State{};
  screen::st.visualBellAlways = false;  // set by line 3 of destin.txt
}

}  // namespace dynamics
