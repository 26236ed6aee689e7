#include "storage/real48.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/runtime_error.h"

namespace storage {

namespace {

// The six bytes of the Real48 nearest to value, lowest first in the low 48 bits. Read from the
// double's own bits: value = (1 + m / 2^52) * 2^(E - 1023) becomes (1 + f / 2^39) *
// 2^(biased - 129) with biased = E - 894 and f = m / 2^13 rounded to nearest, ties to even (the
// rounding of the program's arithmetic).
inline uint64_t Real48Word(double value) {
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
    // Without a branch: which way a value rounds is as good as random.
    fraction += static_cast<uint64_t>(rest > 0x1000) |
                (static_cast<uint64_t>(rest == 0x1000) & (fraction & 1));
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
  return word;
}

inline void StoreWord(uint64_t word, uint8_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, 6);  // the low six bytes, lowest first: one store of four, one of two
    return;
  }
  out[0] = static_cast<uint8_t>(word);
  out[1] = static_cast<uint8_t>(word >> 8);
  out[2] = static_cast<uint8_t>(word >> 16);
  out[3] = static_cast<uint8_t>(word >> 24);
  out[4] = static_cast<uint8_t>(word >> 32);
  out[5] = static_cast<uint8_t>(word >> 40);
}

}  // namespace

void EncodeReal48(double value, uint8_t* out) {
  StoreWord(Real48Word(value), out);
}

void EncodeReals48(const double* values, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) StoreWord(Real48Word(values[i]), out + 6 * i);
}

namespace {

inline double DecodeWord(const uint8_t* in) {
  if (in[0] == 0) return 0.0;
  uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= static_cast<uint64_t>(in[1 + i]) << (8 * i);
  fraction &= (uint64_t{1} << 39) - 1;
  // (1 + f / 2^39) * 2^(e - 129) is a normal double for every e of 1..255: its bits are made
  // directly, the fraction on top of the double's 52 and the exponent biased by 1023.
  const uint64_t bits = (static_cast<uint64_t>(in[5] & 0x80) << 56) |
                        (static_cast<uint64_t>(in[0] + 894) << 52) | (fraction << 13);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

namespace {

// Each value as a store and a read back give it, on the double's bits and without a branch:
// the 13 bits below the 39 kept rounded off to nearest, a tie to even, a carry running on into
// the exponent as a store's does; 0 for what is too small to hold, and what no Real48 holds
// (beyond the largest, or not a number) left as it is.
void RoundEach(double* values, int count) {
  constexpr uint64_t kDropped = (uint64_t{1} << 13) - 1;
  for (int i = 0; i < count; ++i) {
    uint64_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof bits);  // the browser build's library has no bit_cast
    const uint64_t rounded = (bits + (kDropped >> 1) + ((bits >> 13) & 1)) & ~kDropped;
    const int e = static_cast<int>((bits >> 52) & 0x7FF);
    const int biased = static_cast<int>((rounded >> 52) & 0x7FF) - 894;
    // All ones where the value is kept as it is, where it becomes 0.
    const uint64_t kept = uint64_t{0} - static_cast<uint64_t>((e == 0x7FF) | (biased > 255));
    const uint64_t zero = uint64_t{0} - static_cast<uint64_t>(biased < 1);
    const uint64_t result = (bits & kept) | (rounded & ~kept & ~zero);
    std::memcpy(&values[i], &result, sizeof result);
  }
}

}  // namespace

void RoundToReals48(double* values, int count) {
  int i = 0;
#if defined(__SSE2__)
  // RoundEach two values at a time (a slot of the state is rounded at every stage). The
  // exponents compare in the low half of each lane, where the shift leaves them.
  const __m128i dropped = _mm_set1_epi64x(0x1FFF);
  const __m128i half = _mm_set1_epi64x(0xFFF);
  const __m128i one = _mm_set1_epi64x(1);
  const __m128i exponentMask = _mm_set1_epi32(0x7FF);
  const __m128i largest = _mm_set1_epi32(894 + 255);
  const __m128i smallest = _mm_set1_epi32(894 + 1);
  for (; i + 2 <= count; i += 2) {
    const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
    const __m128i rounded = _mm_andnot_si128(
        dropped,
        _mm_add_epi64(_mm_add_epi64(bits, half), _mm_and_si128(_mm_srli_epi64(bits, 13), one)));
    const __m128i e = _mm_and_si128(_mm_srli_epi64(bits, 52), exponentMask);
    const __m128i biased = _mm_and_si128(_mm_srli_epi64(rounded, 52), exponentMask);
    const __m128i kept = _mm_shuffle_epi32(
        _mm_or_si128(_mm_cmpeq_epi32(e, exponentMask), _mm_cmpgt_epi32(biased, largest)),
        _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i zero =
        _mm_shuffle_epi32(_mm_cmplt_epi32(biased, smallest), _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i result = _mm_or_si128(_mm_and_si128(kept, bits),
                                        _mm_andnot_si128(_mm_or_si128(kept, zero), rounded));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i), result);
  }
#endif
  RoundEach(values + i, count - i);
}

double DecodeReal48(const uint8_t* in) {
  return DecodeWord(in);
}

void DecodeReals48(const uint8_t* in, int count, double* values) {
  for (int i = 0; i < count; ++i) values[i] = DecodeWord(in + 6 * i);
}

}  // namespace storage
