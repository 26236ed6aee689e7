/*
 * Measures and draws short strings in the bitmap font and the two stroked fonts, and compares the
 * measured sizes with the pixels that light up. A test sets the style, scale or justification,
 * calls DrawText, then reads the page back through InkOf, Snapshot or GetPixel. These settings
 * stay in force between calls, so each test sets the ones it depends on. InkOf takes in every
 * non-zero pixel of the page, so the page is cleared before a second drawing is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "page_fixture.h"
#include "platform/graph.h"

namespace platform {
namespace {

using TextTest = PageTest;

TEST_F(TextTest, HeightsAndWidthsOfEveryFont) {
  struct Case {
    int font, size, multX, divX, multY, divY;
    int height;
  };
  // Size 0 selects the user scale, multX/divX across and multY/divY down: triplex at 11/4 is 32 *
  // 11 / 4 = 88 high. The small font's heights fit 64/3 rounded only at the end: 21 at scale 1,
  // 42.67 to 43 at size 8, 53.33 to 53 at 5/2.
  const Case cases[] = {
      {kDefaultFont, 1, 1, 1, 1, 1, 8},    {kDefaultFont, 3, 1, 1, 1, 1, 24},
      {kDefaultFont, 0, 5, 1, 5, 1, 8},  // user size: the bitmap font stays at size 1
      {kTriplexFont, 4, 1, 1, 1, 1, 32},   {kTriplexFont, 0, 1, 1, 1, 1, 32},
      {kTriplexFont, 2, 1, 1, 1, 1, 16},   {kTriplexFont, 0, 3, 1, 1, 2, 16},
      {kTriplexFont, 0, 11, 3, 11, 4, 88}, {kSmallFont, 4, 1, 1, 1, 1, 21},
      {kSmallFont, 0, 5, 1, 5, 2, 53},     {kSmallFont, 8, 1, 1, 1, 1, 43},
  };
  for (const Case& c : cases) {
    SetUserCharSize(c.multX, c.divX, c.multY, c.divY);
    SetTextStyle(c.font, kHorizontal, c.size);
    const std::string label = "font " + std::to_string(c.font) + " size " + std::to_string(c.size) +
                              " user " + std::to_string(c.multX) + "/" + std::to_string(c.divX) +
                              " " + std::to_string(c.multY) + "/" + std::to_string(c.divY);
    EXPECT_EQ(TextHeight("Any"), c.height) << label;
    EXPECT_EQ(TextWidth(""), 0) << label;
    if (c.font == kDefaultFont) {
      // Eight pixels a character, with size 0 counted as 1: five characters are 40 wide at size 0
      // and 120 at size 3.
      EXPECT_EQ(TextWidth("abcde"), 8 * 5 * std::max(c.size, 1)) << label;
    } else {
      EXPECT_GT(TextWidth("WWW"), TextWidth("iii")) << label;  // proportional
    }
    // Widths add up over the characters (up to rounding) and follow the x scale.
    const int one = TextWidth("W"), many = TextWidth("WWWWWWWWWW");
    // Multiplying one rounded width by ten multiplies its rounding error too, hence the tolerance
    // of 10.
    EXPECT_NEAR(many, 10 * one, 10) << label;
  }
  SetTextStyle(kTriplexFont, kHorizontal, 0);
  SetUserCharSize(1, 1, 1, 1);
  const int base = TextWidth("Harvest and stocks");
  // From here the scale changes after the style was set, the reverse of the loop's order, and must
  // still take effect. Only x changes, so the height stays 32.
  SetUserCharSize(2, 1, 1, 1);
  EXPECT_NEAR(TextWidth("Harvest and stocks"), 2 * base, 1);
  EXPECT_EQ(TextHeight("x"), 32);
  SetUserCharSize(1, 3, 1, 1);
  EXPECT_NEAR(TextWidth("Harvest and stocks"), base / 3.0, 1);
  // The "small" font is about two thirds of "triplex".
  SetUserCharSize(1, 1, 1, 1);
  SetTextStyle(kSmallFont, kHorizontal, 0);
  EXPECT_NEAR(TextWidth("Harvest and stocks") / double(base), 2.0 / 3.0, 0.12);
}

TEST_F(TextTest, CapitalsOfTheStrokedFonts) {
  struct Case {
    int font, size;
    double capitals;
  };
  // A capital is 25 of the 32 pixels of triplex at size 4, two thirds of that in the small font,
  // and double at size 8.
  for (const Case& c :
       {Case{kTriplexFont, 4, 25}, Case{kSmallFont, 4, 25 * 2.0 / 3}, Case{kTriplexFont, 8, 50}}) {
    ClearPage();
    SetTextStyle(c.font, kHorizontal, c.size);
    SetTextJustify(kLeftText, kTopText);
    DrawText(100, 100, "HE");
    const Ink ink = InkOf();
    EXPECT_NEAR(ink.Height(), c.capitals, 1.5) << c.font << " " << c.size;
    EXPECT_LE(ink.right, 100 + TextWidth("HE"));
    // The capitals lie inside the text box.
    EXPECT_GE(ink.top, 100);
    EXPECT_LE(ink.bottom, 100 + TextHeight("HE"));
  }
}

// Every font, both directions, every justification: where the ink lies against the point.
TEST_F(TextTest, JustificationInEveryFontAndDirection) {
  // The middle of the page leaves room for the text on every side of the point.
  const int px = 320, py = 240;
  const std::string text = "HEM";  // no descenders
  for (int font : {kDefaultFont, kTriplexFont, kSmallFont}) {
    for (int direction : {kHorizontal, kVertical}) {
      for (int h : {kLeftText, kCentreText, kRightText}) {
        for (int v : {kBottomText, kCentreTextV, kTopText}) {
          ClearPage();
          SetTextStyle(font, direction, font == kDefaultFont ? 2 : 4);
          SetTextJustify(h, v);
          DrawText(px, py, text);
          const Ink ink = InkOf();
          const std::string label = "font " + std::to_string(font) + " dir " +
                                    std::to_string(direction) + " h " + std::to_string(h) + " v " +
                                    std::to_string(v);
          // Stops here on an empty page, because the box's inverted limits would make the sums
          // below meaningless.
          ASSERT_GT(ink.count, 0) << label;
          const int width = TextWidth(text), height = TextHeight(text);
          // Along the text and across it, in page coordinates.
          const int alongLo = direction == kHorizontal ? ink.left : py - ink.bottom;
          // Vertical text runs up the page while y grows downwards, so distance along it is py - y
          // and the lowest ink is its start: ink from y 200 to 239 gives 1 to 40.
          const int alongHi = direction == kHorizontal ? ink.right : py - ink.top;
          // Across the text means down the page for horizontal text and to the right for vertical
          // text, whose letter tops face left.
          const int acrossLo = direction == kHorizontal ? ink.top - py : ink.left - px;
          const int acrossHi = direction == kHorizontal ? ink.bottom - py : ink.right - px;
          // The vertical values are already measured from the point; the horizontal ones still
          // need px taken off.
          const int alongStart = direction == kHorizontal ? alongLo - px : alongLo;
          const int alongEnd = direction == kHorizontal ? alongHi - px : alongHi;
          switch (h) {
            case kLeftText:
              EXPECT_GE(alongStart, 0) << label;
              // Ink may start a little inside the text box: the bitmap text at size 2 is 3 * 16 =
              // 48 wide, so up to 8 pixels are allowed.
              EXPECT_LE(alongStart, width / 6) << label;
              break;
            case kCentreText:
              EXPECT_NEAR((alongStart + alongEnd) / 2.0, 0, width / 8.0 + 1) << label;
              break;
            case kRightText:
              EXPECT_LE(alongEnd, 0) << label;
              EXPECT_GE(alongEnd, -width / 6) << label;
              break;
          }
          switch (v) {
            case kTopText:
              EXPECT_GE(acrossLo, 0) << label;
              EXPECT_LE(acrossLo, height / 4) << label;
              break;
            case kCentreTextV:
              EXPECT_NEAR((acrossLo + acrossHi) / 2.0, 0, height / 8.0 + 1) << label;
              break;
            case kBottomText:
              EXPECT_LE(acrossHi, 0) << label;
              // Capitals end above the bottom of the box, which keeps room for descenders; a
              // quarter of the height covers that gap, 8 pixels of 32.
              EXPECT_GE(acrossHi, -height / 4) << label;
              break;
          }
        }
      }
    }
  }
}

TEST_F(TextTest, VerticalTextIsTurnedAQuarterAndReadsUpwards) {
  for (int font : {kDefaultFont, kTriplexFont, kSmallFont}) {
    SetTextJustify(kLeftText, kTopText);
    SetTextStyle(font, kHorizontal, font == kDefaultFont ? 1 : 4);
    ClearPage();
    DrawText(100, 100, "F");
    const Ink flat = InkOf();
    // Both the box and the pixels are kept, since the page is cleared before the vertical letter
    // is drawn.
    const std::vector<uint8_t> flatPage = Snapshot();
    SetTextStyle(font, kVertical, font == kDefaultFont ? 1 : 4);
    ClearPage();
    DrawText(300, 300, "F");
    const Ink up = InkOf();
    EXPECT_EQ(up.Width(), flat.Height()) << font;
    EXPECT_EQ(up.Height(), flat.Width()) << font;
    // Turned counter-clockwise: the pixel (x, y) of the flat glyph lands at (y, -x).
    for (int y = flat.top; y <= flat.bottom; ++y) {
      for (int x = flat.left; x <= flat.right; ++x) {
        const bool lit = flatPage[y * PageWidth() + x] != 0;
        // Moving right in the flat glyph moves up in the turned one, and moving down moves right:
        // a pixel 2 right of and 5 below the flat corner is 5 right of up.left and 2 above
        // up.bottom.
        EXPECT_EQ(GetPixel(up.left + (y - flat.top), up.bottom - (x - flat.left)) != 0, lit)
            << font << " at " << x << "," << y;
      }
    }
    // A leading blank moves the letter up, not down: the text reads upwards.
    ClearPage();
    DrawText(300, 300, " F");
    EXPECT_EQ(InkOf().bottom, up.bottom - TextWidth(" ")) << font;
  }
}

TEST_F(TextTest, TextIsDrawnInTheDrawingColourAndOnlyThere) {
  SetColour(13);
  SetTextStyle(kDefaultFont, kHorizontal, 1);
  SetTextJustify(kLeftText, kTopText);
  DrawText(0, 0, "A");
  const Ink ink = InkOf();
  EXPECT_GE(ink.left, 0);
  EXPECT_LE(ink.right, 7);
  EXPECT_LE(ink.bottom, 7);
  for (int y = 0; y < 8; ++y) {
    // Inside the 8 by 8 cell a pixel is background or colour 13; the limits above already keep ink
    // out of the rest of the page.
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(GetPixel(x, y) == 0 || GetPixel(x, y) == 13);
  }
  // Characters beyond the fonts draw nothing and take their width.
  ClearPage();
  SetTextStyle(kTriplexFont, kHorizontal, 4);
  DrawText(10, 10, "\x01\x7f");
  EXPECT_EQ(InkOf().count, 0);
  EXPECT_EQ(TextWidth("\x01"), TextWidth(" "));
}

}  // namespace
}  // namespace platform
