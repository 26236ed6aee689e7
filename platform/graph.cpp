// The graphics device: one paletted page and the drawing operations over it. Everything is
// clipped at the page edges; nothing is written outside the page.
#include "platform/graph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/font_tables.h"
#include "platform/presenter.h"

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The shape of one mode.
struct ModeShape {
  int16_t driver;
  int16_t mode;
  int width;
  int height;
  int maxColour;
};

constexpr ModeShape kModes[] = {
    {kCga, kCgaHigh, 640, 200, 1},       {kEga, kEgaHigh, 640, 350, 15},
    {kEga64, kEgaHigh, 640, 350, 15},    {kHercules, kHerculesMono, 720, 348, 1},
    {kAtt400, kAtt400High, 640, 400, 1}, {kVga, kVgaHigh, 640, 480, 15},
    {kPc3270, kPc3270High, 720, 350, 1},
};

// The ten fill patterns and the close dots, 8 rows of 8 pixels, bit 7 leftmost; a pattern's
// pixel (x, y) of the page is bit (x & 7) of row (y & 7).
constexpr uint8_t kPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 2 lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 light slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // 4 thick slashes
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // 5 thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 light backslashes
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // 7 hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleaving
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // 10 widely spaced dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
};

constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Stroked fonts at text size 4 (user size 1/1): the text height and the capitals' height in
// pixels. "small" is two thirds of "triplex".
constexpr double kTriplexHeight = 32.0;
constexpr double kSmallHeight = 32.0 * 2.0 / 3.0;
constexpr double kCapitalShare = 25.0 / 32.0;

// The page's pixels, all colour 0 when allocated. A fresh page of this size comes from the
// system already cleared, so a page that nothing draws on (the batch runner's) costs neither a
// pass of zeroes nor the memory behind it.
class PagePixels {
 public:
  void AllocateCleared(size_t count) {
    bytes_.reset(static_cast<uint8_t*>(std::calloc(count, 1)));
    if (!bytes_) throw std::bad_alloc();
    count_ = count;
  }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  uint8_t* begin() { return bytes_.get(); }
  uint8_t* end() { return bytes_.get() + count_; }
  bool empty() const { return count_ == 0; }
  uint8_t& operator[](size_t i) { return bytes_.get()[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_.get()[i]; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> bytes_;
  size_t count_ = 0;
};

struct GraphState {
  bool open = false;
  // What detection finds (SetDetectedAdapter); kept when the device closes.
  int16_t detectedDriver = kVga;
  int16_t detectedMode = kVgaHigh;
  int16_t driver = 0;
  int16_t mode = 0;
  int width = 0;
  int height = 0;
  int maxColour = 15;
  PagePixels page;
  int result = kGrOk;

  int colour = 15;
  int backgroundColour = 0;
  int fillPattern = kSolidFill;
  int fillColour = 15;
  // The current pattern's eight rows across the page, built on the first patterned span after
  // the style changes (solid and empty fills never read them).
  std::vector<uint8_t> fillRows;
  bool fillRowsReady = false;
  // The page is never shown (the batch runner): drawing changes no pixel (see SetPageUnseen).
  bool unseen = false;
  int xAspect = 10000;
  int yAspect = 10000;

  int font = kDefaultFont;
  int direction = kHorizontal;
  int size = 1;
  int multX = 1, divX = 1, multY = 1, divY = 1;
  int horizontal = kLeftText;
  int vertical = kTopText;

  std::vector<double> crossings;  // scratch of the polygon fill
};

GraphState graph;

int FoldColour(int colour) {
  if (graph.maxColour == 1) return colour != 0 ? 1 : 0;
  return colour & 15;
}

// The pattern's rows across the page: each row's tile of eight pixels, doubled until the row
// is full.
void BuildFillRows() {
  const uint8_t* pattern = kPatterns[graph.fillPattern];
  const auto colour = static_cast<uint8_t>(graph.fillColour);
  const size_t w = static_cast<size_t>(graph.width);
  graph.fillRows.resize(8 * w);
  for (int row = 0; row < 8; ++row) {
    uint8_t* out = graph.fillRows.data() + row * w;
    size_t done = std::min<size_t>(8, w);
    for (size_t x = 0; x < done; ++x) out[x] = (pattern[row] & (0x80 >> x)) ? colour : 0;
    while (done < w) {
      const size_t more = std::min(done, w - done);
      std::memcpy(out + done, out, more);
      done += more;
    }
  }
  graph.fillRowsReady = true;
}

// std::lround without the call into the maths library: halves away from zero. The whole part
// comes from the processor's conversion toward zero, and x minus it is exact, so the
// comparison with one half is too; values out of range go to lround.
inline long RoundHalfAway(double x) {
  if (!(std::fabs(x) < 4.0e18)) return std::lround(x);
  long r = static_cast<long>(x);
  const double fraction = x - static_cast<double>(r);
  if (fraction >= 0.5) ++r;
  if (fraction <= -0.5) --r;
  return r;
}

inline void Plot(int x, int y, uint8_t colour) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(graph.width) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(graph.height)) {
    graph.page[static_cast<size_t>(y) * graph.width + x] = colour;
  }
}

