// gallery [FOLDER]: a sheet of every primitive, fill pattern and font for each of the VGA, EGA
// and CGA pages, written as gallery_vga.png, gallery_ega.png and gallery_cga.png into FOLDER
// (the current folder by default) for a person to look at. Exit code 1 when a page cannot be
// opened or a picture not written.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"

namespace platform {
namespace {

void DrawSheet() {
  const int w = MaxX() + 1, h = MaxY() + 1;
  SetBackgroundColour(0);
  ClearPage();
  SetColour(15);
  const Point frame[] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}};
  DrawPolygon(5, frame);

  // Row 1: lines, polygons, bars, circles and pies.
  const int row1 = h / 6;
  auto sy = [h](int v) { return v * h / 480; };
  for (int i = 0; i <= 8; ++i) {
    SetColour(1 + i);
    DrawLine(10, row1, 10 + 60, row1 - sy(50) + sy(i * 100 / 8));
  }
  SetColour(15);
  const Point star[] = {{120, row1 - sy(50)}, {150, row1 + sy(40)}, {75, row1 - sy(15)},
                        {165, row1 - sy(15)}, {90, row1 + sy(40)},  {120, row1 - sy(50)}};
  SetFillStyle(kSolidFill, 4);
  FillPolygon(6, star);
  SetFillStyle(7, 2);
  Bar3D(185, row1 - sy(40), 235, row1 + sy(40), 0, true);
  SetFillStyle(8, 3);
  Bar3D(250, row1 - sy(30), 290, row1 + sy(40), 12, true);
  SetColour(14);
  DrawCircle(350, row1, 45);
  DrawCircle(350, row1, 20);
  SetColour(15);
  const int slices[] = {0, 90, 180, 270, 360};
  for (int i = 0; i < 4; ++i) {
    SetFillStyle(i + 1, i + 9);
    PieSlice(460, row1, slices[i], slices[i + 1], 45);
  }
  SetFillStyle(kSolidFill, 5);
  PieSlice(570, row1, 30, 300, 45);

  // Row 2: the twelve fill patterns, outlined and numbered.
  const int row2 = h / 3 + 4;
  SetTextStyle(kDefaultFont, kHorizontal, 1);
  SetTextJustify(kCentreText, kTopText);
  for (int p = 0; p <= 11; ++p) {
    const int x = 10 + p * (w - 20) / 12;
    const Point box[] = {
        {x, row2}, {x + 44, row2}, {x + 44, row2 + h / 8}, {x, row2 + h / 8}, {x, row2}};
    SetColour(15);
    SetFillStyle(p, p == 0 ? 15 : p);
    FillPolygon(5, box);
    DrawText(x + 22, row2 + h / 8 + 3, std::to_string(p));
  }

  // Row 3: the three fonts at a few sizes, placed and sized in proportion to the page height
  // (a stroked font's user height is scaled by h / 480); vertical text on the right.
  auto at = [h](int y480) { return y480 * h / 480; };
  auto stroked = [h](int font, int multX, int divX, int multY, int divY) {
    SetUserCharSize(multX, divX, multY * h, divY * 480);
    SetTextStyle(font, kHorizontal, 0);
  };
  SetTextJustify(kLeftText, kTopText);
  int y = row2 + h / 8 + 12;
  auto line = [&y](int x, std::string_view text, bool advance) {
    DrawText(x, y, text);
    if (advance) y += TextHeight(text) + 2;
  };
  SetColour(15);
  SetTextStyle(kDefaultFont, kHorizontal, 1);
  line(10, "Default 8x8 font, size 1: KORANDEL 1991 Harvest 0123456789", true);
  SetTextStyle(kDefaultFont, kHorizontal, 2);
  line(10, "Size 2: Prices", true);
  SetColour(10);
  stroked(kTriplexFont, 1, 2, 1, 2);
  line(440, "Triplex 1/2: Budget", false);
  stroked(kTriplexFont, 1, 1, 1, 1);
  line(10, "Triplex 1/1: Stocks, gyp", true);
  SetColour(11);
  stroked(kSmallFont, 1, 1, 1, 1);
  line(10, "Small 1/1: Imports and exports", true);
  stroked(kTriplexFont, 3, 4, 1, 1);
  line(250, "Triplex 3/4 1/1 (narrow)", false);
  stroked(kSmallFont, 3, 2, 3, 2);
  line(10, "Small 3/2", true);

  // Vertical text, reading upwards, in each font.
  SetColour(14);
  SetTextJustify(kLeftText, kBottomText);
  SetTextStyle(kDefaultFont, kVertical, 1);
  DrawText(w - 110, h - 10, "Vertical 8x8");
  SetUserCharSize(h, 480, 3, 4);
  SetTextStyle(kTriplexFont, kVertical, 0);
  DrawText(w - 70, h - 10, "Triplex up");
  SetUserCharSize(h, 480, 1, 1);
  SetTextStyle(kSmallFont, kVertical, 0);
  DrawText(w - 30, h - 10, "Small up");

  // Justification marks: each text aligned on a cross.
  SetColour(12);
  const int jx = w / 3, jy = at(440);
  DrawLine(jx - 150, jy, jx + 150, jy);
  DrawLine(jx, jy - at(20), jx, jy + at(20));
  SetColour(15);
  stroked(kTriplexFont, 1, 2, 1, 2);
  SetTextJustify(kRightText, kBottomText);
  DrawText(jx, jy, "right-bottom");
  SetTextJustify(kLeftText, kTopText);
  DrawText(jx, jy, "left-top");
  SetTextJustify(kCentreText, kCentreTextV);
  stroked(kSmallFont, 3, 4, 3, 4);
  DrawText(jx, jy - at(40), "Centred on the cross");
  SetColour(12);
  DrawLine(jx - 4, jy - at(40), jx + 4, jy - at(40));
  DrawLine(jx, jy - at(40) - 4, jx, jy - at(40) + 4);
  SetTextStyle(kDefaultFont, kHorizontal, 1);
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
  using namespace platform;
  const std::string folder = argc > 1 ? argv[1] : ".";
  struct Sheet {
    int16_t driver, mode;
    const char* name;
  };
  for (const Sheet& sheet :
       {Sheet{kVga, kVgaHigh, "gallery_vga.png"}, Sheet{kEga, kEgaHigh, "gallery_ega.png"},
        Sheet{kCga, kCgaHigh, "gallery_cga.png"}}) {
    headless::Reset();
    int16_t driver = sheet.driver, mode = sheet.mode;
    OpenGraph(driver, mode);
    if (GraphResult() != kGrOk) {
      std::printf("cannot open the page for %s\n", sheet.name);
      return 1;
    }
    DrawSheet();
    const std::string path = JoinPath(folder, sheet.name);
    if (!WritePagePng(path, true)) {
      std::printf("cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    CloseGraph();
  }
  headless::Reset();
  return 0;
}
