// The text pieces every output of the batch runner's debrief is made of: a number with a fixed
// count of decimals, a text without its blanks either side, the number a table's cell shows,
// and a text made safe for a page.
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
// The text as HTML reads it back, in an element's content or in a double-quoted attribute:
// & < > and " as character references, every other byte as it is.
std::string HtmlEscaped(const std::string& text);

}  // namespace batch
