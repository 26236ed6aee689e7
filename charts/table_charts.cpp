#include "charts/table_charts.h"

#include <string>
#include <string_view>

#include "dynamics/parameters.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/key.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"

namespace charts {

namespace {

constexpr int kTitleLength = 40;
constexpr char kEsc = 27;

// The time-series tables and the series they draw, each series a name list entry and an
// optional second one joined with a blank.
enum NameList { kNoName, kIndicator, kRegion, kGood };
struct NamePart {
  NameList list;
  int index;
};
struct SeriesName {
  NamePart first;
  NamePart second;
};
struct SeriesTable {
  int table;
  int count;
  SeriesName names[6];
};

constexpr NamePart I(int i) {
  return {kIndicator, i};
}
constexpr NamePart R(int i) {
  return {kRegion, i};
}
constexpr NamePart G(int i) {
  return {kGood, i};
}
constexpr NamePart kNone{kNoName, 0};

constexpr SeriesTable kSeriesTables[] = {
    {12, 4, {{I(2), R(0)}, {I(2), R(1)}, {I(3), R(0)}, {I(3), R(1)}}},
    {13, 5, {{I(1), R(0)}, {I(1), R(1)}, {I(1), R(2)}, {I(3), R(0)}, {I(3), R(1)}}},
    {14, 2, {{R(0), kNone}, {R(1), kNone}}},
    {15, 6, {{R(0), G(0)}, {R(1), G(0)}, {R(0), G(1)}, {R(1), G(1)}, {R(0), G(2)}, {R(1), G(2)}}},
    {16, 6, {{R(0), G(0)}, {R(1), G(0)}, {R(2), G(0)}, {R(0), G(1)}, {R(1), G(1)}, {R(2), G(1)}}},
    {19, 2, {{I(4), kNone}, {I(5), kNone}}},
    {20, 2, {{I(6), kNone}, {I(7), kNone}}},
    {21, 4, {{I(8), G(0)}, {I(8), G(1)}, {I(8), G(2)}, {I(8), I(9)}}},
    {22, 2, {{I(0), R(0)}, {I(0), R(1)}}},
};

const SeriesTable* SeriesTableOf(int t) {
  for (const SeriesTable& table : kSeriesTables) {
    if (table.table == t) return &table;
  }
  return nullptr;
}

std::string_view Name(NamePart part) {
  switch (part.list) {
    case kIndicator:
      return dynamics::st.indicatorNames[part.index];
    case kRegion:
      return dynamics::st.regionNames[part.index];
    case kGood:
      return dynamics::st.goodNames[part.index];
    case kNoName:
      break;
  }
  return {};
}

std::string JoinNames(const SeriesName& name) {
  std::string text(Name(name.first));
  if (name.second.list != kNoName) text.append(" ").append(Name(name.second));
  return text;
}

ChartText CutTitle(std::string_view title) {
  return ChartText(title.substr(0, kTitleLength));
}

void RequireStores() {
  if (!statistics::st.chartData || !statistics::st.seriesLabels) {
    platform::RaiseRangeError("chart store not allocated");
  }
}

ChartState LineChartOf(int t, const SeriesTable& table, TableChart& chart) {
  const int count = statistics::st.chartPointCount[t];
  if (count <= 1) return ChartState::kNoData;
  const int k = statistics::ChartStoreOfTable(t);
  const statistics::SeriesStore& store = statistics::st.chartData->series[k];
  const auto& labels = (*statistics::st.seriesLabels)[k];
  chart.kind = ChartKind::kLine;
  chart.count = table.count;
  chart.points = count;
  for (int j = 1; j <= count; ++j) {
    const int slot = 10 - count + j;
    chart.pointLabels[j] = labels[slot].view();
    for (int s = 1; s <= table.count; ++s) chart.data[s][j] = store[s][slot];
  }
  for (int s = 1; s <= table.count; ++s) chart.labels[s] = JoinNames(table.names[s - 1]);
  chart.axisTitle = statistics::st.tableUnit[t].view();
  chart.title = CutTitle(statistics::st.tableTitle[t]);
  return ChartState::kReady;
}

// The bar or pie of a snapshot table: `first`..`last` of its store, labelled by `label(i)`.
template <class Label>
void FillSnapshot(const statistics::SnapshotStore& store, int first, int last, Label label,
                  TableChart& chart) {
  chart.count = last - first + 1;
  for (int i = 1; i <= chart.count; ++i) {
    chart.values[i] = store[first + i - 1];
    chart.labels[i] = label(i);
  }
}

// The title of table 10's pie (heading record 370).
constexpr int kRuralPopulationHeading = 370;

ChartState SnapshotChartOf(int t, bool pie, TableChart& chart) {
  // Table 11 draws from table 10's store.
  const int storeTable = t == 11 ? 10 : t;
  const statistics::SnapshotStore& store =
      statistics::st.chartData->snapshot[statistics::ChartStoreOfTable(storeTable)];
  if (store[1] == 0) return ChartState::kNoData;
  const int family = statistics::SnapshotFamilyOfTable(storeTable);
  chart.title = CutTitle(std::string(statistics::st.tableTitle[t].view()) + " " +
                         std::string(statistics::st.snapshotLabel[family].view()));
  chart.axisTitle = statistics::st.tableUnit[t].view();
  auto group = [](int first) {
    return [first](int i) { return ChartText(dynamics::st.groupNames[first + i - 1]); };
  };
  auto region = [](int i) { return ChartText(dynamics::st.regionNames[i - 1]); };
  // Tables 0 to 4: the three producing groups for each of the three goods.
  auto producer = [](int i) {
    static constexpr int kGroups[3] = {1, 3, 2};
    return ChartText(std::string(dynamics::st.groupNames[kGroups[(i - 1) % 3]].view()) + " " +
                     std::string(dynamics::st.goodNames[(i - 1) / 3].view()));
  };
  chart.kind = ChartKind::kBar;
  if (t <= 4) {
    FillSnapshot(store, 1, 9, producer, chart);
    if (t == 4) chart.values[6] = 0;
  } else if (t <= 7) {
    FillSnapshot(store, 1, 8, group(0), chart);
  } else if (t == 10 && !pie) {
    FillSnapshot(store, 1, 8, group(0), chart);
  } else if (t == 10) {
    // The pie shares out the rural groups only: titled for what it shows, not the table.
    chart.kind = ChartKind::kPie;
    chart.title = CutTitle(std::string(screen::HeadingText(kRuralPopulationHeading).view()) + " " +
                           std::string(statistics::st.snapshotLabel[family].view()));
    FillSnapshot(store, 1, 5, group(0), chart);
  } else if (t == 11) {
    chart.kind = ChartKind::kPie;
    FillSnapshot(store, 6, 8, group(5), chart);
  } else {
    FillSnapshot(store, 1, 3, region, chart);
  }
  if (chart.kind == ChartKind::kPie && !PieHasShares(chart.count, chart.values)) {
    return ChartState::kNoShares;
  }
  return ChartState::kReady;
}

int ChartAreaTop() {
  return screen::st.maxY / 4 + 1;
}

// The chart covered the help and the status line, or the clearing did: both must be drawn
// again when they are next shown.
void ForgetBottomLines() {
  screen::st.lastHelpIndex = 0;
  screen::st.lastStatusIndex = 0;
}

void ClearChartArea() {
  screen::ClearArea(0, screen::st.maxX, ChartAreaTop(), screen::st.maxY);
  ForgetBottomLines();
}

// The status line under a chart, at the small size of the stroked font it is drawn in.
void ShowChartStatusLine() {
  if (screen::IsColourAdapter()) platform::SetUserCharSize(2, 5, 2, 5);
  screen::ShowStatusLine(2, 1, 0);
}

// A message box at the place of the no-chart box: heading and help record (3, 1, 0, row).
void ShowMessageBox(int row) {
  const screen::Box box = ChartMessageBox();
  const bool egaVga = screen::IsEgaVga();
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, egaVga ? 4 : 1, true);
  platform::SetColour(egaVga ? 7 : 0);
  screen::DrawHeading(3, 1, 0, row);
  platform::SetColour(egaVga ? 7 : 1);
  screen::ShowHelpLine(3, 1, 0, row);
  screen::ShowStatusLine(2, 1, 0);
  screen::ReadWholeKey({"chart"});
}

}  // namespace

