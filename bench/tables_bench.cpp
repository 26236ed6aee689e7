// PublishTables with every statistics group available: both passes of a year (the target is
// 50 microseconds for the pass of every group bought).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/chart_store.h"
#include "model/state.h"
#include "model/tables.h"
#include "shell/state.h"
#include "shell/text_resources.h"

namespace {

void SetUpYear() {
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) return;
  if (chdir(KORANDEL_SOURCE_DIR "/data") != 0) return;
  shell::LoadTextResources();
  if (chdir(previous) != 0) return;
  model::ResetState();
  dynamics::ResetParameters();
  for (int s = 0; s < 13; ++s) dynamics::groupLag[s] = static_cast<int16_t>(s % 3);
  shell::ResetShellState();
  shell::gridText = new platform::Array<shell::GridBranch, 1, 2>{};
  shell::markA = " " + std::string(shell::HeadingText(36).view()) + " ";
  shell::markB = " " + std::string(shell::HeadingText(37).view()) + " ";
  for (int n = 1; n <= 13; ++n) {
    shell::GridCell(2, n < 8 ? 1 : 2, 3, n < 8 ? n + 1 : n - 6) = shell::markB.view();
  }
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::state[l]);
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 10.0 + (i * 37 + l * 11) % 997;
  }
  model::AllocateChartStore();
  model::AllocateTableText();
  model::ResetChartStore();
  model::ClearTableLines();
  model::ResetTableSelection();
  model::yearLabelShown = "1990";
  dynamics::randomSeed = 12345;
}

void BM_PublishTables(benchmark::State& state) {
  SetUpYear();
  const int stage = static_cast<int>(state.range(0));
  for (auto _ : state) {
    model::PublishTables(stage);
    benchmark::DoNotOptimize(model::tableLines);
  }
  shell::ResetShellState();
}
BENCHMARK(BM_PublishTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