// A run of one row in one colour, clipped.
void SolidSpan(int y, int x1, int x2, uint8_t colour) {
  if (y < 0 || y >= graph.height) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, graph.width - 1);
  if (x1 > x2) return;
  std::memset(graph.page.data() + static_cast<size_t>(y) * graph.width + x1, colour,
              static_cast<size_t>(x2 - x1 + 1));
}

// A run of one row in the fill style, clipped.
void FillSpan(int y, int x1, int x2) {
  if (y < 0 || y >= graph.height) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, graph.width - 1);
  if (x1 > x2) return;
  const size_t count = static_cast<size_t>(x2 - x1 + 1);
  uint8_t* out = graph.page.data() + static_cast<size_t>(y) * graph.width + x1;
  if (graph.fillPattern == kSolidFill) {
    std::memset(out, graph.fillColour, count);
  } else if (graph.fillPattern == kEmptyFill) {
    std::memset(out, 0, count);
  } else {
    if (!graph.fillRowsReady) BuildFillRows();
    std::memcpy(out, graph.fillRows.data() + static_cast<size_t>(y & 7) * graph.width + x1, count);
  }
}

// Cuts the segment to the rectangle [lo, hi] (Liang-Barsky); false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
    }
  }
  if (t0 > t1) return false;
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// Bresenham, both end points drawn.
void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (y1 == y2) {
    SolidSpan(y1, x1, x2, colour);
    return;
  }
  if (x1 == x2) {
    if (x1 < 0 || x1 >= graph.width) return;
    int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), graph.height - 1);
    for (; top <= bottom; ++top) graph.page[static_cast<size_t>(top) * graph.width + x1] = colour;
    return;
  }
  // A very long line is first cut to a margin around the page, so the walk stays short.
  constexpr long kLongLine = 1L << 15;
  if (std::labs(static_cast<long>(x2) - x1) > kLongLine ||
      std::labs(static_cast<long>(y2) - y1) > kLongLine) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipSegment(ax, ay, bx, by, -2.0, -2.0, graph.width + 1.0, graph.height + 1.0)) return;
    x1 = static_cast<int>(std::lround(ax));
    y1 = static_cast<int>(std::lround(ay));
    x2 = static_cast<int>(std::lround(bx));
    y2 = static_cast<int>(std::lround(by));
  }
  const long dx = std::labs(static_cast<long>(x2) - x1);
  const long dy = -std::labs(static_cast<long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  long error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    Plot(x, y, colour);
    if (x == x2 && y == y2) break;
    const long e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Outline(int count, const Point* points) {
  const auto colour = static_cast<uint8_t>(graph.colour);
  for (int i = 0; i + 1 < count; ++i) {
    Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
  }
  if (count == 1) Plot(points[0].x, points[0].y, colour);
}

// Even-odd scanline fill of the closed polygon, sampled at the pixel centres of each row;
// a span runs from the first pixel at or right of a crossing to the last at or left of the next.
// The corners of an axis-aligned rectangle given as 4 points, or 5 with the first repeated,
// the way boxes are drawn; false for any other polygon.
bool IsRectangle(int count, const Point* points, int& x1, int& y1, int& x2, int& y2) {
  if (count == 5 && (points[4].x != points[0].x || points[4].y != points[0].y)) return false;
  if (count != 4 && count != 5) return false;
  for (int i = 0; i < 4; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % 4];
    const Point& c = points[(i + 2) % 4];
    const bool horizontalThenVertical = a.y == b.y && b.x == c.x;
    const bool verticalThenHorizontal = a.x == b.x && b.y == c.y;
    if (!horizontalThenVertical && !verticalThenHorizontal) return false;
  }
  x1 = std::min(points[0].x, points[2].x);
  x2 = std::max(points[0].x, points[2].x);
  y1 = std::min(points[0].y, points[2].y);
  y2 = std::max(points[0].y, points[2].y);
  return x1 != x2 || y1 != y2;
}

