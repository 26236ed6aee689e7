// Number formatting as width:decimals, used for every number the game shows or prints, and
// the one conversion of a number's text to a real.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Fixed-point form, rounded, right-aligned in `width` characters (wider when the number needs
// it); no decimal point when decimals is 0.
std::string FormatReal(double value, int width, int decimals);
// FormatReal's text appended to `out`, with no string of its own made.
void AppendReal(std::string& out, double value, int width, int decimals);

// An integer right-aligned in `width` characters (wider when it needs it).
std::string FormatInteger(long value, int width);

// The value of the text of a decimal number (its syntax checked by the caller), converted with
// the floating-point traps held: the C library's conversion of a number beyond the range of a
// double (1e400) raises the overflow flag, which in the game and the batch runner would end the
// program before the reader could name its file. False when the number is beyond that range;
// a number too small for it becomes 0.
bool ConvertReal(std::string_view text, double& value);

}  // namespace platform
