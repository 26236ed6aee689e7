#include "storage/history.h"

#include <algorithm>
#include <vector>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "dynamics/scenario.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/real48.h"
#include "storage/state.h"
#include "storage/year_record.h"

namespace storage {

State st;

void Reset() {
  CloseHistoryFiles();
  st = State{};
}

namespace {

void UseRecord(const YearRecord& record) {
  st.recordBuffer = record;
  UnpackYearRecord();
}

}  // namespace

// Nothing of the state has changed when this raises.
std::vector<YearRecord> ReadHistoryFile(const std::string& name) {
  return HistoryOfBytes(platform::ReadBinaryFile(name), name);
}

std::vector<YearRecord> HistoryOfBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (bytes.size() % kYearRecordSize != 0) {
    platform::RaiseRuntimeError(platform::kDiskReadError, name + ": not a whole number of records");
  }
  std::vector<YearRecord> records(bytes.size() / kYearRecordSize);
  for (size_t r = 0; r < records.size(); ++r) {
    const uint8_t* from = bytes.data() + r * kYearRecordSize;
    std::copy(from, from + kYearRecordSize, records[r].items);
    for (int t = 0; t < model::kTables; ++t) {
      if (records[r][kTableOnOffset + t] > 1) {
        platform::RaiseRangeError(name + ": table switch of record " + std::to_string(r + 1));
      }
    }
  }
  return records;
}

namespace {

// A record whose every model value is 0 (each real's exponent byte 0) holds no year: the
// economy would divide by its zero prices and stocks.
bool HoldsNoValues(const YearRecord& record) {
  for (int offset = 0; offset < kTableOnOffset; offset += 6) {
    if (record[offset] != 0) return false;
  }
  return true;
}

}  // namespace

std::vector<YearRecord> ReadBaseHistory() {
  const std::string base = platform::ShippedFile(kBaseHistoryFile);
  std::vector<YearRecord> records = ReadHistoryFile(base);
  // Every lag slot of the state (the current year and the four before it) must come from a
  // historical year.
  if (records.size() < static_cast<size_t>(kBaseHistoryYears) ||
      std::any_of(records.begin(), records.end(), HoldsNoValues)) {
    platform::RaiseRuntimeError(platform::kDiskReadError, base);
  }
  return records;
}

void OpenHistoryFiles() {
  st.historyInName = platform::ShippedFile(kBaseHistoryFile);
  if (RecordFileIsOpen(st.historyOut)) platform::CloseRecordFile(st.historyOut);
  if (!st.runHistoryAtFirstYear) {
    platform::CreateRecordFile(st.historyOut, kRunHistoryFile, kYearRecordSize);
  }
  // The base history must be there from the start; ReplayHistory reads it.
  platform::RequireFile(st.historyInName);
  st.recordBuffer.Fill(0);
}

namespace {

void WriteRunHistory(const std::vector<YearRecord>& run);

}  // namespace

void AppendYearRecord() {
  if (!RecordFileIsOpen(st.historyOut)) {
    if (st.pendingRunHistory) {
      WriteRunHistory(*st.pendingRunHistory);
      st.pendingRunHistory.reset();
    } else {
      platform::CreateRecordFile(st.historyOut, kRunHistoryFile, kYearRecordSize);
    }
  }
  PackYearRecord();
  platform::WriteRecord(st.historyOut, st.recordBuffer.items);
}

void ReadYearRecord() {
  if (!platform::RecordFileIsOpen(st.historyIn) || platform::RecordEof(st.historyIn)) return;
  platform::ReadRecord(st.historyIn, st.recordBuffer.items);
  UnpackYearRecord();
}

namespace {

// The replay of records already read and checked.
void Replay(const std::vector<YearRecord>& records, bool stateOnly, bool keepYears) {
  uint16_t baseYear = 0;
  if (!keepYears) baseYear = static_cast<uint16_t>(platform::GetDate().year - 10);
  statistics::ResetTableSelection();
  // The first stored year becomes baseYear and every later one moves by the same amount.
  // Records before the first that switches a table on only fill the lag slots (a lead-in that
  // gives every published year its years before); they come before baseYear, so that the
  // first year the tables show still lies ten years back.
  size_t firstShown = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    bool shows = false;
    for (int t = 0; t < model::kTables; ++t) shows = shows || records[r][kTableOnOffset + t] != 0;
    if (shows) {
      firstShown = r;
      break;
    }
  }
  uint16_t offset = 0;
  if (!keepYears && !records.empty()) {
    const YearRecord& first = records[firstShown];
    const uint16_t year = static_cast<uint16_t>(first[kYearOffset] | first[kYearOffset + 1] << 8);
    offset = static_cast<uint16_t>(baseYear - year);
  }
  for (const YearRecord& record : records) {
    UseRecord(record);
    if (!keepYears) model::st.currentYear = static_cast<uint16_t>(model::st.currentYear + offset);
    model::ShiftLags();
    if (!stateOnly) {
      // The measurement errors of a historical year are the same in every run.
      dynamics::SeedForYear(model::st.currentYear);
      model::st.yearLabelShown = model::YearText(model::st.currentYear);
      for (int t = 0; t < model::kTables; ++t) {
        if (!statistics::st.tableOn[t]) continue;
        statistics::ScrollTable(t);
        statistics::WriteTableRow(t);
        statistics::UpdateChartStore(t);
      }
    }
  }
  model::st.currentYear = static_cast<uint16_t>(model::st.currentYear + 1);
  model::st.firstYearOfRun = model::st.currentYear;
  model::st.yearLabelShown = model::YearText(model::st.currentYear);
  if (!stateOnly) {
    for (int s = 1; s <= model::kStatisticsGroups; ++s)
      statistics::st.groupStatus[s] = screen::HeadingText(41).view();
    if (dynamics::st.randomMode == "non-repeatable") {
      dynamics::SeedFromClock();
      dynamics::NextUniform();
    }
  }
}

}  // namespace

