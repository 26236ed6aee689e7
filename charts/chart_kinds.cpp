#include "charts/chart_kinds.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/screen.h"

namespace charts {

namespace {

constexpr double kPi = 3.141592654;

int MaxX() {
  return screen::st.maxX;
}
int MaxY() {
  return screen::st.maxY;
}

int BackgroundColour() {
  return screen::IsEgaVga() ? 7 : 1;
}
int PlotColour() {
  return screen::IsEgaVga() ? 8 : 1;
}
void SetBarFill(int i) {
  platform::SetFillStyle(i, screen::IsEgaVga() ? i : 1);
}

// Round to the nearest pixel, halves away from zero. A value far off the page (or not a
// number at all) lands far off the page instead of overflowing.
int RoundPixels(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kFar = 1e6;
  if (v > kFar) v = kFar;
  if (v < -kFar) v = -kFar;
  return static_cast<int>(std::lround(v));
}

// ---- The three text styles of the charts ----
//
// On CGA the charts write with the "small" stroked font where the other adapters use the 8x8
// bitmap font. Our small font at user size 1/1 is far taller than 8 pixels, so its user sizes
// here count from a small font as tall as the bitmap font: 1/1 is 8 pixels high, and the axis
// labels fit the 7-pixel grid pitch of a CGA page.
constexpr int kBitmapHeight = 8;

void SmallFontAt(int direction, int multX, int divX, int multY, int divY) {
  platform::SetUserCharSize(1, 1, 1, 1);
  platform::SetTextStyle(platform::kSmallFont, direction, 0);
  const int height = platform::TextHeight("M");
  platform::SetUserCharSize(multX * kBitmapHeight, divX * height, multY * kBitmapHeight,
                            divY * height);
  platform::SetTextStyle(platform::kSmallFont, direction, 0);
}

// Small print: CGA the small font at 5/4 by 5/6, elsewhere the 8x8 font; horizontal.
void SmallPrint() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(1, 1, 1, 1);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 0);
  } else {
    SmallFontAt(platform::kHorizontal, 5, 4, 5, 6);
  }
}

// Small print without setting the user size again: the size the last text left stands.
void SmallPrintFontOnly() {
  if (screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizontal, 0);
  }
}

// Vertical print: CGA the small font at 1/1, elsewhere the 8x8 font at size 1; reading upwards.
void VerticalPrint() {
  if (screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kDefaultFont, platform::kVertical, 1);
  } else {
    SmallFontAt(platform::kVertical, 1, 1, 1, 1);
  }
}

// Title print: triplex at 1/1 by 1/2 on every adapter.
void TitlePrint() {
  platform::SetUserCharSize(1, 1, 1, 2);
  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
}

void DrawBackground() {
  screen::DrawBox(0, MaxX(), MaxY() / 4 + 1, MaxY(), BackgroundColour(), false);
  platform::SetColour(0);
}

void DrawTitle(int x, std::string_view title) {
  TitlePrint();
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText(x, MaxY() / 3, title);
}

void DrawAxisTitle(std::string_view axisTitle) {
  VerticalPrint();
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText(MaxX() / 20, 3 * MaxY() / 5, axisTitle);
}

void Line(int x1, int y1, int x2, int y2) {
  platform::DrawLine(x1, y1, x2, y2);
}

void Path(std::initializer_list<platform::Point> points) {
  platform::DrawPolygon(static_cast<int>(points.size()), points.begin());
}

}  // namespace

int PlotLeft() {
  return MaxX() / 6;
}
int PlotBottom() {
  return 4 * MaxY() / 5;
}
int GridPitch(const AxisScale& axis) {
  return axis.plotHeight / (axis.intervalCount - 1);
}
int ZeroY(const AxisScale& axis) {
  return PlotBottom() - axis.zeroIndex * GridPitch(axis);
}

int AspectHeight(int v) {
  int xAspect = 0;
  int yAspect = 0;
  platform::GetAspectRatio(xAspect, yAspect);
  if (yAspect == 0) return v;
  return static_cast<int>(static_cast<int32_t>(v) * static_cast<int32_t>(xAspect) /
                          static_cast<int32_t>(yAspect));
}

