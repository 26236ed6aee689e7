// The batch runner's speed: status-quo years played on the shipped economy, histout.bin
// written as the game writes it, no state file.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/sim_run.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "platform/files.h"
#include "storage/history.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

// Every 30 years the run goes back to the state after start-up, with an empty histout.bin,
// so that the benchmark measures the economy the game ships with rather than a far future.
void BM_SimYears(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  batch::StartGame();
  const auto startState = model::state;
  const uint16_t startYear = model::currentYear;
  const auto startLabel = model::yearLabelShown;
  const uint32_t startSeed = dynamics::randomSeed;
  int played = 0;
  long years = 0;
  for (auto _ : state) {
    if (played == 30) {
      state.PauseTiming();
      model::state = startState;
      model::currentYear = startYear;
      model::yearLabelShown = startLabel;
      dynamics::randomSeed = startSeed;
      storage::OpenHistoryFiles();
      played = 0;
      state.ResumeTiming();
    }
    const batch::YearReport report = batch::PlayYear(nullptr);
    if (report.outcome != batch::YearOutcome::kPlayed) {
      state.SkipWithError("a status-quo year was not played");
      break;
    }
    ++played;
    ++years;
  }
  state.counters["years_per_second"] =
      benchmark::Counter(static_cast<double>(years), benchmark::Counter::kIsRate);
  storage::CloseHistoryFiles();
}
BENCHMARK(BM_SimYears)->Unit(benchmark::kMicrosecond);

}  // namespace
