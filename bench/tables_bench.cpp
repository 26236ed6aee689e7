// PublishTables with every statistics group available: both passes of a year (the target is
// 50 microseconds for the pass of every group bought).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "screen/text_resources.h"
#include "shell/state.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

// Leaves the state one year's publication reads: headings, lags, bought groups, five time slices
// and empty table stores.
void SetUpYear() {
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) return;
  // The text resources are loaded from the data directory, so it is made current just for that
  // call; the headings used for the marks below depend on it.
  if (chdir(KORANDEL_SOURCE_DIR "/data") != 0) return;
  screen::LoadTextResources();
  if (chdir(previous) != 0) return;
  model::Reset();
  dynamics::Reset();
  for (int s = 0; s < 13; ++s) dynamics::st.coefficients.groupLag[s] = static_cast<int16_t>(s % 3);
  shell::ResetShellState();
  model::st.gridText.emplace();
  model::st.markA = " " + std::string(screen::HeadingText(36).view()) + " ";
  model::st.markB = " " + std::string(screen::HeadingText(37).view()) + " ";
  // Groups 1 to 7 take rows 2 to 8 of page 1, groups 8 to 13 rows 2 to 7 of page 2: n = 8 gives
  // page 2, row 2.
  for (int n = 1; n <= 13; ++n) {
    model::GridCell(2, n < 8 ? 1 : 2, 3, n < 8 ? n + 1 : n - 6) = model::st.markB.view();
  }
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::st.state[l]);
    // Repeatable values that differ between slices: i = 1 gives 47 in slice 0 and 36 in slice -1.
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 10.0 + (i * 37 + l * 11) % 997;
  }
  statistics::AllocateChartStore();
  statistics::AllocateTableText();
  statistics::ResetChartStore();
  statistics::ClearTableLines();
  statistics::ResetTableSelection();
  model::st.yearLabelShown = "1990";
  dynamics::st.randomSeed = 12345;
}

// Set-up runs once, untimed, so each iteration publishes over what the one before left.
void BM_PublishTables(benchmark::State& state) {
  SetUpYear();
  const int stage = static_cast<int>(state.range(0));
  for (auto _ : state) {
    statistics::PublishTables(stage);
    benchmark::DoNotOptimize(statistics::st.tableLines);
  }
  shell::ResetShellState();
}
BENCHMARK(BM_PublishTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