void ScanFill(int count, const Point* points) {
  if (count < 2 || graph.page.empty()) return;
  // A rectangle fills the rows from its top up to the one above its bottom, each from its left
  // to its right edge: the same pixels as the scan below, without the edge walk.
  int rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
  if (IsRectangle(count, points, rx1, ry1, rx2, ry2)) {
    if (ry1 == ry2 || rx2 < 0 || rx1 >= graph.width) return;
    const int last = std::min(ry2 - 1, graph.height - 1);
    for (int y = std::max(ry1, 0); y <= last; ++y) {
      FillSpan(y, std::max(rx1, -1), std::min(rx2, graph.width));
    }
    return;
  }
  int top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, graph.height - 1);
  std::vector<double>& crossings = graph.crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      const bool crosses = (a.y <= y && y < b.y) || (b.y <= y && y < a.y);
      if (!crosses) continue;
      crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const double left = std::ceil(crossings[i]);
      const double right = std::floor(crossings[i + 1]);
      if (left > right || right < 0 || left >= graph.width) continue;
      FillSpan(y, static_cast<int>(std::max(left, -1.0)),
               static_cast<int>(std::min(right, static_cast<double>(graph.width))));
    }
  }
}

int YRadius(int radius) {
  return static_cast<int>(std::lround(static_cast<double>(radius) * graph.xAspect / graph.yAspect));
}

// ---- Text ----

const fonts::StrokeFont& StrokeFontOf(int font) {
  return font == kTriplexFont ? fonts::kTriplex : fonts::kSmall;
}

const fonts::StrokeGlyph& GlyphOf(const fonts::StrokeFont& font, unsigned char c) {
  if (c < fonts::kFirstStrokeChar || c > fonts::kLastStrokeChar) c = ' ';
  return font.glyphs[c - fonts::kFirstStrokeChar];
}

int BitmapScale() {
  return graph.size == 0 ? 1 : graph.size;
}

double StrokeScaleX() {
  return graph.size == 0 ? static_cast<double>(graph.multX) / graph.divX : graph.size / 4.0;
}

double StrokeScaleY() {
  return graph.size == 0 ? static_cast<double>(graph.multY) / graph.divY : graph.size / 4.0;
}

// Pixels per font unit at scale 1, and the text height at scale 1.
double StrokeUnit(int font) {
  const fonts::StrokeFont& f = StrokeFontOf(font);
  const double height = font == kTriplexFont ? kTriplexHeight : kSmallHeight;
  return height * kCapitalShare / (f.baseline - f.capTop);
}

double StrokeHeight(int font) {
  return font == kTriplexFont ? kTriplexHeight : kSmallHeight;
}

long StrokeUnits(std::string_view text) {
  const fonts::StrokeFont& font = StrokeFontOf(graph.font);
  long units = 0;
  for (char c : text) {
    const fonts::StrokeGlyph& g = GlyphOf(font, static_cast<unsigned char>(c));
    units += g.right - g.left;
  }
  return units;
}

// Places text: the box of the text (along: the first pixel along the text direction; across:
// the first pixel across it, the top of the glyphs).
struct TextPlace {
  int along;   // horizontal: left x; vertical: bottom y (the text runs upwards from it)
  int across;  // horizontal: top y; vertical: left x (the glyphs' tops face left)
};

