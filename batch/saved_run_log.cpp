// A saved run's tables hold only the rows as they were shown, so the published figures read
// back are the rounded ones, and a row's true twin is computed again on the state the records
// rebuild for the year it was published. The first-stage-only groups leave no table switch in
// a record: their purchase shows only in the rows of their tables.
#include "batch/saved_run_log.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "batch/text.h"
#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/real48.h"
#include "storage/run_dump.h"
#include "storage/saved_runs.h"

namespace batch {

namespace {

std::string PathOf(const SavedRunFiles& files, const char* extension) {
  return files.directory.empty() ? storage::SavedRunPath(files.name, extension)
                                 : platform::JoinPath(files.directory, files.name + extension);
}

}  // namespace

std::vector<std::string> SavedRunNamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const std::string& file : platform::FindFiles(directory, "*.dmp")) {
    if (file.compare(file.size() - 4, 4, ".dmp") != 0) continue;  // as the game writes it
    const std::string name = file.substr(0, file.size() - 4);
    if (storage::IsRunName(name)) names.push_back(name);
  }
  return names;
}

bool ReadSavedRunFiles(const std::string& name, SavedRunFiles& files, std::string& error,
                       const std::string& directory) {
  files.name = name;
  files.directory = directory;
  const std::string dumpPath = PathOf(files, ".dmp");
  const std::string recordsPath = PathOf(files, ".bin");
  if (!platform::FileExists(dumpPath) || !platform::FileExists(recordsPath)) {
    error = "there is no saved run " + name + " in " +
            (directory.empty() ? storage::RunDirectory() : directory) + " (" +
            (platform::FileExists(dumpPath) ? recordsPath : dumpPath) + " is missing)";
    return false;
  }
  try {
    files.dump = platform::ReadBinaryFile(dumpPath);
    files.records = storage::ReadHistoryFile(recordsPath);
  } catch (const platform::RuntimeError& fault) {
    error = "the saved run " + name + " is damaged: " +
            (fault.code == platform::kRangeCheckError ? "a table switch is not 0 or 1"
             : fault.code == platform::kDiskReadError ? "its records are not whole years"
                                                      : "it cannot be read") +
            " (" + fault.place + ")";
    return false;
  }
  if (files.dump.size() != static_cast<size_t>(storage::kRunDumpSize)) {
    error = "the saved run " + name + " is damaged: " + dumpPath + " is " +
            std::to_string(files.dump.size()) + " bytes, not " +
            std::to_string(storage::kRunDumpSize);
    return false;
  }
  if (files.records.empty()) {
    error = "the saved run " + name + " is damaged: " + recordsPath + " holds no year";
    return false;
  }
  const std::string optionsPath = PathOf(files, ".opt");
  if (platform::PathExists(optionsPath)) {
    std::vector<uint8_t> bytes;
    try {
      bytes = platform::ReadBinaryFile(optionsPath);
    } catch (const platform::RuntimeError& fault) {
      error = "the saved run " + name + " is damaged: it cannot be read (" + fault.place + ")";
      return false;
    }
    const std::string fault = storage::ReadRunOptionsText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), files.classKey,
        files.scenario);
    if (!fault.empty()) {
      error = "the saved run " + name + " is damaged: " + optionsPath + " " + fault;
      return false;
    }
  }
  return true;
}

bool CheckSavedRunDump(const SavedRunFiles& files, std::string& error) {
  const std::string damage = storage::CheckRunDump(files.dump.data(), files.dump.size());
  if (!damage.empty()) {
    error = "the saved run " + files.name + " is damaged: " + PathOf(files, ".dmp") + " " + damage;
    return false;
  }
  const std::string pairFault =
      storage::RunPairFault(files.dump.data(), YearOfRecord(files.records.back()));
  if (pairFault.empty()) return true;
  error = "the saved run " + files.name + " is damaged: its .dmp and .bin are of two different " +
          "runs (" + pairFault + ")";
  return false;
}

