// The state of the storage layer: the two history channels, the record buffer every year
// record passes through and the names of the last listing of saved runs. One instance, `st`;
// `Reset` closes the history files and puts the rest back as before start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/checked.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "storage/year_record.h"

namespace storage {

struct State {
  // The base history (read) and the run's history (written through, one record per year
  // run); historyInName is the file the base history is read from.
  platform::RecordFile historyIn;
  platform::RecordFile historyOut;
  std::string historyInName = kBaseHistoryFile;
  // histout.bin made by the first year appended instead of at OpenHistoryFiles (the batch
  // runner: a run that plays no year leaves the histout.bin already there as it was).
  bool runHistoryAtFirstYear = false;
  // With runHistoryAtFirstYear, a loaded run's records, which the first year appended writes
  // to histout.bin before its own.
  std::optional<std::vector<YearRecord>> pendingRunHistory;

  // Every record read or written passes through this buffer.
  YearRecord recordBuffer{};

  // The names found by the last listing, in name order; unused entries hold one blank.
  platform::Array<platform::FixedString<12>, 1, kSavedRunListSize> savedRunNames{};
};

extern State st;

// The history files closed and everything back to its value before start-up.
void Reset();

}  // namespace storage