TextPlace PlaceText(int x, int y, int width, int height) {
  TextPlace place{};
  if (graph.direction == kHorizontal) {
    place.along = graph.horizontal == kLeftText     ? x
                  : graph.horizontal == kCentreText ? x - width / 2
                                                    : x - width + 1;
    place.across = graph.vertical == kTopText       ? y
                   : graph.vertical == kCentreTextV ? y - height / 2
                                                    : y - height + 1;
  } else {
    place.along = graph.horizontal == kLeftText     ? y
                  : graph.horizontal == kCentreText ? y + width / 2
                                                    : y + width - 1;
    place.across = graph.vertical == kTopText       ? x
                   : graph.vertical == kCentreTextV ? x - height / 2
                                                    : x - height + 1;
  }
  return place;
}

// A pixel of the text box: (u along the text, v down from the top of the glyphs).
inline void TextPixel(const TextPlace& place, int u, int v, uint8_t colour) {
  if (graph.direction == kHorizontal) {
    Plot(place.along + u, place.across + v, colour);
  } else {
    Plot(place.across + v, place.along - u, colour);
  }
}

void DrawBitmapText(const TextPlace& place, std::string_view text) {
  const int scale = BitmapScale();
  const auto colour = static_cast<uint8_t>(graph.colour);
  int origin = 0;
  for (char ch : text) {
    const uint8_t* rows = fonts::kBitmapGlyphs[static_cast<unsigned char>(ch)];
    for (int row = 0; row < 8; ++row) {
      if (rows[row] == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (!(rows[row] & (0x80 >> col))) continue;
        if (graph.direction == kHorizontal && scale == 1) {
          Plot(place.along + origin + col, place.across + row, colour);
          continue;
        }
        for (int dv = 0; dv < scale; ++dv) {
          if (graph.direction == kHorizontal) {
            const int xs = place.along + origin + col * scale;
            SolidSpan(place.across + row * scale + dv, xs, xs + scale - 1, colour);
          } else {
            for (int du = 0; du < scale; ++du) {
              TextPixel(place, origin + col * scale + du, row * scale + dv, colour);
            }
          }
        }
      }
    }
    origin += 8 * scale;
  }
}

void DrawStrokeText(const TextPlace& place, std::string_view text, int height) {
  const fonts::StrokeFont& font = StrokeFontOf(graph.font);
  const double unit = StrokeUnit(graph.font);
  const double kx = unit * StrokeScaleX();
  const double ky = unit * StrokeScaleY();
  // The capitals sit in the middle of the text box.
  const double top = (height - (font.baseline - font.capTop) * ky) / 2.0;
  const auto colour = static_cast<uint8_t>(graph.colour);
  long origin = 0;  // font units along the text
  for (char ch : text) {
    const fonts::StrokeGlyph& g = GlyphOf(font, static_cast<unsigned char>(ch));
    const int8_t* p = font.points + 2 * static_cast<size_t>(g.first);
    bool penDown = false;
    int lastU = 0, lastV = 0;
    for (int i = 0; i < g.count; ++i, p += 2) {
      if (p[0] == fonts::kPenUp) {
        penDown = false;
        continue;
      }
      const int u = static_cast<int>(RoundHalfAway((origin + p[0] - g.left) * kx));
      const int v = static_cast<int>(RoundHalfAway(top + (p[1] - font.capTop) * ky));
      if (penDown) {
        if (graph.direction == kHorizontal) {
          Line(place.along + lastU, place.across + lastV, place.along + u, place.across + v,
               colour);
        } else {
          Line(place.across + lastV, place.along - lastU, place.across + v, place.along - u,
               colour);
        }
      }
      lastU = u;
      lastV = v;
      penDown = true;
    }
    origin += g.right - g.left;
  }
}

// ---- PNG ----

}  // namespace

int RegisterDriver(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int driver = kGrInvalidDriver;
  if (lower == "cga") driver = kCga;
  if (lower == "ega/vga") driver = kVga;
  if (lower == "herc") driver = kHercules;
  if (lower == "at&t") driver = kAtt400;
  if (lower == "pc 3270") driver = kPc3270;
  graph.result = driver < 0 ? kGrInvalidDriver : kGrOk;
  return driver;
}

int RegisterFont(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int font = kGrInvalidFont;
  if (lower == "triplex") font = kTriplexFont;
  if (lower == "small") font = kSmallFont;
  graph.result = font < 0 ? kGrInvalidFont : kGrOk;
  return font;
}