std::vector<storage::YearRecord> PlayedRecords(const std::vector<storage::YearRecord>& records) {
  std::vector<storage::YearRecord> played;
  for (size_t r = 0; r + 1 < records.size(); ++r) {
    if (!played.empty() && YearOfRecord(played.back()) == YearOfRecord(records[r])) {
      played.back() = records[r];
    } else {
      played.push_back(records[r]);
    }
  }
  return played;
}

ComparedRun CompareOfSavedRun(const SavedRunFiles& files) {
  std::vector<uint8_t> live(storage::kRunDumpSize);
  storage::PackRunDump(live.data());
  storage::UnpackRunDump(files.dump.data());
  ComparedRun run = CompareOfRecords(files.name, PlayedRecords(files.records));
  storage::UnpackRunDump(live.data());
  run.classKey = files.classKey;
  run.scenario = ScenarioText(files.scenario);
  return run;
}

model::Slice SliceOfRecord(const storage::YearRecord& record) {
  model::Slice slice{};
  double* reals = model::Reals(slice);
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    reals[i] = storage::DecodeReal48(&record.items[6 * i]);
  }
  return slice;
}

uint16_t YearOfRecord(const storage::YearRecord& record) {
  return static_cast<uint16_t>(record[storage::kYearOffset] |
                               (record[storage::kYearOffset + 1] << 8));
}

namespace {

// The rows table t holds now: year label and cells, oldest first.
struct HeldRow {
  int labelYear = 0;
  std::vector<std::string> cells;
};

std::vector<HeldRow> HeldRows(int t) {
  std::vector<HeldRow> rows;
  const auto& lines = (*statistics::st.tableLines)[t];
  statistics::RowCells truth;
  statistics::ComputeRowCells(t, false, truth);  // only for the cell widths
  for (int line = 1; line <= 10; ++line) {
    const std::string text = lines[line].str();
    if (text == " " || text.size() < 6) continue;
    HeldRow row;
    // The year column: two blanks and the four digits of the year, as the row was written.
    row.labelYear = model::YearOfLabel(std::string_view(text).substr(0, 6));
    size_t at = 6;
    for (int c = 0; c < truth.count && at < text.size(); ++c) {
      const int width = truth.format[c].width + (truth.format[c].percent ? 1 : 0);
      // A number wider than its cell takes the characters it needs, up to nine.
      size_t end = std::min(text.size(), at + static_cast<size_t>(width));
      while (end < text.size() && end < at + 9 && text[end] != ' ') ++end;
      row.cells.push_back(text.substr(at, end - at));
      at = end;
    }
    rows.push_back(row);
  }
  return rows;
}

bool TextNumber(const std::string& cell, double& value) {
  std::string text = Trimmed(cell);
  if (!text.empty() && text.back() == '%') text.pop_back();
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

constexpr int kFirstStageOnlyGroups[][2] = {{5, 14}, {6, 15}, {12, 22}};  // group, its table

}  // namespace

std::vector<std::vector<int>> GroupsPublished(const std::vector<storage::YearRecord>& records) {
  std::vector<std::vector<int>> groups(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    bool seen[model::kStatisticsGroups + 1] = {};
    for (int t = 0; t < model::kTables; ++t) {
      if (records[r][storage::kTableOnOffset + t] == 1) seen[statistics::st.tableGroup[t]] = true;
    }
    for (const auto& [group, table] : kFirstStageOnlyGroups) {
      for (const HeldRow& row : HeldRows(table)) {
        if (row.labelYear == YearOfRecord(records[r])) seen[group] = true;
      }
    }
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      if (seen[g]) groups[r].push_back(g);
    }
  }
  return groups;
}

