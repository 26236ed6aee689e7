#include "platform/format.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string FormatReal(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width < 0) width = 0;
  if (!std::isfinite(value)) value = 0.0;
  // Halves round away from zero, as players expect (2.5 shows as 3).
  if (decimals <= 15) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fabs(scaled) < 4.0e15 && std::fabs(scaled - std::trunc(scaled)) == 0.5) {
      value = std::round(scaled) / scale;
    }
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  std::string text(buffer);
  // A value that rounds to zero is shown without a minus sign.
  if (text.find('-') != std::string::npos && text.find_first_of("123456789") == std::string::npos) {
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, 0.0);
    text = buffer;
  }
  return text;
}

std::string FormatInteger(long value, int width) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*ld", width < 0 ? 0 : width, value);
  return buffer;
}

}  // namespace platform
