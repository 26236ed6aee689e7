// The three fonts of the graphics device, as tables generated at build time from Debian's font
// packages (tools/fontgen): the 8x8 bitmap font and the two stroked fonts.
#pragma once

#include <cstdint>

namespace platform::fonts {

// The bitmap font: 8 rows of 8 pixels per character (Latin-1 code), bit 7 the leftmost pixel.
// Characters the console font does not have are blank.
extern const uint8_t kBitmapGlyphs[256][8];

// A stroked glyph: the horizontal extent (left and right bearings, in font units, relative to
// the glyph's origin) and `count` points starting at `first` in the font's point list; a point
// whose x is kPenUp lifts the pen. y grows downwards.
inline constexpr int8_t kPenUp = -128;

struct StrokeGlyph {
  int8_t left;
  int8_t right;
  uint16_t first;
  uint16_t count;
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // characters 32..126
  const int8_t* points;       // x, y pairs
  int capTop;                 // the top of the capitals (y of the top of 'H')
  int baseline;               // the baseline (y of the bottom of 'H')
};

inline constexpr int kFirstStrokeChar = 32;
inline constexpr int kLastStrokeChar = 126;

extern const StrokeFont kTriplex;  // Hershey Roman Triplex
extern const StrokeFont kSmall;    // Hershey Roman Simplex

}  // namespace platform::fonts
