// The game directory of the saved-run fuzz targets: the shipped data, the stores a load fills,
// histout.bin open, and a sound saved run "fz" in runs/ whose one file the input replaces.
// A refused load must change nothing; what the load changes is taken as bytes to compare.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/run_dump.h"
#include "storage/saved_runs.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline std::vector<uint8_t>& SoundDump() {
  static std::vector<uint8_t> dump;
  return dump;
}
inline std::vector<uint8_t>& SoundRecords() {
  static std::vector<uint8_t> records;
  return records;
}

// Inside the game directory (a GameDirectory alive): the first time, the stores and "fz".
inline void PrepareSavedRun() {
  if (!SoundDump().empty()) return;
  screen::LoadTextResources();
  statistics::AllocateChartStore();
  statistics::AllocateTableText();
  statistics::ResetChartStore();
  statistics::ClearTableLines();
  model::st.gridText.emplace();
  model::st.blockYear = 1;
  dynamics::st.saveDirectory = "runs";
  platform::MakeDirectory("runs");
  storage::OpenHistoryFiles();
  storage::ReplayHistory(true, false);
  storage::AppendYearRecord();
  if (!storage::SaveRun("fz").done) std::abort();
  SoundDump() = platform::ReadBinaryFile("runs/fz.dmp");
  SoundRecords() = platform::ReadBinaryFile("runs/fz.bin");
}

// What a load may change: the results side, the state and histout.bin.
inline std::vector<uint8_t> LoadableBytes() {
  std::vector<uint8_t> all(storage::kRunDumpSize);
  storage::PackRunDump(all.data());
  for (int slot = -4; slot <= 0; ++slot) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(model::Reals(model::st.state[slot]));
    all.insert(all.end(), bytes, bytes + model::kRealsPerSlice * sizeof(double));
  }
  storage::YearRecord record{};
  storage::PackYearRecordInto(record);
  all.insert(all.end(), record.begin(), record.end());
  const std::vector<uint8_t> history = platform::ReadBinaryFile(storage::kRunHistoryFile);
  all.insert(all.end(), history.begin(), history.end());
  return all;
}

// Loads "fz" from the given dump and records; a refusal must give a reason and change nothing.
inline void LoadWith(const char* dumpData, size_t dumpSize, const char* recordsData,
                     size_t recordsSize) {
  platform::WriteBinaryFile("runs/fz.dmp", std::vector<uint8_t>(dumpData, dumpData + dumpSize));
  platform::WriteBinaryFile("runs/fz.bin",
                            std::vector<uint8_t>(recordsData, recordsData + recordsSize));
  const std::vector<uint8_t> before = LoadableBytes();
  const storage::RunFileResult result = storage::LoadRun("fz");
  if (!result.done && (result.reason.empty() || LoadableBytes() != before)) std::abort();
}

}  // namespace fuzz
