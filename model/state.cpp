#include "model/state.h"

#include <cstring>

#include "platform/format.h"

namespace model {

platform::Array<Slice, -4, 0> state{};
uint16_t currentYear = 0;
platform::FixedString<4> yearLabelShown;
uint16_t statusMessageNo = 0;

void ShiftLags() {
  // Oldest slot first, so that no value is lost.
  for (int l = kOldestSlot; l < 0; ++l) state[l] = state[l + 1];
}

void ResetState() {
  for (Slice& slice : state) std::memset(static_cast<void*>(&slice), 0, sizeof slice);
  currentYear = 0;
  yearLabelShown = "";
  statusMessageNo = 0;
}

std::string YearText(uint16_t year) {
  return platform::FormatInteger(year, 4);
}

}  // namespace model
