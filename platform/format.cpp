#include "platform/format.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr double kPowersOfTen[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kPowersOfTen16[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Appends the digits of a whole number of units of 10^-decimals, with the decimal point, the
// sign and the padding to the width.
void Compose(std::string& out, bool negative, uint64_t units, int width, int decimals) {
  // Written from the right end of the buffer leftwards: digits, the point, the sign, then the
  // padding, so that the text is appended in one copy.
  char text[64];
  char* const end = text + sizeof text;
  char* p = end;
  // Two digits at a time from a table; a 32-bit division is the cheaper where it will do.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const auto digits = [&](auto rest) {
    int left = decimals;  // the decimals, then the point, then at least one whole digit
    for (; left >= 2; left -= 2) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * (rest % 100), 2);
      rest /= 100;
    }
    if (left == 1) {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    if (decimals > 0) *--p = '.';
    while (rest >= 100) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * (rest % 100), 2);
      rest /= 100;
    }
    if (rest >= 10) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * rest, 2);
    } else {
      *--p = static_cast<char>('0' + rest);
    }
  };
  if (units <= UINT32_MAX) {
    digits(static_cast<uint32_t>(units));
  } else {
    digits(units);
  }
  if (negative) *--p = '-';
  const int n = static_cast<int>(end - p);
  const int pad = width > n ? width - n : 0;
  if (pad <= p - text) {  // the usual cell
    p -= pad;
    std::memset(p, ' ', static_cast<size_t>(pad));
  } else {
    out.append(static_cast<size_t>(pad), ' ');
  }
  out.append(p, static_cast<size_t>(end - p));
}

}  // namespace

void AppendReal(std::string& out, double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width < 0) width = 0;
  if (!std::isfinite(value)) value = 0.0;

  // The common case without the C library's conversion: few decimals and a scaled value that
  // is well away from a half, so that rounding it is rounding the exact decimal expansion.
  if (decimals <= 9) {
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (scaled < 1e15) {
      // 0 <= scaled < 10^15: the whole part is its truncation, exact as an integer.
      const uint64_t truncated = static_cast<uint64_t>(scaled);
      const double whole = static_cast<double>(truncated);
      const double fraction = scaled - whole;
      if (std::fabs(fraction - 0.5) > 1e-6) {
        const uint64_t units = truncated + static_cast<uint64_t>(fraction > 0.5);
        Compose(out, value < 0 && units > 0, units, width, decimals);
        return;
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
  std::string_view text(buffer);
  // A value that rounds to zero is shown without a minus sign.
  if (text.find('-') != std::string_view::npos &&
      text.find_first_of("123456789") == std::string_view::npos) {
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, 0.0);
    text = buffer;
  }
  out.append(text);
}

std::string FormatReal(double value, int width, int decimals) {
  std::string text;
  AppendReal(text, value, width, decimals);
  return text;
}

std::string FormatInteger(long value, int width) {
  // As "%*ld" writes it, without the C library's format machinery.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const size_t n = static_cast<size_t>(result.ptr - digits);
  const size_t wanted = width < 0 ? 0 : static_cast<size_t>(width);
  std::string text(wanted > n ? wanted - n : 0, ' ');
  text.append(digits, n);
  return text;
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

// Blanks, an optional sign, then at most 15 digits with at most one point inside them: the
// digits are a whole number below 2^53 and the divisor a power of ten up to 10^15, both exact,
// so one correctly rounded division gives the double that the C library's conversion gives.
// Reports false for any other text, which the library converts.
bool ConvertShortDecimal(std::string_view text, double& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point, -1 before it
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0 && count > 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || decimals == 0) return false;
  const double whole = static_cast<double>(digits);
  const double magnitude = decimals > 0 ? whole / kPowersOfTen16[decimals] : whole;
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ConvertReal(std::string_view text, double& value) {
  if (ConvertShortDecimal(text, value)) return true;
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
