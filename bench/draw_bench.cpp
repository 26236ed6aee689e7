// Boxes as every screen draws them: a full-screen DrawBox on a VGA page. The charts of the
// largest inputs (ten bars; ten series of ten points; ten slices), each at most 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "charts/chart_kinds.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "shell/state.h"

namespace {

void OpenVga() {
  platform::headless::Reset();
  int16_t driver = platform::kVga;
  int16_t mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  screen::st.graphDriver = driver;
  screen::st.maxX = static_cast<int16_t>(platform::MaxX());
  screen::st.maxY = static_cast<int16_t>(platform::MaxY());
}

void BM_FullScreenDrawBoxSolid(benchmark::State& state) {
  OpenVga();
  platform::SetColour(7);
  for (auto _ : state) {
    screen::DrawBox(0, screen::st.maxX, 0, screen::st.maxY, 1, false);
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_FullScreenDrawBoxSolid)->Unit(benchmark::kMicrosecond);

// The same rectangle outlined and filled with a pattern (the hatch), as charts fill bars.
void BM_FullScreenBoxPatterned(benchmark::State& state) {
  OpenVga();
  platform::SetColour(7);
  const int x2 = screen::st.maxX;
  const int y2 = screen::st.maxY;
  const platform::Point corners[5] = {{0, 0}, {x2, 0}, {x2, y2}, {0, y2}, {0, 0}};
  for (auto _ : state) {
    platform::DrawPolygon(5, corners);
    platform::SetFillStyle(7, 4);
    platform::FillPolygon(5, corners);
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_FullScreenBoxPatterned)->Unit(benchmark::kMicrosecond);

// Ten texts as long as the game's: group and good names, years.
charts::ChartTexts Labels(const char* stem) {
  charts::ChartTexts texts{};
  for (int i = 1; i <= 10; ++i) texts[i] = std::string(stem) + " " + std::to_string(i);
  return texts;
}

void BM_BarChartOfTenBars(benchmark::State& state) {
  OpenVga();
  charts::ChartValues values{};
  for (int i = 1; i <= 10; ++i) values[i] = 37.5 * i - 120;  // negative bars too
  const charts::ChartTexts labels = Labels("Delta farmers");
  for (auto _ : state) {
    charts::DrawBarChart(10, values, labels, "thousand tonnes", "Crop production 2031");
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_BarChartOfTenBars)->Unit(benchmark::kMicrosecond);

void BM_LineChartOfTenSeries(benchmark::State& state) {
  OpenVga();
  charts::SeriesValues data{};
  for (int s = 1; s <= 10; ++s) {
    for (int j = 1; j <= 10; ++j) data[s][j] = 10.0 * s + (j % 4) * 3.5 - 20;
  }
  const charts::ChartTexts years = Labels("20");
  const charts::ChartTexts names = Labels("Maize North");
  for (auto _ : state) {
    charts::DrawLineChart(10, 10, data, years, names, "kora per kg", "Market prices");
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_LineChartOfTenSeries)->Unit(benchmark::kMicrosecond);

void BM_PieChartOfTenSlices(benchmark::State& state) {
  OpenVga();
  charts::ChartValues values{};
  for (int i = 1; i <= 10; ++i) values[i] = 10 + 3 * i;
  const charts::ChartTexts labels = Labels("City workers");
  for (auto _ : state) {
    charts::DrawPieChart(10, values, labels, "Population 2031");
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_PieChartOfTenSlices)->Unit(benchmark::kMicrosecond);

}  // namespace
