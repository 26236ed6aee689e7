// Start-up of the economy: run options, parameters and the replay of the shipped base history
// into the state and the tables.
#include <benchmark/benchmark.h>

#include <string>

#include "dynamics/parameters.h"
#include "platform/files.h"
#include "storage/history.h"
#include "tests/storage/game_dir.h"
#include "tools/sim_run.h"

namespace {

// A game directory holding copies of the shipped data; false when the data is not all there.
bool PrepareShippedGame() {
  for (const char* name : {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt", "destin.txt",
                           "parmfile.txt", "histhis.bin"}) {
    const std::string from = platform::JoinPath(KORANDEL_SOURCE_DIR "/data", name);
    if (!platform::FileExists(from)) return false;
    platform::CopyFile(from, name);
  }
  return true;
}

void BM_StartUp(benchmark::State& state) {
  testing_support::GameDir dir;
  if (!PrepareShippedGame()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  sim::StartGame();
  for (auto _ : state) {
    dynamics::LoadRunOptions(false);
    benchmark::ClobberMemory();
  }
  storage::CloseHistoryFiles();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
