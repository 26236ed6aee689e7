// Charts and the results screen. Goals: each chart of the largest inputs (ten bars; ten series
// of ten points; ten slices) drawn on a VGA page in at most 1 ms; opening the results screen
// (menu 2.2: the group list drawn, the cursor on it, Esc) in at most 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "charts/chart_kinds.h"
#include "charts/table_charts.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/game.h"
#include "shell/menu.h"
#include "shell/results.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "statistics/chart_store.h"
#include "statistics/tables.h"

namespace {

void OpenVga() {
  platform::headless::Reset();
  int16_t driver = platform::kVga;
  int16_t mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  screen::graphDriver = driver;
  screen::maxX = static_cast<int16_t>(platform::MaxX());
  screen::maxY = static_cast<int16_t>(platform::MaxY());
  platform::SetColour(7);
}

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

// The shipped texts and table headings in a scratch game directory, on a VGA page, with the
// grid text style the game fits at start-up.
bool StartResults() {
  const std::string source = std::string(KORANDEL_SOURCE_DIR) + "/data/";
  const std::string dir = "/tmp/korandel-charts-bench";
  platform::MakeDirectory(dir);
  for (const char* file : {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt"}) {
    if (!platform::FileExists(source + file)) return false;
    platform::CopyFile(source + file, dir + "/" + file);
  }
  if (chdir(dir.c_str()) != 0) return false;
  platform::ResetKeyboard();
  shell::ResetShellState();
  shell::ResetMenuState();
  shell::InitGraphics();
  platform::headless::Reset();
  screen::LoadTextResources();
  statistics::AllocateTableText();
  statistics::ReadTableHeads();
  for (auto& status : statistics::groupStatus) status = screen::HeadingText(42).view();
  shell::FitGridTextStyle();
  shell::menuLevel1 = 2;
  shell::menuLevel2 = 2;
  return true;
}

void BM_OpenResultsScreen(benchmark::State& state) {
  if (!StartResults()) {
    state.SkipWithError("the text files are not in data/ yet");
    return;
  }
  for (auto _ : state) {
    platform::headless::PushKeys("\x1b");
    shell::ResultsScreen();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_OpenResultsScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
