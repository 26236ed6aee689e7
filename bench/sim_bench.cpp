// The batch runner's speed: years played as korandel-sim plays them with --buy all and
// --tables-csv, in runs of 150 years from the start of the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "batch/sim_run.h"
#include "dynamics/solver.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "rules/statistics_requests.h"
#include "screen/screen.h"
#include "shell/menu.h"
#include "shell/state.h"
#include "storage/history.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kYearsPerRun = 150;

// The start of a korandel-sim run in the current directory: a fresh program state, then the
// game's start on an unseen page (histout.bin begins empty).
void StartRun() {
  platform::headless::Reset();
  platform::ResetKeyboard();
  screen::Reset();
  shell::ResetShellState();
  batch::StartGame();
}

// Goal: one played year at most 15 us, so that `korandel-sim --years 150 --buy all
// --tables-csv t.csv` plays at least 30 thousand years a second on one core. A year is what
// korandel-sim does for it: every statistics group requested in the settings grids, the
// status quo's decisions (lowered to the stock left, as --fit-stock does, so that every run
// lasts its 150 years), both stages with both publication passes, the new table rows kept,
// the record encoded and appended to histout.bin, AdvanceYear. Each run plays 150 years from
// the start, as the command does; the start of each run is not timed.
void BM_PlayedYear(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  std::vector<int> all;
  for (int group = 1; group <= 13; ++group) all.push_back(group);
  std::vector<std::pair<int, std::string>> rows;
  batch::YearDecisions statusQuo;
  int played = kYearsPerRun;
  double solverIterations = 0;
  for (auto _ : state) {
    if (played == kYearsPerRun) {
      state.PauseTiming();
      storage::CloseHistoryFiles();
      StartRun();
      rows.clear();
      batch::CollectAllRows(rows);
      played = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rules::BuyStatistics(all));
    if (played > 0) statusQuo = batch::DecisionsOfLastYear();
    const batch::YearReport report =
        batch::PlayYear(played > 0 ? &statusQuo : nullptr, &rows, /*fitToStock=*/true);
    if (report.outcome != batch::YearOutcome::kPlayed) {
      state.SkipWithError("a status-quo year was not played");
      break;
    }
    solverIterations += dynamics::st.iterations;
    ++played;
  }
  state.counters["years_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["solver_iterations_per_year"] =
      solverIterations /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  storage::CloseHistoryFiles();
}
BENCHMARK(BM_PlayedYear)->Unit(benchmark::kMicrosecond);

}  // namespace
