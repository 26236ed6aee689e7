// The chart of each results table: nine time series drawn as line charts over the years kept
// in the chart stores, eleven snapshots of the latest year drawn as bar charts (table 10 also
// as a pie, table 11 only as a pie), and tables 8 and 9, which have no chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/chart_kinds.h"
#include "screen/draw.h"

namespace charts {

enum class ChartKind { kNone, kLine, kBar, kPie };

// Why a table's chart can or cannot be drawn now.
enum class ChartState {
  kReady,     // drawn from the stores
  kNoChart,   // tables 8 and 9
  kNoData,    // a time series of at most one publication, or a snapshot whose value 1 is 0
  kNoShares,  // a pie whose values do not add up to a positive sum
};

// Everything one drawer is called with.
struct TableChart {
  ChartKind kind = ChartKind::kNone;
  int count = 0;   // bars, slices or series
  int points = 0;  // points of a line chart
  ChartValues values{};
  ChartTexts labels{};  // bar and slice labels, or the series names
  SeriesValues data{};
  ChartTexts pointLabels{};
  ChartText axisTitle;
  ChartText title;
};

// The chart of table t (0..22) from the chart stores, the table headings and the name lists.
// `pie` asks for table 10's second chart, the pie of groups 0 to 4. The chart is filled only
// when the state is kReady or kNoShares.
ChartState ChartOfTable(int t, bool pie, TableChart& chart);
// Calls the drawer of a chart that is kReady.
void DrawTableChart(const TableChart& chart);

// Draws the chart of table t (for table 10 with `pie`: its pie) onto the open page as the game
// draws it, without waiting, and writes the chart area (everything below a quarter of the page)
// as a PNG file. Gives the chart's state: nothing is drawn or written unless it is kReady;
// `written` tells whether the file could be written.
ChartState WriteTableChartPng(int t, bool pie, const std::string& path, bool& written);
// The same chart drawn, its area as the bytes of a PNG file in `png` (empty when the page
// holds no such area).
ChartState TableChartPng(int t, bool pie, std::vector<uint8_t>& png);

// The chart of table t, then the wait for a key and the chart area cleared; the box of a table
// without chart; nothing at all for a snapshot that was never published.
void ShowTableChart(int t);
// Where the box of tables 8 and 9 and the box of a pie without shares stand.
screen::Box ChartMessageBox();
// The box of tables 8 and 9, with its help line, and the wait for a key; the box stays.
void ShowNoChartBox();
// The box of a pie that has nothing to share, and the wait for a key; then the chart area is
// cleared.
void ShowNoSharesBox();
// The status line under a chart, one key, and the chart area cleared.
void WaitAndClearChart();

}  // namespace charts
