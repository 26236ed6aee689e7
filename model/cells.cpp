/*
 * Turns cell and label texts into numbers by strict left-to-right scans that must consume the
 * whole text, with 0 standing for anything malformed.
 */
#include "model/cells.h"

#include "platform/format.h"
#include "platform/runtime_error.h"

namespace model {

uint16_t YearOfLabel(std::string_view label) {
  size_t i = 0;
  while (i < label.size() && label[i] == ' ') ++i;
  long value = 0;
  bool digits = false;
  for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i) {
    value = value * 10 + (label[i] - '0');
    // Testing after each digit keeps the value below 655360, so a long row of digits cannot
    // overflow.
    if (value > 65535) return 0;
    digits = true;
  }
  if (!digits || i != label.size()) return 0;
  return static_cast<uint16_t>(value);
}

bool IsNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  // Advances the shared position and reports whether it moved, which is how "5." and ".5" are both
  // rejected.
  auto digits = [&]() {
    const size_t start = i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < n && text[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n;
}

double CellValue(std::string_view text) {
  double value = 0;
  if (!IsNumber(text) || !platform::ConvertReal(text, value)) return 0;
  return value;
}

}  // namespace model
