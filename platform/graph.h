// Our graphics device: a software rasterizer over one paletted page (one byte a pixel,
// colours 0..15), with the operations the screens need. Drawing never reports errors; it is
// clipped at the screen edges. Presentation of the page is separate (presenter.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Driver codes as found by detection.
enum Driver : int16_t {
  kDetect = 0,
  kCga = 1,
  kEga = 3,
  kEga64 = 4,
  kHercules = 7,
  kAtt400 = 8,
  kVga = 9,
  kPc3270 = 10,
};

// Modes of the drivers above.
enum Mode : int16_t {
  kCgaHigh = 4,     // 640x200, 2 colours
  kEgaHigh = 1,     // 640x350, 16 colours
  kHerculesMono = 0,  // 720x348, 2 colours
  kAtt400High = 5,  // 640x400, 2 colours
  kVgaHigh = 2,     // 640x480, 16 colours
  kPc3270High = 0,  // 720x350, 2 colours
};

// Result codes of the last operation.
enum GraphResultCode : int {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrNoLoadMem = -5,
  kGrInvalidMode = -10,
  kGrError = -11,
  kGrInvalidFont = -13,
  kGrInvalidFontNum = -14,
};

// Fill patterns 0..11: 0 empty (background), 1 solid, 2 lines, 3 light slashes, 4 thick
// slashes, 5 thick backslashes, 6 light backslashes, 7 hatch, 8 cross-hatch, 9 interleaving,
// 10 widely spaced dots, 11 close dots.
enum FillPattern : int { kEmptyFill = 0, kSolidFill = 1 };

enum Font : int { kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2 };
enum Direction : int { kHorizontal = 0, kVertical = 1 };
enum HorizontalJustify : int { kLeftText = 0, kCentreText = 1, kRightText = 2 };
enum VerticalJustify : int { kBottomText = 0, kCentreTextV = 1, kTopText = 2 };

struct Point {
  int x;
  int y;
};

// Registration of the built-in drivers ("cga", "ega/vga", "herc", "at&t", "pc 3270") and
// stroked fonts ("triplex", "small"): returns the driver or font number, negative on failure
// (an unknown name). Also sets the result code.
int RegisterDriver(std::string_view name);
int RegisterFont(std::string_view name);

// Opens the page. driver 0 detects: VGA when the presenter can show a page, else the result
// is kGrNotDetected and driver is set to that code. A non-zero driver and mode open that mode
// (the way tests reach every adapter). The result code tells success.
void OpenGraph(int16_t& driver, int16_t& mode);
void CloseGraph();
bool GraphIsOpen();
int GraphResult();  // the result code of the last operation; reading it resets it to kGrOk
std::string GraphErrorMessage(int code);
int16_t CurrentDriver();
int16_t CurrentMode();

int MaxX();
int MaxY();
int MaxColour();  // 15, or 1 in the two-colour modes

void SetColour(int colour);  // drawing colour; in two-colour modes every non-zero colour is 1
int GetColour();
void SetBackgroundColour(int colour);
void SetSolidLine();  // solid, normal width (the only line style the game uses)
void SetFillStyle(int pattern, int colour);
void ClearPage();  // the whole page in the background colour

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the page

void DrawLine(int x1, int y1, int x2, int y2);
void DrawPolygon(int count, const Point* points);  // outline in the drawing colour
void FillPolygon(int count, const Point* points);  // fill style inside, outline in drawing colour
void Bar(int x1, int y1, int x2, int y2);          // filled, no outline
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);  // outline + fill (depth 0: flat)
void DrawCircle(int x, int y, int radius);
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);  // degrees, 0 = east
void SetAspectRatio(int xAspect, int yAspect);
void GetAspectRatio(int& xAspect, int& yAspect);

void SetTextStyle(int font, int direction, int size);  // size 0: the user character size
void SetUserCharSize(int multX, int divX, int multY, int divY);
void SetTextJustify(int horizontal, int vertical);
void DrawText(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// The page itself: (MaxX() + 1) * (MaxY() + 1) bytes, row by row.
const uint8_t* PageData();
int PageWidth();
int PageHeight();
// The aspect the page is shown with (width over height): 4:3 for every mode.
double DisplayAspect();
// RGB of palette colour c (two-colour modes map 1 to white).
uint32_t PaletteRgb(int colour);

// Writes the page as a PNG file, scaled to its display aspect when `withAspect`.
// Returns false when the file cannot be written.
bool WritePagePng(const std::string& path, bool withAspect);

}  // namespace platform
