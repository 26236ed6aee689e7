// The chart drawers: the value axis, the pie's slices, facts of the drawn charts and golden
// pictures of each drawer on VGA, EGA and CGA.
#include "charts/chart_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "tests/charts/golden.h"
#include "tests/shell/shell_fixture.h"

namespace {

using charts::AxisScale;
using charts::ChartTexts;
using charts::ChartValues;
using charts::SeriesValues;

// Gives a test an open VGA page and clears the screen and platform state afterwards, since that
// state outlives a single test. A test may call Open again midway to go on under another adapter.
class ChartPage : public ::testing::Test {
 protected:
  // The screen state is reset before the mode opens, so nothing kept for the last adapter carries
  // over when a test switches modes.
  void Open(const shelltest::Mode& mode) {
    screen::Reset();
    shelltest::OpenMode(mode.driver, mode.mode);
  }
  void SetUp() override { Open(shelltest::kVgaMode); }
  void TearDown() override {
    platform::CloseGraph();
    screen::Reset();
    platform::headless::Reset();
  }
  // The chart area: everything below a quarter of the page.
  static void ExpectChartMatches(const std::string& name) {
    // maxX and maxY are the last column and row, hence the + 1 for sizes. With maxY 479, top is
    // 119 + 1 = 120 and the compared height is 480 - 120 = 360 rows.
    const int top = screen::st.maxY / 4 + 1;
    golden::ExpectPageMatches(name, 0, top, screen::st.maxX + 1, screen::st.maxY + 1 - top);
  }
};

// Fills from index 1, as the drawers count from 1: Values({3, 2, 8}) puts 3 in values[1]. Slot 0
// and the slots past the list stay zero.
ChartValues Values(std::initializer_list<double> list) {
  ChartValues values{};
  int i = 1;
  for (double v : list) values[i++] = v;
  return values;
}

// Same layout as Values: the first text is at index 1, so value i and text i belong together.
ChartTexts Texts(std::initializer_list<const char*> list) {
  ChartTexts texts{};
  int i = 1;
  for (const char* t : list) texts[i++] = t;
  return texts;
}

// The ceiling lies strictly above the size of the value: 5 goes to 10 and 40 to 45. The sign is
// dropped, so -37 gives 40 like 37. Some headroom is kept too: 49 still gets 50, but 4.96 already
// gets 10. Zero gives the smallest ceiling here, 0.5.
TEST(NiceCeilingTest, WalksUpTheRoundNumbers) {
  const struct {
    double v, expected;
  } cases[] = {{0, 0.5}, {0.3, 0.5},  {4.96, 10},   {5, 10},       {37, 40},
               {40, 45}, {70, 100},   {1234, 1500}, {-37, 40},     {0.5, 1},
               {49, 50}, {499, 1000}, {-0.02, 0.5}, {9.9e6, 1.5e7}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(charts::NiceCeiling(c.v), c.expected) << c.v;
}

// Guards both ends of the climb at magnitudes far past any ordinary chart: the ceiling must pass
// the value, yet by no more than 60 percent.
TEST(NiceCeilingTest, HugeValuesEndWithARoundCeilingAboveThem) {
  for (double v : {1e25, 3.3e30, 1.7e38}) {
    const double ceiling = charts::NiceCeiling(v);
    EXPECT_GT(ceiling, v);
    EXPECT_LE(ceiling, 1.6 * v) << v;
  }
}

// The two bounds are read as well as written, so the caller must start them at 0 and can pass
// several series in turn. The count of 2 leaves out the 8 in the third slot, so the maximum is 3.
// The second call lowers the minimum to -2 and keeps that 3.
TEST(FindValueRangeTest, WidensOverCallsAndKeepsZero) {
  double maximum = 0, minimum = 0;
  charts::FindValueRange(Values({3, 2, 8}), 2, maximum, minimum);
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(minimum, 0) << "the range always holds 0";
  charts::FindValueRange(Values({-2, 1}), 2, maximum, minimum);
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(minimum, -2);
}

class AxisTest : public ChartPage {};

TEST_F(AxisTest, GridValuesOfTheWorkedCases) {
  // Worked case 37 and -13: the top is 40 and seven steps lead up to it, so a step is 40/7 = 5.71.
  // The 8 values upward include zero, 3 more lie below it, and the lowest is -3 * 5.71 = -17.1.
  // With nothing above zero, up is 0 and zero is counted in down.
  const struct {
    const char* name;
    double maximum, minimum;
    int up, down, count, zeroIndex;
    std::vector<std::string> labels;
  } cases[] = {
      {"37, 10, 0",
       37,
       0,
       11,
       0,
       11,
       0,
       {"0.0", "4.0", "8.0", "12.0", "16.0", "20.0", "24.0", "28.0", "32.0", "36.0", "40.0"}},
      {"down to -37",
       0,
       -37,
       0,
       11,
       11,
       10,
       {"-40.0", "-36.0", "-32.0", "-28.0", "-24.0", "-20.0", "-16.0", "-12.0", "-8.0", "-4.0",
        "0.0"}},
      {"37 and -13",
       37,
       -13,
       8,
       3,
       11,
       3,
       {"-17.1", "-11.4", "-5.7", "0.0", "5.7", "11.4", "17.1", "22.9", "28.6", "34.3", "40.0"}},
      {"top 0.5",
       0.4,
       0,
       11,
       0,
       11,
       0,
       {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45", "0.50"}},
      {"top 1",
       0.9,
       0,
       11,
       0,
       11,
       0,
       {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
      {"twelve values",
       4,
       -1,
       9,
       3,
       12,
       3,
       {"-1.7", "-1.1", "-0.6", "0.0", "0.6", "1.1", "1.7", "2.3", "2.8", "3.4", "3.9", "4.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisScale axis = charts::ScaleForRange(c.maximum, c.minimum);
    EXPECT_EQ(axis.up, c.up);
    EXPECT_EQ(axis.down, c.down);
    EXPECT_EQ(axis.intervalCount, c.count);
    EXPECT_EQ(axis.zeroIndex, c.zeroIndex);
    std::vector<std::string> labels;
    // Labels are numbered from 1 but zeroIndex from 0, so the label of zero is number zeroIndex +
    // 1.
    for (int i = 1; i <= axis.intervalCount; ++i) labels.push_back(charts::AxisLabel(axis, i));
    EXPECT_EQ(labels, c.labels);
    // axisBase is the lowest grid value, and zeroIndex steps up from it must reach zero. The
    // tolerance is needed because a step such as 40/7 has no exact binary form.
    EXPECT_NEAR(axis.axisBase + axis.zeroIndex * axis.axisStep, 0, 1e-12);
    // The labelled axis spans half the height down to plotBottom, up to rounding.
    EXPECT_NEAR(axis.plotHeight, charts::PlotBottom() / 2, 1);
  }
}

// The top grid value decides, not the size of the step: below 1 it takes two decimals, from
// exactly 1 on one. A range from -0.4 to 0 has its top at 0 and gets one decimal.
TEST_F(AxisTest, DecimalsFollowTheTopGridValue) {
  EXPECT_EQ(charts::AxisDecimals(charts::ScaleForRange(0.4, 0)), 2) << "top 0.5";
  EXPECT_EQ(charts::AxisDecimals(charts::ScaleForRange(0.9, 0)), 1) << "top exactly 1";
  EXPECT_EQ(charts::AxisDecimals(charts::ScaleForRange(0, -0.4)), 1) << "top 0";
}

// The 11 grid values leave 10 gaps in 191 pixels, cut to a whole pitch of 19. The value scale is
// derived from that pitch, 19 / 5.714 = 3.325 pixels a unit, and zero lies three pitches above the
// bottom, at 383 - 57 = 326.
TEST_F(AxisTest, GeometryOnVgaForThirtySevenAndMinusThirteen) {
  const AxisScale axis = charts::ScaleForRange(37, -13);
  EXPECT_EQ(charts::PlotLeft(), 106);
  EXPECT_EQ(charts::PlotBottom(), 383);
  EXPECT_NEAR(axis.axisStep, 40.0 / 7, 1e-12);
  EXPECT_EQ(axis.plotHeight, 191);
  EXPECT_NEAR(axis.pixelsPerUnit, 19 / (40.0 / 7), 1e-12) << "values meet the grid lines";
  EXPECT_EQ(charts::GridPitch(axis), 19);
  EXPECT_EQ(charts::ZeroY(axis), 383 - 3 * 19);
}

TEST_F(AxisTest, AValueOnAGridValueMeetsItsLineOnEveryAdapter) {
  // The grid lines are a whole number of pixels apart: on CGA 7 pixels a step, where the
  // labelled axis spread evenly would give 7.9.
  for (const shelltest::Mode& mode :
       {shelltest::kVgaMode, shelltest::kEgaMode, shelltest::kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Open(mode);
    // Worked out after Open, because the pitch depends on the height of the page. The drawer must
    // arrive at this same scale from the bars' own values, the largest being 38.
    const AxisScale axis = charts::ScaleForRange(38, 0);  // grid 0, 4, ..., 40
    ASSERT_EQ(charts::AxisLabel(axis, 6), "20.0");
    // The value 20 is label 6, five steps of 4 above zero, so its line is five pitches above the
    // bottom.
    const int line = charts::PlotBottom() - 5 * charts::GridPitch(axis);
    platform::SetColour(7);
    charts::DrawBarChart(2, Values({38, 20}), Texts({"a", "b"}), "", "");
    // Bars are maxX / 20 wide and stand side by side, so one and a half widths from the left edge
    // is the middle of the second bar, away from its side outlines.
    const int x = charts::PlotLeft() + 3 * (screen::st.maxX / 20) / 2;
    EXPECT_EQ(platform::GetPixel(x, line), 0) << "the top of the bar of 20";
    // The pixel just above must not be black, so a bar one pixel too tall fails as well as one too
    // short.
    EXPECT_NE(platform::GetPixel(x, line - 1), 0);
  }
}

TEST_F(AxisTest, AllZeroGivesAFrameWithoutLabelsAndTheZeroLineOnTop) {
  // With no range there is no step to divide by: the count of 0 means no labels, and -1 says that
  // no grid value is zero. ZeroY then has to give the top of the frame instead of counting pitches
  // up from the bottom.
  const AxisScale axis = charts::ScaleForRange(0, 0);
  EXPECT_EQ(axis.intervalCount, 0);
  EXPECT_EQ(axis.zeroIndex, -1);
  const int bottom = charts::PlotBottom();
  EXPECT_EQ(charts::ZeroY(axis), bottom - bottom / 2);

  // Black is set on purpose: the area outside the frame must still come out light grey, so the
  // background may not depend on the current colour.
  platform::SetColour(0);
  charts::DrawBarChart(3, Values({0, 0, 0}), Texts({"a", "b", "c"}), "", "");
  // The frame from the zero line down to plotBottom, dark grey inside, no label to its left.
  const int left = charts::PlotLeft();
  EXPECT_EQ(platform::GetPixel(left + 10, bottom - bottom / 2), 0) << "zero line on top";
  EXPECT_EQ(platform::GetPixel(left + 10, bottom - bottom / 2 - 2), 7);
  EXPECT_EQ(platform::GetPixel(left + 10, bottom - 5), 8);
  for (int y = screen::st.maxY / 4 + 2; y < screen::st.maxY; ++y) {
    // ASSERT stops at the first stray pixel, where EXPECT would report each pixel of a label.
    for (int x = 60; x < left; ++x) ASSERT_EQ(platform::GetPixel(x, y), 7) << x << "," << y;
  }
}

TEST(PieCutTest, SlicesAnglesSharesAndLabelSides) {
  using platform::kBottomText, platform::kCentreText, platform::kCentreTextV, platform::kLeftText,
      platform::kRightText, platform::kTopText;
  // Sweeps are rounded to whole degrees, each slice starts where the last one ended, and mid is
  // start plus half the sweep, cut to a whole number: 181 + 180 / 2 = 271. The label's alignment
  // follows mid so that the text grows away from the pie: at 45 degrees it is left and bottom
  // aligned and runs right and up.
  const struct {
    const char* name;
    std::vector<double> values;
    std::vector<charts::PieCut> cuts;  // sweep, start, end, mid, justification, share
  } cases[] = {
      {"1, 1, 2",
       {1, 1, 2},
       {{90, 0, 90, 45, kLeftText, kBottomText, "25.0"},
        {90, 90, 180, 135, kRightText, kBottomText, "25.0"},
        {180, 180, 360, 270, kCentreText, kTopText, "50.0"}}},
      {"halves",
       {1, 1},
       {{180, 0, 180, 90, kCentreText, kBottomText, "50.0"},
        {180, 180, 360, 270, kCentreText, kTopText, "50.0"}}},
      {"whole", {4}, {{360, 0, 360, 180, kRightText, kCentreTextV, "100.0"}}},
      {"3, 1",
       {3, 1},
       {{270, 0, 270, 135, kRightText, kBottomText, "75.0"},
        {90, 270, 360, 315, kLeftText, kTopText, "25.0"}}},
      {"1, 3",
       {1, 3},
       {{90, 0, 90, 45, kLeftText, kBottomText, "25.0"},
        {270, 90, 360, 225, kRightText, kTopText, "75.0"}}},
      // 180.5 and 179.5 degrees round to 181 and 180: the second slice is cut at 360.
      {"past 360",
       {180.5, 179.5},
       {{181, 0, 181, 90, kCentreText, kBottomText, "50.1"},
        {180, 180, 360, 271, kLeftText, kTopText, "49.9"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartValues values{};
    // The list counts from 0, the chart values from 1.
    for (size_t i = 0; i < c.values.size(); ++i) values[static_cast<long>(i) + 1] = c.values[i];
    const int n = static_cast<int>(c.values.size());
    // Shares are parts of the sum, so PieHasShares is asked before CutPie, in the order a caller
    // needs.
    ASSERT_TRUE(charts::PieHasShares(n, values));
    const std::vector<charts::PieCut> cuts = charts::CutPie(n, values);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(cuts.size(), c.cuts.size());
    for (size_t i = 0; i < cuts.size(); ++i) {
      EXPECT_EQ(cuts[i].sweep, c.cuts[i].sweep) << i;
      EXPECT_EQ(cuts[i].start, c.cuts[i].start) << i;
      EXPECT_EQ(cuts[i].end, c.cuts[i].end) << i;
      EXPECT_EQ(cuts[i].mid, c.cuts[i].mid) << i;
      EXPECT_EQ(cuts[i].horizontal, c.cuts[i].horizontal) << i;
      EXPECT_EQ(cuts[i].vertical, c.cuts[i].vertical) << i;
      EXPECT_EQ(cuts[i].percent, c.cuts[i].percent) << i;
    }
  }
}

// The sum decides, not the single values: 5 and -5 cancel to 0 and give no pie, while 0 and 2 do.
TEST(PieCutTest, NoSharesWithoutAPositiveSum) {
  EXPECT_FALSE(charts::PieHasShares(3, Values({0, 0, 0})));
  EXPECT_FALSE(charts::PieHasShares(2, Values({5, -5})));
  EXPECT_FALSE(charts::PieHasShares(2, Values({-1, -2})));
  EXPECT_TRUE(charts::PieHasShares(2, Values({0, 2})));
  EXPECT_FALSE(charts::PieHasShares(1, Values({0, 7}))) << "only the first n values count";
}

class DrawerTest : public ChartPage {};

TEST_F(DrawerTest, ZeroSumPieDrawsOnlyTheBackgroundAndTheTitle) {
  platform::SetColour(7);
  charts::DrawPieChart(3, Values({0, 0, 0}), Texts({"a", "b", "c"}), "Nobody");
  // Collecting palette indices shows any slice fill at once. Black lines would pass unseen, as the
  // title is black too, so the pixel where the pie would stand is checked separately.
  std::set<int> colours;
  for (int y = screen::st.maxY / 4 + 1; y <= screen::st.maxY; ++y) {
    for (int x = 0; x <= screen::st.maxX; ++x) colours.insert(platform::GetPixel(x, y));
  }
  EXPECT_EQ(colours, (std::set<int>{0, 7})) << "grey background and the black title";
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 2, 2 * screen::st.maxY / 3), 7) << "no pie";
}

TEST_F(DrawerTest, BarsStandOnTheZeroLineAndNegativeOnesHangBelowIt) {
  platform::SetColour(7);
  charts::DrawBarChart(3, Values({37, -13, 0}), Texts({"up", "down", "none"}), "kg", "Bars");
  // The same scale the drawer finds from these values; the zero bar does not change the range.
  const AxisScale axis = charts::ScaleForRange(37, -13);
  const int zeroY = charts::ZeroY(axis);
  const int left = charts::PlotLeft();
  const int b = screen::st.maxX / 20;
  // Heights are rounded to the nearest pixel: 37 * 3.325 gives 123 and 13 * 3.325 gives 43.
  const int up = static_cast<int>(std::lround(37 * axis.pixelsPerUnit));
  const int down = static_cast<int>(std::lround(13 * axis.pixelsPerUnit));
  // Bar 1 solid blue from the zero line up, outlined in black.
  EXPECT_EQ(platform::GetPixel(left + b / 2, zeroY - up), 0);
  // Samples lie two or three pixels off the edges, to miss the one-pixel outline: blue is the
  // fill, 8 the dark grey of the plot.
  EXPECT_EQ(platform::GetPixel(left + b / 2, zeroY - up + 3), 1);
  EXPECT_EQ(platform::GetPixel(left + b / 2, zeroY - up - 2), 8);
  // Bar 2 from the zero line down.
  EXPECT_EQ(platform::GetPixel(left + b + b / 2, zeroY + down), 0);
  EXPECT_EQ(platform::GetPixel(left + b + b / 2, zeroY + down + 2), 8);
  EXPECT_EQ(platform::GetPixel(left + b + b / 2, zeroY - 2), 8);
  // Bar 3 is a line on the zero line.
  EXPECT_EQ(platform::GetPixel(left + 2 * b + b / 2, zeroY), 0);
  EXPECT_EQ(platform::GetPixel(left + 2 * b + b / 2, zeroY - 2), 8);
  EXPECT_EQ(platform::GetPixel(left + 2 * b + b / 2, zeroY + 2), 8);
  // Left for the next text: the background colour and the 8x8 font at size 1.
  EXPECT_EQ(platform::GetColour(), 7);
  EXPECT_EQ(platform::TextWidth("AB"), 16);
  EXPECT_EQ(platform::TextHeight("AB"), 8);
}

TEST_F(DrawerTest, SeventhSeriesHasItsLegendTextButNoMarker) {
  SeriesValues data{};
  ChartTexts names{};
  for (int s = 1; s <= 7; ++s) {
    names[s] = "series " + std::to_string(s);
    // Series s runs from 10s + 1 to 10s + 4, so the lines never meet.
    for (int j = 1; j <= 4; ++j) data[s][j] = 10 * s + j;
  }
  platform::SetColour(7);
  charts::DrawLineChart(7, 4, data, Texts({"1991", "1992", "1993", "1994"}), names, "", "");
  const int legendX = charts::PlotLeft() + screen::st.maxX / 2;
  // Each legend row is placed by integer division; with maxY 479, row 1 is at 191 + 19 = 210 and
  // row 7 at 191 + 134 = 325.
  auto legendY = [](int s) { return 2 * screen::st.maxY / 5 + (s * screen::st.maxY) / 25; };
  // Three pixels diagonally from the centre hits both an arm of the cross and a corner of the
  // square. These checks prove that the legend positions are right before series 7 is found blank
  // there.
  EXPECT_EQ(platform::GetPixel(legendX + 3, legendY(1) + 3), 0) << "the cross of series 1";
  EXPECT_EQ(platform::GetPixel(legendX + 3, legendY(5) + 3), 0) << "the square of series 5";
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      ASSERT_EQ(platform::GetPixel(legendX + dx, legendY(7) + dy), 7) << dx << "," << dy;
    }
  }
  bool text = false;
  // The name starts maxX / 40 right of the marker; one black pixel along the row's middle is
  // enough to show it.
  for (int x = legendX + screen::st.maxX / 40; x < legendX + screen::st.maxX / 40 + 60; ++x) {
    text = text || platform::GetPixel(x, legendY(7)) == 0;
  }
  EXPECT_TRUE(text) << "the name of series 7";
  EXPECT_EQ(platform::GetColour(), 7);
}

TEST_F(DrawerTest, CountsOutsideOneToTenAreRangeErrors) {
  const ChartValues values{};
  const ChartTexts texts{};
  const SeriesValues data{};
  // Runs a drawer and turns the outcome into a number: the code of the runtime error, or 0 when it
  // returns normally.
  auto code = [](auto draw) {
    try {
      draw();
    } catch (const platform::RuntimeError& error) {
      return error.code;
    }
    return 0;
  };
  EXPECT_EQ(code([&] { charts::DrawBarChart(0, values, texts, "", ""); }), 201);
  EXPECT_EQ(code([&] { charts::DrawBarChart(11, values, texts, "", ""); }), 201);
  // The first argument counts series and the second points, and each is checked: here one series
  // without points, below eleven series with two.
  EXPECT_EQ(code([&] { charts::DrawLineChart(1, 0, data, texts, texts, "", ""); }), 201);
  EXPECT_EQ(code([&] { charts::DrawLineChart(11, 2, data, texts, texts, "", ""); }), 201);
  EXPECT_EQ(code([&] { charts::DrawPieChart(0, values, texts, ""); }), 201);
  // Ten is still allowed, so the limit itself must not raise the error.
  EXPECT_EQ(code([&] { charts::DrawBarChart(10, values, texts, "", ""); }), 0);
}

// EGA and CGA pixels are taller than wide, so a round shape needs fewer rows than columns there.
// Fractions are cut, and a negative height mirrors the positive one.
TEST_F(DrawerTest, AspectHeightFollowsTheAdapter) {
  EXPECT_EQ(charts::AspectHeight(100), 100);
  Open(shelltest::kEgaMode);
  EXPECT_EQ(charts::AspectHeight(100), 72);
  EXPECT_EQ(charts::AspectHeight(-100), -72);
  Open(shelltest::kCgaMode);
  EXPECT_EQ(charts::AspectHeight(100), 41);
}

// ---- Golden pictures ----

class GoldenChart : public ChartPage, public ::testing::WithParamInterface<shelltest::Mode> {
 protected:
  // Replaces the VGA opening of ChartPage with the adapter under test; TearDown is inherited.
  // IsEgaVga is asked only once the mode is open.
  void SetUp() override {
    Open(GetParam());
    // The colour a screen leaves before a chart: the menus' text colour.
    platform::SetColour(screen::IsEgaVga() ? 7 : 1);
  }
  // Adds the adapter's name in lower case, so each one has its own picture. The cast to unsigned
  // char is needed because tolower is undefined for negative values.
  std::string Name(const std::string& what) const {
    std::string mode = GetParam().name;
    for (char& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return what + "_" + mode;
  }
};

TEST_P(GoldenChart, BarChartWithANegativeBar) {
  charts::DrawBarChart(5, Values({37, -13, 0, 20.5, 4}),
                       Texts({"North maize", "Delta maize", "City maize", "North cotton", "Other"}),
                       "Thousand tonnes", "Production 1996");
  ExpectChartMatches(Name("bar_negative"));
}

TEST_P(GoldenChart, LineChartOfSevenSeries) {
  SeriesValues data{};
  ChartTexts names{};
  for (int s = 1; s <= 7; ++s) {
    names[s] = "Series " + std::to_string(s);
    // Series 1 runs between -3 and -1 and series 7 between 27 and 41, so the picture also covers
    // an axis with values below zero.
    for (int j = 1; j <= 6; ++j) data[s][j] = 5 * s + (j % 3) * s - 8;
  }
  charts::DrawLineChart(7, 6, data, Texts({"1991", "1992", "1993", "1994", "1995", "1996"}), names,
                        "Kora per kg", "Seven series");
  ExpectChartMatches(Name("line_seven"));
}

TEST_P(GoldenChart, PieOfThreeSlices) {
  charts::DrawPieChart(3, Values({1, 1, 2}), Texts({"North", "Delta", "City"}), "Population 1996");
  ExpectChartMatches(Name("pie_three"));
}

TEST_P(GoldenChart, TheSixMarkers) {
  platform::SetColour(15);
  // Centres are 12 pixels apart, from 10 for kind 0 to 94 for kind 7, which the 106 pixel wide
  // rectangle takes in.
  for (int kind = 0; kind <= 7; ++kind) charts::DrawMarker(kind, 10 + 12 * kind, 8);
  golden::ExpectPageMatches(Name("markers"), 0, 0, 106, 16);
  // Kinds 0 and 7 draw nothing.
  for (int dy = -5; dy <= 5; ++dy) {
    // Five pixels either way stays clear of the neighbouring markers, whose centres are 12 away.
    for (int dx = -5; dx <= 5; ++dx) {
      EXPECT_EQ(platform::GetPixel(10 + dx, 8 + dy), 0);
      EXPECT_EQ(platform::GetPixel(94 + dx, 8 + dy), 0);
    }
  }
}

// Each golden test runs once per adapter and needs a picture for each, so a mode added here fails
// until its pictures are accepted. The mode's name becomes part of the test's name and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Adapters, GoldenChart,
                         ::testing::Values(shelltest::kVgaMode, shelltest::kEgaMode,
                                           shelltest::kCgaMode),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
