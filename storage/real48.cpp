#include "storage/real48.h"

#include <cmath>
#include <cstring>

#include "platform/runtime_error.h"

namespace storage {

void EncodeReal48(double value, uint8_t* out) {
  std::memset(out, 0, 6);
  // The desktop game traps these where they arise; the browser build, which cannot trap,
  // stops here, before a value that is not a number reaches a file.
  if (std::isnan(value)) {
    platform::RaiseRuntimeError(platform::kInvalidFloatingPointOperation, "Real48 store");
  }
  if (std::isinf(value)) {
    platform::RaiseRuntimeError(platform::kFloatingPointOverflow, "Real48 store");
  }
  if (value == 0.0) return;
  bool negative = value < 0;
  int exponent = 0;
  double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // value = (2 * mantissa) * 2^(exponent - 1) = (1 + f / 2^39) * 2^(e - 129)
  int biased = exponent + 128;
  uint64_t fraction = static_cast<uint64_t>(std::nearbyint(std::ldexp(2.0 * mantissa - 1.0, 39)));
  if (fraction == (uint64_t{1} << 39)) {
    fraction = 0;
    ++biased;
  }
  if (biased > 255) {
    platform::RaiseRuntimeError(platform::kFloatingPointOverflow, "Real48 store");
  }
  if (biased < 1) return;  // too small to hold: 0
  out[0] = static_cast<uint8_t>(biased);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  if (negative) out[5] |= 0x80;
}

double DecodeReal48(const uint8_t* in) {
  if (in[0] == 0) return 0.0;
  uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= static_cast<uint64_t>(in[1 + i]) << (8 * i);
  fraction &= (uint64_t{1} << 39) - 1;
  double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -39), in[0] - 129);
  return (in[5] & 0x80) ? -value : value;
}

}  // namespace storage
