// The classroom's paths through korandel-sim: a 30-year debrief with every statistics group
// bought, and --seeds 1000 of 30 years on one core and on fifteen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/debrief_content.h"
#include "batch/debrief_csv.h"
#include "batch/debrief_html.h"
#include "batch/play.h"
#include "batch/run_log.h"
#include "batch/seed_bands.h"
#include "batch/seeds.h"
#include "batch/sim_run.h"
#include "platform/outputs.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<int> EveryGroup() {
  std::vector<int> groups;
  for (int g = 1; g <= 13; ++g) groups.push_back(g);
  return groups;
}

// Goal: at most 100 ms for the whole debrief of 30 years with every group bought: the game's
// start, the years played with the publications logged, the page and the CSV files written.
void BM_Debrief30Years(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  for (auto _ : state) {
    batch::StartGame();
    batch::RunLog log;
    batch::BeginRunLog(log);
    batch::Play play;
    play.plan.buy = EveryGroup();
    play.plan.years = 30;
    play.log = &log;
    play.quiet = true;
    std::string why;
    if (batch::PlayYears(play, why) != 0) {
      state.SkipWithError(why.c_str());
      break;
    }
    batch::DebriefInput input;
    input.run = &log;
    std::string error;
    bool written = platform::ReplaceFile("debrief.html", batch::DebriefHtml(input), error);
    for (const auto& [name, text] : batch::DebriefCsv(input)) {
      written = written && platform::ReplaceFile(name, text, error);
    }
    if (!written) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}
BENCHMARK(BM_Debrief30Years)->Unit(benchmark::kMillisecond);

// Goal: --seeds 1000 of 30 years (30,000 played years, the statistics of groups 1, 3 and 9
// bought) at most 2 s with one job, and at most a fifth of that with 15 jobs on 15 cores.
void BM_Seeds1000x30(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  batch::StartGame();
  batch::RunPlan plan;
  plan.buy = {1, 3, 9};
  plan.years = 30;
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::vector<batch::SeedRun> runs = batch::RunSeeds(plan, 1000, jobs);
    benchmark::DoNotOptimize(batch::BandsOf(runs, 2000, 30));
  }
  state.counters["years_per_second"] = benchmark::Counter(
      30000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Seeds1000x30)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
