#include "platform/format.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr double kPowersOfTen[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The digits of a whole number of units of 10^-decimals, with the decimal point, the sign and
// the padding to the width.
std::string Compose(bool negative, uint64_t units, int width, int decimals) {
  char digits[48];
  int n = 0;
  do {
    if (n == decimals && decimals > 0) digits[n++] = '.';
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0 || n <= decimals);
  if (negative) digits[n++] = '-';
  const int pad = width > n ? width - n : 0;
  char text[64];
  if (pad + n <= static_cast<int>(sizeof text)) {
    // The usual cell: composed in place, then made a string once.
    std::memset(text, ' ', static_cast<size_t>(pad));
    for (int i = 0; i < n; ++i) text[pad + i] = digits[n - 1 - i];
    return std::string(text, static_cast<size_t>(pad + n));
  }
  std::string wide(static_cast<size_t>(pad), ' ');
  for (int i = n - 1; i >= 0; --i) wide.push_back(digits[i]);
  return wide;
}

}  // namespace

std::string FormatReal(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width < 0) width = 0;
  if (!std::isfinite(value)) value = 0.0;

  // The common case without the C library's conversion: few decimals and a scaled value that
  // is well away from a half, so that rounding it is rounding the exact decimal expansion.
  if (decimals <= 9) {
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (scaled < 1e15) {
      const double whole = std::floor(scaled);
      const double fraction = scaled - whole;
      if (std::fabs(fraction - 0.5) > 1e-6) {
        const uint64_t units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        return Compose(value < 0 && units > 0, units, width, decimals);
      }
    }
  }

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

namespace {

// Blanks, signs, digits and points only, and fewer than 300 characters: whatever prefix the
// conversion reads is below 10^300, so it can neither overflow nor be invalid.
bool PlainDecimal(std::string_view text) {
  if (text.size() >= 300) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == ' ')) return false;
  }
  return true;
}

}  // namespace

bool ConvertReal(std::string_view text, double& value) {
  const std::string copy(text);
  if (PlainDecimal(text)) {
    // No trapped fault can happen: the traps need no holding, which costs more than the
    // conversion itself.
    const double converted = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(converted)) return false;
    value = converted;
    return true;
  }
  std::fenv_t saved;
  std::feholdexcept(&saved);
  const double converted = std::strtod(copy.c_str(), nullptr);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(&saved);
  if (!std::isfinite(converted)) return false;
  value = converted;
  return true;
}

}  // namespace platform
