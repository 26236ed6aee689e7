#include "screen/screen.h"

namespace screen {

State st;

void Reset() {
  st = State{};
}

}  // namespace screen
