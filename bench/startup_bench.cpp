// Start-up of the economy: run options, parameters and the replay of the shipped base history
// into the state and the tables.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/sim_run.h"
#include "dynamics/parameters.h"
#include "platform/files.h"
#include "storage/history.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

void BM_StartUp(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  batch::StartGame();
  for (auto _ : state) {
    storage::LoadRunOptions(false);
    benchmark::ClobberMemory();
  }
  storage::CloseHistoryFiles();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
