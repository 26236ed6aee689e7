// Number formatting as width:decimals, used for every number the game shows or prints.
#pragma once

#include <string>

namespace platform {

// Fixed-point form, rounded, right-aligned in `width` characters (wider when the number needs
// it); no decimal point when decimals is 0.
std::string FormatReal(double value, int width, int decimals);

// An integer right-aligned in `width` characters (wider when it needs it).
std::string FormatInteger(long value, int width);

}  // namespace platform
