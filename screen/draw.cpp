#include "screen/draw.h"

#include <algorithm>

#include "platform/graph.h"
#include "screen/screen.h"

namespace screen {

namespace {

struct Rect {
  int x1, y1, x2, y2;  // both corners included, x1 <= x2 and y1 <= y2
};

// The pixels of `part` (inside `frame`) as the framed rectangle shows them: its outline in the
// drawing colour, its inside in the fill style; each pixel is written once.
void FramedPart(const Rect& frame, const Rect& part) {
  if (part.x1 > part.x2 || part.y1 > part.y2) return;
  const bool top = part.y1 == frame.y1;
  const bool bottom = part.y2 == frame.y2 && (part.y2 > part.y1 || !top);
  const bool left = part.x1 == frame.x1;
  const bool right = part.x2 == frame.x2 && (part.x2 > part.x1 || !left);
  if (top) platform::DrawLine(part.x1, part.y1, part.x2, part.y1);
  if (bottom) platform::DrawLine(part.x1, part.y2, part.x2, part.y2);
  const int y1 = part.y1 + (top ? 1 : 0);
  const int y2 = part.y2 - (bottom ? 1 : 0);
  if (y1 > y2) return;
  if (left) platform::DrawLine(part.x1, y1, part.x1, y2);
  if (right) platform::DrawLine(part.x2, y1, part.x2, y2);
  const int x1 = part.x1 + (left ? 1 : 0);
  const int x2 = part.x2 - (right ? 1 : 0);
  if (x1 <= x2) platform::Bar(x1, y1, x2, y2);
}

}  // namespace

// The box is outlined in the drawing colour and filled with `colour`; its shadow, the same
// rectangle moved right and down, outlined likewise and filled with colour 0, shows where the
// box does not cover it: the strip right of the box and the strip below it.
void DrawBox(int x1, int x2, int y1, int y2, int colour, bool shadow) {
  const Rect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (shadow) {
    const int dx = st.maxX / 160;
    const int dy = st.maxY / 96;
    const Rect cast{box.x1 + dx, box.y1 + dy, box.x2 + dx, box.y2 + dy};
    platform::SetFillStyle(platform::kSolidFill, 0);
    FramedPart(cast, {std::max(box.x2 + 1, cast.x1), cast.y1, cast.x2, cast.y2});
    FramedPart(cast, {cast.x1, std::max(box.y2 + 1, cast.y1), std::min(box.x2, cast.x2), cast.y2});
  }
  platform::SetFillStyle(platform::kSolidFill, colour);
  FramedPart(box, box);
  st.textX = static_cast<int16_t>((x1 + x2) / 2);
  st.textY = static_cast<int16_t>((y1 + y2) / 2);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
}

void ClearArea(int x1, int x2, int y1, int y2) {
  platform::SetColour(0);
  DrawBox(x1, x2, y1, y2, 0, true);
  platform::SetColour(7);
}

bool IsColourAdapter() {
  return st.graphDriver != platform::kCga;
}

bool IsEgaVga() {
  return st.graphDriver == platform::kEga || st.graphDriver == platform::kEga64 ||
         st.graphDriver == platform::kVga;
}

void ApplyTextStyle(const TextStyle& style) {
  platform::SetUserCharSize(style.mult, style.divX, style.mult, style.divY);
  platform::SetTextStyle(style.font, platform::kHorizontal, 0);
}

TextStyle FitStartingStyle() {
  if (IsColourAdapter()) return TextStyle{platform::kTriplexFont, 11, 1, 1};
  return TextStyle{platform::kSmallFont, 5, 1, 1};
}

void FitTextStyle(std::string_view text, int x1, int x2, int y1, int y2, TextStyle& style) {
  const int width = x2 - x1;
  const int height = y2 - y1;
  const int heightFactor = IsColourAdapter() ? 3 : 2;
  style = FitStartingStyle();
  // A box too small for any size would otherwise grow the divisors for ever: the divisors stop
  // at their largest value and the smallest size stands.
  constexpr int16_t kLargestDivisor = 32767;
  while (style.divX < kLargestDivisor && style.divY < kLargestDivisor) {
    ApplyTextStyle(style);
    if (width <= platform::TextWidth(text) + 8) ++style.divX;
    if (height <= platform::TextHeight(text) * heightFactor) ++style.divY;
    ApplyTextStyle(style);
    if (width > platform::TextWidth(text) + 8 && height > platform::TextHeight(text) * heightFactor)
      break;
  }
}

}  // namespace screen
