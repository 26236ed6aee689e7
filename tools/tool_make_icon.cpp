// make-icon OUTDIR: draws the game's icon, a field under a sun with three rising bars, in the
// game's own palette with our graphics device, and writes it as korandel-48.png,
// korandel-128.png and korandel-256.png, and as korandel.svg from the same shapes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"

namespace {

// The shapes on a grid of 16 by 16 units, drawn in order: a polygon (its corners), a circle
// (centre and radius) or a bar (two corners) with a black outline.
enum class Kind { kPolygon, kCircle, kOutlinedBar };
struct Shape {
  Kind kind;
  int colour;  // of the game's 16-colour palette
  // A flat list read by kind: x,y pairs for a polygon, then x, y, radius for a circle, and left,
  // top, right, bottom for a bar. A bar needs its smaller corner first, since Svg subtracts the
  // first corner from the second to get width and height.
  std::vector<double> at;
};

// DrawIcon and Svg both walk this one list, so a change here reaches the PNG files and the SVG
// alike. Later shapes cover earlier ones: the crop rows must follow the field, and the bars come
// last.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {Kind::kPolygon, 9, {0, 0, 16, 0, 16, 16, 0, 16}},                     // sky
      {Kind::kCircle, 14, {11.5, 4, 2.5}},                                   // sun
      {Kind::kPolygon, 2, {0, 9.5, 5, 8, 10, 8.5, 16, 7.5, 16, 16, 0, 16}},  // hills
      {Kind::kPolygon, 6, {0, 12, 16, 10.5, 16, 16, 0, 16}},                 // ploughed field
      {Kind::kPolygon, 10, {0, 13, 16, 11.5, 16, 12.2, 0, 13.9}},            // rows of crops
      {Kind::kPolygon, 10, {0, 15, 16, 13.3, 16, 14.1, 0, 16}},
      {Kind::kOutlinedBar, 12, {1.5, 9.5, 4.5, 14.5}},  // the bars of a chart
      {Kind::kOutlinedBar, 14, {5, 6.5, 8, 14.5}},
      {Kind::kOutlinedBar, 15, {8.5, 3.5, 11.5, 14.5}},
  };
  return shapes;
}

// Adding a half before the cast rounds to the nearest pixel, which holds for values of zero or
// more: 11.5 units at size 48 give 34.5, plus 0.5, so pixel 35.
int Scaled(double units, int size) {
  return static_cast<int>(units * size / 16.0 + 0.5);
}

// Paints the square of size pixels at the page's top left corner, background first, so nothing of
// the previous size remains inside it.
void DrawIcon(int size) {
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(0, 0, size - 1, size - 1);
  for (const Shape& shape : Shapes()) {
    platform::SetColour(shape.colour);
    platform::SetFillStyle(platform::kSolidFill, shape.colour);
    const std::vector<double>& a = shape.at;
    if (shape.kind == Kind::kPolygon) {
      std::vector<platform::Point> points;
      for (size_t i = 0; i + 1 < a.size(); i += 2) {
        // A corner at 16 units scales to size itself, one past the last pixel, so it is pulled
        // back by one: at size 48 it lands on 47.
        points.push_back({Scaled(a[i], size) - (a[i] >= 16 ? 1 : 0),
                          Scaled(a[i + 1], size) - (a[i + 1] >= 16 ? 1 : 0)});
      }
      platform::FillPolygon(static_cast<int>(points.size()), points.data());
    } else if (shape.kind == Kind::kCircle) {
      platform::PieSlice(Scaled(a[0], size), Scaled(a[1], size), 0, 360, Scaled(a[2], size));
    } else {
      platform::Bar(Scaled(a[0], size), Scaled(a[1], size), Scaled(a[2], size), Scaled(a[3], size));
      platform::SetColour(0);
      // The outline keeps its weight as the icon grows: 1 pixel at 48, 2 at 128, 4 at 256.
      const int edge = size >= 128 ? size / 64 : 1;
      // Each pass draws a rectangle one pixel further out than the last, so only the first touches
      // the fill.
      for (int e = 0; e < edge; ++e) {
        const int x1 = Scaled(a[0], size) - e, y1 = Scaled(a[1], size) - e;
        const int x2 = Scaled(a[2], size) + e, y2 = Scaled(a[3], size) + e;
        platform::DrawLine(x1, y1, x2, y1);
        platform::DrawLine(x2, y1, x2, y2);
        platform::DrawLine(x2, y2, x1, y2);
        platform::DrawLine(x1, y2, x1, y1);
      }
    }
  }
}

// The mask keeps six hex digits, so the text with its # and closing zero fills the eight bytes
// exactly.
std::string Colour(int colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", platform::PaletteRgb(colour) & 0xFFFFFF);
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The viewBox is the 16-unit grid itself, so coordinates go in without Scaled.
std::string Svg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 16 16\">\n";
  for (const Shape& shape : Shapes()) {
    const std::vector<double>& a = shape.at;
    if (shape.kind == Kind::kPolygon) {
      svg += "  <polygon fill=\"" + Colour(shape.colour) + "\" points=\"";
      for (size_t i = 0; i + 1 < a.size(); i += 2) {
        svg += (i ? " " : "") + Number(a[i]) + "," + Number(a[i + 1]);
      }
      svg += "\"/>\n";
    } else if (shape.kind == Kind::kCircle) {
      svg += "  <circle fill=\"" + Colour(shape.colour) + "\" cx=\"" + Number(a[0]) + "\" cy=\"" +
             Number(a[1]) + "\" r=\"" + Number(a[2]) + "\"/>\n";
    } else {
      svg += "  <rect fill=\"" + Colour(shape.colour) + "\" stroke=\"" + Colour(0) +
             "\" stroke-width=\"0.25\" x=\"" + Number(a[0]) + "\" y=\"" + Number(a[1]) +
             "\" width=\"" + Number(a[2] - a[0]) + "\" height=\"" + Number(a[3] - a[1]) + "\"/>\n";
    }
  }
  return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-icon OUTDIR\n");
    return 64;
  }
  const std::string folder = argv[1];
  try {
    int16_t driver = platform::kVga;
    int16_t mode = platform::kVgaHigh;
    platform::OpenGraph(driver, mode);
    // Checked before anything is drawn or the folder is made.
    if (platform::GraphResult() != platform::kGrOk) return 1;
    platform::SetAspectRatio(10000, 10000);  // square pixels: the sun is round
    platform::MakeDirectory(folder);
    // Every size reuses the same page corner, so each must be saved before the next is drawn.
    for (const int size : {48, 128, 256}) {
      DrawIcon(size);
      const std::string path =
          platform::JoinPath(folder, "korandel-" + std::to_string(size) + ".png");
      if (!platform::WritePageAreaPng(path, 0, 0, size, size)) {
        platform::RaiseRuntimeError(101, path);
      }
    }
    platform::WriteTextFile(platform::JoinPath(folder, "korandel.svg"), Svg());
  } catch (...) {
    return platform::ExitCodeOfCurrentException();
  }
  return 0;
}
