// One simulated year of the shipped economy: the supply step, then the market solver with its
// progress bar (drawn on a headless VGA page) and the year-end accounts.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "dynamics/decisions.h"
#include "dynamics/economy.h"
#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/state.h"
#include "storage/history.h"

namespace {

// Loads the shipped economy from a scratch copy of data/ and returns the state after the
// base history, to start every batch of years from.
struct ShippedStart {
  model::Slice slots[5];
  uint16_t year;
};

ShippedStart LoadShippedEconomy() {
  char home[4096];
  if (getcwd(home, sizeof home) == nullptr) home[0] = '\0';
  char pattern[] = "/tmp/korandel-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern) != nullptr ? pattern : ".";
  for (const char* name : {"parmfile.txt", "histhis.bin", "HEADFIL1.TXT", "HELPFIL1.TXT"}) {
    platform::CopyFile(std::string(KORANDEL_SOURCE_DIR) + "/data/" + name, dir + "/" + name);
  }
  if (chdir(dir.c_str()) != 0) return {};
  screen::LoadTextResources();
  dynamics::LoadParameters();
  dynamics::st.randomMode = "repeatable";
  storage::OpenHistoryFiles();
  storage::ReplayHistory(true, true);
  storage::CloseHistoryFiles();
  for (const std::string& name : platform::FindFiles(".", "*")) platform::RemoveFile(name);
  if (chdir(home) != 0) return {};
  rmdir(dir.c_str());
  ShippedStart start;
  for (int l = -4; l <= 0; ++l) start.slots[l + 4] = model::st.state[l];
  start.year = model::st.currentYear;
  return start;
}

// Argument 1: the progress bar is drawn on a headless VGA page, as in the game; argument 0:
// no page is open, which leaves the model's own share of the time.
void OneYear(benchmark::State& bench) {
  const bool page = bench.range(0) != 0;
  if (page) {
    int16_t driver = platform::kVga, mode = platform::kVgaHigh;
    platform::OpenGraph(driver, mode);
  }
  screen::st.maxX = static_cast<int16_t>(page ? platform::MaxX() : 639);
  screen::st.maxY = static_cast<int16_t>(page ? platform::MaxY() : 479);
  const ShippedStart start = LoadShippedEconomy();
  const dynamics::GridValues first = dynamics::DecisionsInState(1, 0);
  dynamics::GridValues second = dynamics::DecisionsInState(2, 0);
  int year = 0;
  int64_t steps = 0;
  for (auto _ : bench) {
    if (year % 30 == 0) {  // thirty years of status quo, then back to the end of the history
      bench.PauseTiming();
      for (int l = -4; l <= 0; ++l) model::st.state[l] = start.slots[l + 4];
      model::st.currentYear = start.year;
      bench.ResumeTiming();
    }
    dynamics::ApplyFirstStageDecisions(first);
    dynamics::SupplyStep(model::YearText(model::st.currentYear), false);
    dynamics::SetStockAvailable();
    dynamics::SettleStockRemainder(second);
    dynamics::ApplySecondStageDecisions(second);
    if (!dynamics::SolveYear()) {
      bench.SkipWithError("a status-quo year did not solve");
      break;
    }
    steps += dynamics::st.stepCount;
    ++model::st.currentYear;
    ++year;
  }
  bench.counters["steps/year"] = benchmark::Counter(static_cast<double>(steps) / (year ? year : 1));
  if (page) platform::CloseGraph();
}
BENCHMARK(OneYear)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