double NiceCeiling(double v) {
  double x = std::fabs(v);
  if (!std::isfinite(x)) x = 0;
  double s = 0;
  double step = 0.5;
  do {
    // The step grows tenfold at 5, 50, 500, ... Far up the scale the sums are no longer exact
    // decimals, so "equals" allows for the last bits.
    if (std::fabs(step * 10 - s) <= 1e-12 * s) step *= 10;
    s += step;
    x -= step;
  } while (!(x < -step / 10));
  return s;
}

void FindValueRange(const platform::Array<double, 1, 10>& values, int n, double& maximum,
                    double& minimum) {
  for (int i = 1; i <= n; ++i) {
    if (values[i] > maximum) maximum = values[i];
    if (values[i] < minimum) minimum = values[i];
  }
}

void SplitAxisIntervals(double maximum, double minimum, AxisScale& axis) {
  const double a = std::fabs(minimum);
  const double total = maximum + a;
  axis.up = maximum > 0 ? static_cast<int>(std::lround(10 * maximum / total + 0.5)) : 0;
  axis.down = a > 0 ? static_cast<int>(std::lround(10 * a / total + 0.5)) : 0;
  axis.intervalCount = axis.up + axis.down;
  axis.zeroIndex = axis.up > axis.down ? axis.down : axis.down - 1;
}

void AxisStepAndBase(double maximum, double minimum, AxisScale& axis) {
  if (axis.up > axis.down) {
    axis.axisStep = NiceCeiling(maximum) / (axis.up - 1);
    axis.axisBase = -axis.down * axis.axisStep;
  } else {
    axis.axisStep = NiceCeiling(minimum) / (axis.down - 1);
    axis.axisBase = -NiceCeiling(minimum);
  }
  const double span = (axis.intervalCount - 1) * axis.axisStep;
  axis.pixelsPerUnit = (PlotBottom() / 2) / span;
  axis.plotHeight = RoundPixels((axis.intervalCount - 1) * axis.pixelsPerUnit * axis.axisStep);
  // The grid lines lie a whole number of pixels apart (gridPitch = plotHeight div the steps),
  // up to a tenth closer than plotHeight spread evenly on EGA and CGA. Values are drawn against
  // those lines, so that a value equal to a grid value lands on its line.
  axis.pixelsPerUnit = GridPitch(axis) / axis.axisStep;
}

AxisScale ScaleForRange(double maximum, double minimum) {
  AxisScale axis;
  SplitAxisIntervals(maximum, minimum, axis);
  AxisStepAndBase(maximum, minimum, axis);
  return axis;
}

int AxisDecimals(const AxisScale& axis) {
  const double top = axis.axisBase + (axis.intervalCount - 1) * axis.axisStep;
  return (top > -1 && top < 0) || (top > 0 && top < 1) ? 2 : 1;
}

std::string AxisLabel(const AxisScale& axis, int i) {
  // The zero line's label is exactly 0, whatever the last bits of base and step say.
  const double value = i - 1 == axis.zeroIndex ? 0.0 : axis.axisBase + (i - 1) * axis.axisStep;
  return platform::FormatReal(value, 0, AxisDecimals(axis));
}

void DrawValueAxis(const AxisScale& axis) {
  SmallPrint();
  platform::SetTextJustify(platform::kRightText, platform::kCentreTextV);
  const int x = PlotLeft() - MaxX() / 120;
  const int pitch = GridPitch(axis);
  for (int i = 1; i <= axis.intervalCount && i <= 12; ++i) {
    platform::DrawText(x, PlotBottom() - (i - 1) * pitch, AxisLabel(axis, i));
  }
}

void DrawPlotFrame(const AxisScale& axis, int w) {
  const int left = PlotLeft();
  const int bottom = PlotBottom();
  const int top = bottom - (axis.intervalCount - 1) * GridPitch(axis);
  screen::DrawBox(left, left + w, top, bottom, PlotColour(), false);
  Line(left, top, left + w, top);
  Line(left + w, top, left + w, bottom);
  Line(left + w, bottom, left, bottom);
  Line(left, bottom, left, top);
}