void ReplayHistory(bool stateOnly, bool keepYears) {
  Replay(ReadHistoryFile(st.historyInName), stateOnly, keepYears);
}

void SaveRunRecords(const std::string& fileName) {
  // The run's records are read before the new file is written, so that a saved-run name that
  // happens to name histout.bin itself loses nothing.
  // A run history not made yet (no year played) holds no records.
  const bool open = RecordFileIsOpen(st.historyOut);
  const std::vector<YearRecord>* pending =
      !open && st.pendingRunHistory ? &*st.pendingRunHistory : nullptr;
  const long count = open      ? platform::RecordCount(st.historyOut)
                     : pending ? static_cast<long>(pending->size())
                               : 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(count + 1) * kYearRecordSize);
  if (pending) {
    for (long r = 0; r < count; ++r)
      std::copy((*pending)[r].begin(), (*pending)[r].end(), bytes.data() + r * kYearRecordSize);
  }
  if (open) {
    platform::SeekRecord(st.historyOut, 0);
    for (long r = 0; r < count; ++r) {
      platform::ReadRecord(st.historyOut, bytes.data() + r * kYearRecordSize);
    }
    // historyOut stays where the next AppendYearRecord writes.
    platform::SeekRecord(st.historyOut, count);
  }
  PackYearRecord();
  std::copy(st.recordBuffer.begin(), st.recordBuffer.end(), bytes.data() + count * kYearRecordSize);
  platform::WriteFileFlushed(fileName, bytes.data(), bytes.size());
}

void ReplaceRunHistory(const std::vector<YearRecord>& run) {
  if (st.runHistoryAtFirstYear) {
    if (RecordFileIsOpen(st.historyOut)) platform::CloseRecordFile(st.historyOut);
    st.pendingRunHistory = run;
    return;
  }
  WriteRunHistory(run);
}

namespace {

void WriteRunHistory(const std::vector<YearRecord>& run) {
  const std::string fresh = std::string(kRunHistoryFile) + ".new";
  platform::RecordFile next;
  try {
    platform::CreateRecordFile(next, fresh, kYearRecordSize);
    for (const YearRecord& record : run) platform::WriteRecord(next, record.items);
    platform::RenameRecordFile(next, kRunHistoryFile);
  } catch (const platform::RuntimeError&) {
    platform::CloseRecordFile(next);
    try {
      platform::RemoveFile(fresh);
    } catch (const platform::RuntimeError&) {
      // The first failure is the one to report; a stray histout.bin.new harms nothing.
    }
    throw;
  }
  // The old channel names a file that the rename has just replaced.
  if (RecordFileIsOpen(st.historyOut)) platform::CloseRecordFile(st.historyOut);
  st.historyOut = next;
}

}  // namespace

namespace {

uint16_t YearOf(const YearRecord& record) {
  return static_cast<uint16_t>(record[kYearOffset] | record[kYearOffset + 1] << 8);
}

// The model values of two records are the same numbers.
bool SameValues(const YearRecord& a, const YearRecord& b) {
  for (int offset = 0; offset < 6 * model::kRealsPerSlice; offset += 6) {
    if (DecodeReal48(a.items + offset) != DecodeReal48(b.items + offset)) return false;
  }
  return true;
}

}  // namespace

void ApplyRunRecords(const std::vector<YearRecord>& base, const std::vector<YearRecord>& run,
                     bool keepYears, bool savedBetweenStages) {
  st.historyInName = platform::ShippedFile(kBaseHistoryFile);
  Replay(base, true, keepYears);
  // Aging for a snapshot too would put the year saved in two lag slots. Every year but the last
  // was played (a year is saved between its stages only to be finished after the load); a
  // played year's copies hold its values, and its first stage's snapshots come before it.
  const YearRecord* aged = base.empty() ? nullptr : &base.back();
  for (size_t first = 0; first < run.size();) {
    size_t end = first + 1;
    while (end < run.size() && YearOf(run[end]) == YearOf(run[first])) ++end;
    for (size_t r = first; r < end; ++r) UseRecord(run[r]);
    const bool last = end == run.size();
    const bool played = !last || (end - first > 1 && !savedBetweenStages &&
                                  !(aged != nullptr && SameValues(run[end - 1], *aged)));
    if (played) {
      model::ShiftLags();
      aged = &run[end - 1];
    }
    first = end;
  }
  // The first record is the run's first year, or the snapshot of a save before it.
  if (!run.empty()) model::st.firstYearOfRun = YearOf(run.front());
  model::st.yearLabelShown = model::YearText(model::st.currentYear);
}

void LoadRunRecords(const std::string& fileName, bool keepYears) {
  // Both files are read and checked, and histout.bin rebuilt, before the state is touched.
  const std::vector<YearRecord> base = ReadBaseHistory();
  const std::vector<YearRecord> run = ReadHistoryFile(fileName);
  ReplaceRunHistory(run);
  ApplyRunRecords(base, run, keepYears);
  st.historyInName = fileName;
}

void CloseHistoryFiles() {
  if (RecordFileIsOpen(st.historyIn)) platform::CloseRecordFile(st.historyIn);
  if (RecordFileIsOpen(st.historyOut)) platform::CloseRecordFile(st.historyOut);
}

void LoadRunOptions(bool stateOnly) {
  dynamics::ReadRunOptions();
  dynamics::LoadScenarioFile();
  OpenHistoryFiles();
  dynamics::LoadParameters();
  Replay(ReadBaseHistory(), stateOnly, false);
}

}  // namespace storage