screen::Box ChartMessageBox() {
  const int w = screen::st.maxX / 5;
  const int h = screen::st.maxY / 15;
  const int x = screen::st.maxX / 2;
  const int y = 2 * screen::st.maxY / 3 - h;
  return {x, x + w, y, y + h};
}

ChartState ChartOfTable(int t, bool pie, TableChart& chart) {
  platform::CheckRange(t, 0, 22, "table number");
  chart = TableChart{};
  if (t == 8 || t == 9) return ChartState::kNoChart;
  RequireStores();
  if (const SeriesTable* table = SeriesTableOf(t)) return LineChartOf(t, *table, chart);
  return SnapshotChartOf(t, pie, chart);
}

void DrawTableChart(const TableChart& chart) {
  switch (chart.kind) {
    case ChartKind::kLine:
      DrawLineChart(chart.count, chart.points, chart.data, chart.pointLabels, chart.labels,
                    chart.axisTitle, chart.title);
      break;
    case ChartKind::kBar:
      DrawBarChart(chart.count, chart.values, chart.labels, chart.axisTitle, chart.title);
      break;
    case ChartKind::kPie:
      DrawPieChart(chart.count, chart.values, chart.labels, chart.title);
      break;
    case ChartKind::kNone:
      break;
  }
}

namespace {

// The chart drawn on the page for a picture of its area, in the colour the results screen
// leaves before a chart (the menus' text colour); nothing is drawn unless it is kReady.
ChartState DrawChartForPicture(int t, bool pie) {
  TableChart chart;
  const ChartState state = ChartOfTable(t, pie, chart);
  if (state != ChartState::kReady) return state;
  platform::SetColour(screen::IsEgaVga() ? 7 : 1);
  DrawTableChart(chart);
  return state;
}

}  // namespace

