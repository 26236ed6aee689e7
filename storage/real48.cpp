#include "storage/real48.h"

#include <cmath>
#include <cstring>

#include "platform/runtime_error.h"

namespace storage {

// Read from the double's own bits: value = (1 + m / 2^52) * 2^(E - 1023) becomes
// (1 + f / 2^39) * 2^(biased - 129) with biased = E - 894 and f = m / 2^13 rounded to nearest,
// ties to even (the rounding of the program's arithmetic).
void EncodeReal48(double value, uint8_t* out) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  if (e == 0x7FF) {
    // The desktop game traps these where they arise; the browser build, which cannot trap,
    // stops here, before a value that is not a number reaches a file: a NaN as the invalid
    // operation that made it, an infinity as an overflow.
    const bool notANumber = (bits & ((uint64_t{1} << 52) - 1)) != 0;
    platform::RaiseRuntimeError(
        notANumber ? platform::kInvalidFloatingPointOperation : platform::kFloatingPointOverflow,
        "Real48 store");
  }
  // The six bytes, lowest first: the biased exponent, then 39 bits of fraction and the sign.
  uint64_t word = 0;
  if (e != 0) {  // else zero, or far too small to hold (a subnormal double)
    const uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    uint64_t fraction = m >> 13;
    const uint64_t rest = m & 0x1FFF;
    if (rest > 0x1000 || (rest == 0x1000 && (fraction & 1) != 0)) ++fraction;
    int biased = e - 894;
    if (fraction == (uint64_t{1} << 39)) {
      fraction = 0;
      ++biased;
    }
    if (biased > 255) {
      platform::RaiseRuntimeError(platform::kFloatingPointOverflow, "Real48 store");
    }
    if (biased >= 1) {  // else too small to hold: 0
      word = static_cast<uint64_t>(biased) | (fraction << 8) | ((bits >> 63) << 47);
    }
  }
  out[0] = static_cast<uint8_t>(word);
  out[1] = static_cast<uint8_t>(word >> 8);
  out[2] = static_cast<uint8_t>(word >> 16);
  out[3] = static_cast<uint8_t>(word >> 24);
  out[4] = static_cast<uint8_t>(word >> 32);
  out[5] = static_cast<uint8_t>(word >> 40);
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
