/*
 * Checks the drawing library pixel by pixel on a display without a screen. The GraphOpenTest cases
 * set up that display and open the device themselves, while the GraphTest cases draw on the page
 * of their fixture and read it back through GetPixel, InkOf or Snapshot. Device, colour, fill
 * style and last result are state shared by the calls, so a style must be set before the shape
 * that uses it, and a page cleared before ink is counted again.
 */
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "page_fixture.h"
#include "platform/headless.h"

namespace platform {
namespace {

using GraphTest = PageTest;

TEST(GraphOpenTest, DetectionOpensVgaWhenADisplayExists) {
  headless::Reset();
  // Both variables are passed in and written back: kDetect asks for detection, and the mode of 0
  // is replaced by that of the adapter found.
  int16_t driver = kDetect, mode = 0;
  OpenGraph(driver, mode);
  EXPECT_EQ(GraphResult(), kGrOk);
  EXPECT_EQ(GraphResult(), kGrOk);  // reading the result resets it
  EXPECT_EQ(driver, kVga);
  EXPECT_EQ(mode, kVgaHigh);
  EXPECT_TRUE(GraphIsOpen());
  EXPECT_EQ(MaxX(), 639);
  EXPECT_EQ(MaxY(), 479);
  CloseGraph();
  EXPECT_FALSE(GraphIsOpen());
}

TEST(GraphOpenTest, DetectionFindsTheAdapterThePlayerChose) {
  struct Case {
    int16_t driver, mode;
    int maxX, maxY;
  };
  const Case cases[] = {{kEga, kEgaHigh, 639, 349},
                        {kCga, kCgaHigh, 639, 199},
                        {kHercules, kHerculesMono, 719, 347},
                        {kVga, kVgaHigh, 639, 479}};  // last: back to the default for the others
  for (const Case& c : cases) {
    headless::Reset();
    ASSERT_TRUE(SetDetectedAdapter(c.driver, c.mode));
    // Kept across a close: each opening detects it again.
    for (int opening = 0; opening < 2; ++opening) {
      int16_t driver = kDetect, mode = 0;
      OpenGraph(driver, mode);
      ASSERT_EQ(GraphResult(), kGrOk);
      EXPECT_EQ(driver, c.driver);
      EXPECT_EQ(mode, c.mode);
      EXPECT_EQ(MaxX(), c.maxX);
      EXPECT_EQ(MaxY(), c.maxY);
      CloseGraph();
    }
  }
  // A driver with another driver's mode is no adapter: refused, the choice unchanged.
  EXPECT_FALSE(SetDetectedAdapter(kVga, kCgaHigh));
  EXPECT_FALSE(SetDetectedAdapter(kDetect, 0));
  int16_t driver = kDetect, mode = 0;
  OpenGraph(driver, mode);
  // The last row of the table left VGA as the choice, so finding it here shows that neither
  // refused call replaced it.
  EXPECT_EQ(driver, kVga);
  CloseGraph();
}

TEST(GraphOpenTest, NoDisplayIsReportedNotOpened) {
  headless::Reset();
  headless::SetDisplayAvailable(false);
  int16_t driver = kDetect, mode = 0;
  OpenGraph(driver, mode);
  // A failed opening overwrites the driver variable with the error code, so a caller can learn of
  // it from there or from GraphResult.
  EXPECT_EQ(driver, kGrNotDetected);
  EXPECT_EQ(GraphResult(), kGrNotDetected);
  EXPECT_EQ(GraphErrorMessage(kGrNotDetected), "Graphics hardware not detected");
  EXPECT_FALSE(GraphIsOpen());
  // Drawing on a closed device does nothing and never fails.
  DrawLine(0, 0, 10, 10);
  DrawText(0, 0, "text");
  EXPECT_EQ(GetPixel(0, 0), 0);
  // Brings the display back for the tests that run after this one in the same process.
  headless::Reset();
}

TEST(GraphOpenTest, EveryModeAndTheBadOnes) {
  struct Case {
    int16_t driver, mode;
    // xAspect is measured against a yAspect of 10000, and the values fit a screen of 4:3. With 640
    // by 350 pixels, 350 * 4 / 3 / 640 is 0.7292, hence 7292; with 640 by 480 it is 1, hence
    // 10000.
    int maxX, maxY, maxColour, xAspect;
  };
  const Case cases[] = {
      {kVga, kVgaHigh, 639, 479, 15, 10000},         {kEga, kEgaHigh, 639, 349, 15, 7292},
      {kEga64, kEgaHigh, 639, 349, 15, 7292},        {kCga, kCgaHigh, 639, 199, 1, 4167},
      {kHercules, kHerculesMono, 719, 347, 1, 6444}, {kAtt400, kAtt400High, 639, 399, 1, 8333},
      {kPc3270, kPc3270High, 719, 349, 1, 6481},
  };
  for (const Case& c : cases) {
    headless::Reset();
    int16_t driver = c.driver, mode = c.mode;
    OpenGraph(driver, mode);
    ASSERT_EQ(GraphResult(), kGrOk) << c.driver;
    EXPECT_EQ(CurrentDriver(), c.driver);
    EXPECT_EQ(CurrentMode(), c.mode);
    EXPECT_EQ(MaxX(), c.maxX) << c.driver;
    EXPECT_EQ(MaxY(), c.maxY) << c.driver;
    EXPECT_EQ(MaxColour(), c.maxColour) << c.driver;
    int xAspect = 0, yAspect = 0;
    GetAspectRatio(xAspect, yAspect);
    EXPECT_EQ(xAspect, c.xAspect) << c.driver;
    EXPECT_EQ(yAspect, 10000);
    // A fresh opening starts with the highest colour of the mode as the drawing colour: 15 or 1 in
    // this table.
    EXPECT_EQ(GetColour(), c.maxColour);
  }
  int16_t driver = kVga, mode = 0;
  OpenGraph(driver, mode);
  EXPECT_EQ(GraphResult(), kGrInvalidMode);
  EXPECT_EQ(driver, kGrInvalidMode);
  // The refused opening above left an error code in the driver variable, so it has to be set again
  // before the next try.
  driver = 2;
  mode = 0;
  OpenGraph(driver, mode);
  EXPECT_EQ(GraphResult(), kGrInvalidDriver);
  // The last row of the table left its device open, so this also shows that a refused opening does
  // not keep the earlier device.
  EXPECT_FALSE(GraphIsOpen());
  headless::Reset();
}

TEST(GraphOpenTest, Registration) {
  EXPECT_EQ(RegisterDriver("cga"), kCga);
  EXPECT_EQ(RegisterDriver("ega/vga"), kVga);
  EXPECT_EQ(RegisterDriver("herc"), kHercules);
  EXPECT_EQ(RegisterDriver("at&t"), kAtt400);
  EXPECT_EQ(RegisterDriver("pc 3270"), kPc3270);
  EXPECT_EQ(GraphResult(), kGrOk);
  // An unknown name gives a negative number in place of a driver or font number, and GraphResult
  // tells which kind of name was refused.
  EXPECT_LT(RegisterDriver("svga"), 0);
  EXPECT_EQ(GraphResult(), kGrInvalidDriver);
  EXPECT_EQ(RegisterFont("triplex"), kTriplexFont);
  EXPECT_EQ(RegisterFont("small"), kSmallFont);
  EXPECT_LT(RegisterFont("gothic"), 0);
  EXPECT_EQ(GraphResult(), kGrInvalidFont);
  for (int code : {0, -1, -2, -3, -4, -5, -10, -11, -13, -14, -99}) {
    EXPECT_FALSE(GraphErrorMessage(code).empty());
  }
}

TEST_F(GraphTest, TwoColourModesStoreZeroOrOne) {
  Open(kCga, kCgaHigh);
  // Any colour but 0 becomes 1 rather than losing its higher bits: 7 would pass either way, but
  // the 12 and the 4 used below have a low bit of 0 and would vanish if masked.
  SetColour(7);
  EXPECT_EQ(GetColour(), 1);
  DrawLine(0, 0, 3, 0);
  PutPixel(5, 5, 12);
  PutPixel(6, 5, 0);
  SetFillStyle(kSolidFill, 4);
  Bar(10, 10, 12, 12);
  EXPECT_EQ(GetPixel(3, 0), 1);
  EXPECT_EQ(GetPixel(5, 5), 1);
  EXPECT_EQ(GetPixel(11, 11), 1);
  EXPECT_EQ(PaletteRgb(1), 0xFFFFFFu);
}

TEST_F(GraphTest, LinePixelFacts) {
  SetColour(14);
  DrawLine(10, 5, 20, 5);        // horizontal, both ends drawn
  DrawLine(30, 20, 30, 10);      // vertical, drawn upwards
  DrawLine(40, 40, 44, 44);      // diagonal
  DrawLine(100, 100, 100, 100);  // a point
  EXPECT_EQ(GetPixel(9, 5), 0);
  EXPECT_EQ(GetPixel(10, 5), 14);
  EXPECT_EQ(GetPixel(20, 5), 14);
  EXPECT_EQ(GetPixel(21, 5), 0);
  EXPECT_EQ(GetPixel(30, 10), 14);
  EXPECT_EQ(GetPixel(30, 20), 14);
  EXPECT_EQ(GetPixel(30, 21), 0);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(GetPixel(40 + i, 40 + i), 14);
  EXPECT_EQ(GetPixel(41, 40), 0);
  EXPECT_EQ(GetPixel(100, 100), 14);
  // Both ends count, so 10 to 20 is 11 pixels, across as well as up, and 40 to 44 is 5. The lines
  // do not touch, so the sum is exact.
  EXPECT_EQ(InkOf().count, 11 + 11 + 5 + 1);
}

TEST_F(GraphTest, SlopedLinesHaveOnePixelPerStepNearTheIdealLine) {
  struct Case {
    // The second line is the first one drawn backwards, the third is steep and the fourth is
    // shallow and runs to the left, so both stepping axes and both directions are covered.
    int x1, y1, x2, y2;
  };
  for (const Case& c : {Case{200, 100, 300, 137}, Case{300, 137, 200, 100}, Case{50, 300, 61, 200},
                        Case{600, 10, 400, 30}}) {
    ClearPage();
    DrawLine(c.x1, c.y1, c.x2, c.y2);
    // The longer axis sets the number of steps: 200,100 to 300,137 moves 100 across and 37 down,
    // which gives 101 pixels. The steep line moves 11 across and 100 down and gives 101 too.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(InkOf().count, steps + 1);
    EXPECT_NE(GetPixel(c.x1, c.y1), 0);
    EXPECT_NE(GetPixel(c.x2, c.y2), 0);
    const double length = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    for (int y = 0; y < PageHeight(); ++y) {
      for (int x = 0; x < PageWidth(); ++x) {
        if (GetPixel(x, y) == 0) continue;
        // The cross product divided by the length is the distance at right angles to the ideal
        // line. Rounding to the nearest pixel on the shorter axis is off by at most 0.5, so a
        // limit of 0.75 leaves some room without letting a pixel stray by a whole step.
        const double distance =
            std::abs((c.x2 - c.x1) * (c.y1 - y) - (c.x1 - x) * (c.y2 - c.y1)) / length;
        EXPECT_LE(distance, 0.75) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphTest, ClippingAtEveryEdge) {
  SetColour(9);
  SetFillStyle(kSolidFill, 2);
  // Partly outside: what is inside is drawn up to the edge.
  DrawLine(-50, 10, 10, 10);
  DrawLine(630, 20, 700, 20);
  DrawLine(100, -30, 100, 5);
  DrawLine(110, 470, 110, 600);
  // Its points have x equal to y, so after clipping it must still pass exactly through (0, 0) and
  // (479, 479), the latter on the bottom row.
  DrawLine(-1000000, -1000000, 1000000, 1000000);  // a huge diagonal
  Bar(-10, 200, 3, 210);
  Bar(636, 200, 700, 210);
  Bar(300, -20, 310, 2);
  Bar(300, 477, 310, 900);
  EXPECT_EQ(GetPixel(0, 10), 9);
  EXPECT_EQ(GetPixel(10, 10), 9);
  EXPECT_EQ(GetPixel(639, 20), 9);
  EXPECT_EQ(GetPixel(100, 0), 9);
  EXPECT_EQ(GetPixel(110, 479), 9);
  EXPECT_EQ(GetPixel(0, 0), 9);
  EXPECT_EQ(GetPixel(479, 479), 9);
  EXPECT_EQ(GetPixel(0, 205), 2);
  EXPECT_EQ(GetPixel(3, 205), 2);
  EXPECT_EQ(GetPixel(639, 205), 2);
  EXPECT_EQ(GetPixel(305, 0), 2);
  EXPECT_EQ(GetPixel(305, 479), 2);
  // The tip lies 100 rows above the page. At row 0 the sides have spread to x 485 and 515, so
  // (500, 0) is inside and shows the fill colour, not the outline.
  const Point tall[] = {{500, -100}, {560, 300}, {440, 300}, {500, -100}};
  FillPolygon(4, tall);
  EXPECT_EQ(GetPixel(500, 0), 2);
  EXPECT_EQ(GetPixel(500, 200), 2);
  DrawCircle(0, 240, 30);
  EXPECT_EQ(GetPixel(30, 240), 9);
  // The centre is on the last column and the ray at 0 degrees runs right, off the page, so the
  // pixel 19 to the left of the centre shows plain fill.
  PieSlice(639, 100, 0, 360, 40);
  EXPECT_EQ(GetPixel(620, 100), 2);

  // Wholly outside: nothing changes.
  const std::vector<uint8_t> before = Snapshot();
  DrawLine(-10, -10, -100, 50);
  DrawLine(640, 0, 900, 479);
  DrawLine(0, 480, 639, 480);
  Bar(-30, -30, -1, -1);
  Bar(640, 0, 700, 479);
  Bar3D(0, 480, 50, 520, 0, true);
  const Point away[] = {{-50, -50}, {-10, -50}, {-10, -10}, {-50, -50}};
  FillPolygon(4, away);
  DrawCircle(-100, -100, 50);
  DrawCircle(320, 1000, 100);
  PieSlice(2000, 240, 0, 360, 100);
  DrawText(-500, 100, "outside");
  DrawText(700, 100, "outside");
  // With rows of 640 stored one after another, (640, 479) would be index 307200, one past the last
  // pixel, and (-1, 0) would be one before the first. Both must be refused before an index is
  // formed.
  PutPixel(-1, 0, 5);
  PutPixel(640, 479, 5);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(0, 480), 0);
}

// The 8x8 tile of a pattern as laid on the page: '#' in the fill colour, '.' colour 0.
std::vector<std::string> Tile(int originX, int originY) {
  std::vector<std::string> rows;
  for (int y = 0; y < 8; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) {
      const int colour = GetPixel(originX + x, originY + y);
      // The fill colour 6 is fixed here and must match the one the caller draws with. Any third
      // colour becomes '?', so leftover paint fails the comparison rather than passing for a
      // blank.
      row.push_back(colour == 0 ? '.' : colour == 6 ? '#' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(GraphTest, FillPatternsMatchTheirNames) {
  // Indexed by pattern number, then by page row and column modulo 8, so the order of the entries
  // matters.
  const std::vector<std::string> golden[12] = {
      {"........", "........", "........", "........", "........", "........", "........",
       "........"},
      {"########", "########", "########", "########", "########", "########", "########",
       "########"},
      {"########", "########", "........", "........", "........", "........", "........",
       "........"},
      {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
       "#......."},
      {".....###", "....###.", "...###..", "..###...", ".###....", "###.....", "##.....#",
       "#.....##"},
      {"###.....", ".###....", "..###...", "...###..", "....###.", ".....###", "#.....##",
       "##.....#"},
      {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.",
       ".......#"},
      {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......",
       "#......."},
      {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
       "#......#"},
      {"##..##..", "..##..##", "##..##..", "..##..##", "##..##..", "..##..##", "##..##..",
       "..##..##"},
      {"#.......", "........", "........", "........", "....#...", "........", "........",
       "........"},
      {"#...#...", "........", "..#...#.", "........", "#...#...", "........", "..#...#.",
       "........"},
  };
  for (int pattern = 0; pattern <= 11; ++pattern) {
    SetColour(15);
    SetFillStyle(15, 0);  // ignored: no such pattern
    EXPECT_EQ(GraphResult(), kGrError);
    ClearPage();
    PutPixel(43, 21, 3);  // pattern-clear pixels are set to 0, not left as they were
    SetFillStyle(pattern, 6);
    // Bars that start off the tile grid still show the page-aligned tile.
    Bar(37, 19, 61, 43);
    // Both origins are multiples of 8 and both tiles lie inside the bar, at 40..47 by 24..31 and
    // 48..55 by 32..39. A pattern counted from the bar's corner at (37, 19) would appear shifted
    // by 3 columns and 5 rows.
    EXPECT_EQ(Tile(40, 24), golden[pattern]) << "pattern " << pattern;
    EXPECT_EQ(Tile(48, 32), golden[pattern]) << "pattern " << pattern;
    // Row 21 & 7 is 5 and column 43 & 7 is 3. Where the pattern has '.' there, the 3 put down
    // before the bar must have become 0.
    EXPECT_EQ(GetPixel(43, 21) != 0, golden[pattern][21 & 7][43 & 7] == '#');
    // Columns 36 and 62 are the neighbours of the bar's first and last columns, 37 and 61, so a
    // span one pixel too long on either side shows here.
    EXPECT_EQ(GetPixel(36, 30), 0);
    EXPECT_EQ(GetPixel(62, 30), 0);
  }
}

// Short spans at every phase of the tile and every tail length show the same pixels as a bar
// over the whole page in that style, with the fill colour changed between the calls.
TEST_F(GraphTest, PatternedSpansAtEveryPhaseAndLength) {
  for (int pattern : {4, 8, 11}) {
    for (int colour : {3, 12}) {
      SetFillStyle(pattern, colour);
      Bar(0, 0, MaxX(), MaxY());
      const std::vector<uint8_t> whole = Snapshot();
      // Wipes the page to 0 after the reference is taken, so that the ink compared later can come
      // only from the short spans.
      SetFillStyle(kSolidFill, 0);
      Bar(0, 0, MaxX(), MaxY());
      // Sixteen start columns go through the eight phases of the tile twice, and lengths up to 20
      // give spans shorter than a tile as well as whole tiles with a remainder.
      for (int x = 0; x < 16; ++x) {
        for (int length = 1; length <= 20; ++length) {
          const int y = x * 20 + length - 1;  // one row a span: 320 rows
          SetFillStyle(pattern, 5);           // another colour first: the style changes each time
          SetFillStyle(pattern, colour);
          Bar(x, y, x + length - 1, y);
        }
      }
      const std::vector<uint8_t> spans = Snapshot();
      for (int x = 0; x < 16; ++x) {
        for (int length = 1; length <= 20; ++length) {
          const int y = x * 20 + length - 1;
          // The longest span ends at column 15 + 20 - 1 = 34, so looking at 40 columns also
          // catches paint past its tail.
          for (int px = 0; px < 40; ++px) {
            const size_t at = static_cast<size_t>(y) * PageWidth() + px;
            const bool inside = px >= x && px < x + length;
            ASSERT_EQ(spans[at], inside ? whole[at] : 0)
                << "pattern " << pattern << " x " << x << " length " << length << " at " << px;
          }
        }
      }
    }
  }
}

// A flat bar is the bar filled and then outlined, wherever it lies and whatever its size.
TEST_F(GraphTest, FlatBarIsTheBarThenItsOutline) {
  // Besides an ordinary bar there are swapped corners, a single pixel, one row, one column, a 2 by
  // 2 bar that is all outline, a 3 by 3 bar with one inner pixel, and bars cut by the page edges.
  const struct {
    int x1, y1, x2, y2;
  } bars[] = {{10, 10, 60, 40},     {60, 40, 10, 10},    {5, 5, 5, 5}, {5, 5, 30, 5},
              {5, 5, 5, 30},        {5, 5, 6, 6},        {5, 5, 7, 7}, {-20, -5, 30, 20},
              {600, 450, 700, 500}, {-50, 100, 700, 102}};
  for (const auto& b : bars) {
    for (int pattern : {1, 9}) {  // solid and interleaving
      // Both versions start from the same patterned page, so a pixel that the flat bar fails to
      // clear, or touches outside its bounds, differs from the expected one.
      SetFillStyle(7, 2);
      Bar(0, 0, MaxX(), MaxY());
      SetColour(14);
      SetFillStyle(pattern, 1);
      Bar(b.x1, b.y1, b.x2, b.y2);
      // The outline comes after the fill and wins on the edge pixels; in the other order the
      // pattern would overwrite it.
      DrawLine(b.x1, b.y1, b.x2, b.y1);
      DrawLine(b.x2, b.y1, b.x2, b.y2);
      DrawLine(b.x2, b.y2, b.x1, b.y2);
      DrawLine(b.x1, b.y2, b.x1, b.y1);
      const std::vector<uint8_t> expected = Snapshot();
      SetFillStyle(7, 2);
      Bar(0, 0, MaxX(), MaxY());
      SetFillStyle(pattern, 1);
      Bar3D(b.x1, b.y1, b.x2, b.y2, 0, false);
      EXPECT_EQ(Snapshot(), expected) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
    }
  }
}

// An unseen page keeps every pixel as it is while every operation still answers as before;
// it ends with SetPageUnseen(false) or when the device closes.
TEST_F(GraphTest, AnUnseenPageIsNotDrawnButAnswersTheSame) {
  SetColour(9);
  // Gives the page some ink, so that a ClearPage that wrongly took effect would change the
  // snapshot.
  DrawLine(0, 0, 100, 0);
  const std::vector<uint8_t> before = Snapshot();
  SetTextStyle(kTriplexFont, kHorizontal, 0);
  SetUserCharSize(2, 3, 1, 2);
  // Measured while the page is still drawn on, for comparison with the answers given once it is
  // unseen.
  const int width = TextWidth("Harvest 1991"), height = TextHeight("Harvest 1991");

  SetPageUnseen(true);
  EXPECT_TRUE(PageUnseen());
  SetBackgroundColour(4);
  ClearPage();
  PutPixel(5, 5, 3);
  DrawLine(0, 10, 300, 200);
  const Point triangle[] = {{10, 10}, {200, 30}, {50, 150}};
  DrawPolygon(3, triangle);
  SetFillStyle(8, 6);
  FillPolygon(3, triangle);
  Bar(20, 20, 300, 300);
  Bar3D(20, 20, 300, 300, 10, true);
  DrawCircle(320, 240, 50);
  PieSlice(320, 240, 0, 120, 60);
  DrawText(100, 100, "Harvest 1991");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(TextWidth("Harvest 1991"), width);
  EXPECT_EQ(TextHeight("Harvest 1991"), height);
  EXPECT_EQ(GetColour(), 9);
  SetFillStyle(12, 1);
  EXPECT_EQ(GraphResult(), kGrError) << "results are kept";

  SetPageUnseen(false);
  PutPixel(5, 5, 3);
  EXPECT_EQ(GetPixel(5, 5), 3);
  SetPageUnseen(true);
  CloseGraph();
  EXPECT_FALSE(PageUnseen());
  SetPageUnseen(true);  // a closed device has no page to leave unseen
  EXPECT_FALSE(PageUnseen());
  // The request made while the device was closed must not be remembered and applied to the next
  // opening.
  Open(kVga, kVgaHigh);
  EXPECT_FALSE(PageUnseen());
}

TEST_F(GraphTest, PolygonFillThenOutlineInTheDrawingColour) {
  SetColour(15);
  SetFillStyle(kSolidFill, 4);
  const Point box[] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}, {100, 100}};
  FillPolygon(5, box);
  EXPECT_EQ(GetPixel(150, 125), 4);
  EXPECT_EQ(GetPixel(101, 101), 4);
  EXPECT_EQ(GetPixel(199, 149), 4);
  for (const Point& p : {Point{100, 100}, Point{200, 100}, Point{200, 150}, Point{100, 150},
                         Point{150, 100}, Point{150, 150}, Point{100, 125}, Point{200, 125}}) {
    EXPECT_EQ(GetPixel(p.x, p.y), 15) << p.x << "," << p.y;
  }
  EXPECT_EQ(GetPixel(99, 125), 0);
  EXPECT_EQ(GetPixel(201, 125), 0);
  EXPECT_EQ(GetPixel(150, 151), 0);

  // An unclosed point list is closed by the fill; an outline alone draws only its segments.
  ClearPage();
  // The slanted side holds the points with x + y = 640, among them (320, 320). The side left open
  // is x = 300, and (330, 330), with a sum of 660, lies beyond the slant.
  const Point triangle[] = {{300, 300}, {340, 300}, {300, 340}};
  DrawPolygon(3, triangle);
  EXPECT_EQ(GetPixel(320, 320), 15);  // on the diagonal
  EXPECT_EQ(GetPixel(300, 320), 0);   // no closing segment
  FillPolygon(3, triangle);
  EXPECT_EQ(GetPixel(300, 320), 15);
  EXPECT_EQ(GetPixel(305, 305), 4);
  EXPECT_EQ(GetPixel(330, 330), 0);

  // Even-odd: the centre of a pentagram is outside.
  ClearPage();
  const Point star[] = {{400, 100}, {430, 190}, {355, 135}, {445, 135}, {370, 190}, {400, 100}};
  FillPolygon(6, star);
  // Row 150 crosses the star's sides near x 375, 383, 417 and 425, so two crossings lie on each
  // side of 400 and the centre counts as outside. On row 115 the crossings around 400 are at 395
  // and 405, one on each side, so that point is filled.
  EXPECT_EQ(GetPixel(400, 150), 0);
  EXPECT_EQ(GetPixel(400, 115), 4);  // a point of the star
}

TEST_F(GraphTest, FlatBarAndBar) {
  SetColour(14);
  SetFillStyle(kSolidFill, 1);
  Bar3D(60, 40, 10, 20, 0, true);  // corners in any order
  EXPECT_EQ(GetPixel(10, 20), 14);
  EXPECT_EQ(GetPixel(60, 40), 14);
  EXPECT_EQ(GetPixel(35, 20), 14);
  EXPECT_EQ(GetPixel(35, 30), 1);
  EXPECT_EQ(GetPixel(35, 19), 0);
  EXPECT_EQ(GetPixel(61, 30), 0);
  Bar(100, 100, 100, 100);
  EXPECT_EQ(GetPixel(100, 100), 1);
  // The flat bar covers columns 10 to 60 and rows 20 to 40, which is 51 by 21, and the small bar
  // adds one pixel. The count has to be taken before the deep bar adds its ink.
  EXPECT_EQ(InkOf().count, 51 * 21 + 1);
  Bar3D(200, 200, 250, 250, 10, true);  // a deep bar shows its side and top
  // A depth of 10 moves the back edges 10 columns right and 7 rows up, from x 250 to 260 and from
  // y 200 to 193.
  EXPECT_EQ(GetPixel(260, 220), 14);
  EXPECT_EQ(GetPixel(230, 200 - 7), 14);
}

TEST_F(GraphTest, CirclesFollowTheAspectRatio) {
  struct Case {
    int16_t driver, mode;
    int xAspect, yAspect;  // 0: the mode's own
    // The radius across stays 100, and the one down is 100 * xAspect / yAspect, rounded: 7292 /
    // 10000 gives 73, 4167 / 10000 gives 42 and 10000 / 8000 gives 125.
    int yRadius;           // of radius 100
  };
  const Case cases[] = {
      {kVga, kVgaHigh, 0, 0, 100},        {kEga, kEgaHigh, 0, 0, 73},
      {kCga, kCgaHigh, 0, 0, 42},         {kVga, kVgaHigh, 5000, 10000, 50},
      {kVga, kVgaHigh, 10000, 8000, 125},
  };
  for (const Case& c : cases) {
    Open(c.driver, c.mode);
    if (c.xAspect != 0) SetAspectRatio(c.xAspect, c.yAspect);
    const int cx = 320, cy = MaxY() / 2;
    // Colour 1 can be drawn in the two-colour mode as well as in the others, so one setting serves
    // the whole table.
    SetColour(1);
    DrawCircle(cx, cy, 100);
    EXPECT_NE(GetPixel(cx + 100, cy), 0);
    EXPECT_NE(GetPixel(cx - 100, cy), 0);
    EXPECT_NE(GetPixel(cx, cy - c.yRadius), 0) << c.xAspect;
    EXPECT_NE(GetPixel(cx, cy + c.yRadius), 0) << c.xAspect;
    const Ink ink = InkOf();
    EXPECT_EQ(ink.Width(), 201);
    EXPECT_EQ(ink.Height(), 2 * c.yRadius + 1) << c.driver << " " << c.xAspect;
    EXPECT_EQ(GetPixel(cx, cy), 0);  // an outline only
    // Every pixel lies on the ellipse.
    for (int y = ink.top; y <= ink.bottom; ++y) {
      for (int x = ink.left; x <= ink.right; ++x) {
        if (GetPixel(x, y) == 0) continue;
        // Dividing each offset by its own radius turns the ellipse into a circle of radius 1. The
        // tolerance of 0.03 allows 3 columns across, but only about 1.3 rows for the CGA radius of
        // 42.
        const double e = std::hypot((x - cx) / 100.0, (y - cy) / double(c.yRadius));
        EXPECT_NEAR(e, 1.0, 0.03) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphTest, PieSlicesAtTheQuadrantBoundaries) {
  // Which quadrants (east-north, north-west, west-south, south-east) each slice fills.
  struct Case {
    int start, end;
    bool q1, q2, q3, q4;
  };
  // Angles run counter-clockwise from east. An end below the start goes on through 0, so 270..90
  // fills the south-east and north-east quadrants, and -90..0 means the same as 270..360.
  const Case cases[] = {
      {0, 90, true, false, false, false},    {90, 180, false, true, false, false},
      {180, 270, false, false, true, false}, {270, 360, false, false, false, true},
      {0, 360, true, true, true, true},      {270, 90, true, false, false, true},
      {90, 360, false, true, true, true},    {-90, 0, false, false, false, true},
      {0, 180, true, true, false, false},
  };
  const int cx = 320, cy = 240, r = 60;
  for (const Case& c : cases) {
    ClearPage();
    SetColour(15);
    SetFillStyle(kSolidFill, 5);
    PieSlice(cx, cy, c.start, c.end, r);
    const std::string label = std::to_string(c.start) + ".." + std::to_string(c.end);
    // The samples lie on the diagonals, about 28 pixels from the centre, so they are well inside
    // the radius of 60 and clear of rays that run along the axes.
    EXPECT_EQ(GetPixel(cx + 20, cy - 20) == 5, c.q1) << label;
    EXPECT_EQ(GetPixel(cx - 20, cy - 20) == 5, c.q2) << label;
    EXPECT_EQ(GetPixel(cx - 20, cy + 20) == 5, c.q3) << label;
    EXPECT_EQ(GetPixel(cx + 20, cy + 20) == 5, c.q4) << label;
    // The boundary rays and the arc are outlined in the drawing colour.
    const int sx = cx + static_cast<int>(std::lround(r * std::cos(c.start * M_PI / 180)));
    // Subtracted because rows grow downwards: a start of 90 degrees gives row 240 - 60 = 180,
    // straight above the centre.
    const int sy = cy - static_cast<int>(std::lround(r * std::sin(c.start * M_PI / 180)));
    EXPECT_EQ(GetPixel(sx, sy), 15) << label;
    EXPECT_EQ(GetPixel(cx, cy), 15) << label;
    const Ink ink = InkOf();
    // Neither the arc nor the ends of the rays may go past the radius on any side.
    EXPECT_LE(ink.right, cx + r);
    EXPECT_GE(ink.left, cx - r);
    EXPECT_GE(ink.top, cy - r);
    EXPECT_LE(ink.bottom, cy + r);
  }
  // The full pie reaches the four axis points.
  ClearPage();
  PieSlice(cx, cy, 0, 360, r);
  for (const Point& p :
       {Point{cx + r, cy}, Point{cx, cy - r}, Point{cx - r, cy}, Point{cx, cy + r}}) {
    EXPECT_EQ(GetPixel(p.x, p.y), 15);
  }
}

TEST_F(GraphTest, PieSliceOnEgaIsSquashedByTheAspect) {
  Open(kEga, kEgaHigh);
  SetFillStyle(kSolidFill, 2);
  PieSlice(320, 175, 0, 360, 100);
  const Ink ink = InkOf();
  EXPECT_EQ(ink.Width(), 201);
  // The slice is squashed just like a circle, to 73 rows above and below row 175, so it covers
  // rows 102 to 248 and fits on the page.
  EXPECT_EQ(ink.Height(), 2 * 73 + 1);
}

TEST_F(GraphTest, ClearPageUsesTheBackgroundColour) {
  SetBackgroundColour(3);
  ClearPage();
  // Opposite corners are read to show that clearing reaches from the first pixel to the last.
  EXPECT_EQ(GetPixel(0, 0), 3);
  EXPECT_EQ(GetPixel(639, 479), 3);
}

}  // namespace
}  // namespace platform
