// Saved runs of the shipped economy after 30 played years, on the disk of the game directory:
// a save with its flushes to the disk (goal: at most 5 ms), a load with the check of both files
// and the rebuilt histout.bin (at most 5 ms), and the listing of a run directory holding 50
// runs (at most 1 ms). They take the batch runner's path, which is the game's save and load
// without the drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "batch/sim_run.h"
#include "platform/files.h"
#include "rules/run.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

// A game directory with the shipped data and 30 status-quo years played; false when the data
// is not there.
bool StartThirtyYears(benchmark::State& state) {
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return false;
  }
  batch::StartGame();
  for (int y = 0; y < 30; ++y) {
    if (batch::PlayYear(nullptr).outcome != batch::YearOutcome::kPlayed) {
      state.SkipWithError("a status-quo year was not played");
      return false;
    }
  }
  return true;
}

void RemoveRunDirectory() {
  const std::string directory = storage::RunDirectory();
  for (const std::string& f : platform::FindFiles(directory, "*")) {
    platform::RemoveFile(platform::JoinPath(directory, f));
  }
  rmdir(directory.c_str());
}

void BM_SaveRun30Years(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!StartThirtyYears(state)) return;
  for (auto _ : state) {
    if (!rules::SaveRun("bench").done) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["record_file_bytes"] =
      static_cast<double>(platform::FileLength(storage::SavedRunPath("bench", ".bin")));
  storage::CloseHistoryFiles();
  RemoveRunDirectory();
}
BENCHMARK(BM_SaveRun30Years)->Unit(benchmark::kMillisecond);

void BM_LoadRun30Years(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!StartThirtyYears(state)) return;
  if (!rules::SaveRun("bench").done) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    if (!rules::LoadRun("bench").done) {
      state.SkipWithError("the load failed");
      break;
    }
  }
  storage::CloseHistoryFiles();
  RemoveRunDirectory();
}
BENCHMARK(BM_LoadRun30Years)->Unit(benchmark::kMillisecond);

void BM_ListFiftySavedRuns(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!StartThirtyYears(state)) return;
  if (!rules::SaveRun("run00").done) {
    state.SkipWithError("the save failed");
    return;
  }
  for (int i = 1; i < 50; ++i) {
    const std::string name = "run" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    platform::CopyFile(storage::SavedRunPath("run00", ".dmp"), storage::SavedRunPath(name, ".dmp"));
    platform::CopyFile(storage::SavedRunPath("run00", ".bin"), storage::SavedRunPath(name, ".bin"));
  }
  int count = 0;
  for (auto _ : state) {
    storage::ListSavedRuns(count);
    benchmark::DoNotOptimize(count);
  }
  if (count != 50) state.SkipWithError("the listing did not find the 50 runs");
  storage::CloseHistoryFiles();
  RemoveRunDirectory();
}
BENCHMARK(BM_ListFiftySavedRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
