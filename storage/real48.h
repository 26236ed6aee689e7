// The 6-byte real of every binary file: byte 0 the biased exponent e (0 means the value 0),
// bytes 1..5 a 39-bit fraction f, least significant byte first, and the sign in the top bit of
// byte 5; value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129).
#pragma once

#include <cstdint>

namespace storage {

inline constexpr double kLargestReal48 = 1.7014118346015974e38;  // (2 - 2^-39) * 2^126

// Rounds to the nearest Real48. A value too small to hold is stored as 0; a value beyond the
// largest Real48 (or not a number) is run-time error 205.
void EncodeReal48(double value, uint8_t* out);
// EncodeReal48 of count values into 6 * count bytes, in one pass.
void EncodeReals48(const double* values, int count, uint8_t* out);
double DecodeReal48(const uint8_t* in);
// DecodeReal48 of count values from 6 * count bytes, in one pass.
void DecodeReals48(const uint8_t* in, int count, double* values);
// Each of count values as DecodeReal48(EncodeReal48) gives it back, in place. A value that no
// Real48 holds (beyond the largest, or not a number) is left as it is: storing it is still the
// run-time error it always was.
void RoundToReals48(double* values, int count);

}  // namespace storage