void LogRecordedYears(RunLog& log, const std::vector<storage::YearRecord>& records) {
  if (records.empty()) return;
  std::vector<model::Slice> slices;
  std::vector<uint16_t> years;
  for (const storage::YearRecord& record : records) {
    slices.push_back(SliceOfRecord(record));
    years.push_back(YearOfRecord(record));
  }
  // The base history is not part of a saved run: its years are measured from the first.
  log.base = IndicatorsOf(slices.front());
  log.baseYear = years.front();
  log.baseWhat = "the run's first year";
  const std::vector<std::vector<int>> published = GroupsPublished(records);
  const auto indexOf = [&years](int year) {
    for (size_t i = 0; i < years.size(); ++i) {
      if (years[i] == year) return static_cast<int>(i);
    }
    return -1;
  };
  for (size_t r = 0; r < records.size(); ++r) {
    PlayedYear entry;
    entry.year = years[r];
    entry.fromRecords = true;
    // A group bought in year Y is published lag years later.
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      const int at = indexOf(years[r] + dynamics::st.coefficients.groupLag[g - 1]);
      if (at < 0) continue;
      const std::vector<int>& in = published[static_cast<size_t>(at)];
      if (std::find(in.begin(), in.end(), g) != in.end()) {
        entry.bought.push_back(g);
        entry.spent += dynamics::st.coefficients.groupParam[g - 1];
      }
    }
    entry.first = dynamics::DecisionsInSlice(1, slices[r]);
    entry.second = dynamics::DecisionsInSlice(2, slices[r]);
    entry.indicators = IndicatorsOf(slices[r]);
    log.years.push_back(entry);
  }
  // The rows the tables hold, with their twins computed on the state as it stood when each was
  // published: before the year's close for the first-stage tables, after it for the others.
  const auto live = model::st.state;
  for (int t = 0; t < model::kTables; ++t) {
    const int lag = statistics::TableLag(t);
    const bool firstStage = statistics::st.tableStage[t] == 0;
    for (const HeldRow& held : HeldRows(t)) {
      const int in = held.labelYear + lag;
      // Slot -l then held the year l before (first stage) or l - 1 before (after the close).
      const auto yearOfSlot = [firstStage, in](int l) {
        return firstStage || l == 0 ? in - l : in - l + 1;
      };
      // A row reads its lag slot and slot 0.
      if (indexOf(yearOfSlot(0)) < 0 || indexOf(yearOfSlot(lag)) < 0) continue;
      for (int l = 0; l <= 4; ++l) {
        const int year = yearOfSlot(l);
        const int at = indexOf(year);
        model::st.state[-l] = at >= 0 ? slices[static_cast<size_t>(at)] : model::Slice{};
      }
      PublishedRow row;
      row.table = t;
      row.lag = lag;
      row.publishedIn = static_cast<uint16_t>(in);
      row.label = std::to_string(held.labelYear);
      row.cells = held.cells;
      const platform::FixedString<4> saved = model::st.yearLabelShown;
      model::st.yearLabelShown = model::YearText(static_cast<uint16_t>(in));
      statistics::ComputeRowCells(t, false, row.truth);
      model::st.yearLabelShown = saved;
      // Only the shown figures are kept: a cell shown as its true figure would be shown has no
      // error that the table lets a reader see.
      row.published = row.truth;
      for (int i = 0; i < row.truth.count; ++i) {
        const bool held = i < static_cast<int>(row.cells.size());
        double shown = 0;
        if (held && row.cells[i] == statistics::CellText(row.truth.value[i], row.truth.format[i])) {
          continue;
        }
        row.published.value[i] = held && TextNumber(row.cells[i], shown) ? shown : 0;
      }
      row.cells.resize(static_cast<size_t>(row.truth.count));
      log.rows.push_back(row);
    }
  }
  model::st.state = live;
}

ComparedRun CompareOfRecords(const std::string& name,
                             const std::vector<storage::YearRecord>& records) {
  ComparedRun run;
  run.name = name;
  run.yearsPlayed = static_cast<int>(records.size());
  RunLog log;
  LogRecordedYears(log, records);
  for (const PlayedYear& year : log.years) {
    run.statisticsSpent += year.spent;
    run.yearOf.push_back(year.year);
    run.history.push_back(year.indicators);
  }
  if (!log.years.empty()) {
    run.lastYear = log.years.back().year;
    run.last = log.years.back().indicators;
  }
  return run;
}

}  // namespace batch
