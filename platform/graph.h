// Our graphics device: a software rasterizer over one paletted page (one byte a pixel,
// colours 0..15), with the operations the screens need. Drawing never reports errors; it is
// clipped at the screen edges and never writes outside the page; on a closed device it does
// nothing. Presentation of the page is separate (presenter.h).
//
// Opening a mode sets the drawing state to: drawing colour and fill colour MaxColour(), solid
// fill, background 0, the mode's aspect ratio, the 8x8 font horizontal at size 1, user size
// 1/1 1/1, justification left and top.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  kCgaHigh = 4,       // 640x200, 2 colours
  kEgaHigh = 1,       // 640x350, 16 colours
  kHerculesMono = 0,  // 720x348, 2 colours
  kAtt400High = 5,    // 640x400, 2 colours
  kVgaHigh = 2,       // 640x480, 16 colours
  kPc3270High = 0,    // 720x350, 2 colours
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

// Fill patterns 0..11: 0 empty, 1 solid, 2 lines, 3 light slashes, 4 thick slashes, 5 thick
// backslashes, 6 light backslashes, 7 hatch, 8 cross-hatch, 9 interleaving, 10 widely spaced
// dots, 11 close dots. Each is an 8x8 tile laid on the page (pixel (x, y) takes bit (x & 7) of
// row (y & 7)); set bits take the fill colour, clear bits colour 0.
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
// (the way tests reach every adapter): VGA 9/2 640x480, EGA 3/1 and 4/1 640x350 (16 colours);
// CGA 1/4 640x200, Hercules 7/0 720x348, AT&T 8/5 640x400, IBM 3270 10/0 720x350 (2 colours).
// An unknown driver gives kGrInvalidDriver, an unknown mode kGrInvalidMode, a presenter that
// cannot show the page kGrNotDetected; on failure driver is set to the result code and the
// device stays closed. The result code tells success.
void OpenGraph(int16_t& driver, int16_t& mode);
// The adapter detection finds from now on (VGA 9/2 until then): the player's choice of one of
// the older pages. Kept when the device closes; false, and nothing changed, for a driver and
// mode that are not one of the modes above.
bool SetDetectedAdapter(int16_t driver, int16_t mode);
void CloseGraph();
bool GraphIsOpen();
int GraphResult();  // the result code of the last operation; reading it resets it to kGrOk
std::string GraphErrorMessage(int code);  // an English text, e.g. "Graphics hardware not detected"
int16_t CurrentDriver();
int16_t CurrentMode();

int MaxX();       // largest x (width - 1); -1 when closed
int MaxY();       // largest y (height - 1); -1 when closed
int MaxColour();  // 15, or 1 in the two-colour modes

void SetColour(int colour);  // drawing colour; in two-colour modes every non-zero colour is 1
int GetColour();
void SetBackgroundColour(int colour);  // the colour ClearPage fills with
void SetSolidLine();                   // solid, normal width (the only line style the game uses)
void SetFillStyle(int pattern, int colour);  // a pattern outside 0..11 is kGrError, ignored
void ClearPage();                            // the whole page in the background colour

// A page that is never shown (the batch runner) costs nothing to draw: while it is unseen,
// every drawing operation keeps the drawing state, the result code and every answer (sizes,
// text widths and heights, colours) as when drawing, and writes no pixel. CloseGraph ends it;
// on a closed device it does nothing.
void SetPageUnseen(bool unseen);
bool PageUnseen();

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the page

// A solid line in the drawing colour, both end points included (Bresenham).
void DrawLine(int x1, int y1, int x2, int y2);
// The segments between consecutive points in the drawing colour (not closed unless the last
// point is the first).
void DrawPolygon(int count, const Point* points);
// The polygon (closed) filled in the fill style by the even-odd rule, pixel centres sampled,
// then its outline in the drawing colour.
void FillPolygon(int count, const Point* points);
// The rectangle with both corners included, in the fill style, no outline.
void Bar(int x1, int y1, int x2, int y2);
// The bar filled, then its outline in the drawing colour; depth > 0 adds the side (and the top
// when `top`) receding up and to the right. The game draws flat bars (depth 0).
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
// An outline in the drawing colour (midpoint ellipse): x radius `radius`, y radius
// radius * xAspect / yAspect.
void DrawCircle(int x, int y, int radius);
// The slice from startAngle to endAngle (degrees counter-clockwise from east; end < start wraps
// through 0; a span of 360 or more is the whole pie) of the aspect-scaled circle, filled in the
// fill style, its arc and two radii outlined in the drawing colour.
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
// The aspect ratio of circles and pies; each mode starts with the one that makes circles round
// on a 4:3 display (x aspect = 10000 * 4 * height / (3 * width), y aspect 10000).
void SetAspectRatio(int xAspect, int yAspect);
void GetAspectRatio(int& xAspect, int& yAspect);

// Text. Font 0 is the 8x8 bitmap font: size n draws each pixel as n x n (TextHeight 8n,
// TextWidth 8n per character); the user size counts as size 1. Fonts 1 "triplex" and 2 "small"
// are stroked: at size 4 or user size 1/1 triplex is 32 pixels high (capitals about 25) and
// small two thirds of that; size n scales both by n / 4, the user size x by multX / divX and y
// by multY / divY; widths come from each character's own width. The capitals sit in the middle
// of the text box (TextWidth x TextHeight); justification places that box against the point:
// horizontally left (the box starts at x), centre, right (the box ends at x); vertically bottom
// (the box ends at y), centre, top (the box starts at y). Vertical text is turned a quarter
// counter-clockwise and reads upwards: "left" starts at y and runs up, "bottom" puts the glyphs'
// feet at x. Text is drawn in the drawing colour; characters a font lacks are blank.
void SetTextStyle(int font, int direction, int size);            // size 0: the user character size
void SetUserCharSize(int multX, int divX, int multY, int divY);  // all > 0, else ignored
void SetTextJustify(int horizontal, int vertical);
void DrawText(int x, int y, std::string_view text);
int TextWidth(std::string_view text);   // pixels along the text in the current style
int TextHeight(std::string_view text);  // pixels across the text in the current style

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
// Writes the rectangle of the page from (x, y), width by height pixels, as they are. Returns
// false when it does not lie on the page or the file cannot be written.
bool WritePageAreaPng(const std::string& path, int x, int y, int width, int height);
// The same area as the bytes of a PNG file, for a picture put into another file; empty when
// the area does not lie on the page or the picture cannot be made.
std::vector<uint8_t> PageAreaPng(int x, int y, int width, int height);

}  // namespace platform
