// Plain snprintf, from_chars and a scan for blanks: nothing of the game's state is read here.
#include "batch/text.h"

#include <charconv>
#include <cstdio>

namespace batch {

std::string Fixed(double value, int decimals) {
  char buffer[64];
  // At most 63 characters fit beside the closing zero; snprintf cuts a longer number there.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string Trimmed(const std::string& text) {
  size_t a = 0;
  size_t b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  // For an all-blank text the first loop takes a up to b, so this returns an empty string.
  return text.substr(a, b - a);
}

bool ShownNumber(const std::string& cell, double& value) {
  std::string text = Trimmed(cell);
  if (!text.empty() && text.back() == '%') text.pop_back();
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12abc" parses as 12; the end
  // check rejects it, though value has been overwritten by then.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the source, so the ampersands it adds are not escaped again: "<" gives "&lt;",
  // not "&amp;lt;".
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace batch