void DrawBarChart(int n, const ChartValues& values, const ChartTexts& labels,
                  std::string_view axisTitle, std::string_view title) {
  platform::CheckRange(n, 1, 10, "bar count");
  DrawBackground();
  double maximum = 0;
  double minimum = 0;
  FindValueRange(values, n, maximum, minimum);
  const AxisScale axis = ScaleForRange(maximum, minimum);

  const int maxX = MaxX();
  const int left = PlotLeft();
  const int bottom = PlotBottom();
  const int barWidth = maxX / 20;
  const int w = barWidth * n;
  DrawTitle(left + (maxX / 10 + w) / 2, title);
  DrawValueAxis(axis);
  DrawPlotFrame(axis, w);

  SmallPrint();
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
  const int legendLeft = maxX / 6 + w;
  const int rowHeight = axis.plotHeight / n;
  const int zeroY = ZeroY(axis);
  for (int i = 1; i <= n; ++i) {
    SetBarFill(i);
    platform::DrawText(legendLeft + maxX / 10, bottom - (n - i) * rowHeight, labels[i]);
    platform::Bar3D(legendLeft + maxX / 40, bottom - (n - i + 1) * rowHeight,
                    legendLeft + maxX / 13, bottom - (n - i) * rowHeight, 0, true);
    platform::Bar3D(left + (i - 1) * barWidth, zeroY, left + i * barWidth,
                    zeroY - RoundPixels(values[i] * axis.pixelsPerUnit), 0, true);
  }
  DrawAxisTitle(axisTitle);

  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetFillStyle(platform::kSolidFill, 1);
  platform::SetColour(BackgroundColour());
}

void DrawLineChart(int m, int p, const SeriesValues& data, const ChartTexts& pointLabels,
                   const ChartTexts& seriesNames, std::string_view axisTitle,
                   std::string_view title) {
  platform::CheckRange(m, 1, 10, "series count");
  platform::CheckRange(p, 1, 10, "point count");
  DrawBackground();
  double maximum = 0;
  double minimum = 0;
  for (int s = 1; s <= m; ++s) FindValueRange(data[s], p, maximum, minimum);
  const AxisScale axis = ScaleForRange(maximum, minimum);

  const int maxX = MaxX();
  const int maxY = MaxY();
  const int left = PlotLeft();
  const int bottom = PlotBottom();
  const int span = maxX / 2;
  const int dx = span / p;
  DrawTitle(left + span / 2, title);
  DrawValueAxis(axis);
  DrawPlotFrame(axis, span - dx);

  const int zeroY = ZeroY(axis);
  const int offset = screen::IsColourAdapter() ? 0 : 4;
  // The year labels hang below the frame, centred under their points.
  auto pointLabel = [&](int x, int j) {
    VerticalPrint();
    platform::SetTextJustify(platform::kRightText, platform::kCentreTextV);
    platform::DrawText(x + offset, bottom + 3, pointLabels[j]);
  };
  for (int s = 1; s <= m; ++s) {
    // Only the font is chosen here: on CGA the legend of the second and later series is drawn
    // at the size the year labels of the series before left.
    SmallPrintFontOnly();
    platform::SetTextJustify(platform::kLeftText, platform::kCentreTextV);
    platform::SetSolidLine();
    platform::SetColour(0);
    const int legendX = p == 1 ? left : left + span;
    const int legendY = 2 * maxY / 5 + (s * maxY) / 25;
    DrawMarker(s, legendX, legendY);
    platform::DrawText(legendX + maxX / 40, legendY, seriesNames[s]);

    int x = left;
    int y = zeroY - RoundPixels(data[s][1] * axis.pixelsPerUnit - 0.5);
    DrawMarker(s, x, y);
    pointLabel(x, 1);
    for (int j = 2; j <= p; ++j) {
      const int nextX = x + dx;
      pointLabel(nextX, j);
      const int nextY = zeroY - RoundPixels(data[s][j] * axis.pixelsPerUnit);
      DrawMarker(s, nextX, nextY);
      Line(x, y, nextX, nextY);
      x = nextX;
      y = nextY;
    }
  }
  DrawAxisTitle(axisTitle);
  platform::SetColour(BackgroundColour());
}

