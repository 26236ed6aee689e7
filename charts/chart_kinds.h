// The three chart drawers (bar, line, pie) and the value axis they share. Each drawer paints a
// whole chart into the lower three quarters of the page (below y = maxY div 4) from the values
// and texts it is given: it reads no model state and waits for no key, so a tool can draw the
// same charts onto a page of its own.
//
// Colours: on EGA and VGA the chart background is light grey (7), the plot area dark grey (8),
// bar or slice i is fill pattern i in colour i; on the other adapters background and plot area
// are colour 1 and bar or slice i is pattern i in colour 1. Lines, outlines and texts are black.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace charts {

using ChartText = platform::FixedString<255>;
using ChartValues = platform::Array<double, 1, 10>;
using ChartTexts = platform::Array<ChartText, 1, 10>;
// data[series][point], both 1..10.
using SeriesValues = platform::Array<platform::Array<double, 1, 10>, 1, 10>;

// The value axis of a bar or line chart, computed once per chart. The axis always holds 0:
// grid value zeroIndex (counted from 0 at the bottom) is exactly 0.
struct AxisScale {
  int intervalCount = 0;     // labelled grid values (11 or 12; 0 when every value is 0)
  int zeroIndex = 0;         // grid steps from the bottom of the axis to the zero line
  double axisStep = 0;       // value between neighbouring grid values
  double axisBase = 0;       // value of the bottom grid line
  double pixelsPerUnit = 0;  // gridPitch / axisStep: values meet the grid lines
  int plotHeight = 0;        // pixels of the labelled axis
  int up = 0;                // grid steps above and below the zero line as split
  int down = 0;
};

// count n 1..10 (else run-time error 201); values and labels 1..n are used.
void DrawBarChart(int n, const ChartValues& values, const ChartTexts& labels,
                  std::string_view axisTitle, std::string_view title);
// m series (1..10) of p points (1..10); data[s][j] is point j of series s. Series 1 to 6 are
// told apart by their markers; 7 to 10 have lines only.
void DrawLineChart(int m, int p, const SeriesValues& data, const ChartTexts& pointLabels,
                   const ChartTexts& seriesNames, std::string_view axisTitle,
                   std::string_view title);
// n slices (1..10), each labelled with its text and its share in percent. Values that do not
// add up to a positive finite sum have no shares: only the background and the title are drawn
// (the callers show a message instead).
void DrawPieChart(int n, const ChartValues& values, const ChartTexts& labels,
                  std::string_view title);
// True when the first n values add up to a sum a pie can be cut from.
bool PieHasShares(int n, const ChartValues& values);
// Slice i of a pie: its angles (degrees counter-clockwise from east), the justification of
// its label and the share as shown ("25.0").
struct PieCut {
  int sweep = 0;
  int start = 0;
  int end = 0;
  int mid = 0;
  int horizontal = 0;
  int vertical = 0;
  std::string percent;
};
// The slices of the first n values (PieHasShares must hold). Rounded sweeps that would pass
// 360 degrees end at 360.
std::vector<PieCut> CutPie(int n, const ChartValues& values);

// Kind 1 cross, 2 diamond, 3 circle, 4 triangle, 5 square, 6 six-pointed star, centred on
// (x, y) in the drawing colour; any other kind draws nothing.
void DrawMarker(int kind, int x, int y);

// A round number above |v|: the walk 0.5, 1, ..., 5, 10, 15, ..., 50, 100, 150, ... until it
// passes |v| by more than a tenth of its step (0 and 0.3 give 0.5, 5 gives 10, 37 gives 40).
double NiceCeiling(double v);
// Widens maximum and minimum (which the caller starts at 0) over the first n values.
void FindValueRange(const platform::Array<double, 1, 10>& values, int n, double& maximum,
                    double& minimum);
// The grid values above and below zero for the range maximum >= 0 >= minimum.
void SplitAxisIntervals(double maximum, double minimum, AxisScale& axis);
// Step and base of the grid, then pixelsPerUnit and plotHeight for the page.
void AxisStepAndBase(double maximum, double minimum, AxisScale& axis);
// The whole scale of a range: the two steps above.
AxisScale ScaleForRange(double maximum, double minimum);
// The decimals of the axis labels (2 when the top grid value lies strictly between -1 and 1,
// else 1) and the text of grid value i (1..intervalCount, from the bottom).
int AxisDecimals(const AxisScale& axis);
std::string AxisLabel(const AxisScale& axis, int i);
// The labels of the grid values, right-aligned just left of the plot area.
void DrawValueAxis(const AxisScale& axis);
// The plot area of width w from the top grid line to the bottom, outlined in the drawing colour.
void DrawPlotFrame(const AxisScale& axis, int w);
// v * xAspect div yAspect with the aspect factors of the page.
int AspectHeight(int v);

// Geometry shared by the bar and line charts.
int PlotLeft();
int PlotBottom();
int GridPitch(const AxisScale& axis);
int ZeroY(const AxisScale& axis);

}  // namespace charts
