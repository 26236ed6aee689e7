#include "model/cells.h"

#include "platform/runtime_error.h"

namespace model {

platform::Array<GridBranch, 1, 2>* gridText = nullptr;
platform::FixedString<5> markA;
platform::FixedString<5> markB;
platform::FixedString<3> firstRunDoneText;
int16_t blockYear = 1;
platform::Array<platform::FixedString<4>, 1, 10> yearLabels{};

uint16_t YearOfLabel(std::string_view label) {
  size_t i = 0;
  while (i < label.size() && label[i] == ' ') ++i;
  long value = 0;
  bool digits = false;
  for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i) {
    value = value * 10 + (label[i] - '0');
    if (value > 65535) return 0;
    digits = true;
  }
  if (!digits || i != label.size()) return 0;
  return static_cast<uint16_t>(value);
}

void ResetCells() {
  delete gridText;
  gridText = nullptr;
  markA = "";
  markB = "";
  firstRunDoneText = "";
  blockYear = 1;
  for (auto& label : yearLabels) label = "";
}

}  // namespace model