ChartState WriteTableChartPng(int t, bool pie, const std::string& path, bool& written) {
  written = false;
  const ChartState state = DrawChartForPicture(t, pie);
  if (state != ChartState::kReady) return state;
  const int top = ChartAreaTop();
  written =
      platform::WritePageAreaPng(path, 0, top, screen::st.maxX + 1, screen::st.maxY + 1 - top);
  return state;
}

ChartState TableChartPng(int t, bool pie, std::vector<uint8_t>& png) {
  png.clear();
  const ChartState state = DrawChartForPicture(t, pie);
  if (state != ChartState::kReady) return state;
  const int top = ChartAreaTop();
  png = platform::PageAreaPng(0, top, screen::st.maxX + 1, screen::st.maxY + 1 - top);
  return state;
}

void ShowTableChart(int t) {
  TableChart chart;
  switch (ChartOfTable(t, false, chart)) {
    case ChartState::kNoChart:
      ShowNoChartBox();
      return;
    case ChartState::kNoData:
      // A time series of one publication shows the empty chart area and waits; a snapshot
      // that was never published returns at once.
      if (SeriesTableOf(t) != nullptr) WaitAndClearChart();
      return;
    case ChartState::kNoShares:
      ShowNoSharesBox();
      return;
    case ChartState::kReady:
      break;
  }
  DrawTableChart(chart);
  if (t != 10) {
    WaitAndClearChart();
    return;
  }
  // Table 10: the bar chart, then its pie unless the key is Esc.
  ForgetBottomLines();
  ShowChartStatusLine();
  if (const char key = screen::ReadWholeKey({"chart"}); key == kEsc || key == platform::kCloseKey) {
    ClearChartArea();
    return;
  }
  if (ChartOfTable(10, true, chart) == ChartState::kNoShares) {
    ShowNoSharesBox();
    return;
  }
  DrawTableChart(chart);
  WaitAndClearChart();
}

void ShowNoChartBox() {
  ShowMessageBox(1);
}

void ShowNoSharesBox() {
  ShowMessageBox(2);
  ClearChartArea();
}

void WaitAndClearChart() {
  ForgetBottomLines();
  ShowChartStatusLine();
  screen::ReadWholeKey({"chart"});
  ClearChartArea();
}

}  // namespace charts