void OpenGraph(int16_t& driver, int16_t& mode) {
  if (graph.open) CloseGraph();
  if (driver == kDetect) {
    if (!presenter::DisplayAvailable()) {
      graph.result = kGrNotDetected;
      driver = kGrNotDetected;
      return;
    }
    driver = graph.detectedDriver;
    mode = graph.detectedMode;
  }
  const ModeShape* shape = nullptr;
  bool knownDriver = false;
  for (const ModeShape& m : kModes) {
    if (m.driver != driver) continue;
    knownDriver = true;
    if (m.mode == mode) shape = &m;
  }
  if (shape == nullptr) {
    graph.result = knownDriver ? kGrInvalidMode : kGrInvalidDriver;
    driver = static_cast<int16_t>(graph.result);
    return;
  }
  if (!presenter::Open(shape->width, shape->height)) {
    graph.result = kGrNotDetected;
    driver = kGrNotDetected;
    return;
  }
  GraphState fresh;
  fresh.detectedDriver = graph.detectedDriver;
  fresh.detectedMode = graph.detectedMode;
  fresh.open = true;
  fresh.driver = shape->driver;
  fresh.mode = shape->mode;
  fresh.width = shape->width;
  fresh.height = shape->height;
  fresh.maxColour = shape->maxColour;
  fresh.page.AllocateCleared(static_cast<size_t>(shape->width) * shape->height);
  fresh.colour = shape->maxColour;
  fresh.fillColour = shape->maxColour;
  // Circles look round on a 4:3 display: a pixel is (4 / width) wide and (3 / height) high.
  fresh.xAspect =
      static_cast<int>(std::lround(10000.0 * 4.0 * shape->height / (3.0 * shape->width)));
  fresh.yAspect = 10000;
  graph = std::move(fresh);
  graph.result = kGrOk;
}

void CloseGraph() {
  if (graph.open) presenter::Close();
  GraphState closed;
  closed.detectedDriver = graph.detectedDriver;
  closed.detectedMode = graph.detectedMode;
  graph = std::move(closed);
}

bool SetDetectedAdapter(int16_t driver, int16_t mode) {
  for (const ModeShape& m : kModes) {
    if (m.driver == driver && m.mode == mode) {
      graph.detectedDriver = driver;
      graph.detectedMode = mode;
      return true;
    }
  }
  return false;
}

bool GraphIsOpen() {
  return graph.open;
}

int GraphResult() {
  const int result = graph.result;
  graph.result = kGrOk;
  return result;
}