bool PieHasShares(int n, const ChartValues& values) {
  double total = 0;
  for (int i = 1; i <= n; ++i) total += values[i];
  return std::isfinite(total) && total > 0;
}

std::vector<PieCut> CutPie(int n, const ChartValues& values) {
  double total = 0;
  for (int i = 1; i <= n; ++i) total += values[i];
  std::vector<PieCut> cuts;
  int angle = 0;
  for (int i = 1; i <= n; ++i) {
    PieCut cut;
    cut.sweep = RoundPixels(values[i] * 360 / total);
    cut.percent = platform::FormatReal(values[i] * 100 / total, 0, 1);
    cut.mid = cut.sweep / 2 + angle;
    // The label leans away from the pie, on the side of the slice's middle.
    using platform::kBottomText, platform::kCentreText, platform::kCentreTextV, platform::kLeftText,
        platform::kRightText, platform::kTopText;
    if (cut.mid < 90) {
      cut.horizontal = kLeftText, cut.vertical = kBottomText;
    } else if (cut.mid == 90) {
      cut.horizontal = kCentreText, cut.vertical = kBottomText;
    } else if (cut.mid < 180) {
      cut.horizontal = kRightText, cut.vertical = kBottomText;
    } else if (cut.mid == 180) {
      cut.horizontal = kRightText, cut.vertical = kCentreTextV;
    } else if (cut.mid < 270) {
      cut.horizontal = kRightText, cut.vertical = kTopText;
    } else if (cut.mid == 270) {
      cut.horizontal = kCentreText, cut.vertical = kTopText;
    } else {
      cut.horizontal = kLeftText, cut.vertical = kTopText;
    }
    angle += cut.sweep;
    if (angle > 360) angle = 360;
    cut.start = angle - cut.sweep;
    cut.end = angle;
    cuts.push_back(cut);
  }
  return cuts;
}

void DrawPieChart(int n, const ChartValues& values, const ChartTexts& labels,
                  std::string_view title) {
  platform::CheckRange(n, 1, 10, "slice count");
  DrawBackground();
  const int cx = MaxX() / 2;
  const int cy = 2 * MaxY() / 3;
  const int r = MaxX() / 8;
  DrawTitle(cx, title);
  if (PieHasShares(n, values)) {
    const std::vector<PieCut> cuts = CutPie(n, values);
    for (int i = 1; i <= n; ++i) {
      const PieCut& cut = cuts[static_cast<size_t>(i - 1)];
      SmallPrint();
      platform::SetTextJustify(cut.horizontal, cut.vertical);
      const double a = cut.mid * kPi / 180;
      platform::DrawText(cx + RoundPixels(std::cos(a) * (r + 10)),
                         cy - AspectHeight(RoundPixels(std::sin(a) * (r + 10))),
                         std::string(labels[i].view()) + " " + cut.percent + "%");
      SetBarFill(i);
      platform::PieSlice(cx, cy, cut.start, cut.end, r);
    }
  }
  platform::SetFillStyle(platform::kSolidFill, 1);
  platform::SetColour(BackgroundColour());
}

void DrawMarker(int kind, int x, int y) {
  switch (kind) {
    case 1:
      Line(x - 3, y - 3, x + 3, y + 3);
      Line(x - 3, y + 3, x + 3, y - 3);
      break;
    case 2:
      Path({{x - 3, y}, {x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}});
      break;
    case 3:
      platform::DrawCircle(x, y, 2);
      break;
    case 4:
      Path({{x, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}, {x, y - 3}});
      break;
    case 5:
      Path({{x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}, {x - 3, y - 3}});
      break;
    case 6:
      Path({{x, y - 4}, {x + 3, y + 2}, {x - 3, y + 2}, {x, y - 4}});
      Path({{x - 3, y - 2}, {x + 3, y - 2}, {x, y + 4}, {x - 3, y - 2}});
      break;
    default:
      break;
  }
}

}  // namespace charts
