// The text pieces every output of the batch runner's debrief is made of: a number with a
// fixed count of decimals, a text without its blanks either side, and the number a table's
// cell shows.
#pragma once

#include <string>

namespace batch {

// The number rounded to `decimals` decimals, as printf's %.*f gives it.
std::string Fixed(double value, int decimals);
// The text less its leading and trailing blanks.
std::string Trimmed(const std::string& text);
// The number a table cell shows (blanks either side and a trailing "%" allowed); false when the
// cell shows no number.
bool ShownNumber(const std::string& cell, double& value);

}  // namespace batch