std::string GraphErrorMessage(int code) {
  switch (code) {
    case kGrOk:
      return "No error";
    case kGrNoInitGraph:
      return "Graphics not initialized";
    case kGrNotDetected:
      return "Graphics hardware not detected";
    case kGrFileNotFound:
      return "Device driver file not found";
    case kGrInvalidDriver:
      return "Invalid device driver";
    case kGrNoLoadMem:
      return "Not enough memory to load driver";
    case kGrInvalidMode:
      return "Invalid graphics mode for selected driver";
    case kGrError:
      return "Graphics error";
    case kGrInvalidFont:
      return "Invalid font file";
    case kGrInvalidFontNum:
      return "Invalid font number";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

int16_t CurrentDriver() {
  return graph.driver;
}
int16_t CurrentMode() {
  return graph.mode;
}

int MaxX() {
  return graph.width - 1;
}
int MaxY() {
  return graph.height - 1;
}
int MaxColour() {
  return graph.maxColour;
}

void SetColour(int colour) {
  graph.colour = FoldColour(colour);
}
int GetColour() {
  return graph.colour;
}
void SetBackgroundColour(int colour) {
  graph.backgroundColour = FoldColour(colour);
}
void SetSolidLine() {}

void SetFillStyle(int pattern, int colour) {
  if (pattern < 0 || pattern > 11) {
    graph.result = kGrError;
    return;
  }
  const int folded = FoldColour(colour);
  if (graph.fillPattern == pattern && graph.fillColour == folded) return;
  graph.fillPattern = pattern;
  graph.fillColour = folded;
  graph.fillRowsReady = false;
}

void SetPageUnseen(bool unseen) {
  if (graph.open) graph.unseen = unseen;
}

bool PageUnseen() {
  return graph.unseen;
}

void ClearPage() {
  if (graph.unseen) return;
  std::fill(graph.page.begin(), graph.page.end(), static_cast<uint8_t>(graph.backgroundColour));
}

void PutPixel(int x, int y, int colour) {
  if (graph.unseen) return;
  Plot(x, y, static_cast<uint8_t>(FoldColour(colour)));
}

int GetPixel(int x, int y) {
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(graph.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(graph.height)) {
    return 0;
  }
  return graph.page[static_cast<size_t>(y) * graph.width + x];
}

void DrawLine(int x1, int y1, int x2, int y2) {
  if (graph.unseen) return;
  Line(x1, y1, x2, y2, static_cast<uint8_t>(graph.colour));
}

void DrawPolygon(int count, const Point* points) {
  if (graph.unseen || count <= 0 || points == nullptr) return;
  Outline(count, points);
}

void FillPolygon(int count, const Point* points) {
  if (graph.unseen || count <= 0 || points == nullptr) return;
  ScanFill(count, points);
  Outline(count, points);
  // The outline of a fill is closed even when the last point is not the first.
  if (count > 2 && (points[0].x != points[count - 1].x || points[0].y != points[count - 1].y)) {
    Line(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y,
         static_cast<uint8_t>(graph.colour));
  }
}

void Bar(int x1, int y1, int x2, int y2) {
  if (graph.unseen) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, graph.height - 1);
  for (int y = y1; y <= y2; ++y) FillSpan(y, x1, x2);
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  if (graph.unseen) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The outline, then the inside: every pixel of the face once.
  const auto colour = static_cast<uint8_t>(graph.colour);
  SolidSpan(y1, x1, x2, colour);
  if (y2 > y1) SolidSpan(y2, x1, x2, colour);
  if (y2 - y1 >= 2) {
    Line(x1, y1 + 1, x1, y2 - 1, colour);
    if (x2 > x1) Line(x2, y1 + 1, x2, y2 - 1, colour);
    if (x2 - x1 >= 2) Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  }
  if (depth <= 0) return;
  const int rise = depth * 3 / 4;
  Line(x2, y2, x2 + depth, y2 - rise, colour);
  Line(x2 + depth, y2 - rise, x2 + depth, y1 - rise, colour);
  if (top) {
    Line(x1, y1, x1 + depth, y1 - rise, colour);
    Line(x1 + depth, y1 - rise, x2 + depth, y1 - rise, colour);
    Line(x2, y1, x2 + depth, y1 - rise, colour);
  }
}

void DrawCircle(int x, int y, int radius) {
  if (graph.unseen) return;
  const auto colour = static_cast<uint8_t>(graph.colour);
  if (radius < 0) radius = -radius;
  const long a = radius;
  const long b = YRadius(radius);
  if (a == 0 || b == 0) {
    Line(x - static_cast<int>(a), y, x + static_cast<int>(a), y, colour);
    if (a == 0) Line(x, y - static_cast<int>(b), x, y + static_cast<int>(b), colour);
    return;
  }
  auto plot4 = [&](long px, long py) {
    Plot(static_cast<int>(x + px), static_cast<int>(y + py), colour);
    Plot(static_cast<int>(x - px), static_cast<int>(y + py), colour);
    Plot(static_cast<int>(x + px), static_cast<int>(y - py), colour);
    Plot(static_cast<int>(x - px), static_cast<int>(y - py), colour);
  };
  // Midpoint ellipse: the flat region, then the steep one.
  const long long a2 = a * a, b2 = b * b;
  long px = 0, py = b;
  long long dx = 0, dy = 2 * a2 * py;
  long long d1 = 4 * b2 - 4 * a2 * b + a2;  // four times the decision value
  while (dx < dy) {
    plot4(px, py);
    ++px;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += 4 * (dx + b2);
    } else {
      --py;
      dy -= 2 * a2;
      d1 += 4 * (dx - dy + b2);
    }
  }
  // d2 = b2 (px + 1/2)^2 + a2 (py - 1)^2 - a2 b2, times four.
  long long d2 = b2 * (2 * px + 1) * (2 * px + 1) + 4 * a2 * (py - 1) * (py - 1) - 4 * a2 * b2;
  while (py >= 0) {
    plot4(px, py);
    --py;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += 4 * (a2 - dy);
    } else {
      ++px;
      dx += 2 * b2;
      d2 += 4 * (dx - dy + a2);
    }
  }
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  if (graph.unseen) return;
  if (radius < 0) radius = -radius;
  int start = ((startAngle % 360) + 360) % 360;
  int end = ((endAngle % 360) + 360) % 360;
  if (end <= start && endAngle != startAngle) end += 360;
  if (endAngle - startAngle >= 360) end = start + 360;
  const double ry = YRadius(radius);
  const int span = end - start;
  const int steps = std::max(
      2, static_cast<int>(std::ceil(span * kPi / 180.0 * std::max<double>(radius, ry) / 2.0)));
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(steps) + 3);
  points.push_back({x, y});
  for (int i = 0; i <= steps; ++i) {
    const double degrees = start + static_cast<double>(span) * i / steps;
    // Exact points on the axes, so quadrant boundaries land on the right pixels.
    double c, s;
    const double whole = std::fmod(degrees, 90.0);
    if (whole == 0.0) {
      const int quadrant = static_cast<int>(degrees / 90.0) % 4;
      c = quadrant == 0 ? 1 : quadrant == 2 ? -1 : 0;
      s = quadrant == 1 ? 1 : quadrant == 3 ? -1 : 0;
    } else {
      c = std::cos(degrees * kPi / 180.0);
      s = std::sin(degrees * kPi / 180.0);
    }
    points.push_back(
        {x + static_cast<int>(std::lround(radius * c)), y - static_cast<int>(std::lround(ry * s))});
  }
  points.push_back({x, y});
  ScanFill(static_cast<int>(points.size()), points.data());
  Outline(static_cast<int>(points.size()), points.data());
}

