#include "screen/draw.h"

#include "platform/graph.h"
#include "screen/screen.h"

namespace screen {

int16_t textX = 0;
int16_t textY = 0;

namespace {

void OutlineAndFill(int x1, int x2, int y1, int y2, int colour) {
  const platform::Point corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  platform::DrawPolygon(5, corners);
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::FillPolygon(5, corners);
}

}  // namespace

void DrawBox(int x1, int x2, int y1, int y2, int colour, bool shadow) {
  if (shadow) {
    const int dx = maxX / 160;
    const int dy = maxY / 96;
    OutlineAndFill(x1 + dx, x2 + dx, y1 + dy, y2 + dy, 0);
  }
  OutlineAndFill(x1, x2, y1, y2, colour);
  textX = static_cast<int16_t>((x1 + x2) / 2);
  textY = static_cast<int16_t>((y1 + y2) / 2);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
}

void ClearArea(int x1, int x2, int y1, int y2) {
  platform::SetColour(0);
  DrawBox(x1, x2, y1, y2, 0, true);
  platform::SetColour(7);
}

bool IsColourAdapter() {
  return graphDriver != platform::kCga;
}

bool IsEgaVga() {
  return graphDriver == platform::kEga || graphDriver == platform::kEga64 ||
         graphDriver == platform::kVga;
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
