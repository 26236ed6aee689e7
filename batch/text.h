// The two text pieces every output of the batch runner's debrief is made of: a number with a
// fixed count of decimals, and a text without its blanks either side.
#pragma once

#include <string>

namespace batch {

// The number rounded to `decimals` decimals, as printf's %.*f gives it.
std::string Fixed(double value, int decimals);
// The text less its leading and trailing blanks.
std::string Trimmed(const std::string& text);

}  // namespace batch