void SetAspectRatio(int xAspect, int yAspect) {
  if (xAspect <= 0 || yAspect <= 0) {
    graph.result = kGrError;
    return;
  }
  graph.xAspect = xAspect;
  graph.yAspect = yAspect;
}

void GetAspectRatio(int& xAspect, int& yAspect) {
  xAspect = graph.xAspect;
  yAspect = graph.yAspect;
}

void SetTextStyle(int font, int direction, int size) {
  if (font < kDefaultFont || font > kSmallFont) {
    graph.result = kGrInvalidFontNum;
    return;
  }
  graph.font = font;
  graph.direction = direction == kVertical ? kVertical : kHorizontal;
  graph.size = std::clamp(size, 0, 10);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
    graph.result = kGrError;
    return;
  }
  graph.multX = multX;
  graph.divX = divX;
  graph.multY = multY;
  graph.divY = divY;
}

void SetTextJustify(int horizontal, int vertical) {
  if (horizontal < kLeftText || horizontal > kRightText || vertical < kBottomText ||
      vertical > kTopText) {
    graph.result = kGrError;
    return;
  }
  graph.horizontal = horizontal;
  graph.vertical = vertical;
}

int TextWidth(std::string_view text) {
  if (graph.font == kDefaultFont) return 8 * BitmapScale() * static_cast<int>(text.size());
  return static_cast<int>(std::lround(StrokeUnits(text) * StrokeUnit(graph.font) * StrokeScaleX()));
}

int TextHeight(std::string_view) {
  if (graph.font == kDefaultFont) return 8 * BitmapScale();
  return static_cast<int>(std::lround(StrokeHeight(graph.font) * StrokeScaleY()));
}

void DrawText(int x, int y, std::string_view text) {
  if (!graph.open || graph.unseen || text.empty()) return;
  const int width = TextWidth(text);
  const int height = TextHeight(text);
  const TextPlace place = PlaceText(x, y, width, height);
  if (graph.font == kDefaultFont) {
    DrawBitmapText(place, text);
  } else {
    DrawStrokeText(place, text, height);
  }
}

const uint8_t* PageData() {
  return graph.page.empty() ? nullptr : graph.page.data();
}
int PageWidth() {
  return graph.width;
}
int PageHeight() {
  return graph.height;
}
double DisplayAspect() {
  return 4.0 / 3.0;
}

uint32_t PaletteRgb(int colour) {
  if (graph.maxColour == 1) return colour != 0 ? 0xFFFFFF : 0x000000;
  return kPalette[colour & 15];
}

}  // namespace platform
