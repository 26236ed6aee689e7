// Drawing primitives shared by every screen: the box with its optional shadow, the cleared
// area, the adapter tests and the text styles.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

struct TextStyle {
  int16_t font;
  int16_t mult;
  int16_t divX;
  int16_t divY;
  bool operator==(const TextStyle&) const = default;
};

// A rectangle of the screen: x1 < x2, y1 < y2.
struct Box {
  int x1;
  int x2;
  int y1;
  int y2;
};

// Draws the box and sets st.textX, st.textY to its centre.
void DrawBox(int x1, int x2, int y1, int y2, int colour, bool shadow);
void ClearArea(int x1, int x2, int y1, int y2);
bool IsColourAdapter();
bool IsEgaVga();
void ApplyTextStyle(const TextStyle& style);
// The size FitTextStyle starts from and shrinks: "triplex" 11/1 on colour adapters, "small"
// 5/1 otherwise.
TextStyle FitStartingStyle();
void FitTextStyle(std::string_view text, int x1, int x2, int y1, int y2, TextStyle& style);

}  // namespace screen
