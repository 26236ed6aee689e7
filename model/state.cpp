#include "model/state.h"

#include "platform/format.h"

namespace model {

State st;

void Reset() {
  st = State{};
}

void ShiftLags() {
  // Oldest slot first, so that no value is lost.
  for (int l = kOldestSlot; l < 0; ++l) st.state[l] = st.state[l + 1];
}

std::string YearText(uint16_t year) {
  return platform::FormatInteger(year, 4);
}

}  // namespace model
