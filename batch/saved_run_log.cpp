// A saved run's tables hold only the rows as they were shown, so the published figures read
// back are the rounded ones, and a row's true twin is computed again on the state the records
// rebuild for the year it was published. The first-stage-only groups leave no table switch in
// a record: their purchase shows only in the rows of their tables. A purchase whose figures
// come after the last record shows only in the settings cells the dump keeps.
#include "batch/saved_run_log.h"

#include <algorithm>
#include <string_view>
#include <tuple>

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

RunStart StartOfRun() {
  RunStart start;
  for (int l = 0; l <= 4; ++l) start.slices[static_cast<size_t>(l)] = model::st.state[-l];
  return start;
}

namespace {

// Whether a settings cell marks its group's figures as available in the cell's year.
bool MarksAvailable(std::string_view text) {
  return text == model::st.markB.view() || model::HoldsBothMarks(text);
}

// The settings cell of group g (1..13): page and row.
int PageOfGroup(int g) {
  return g <= 7 ? 1 : 2;
}
int RowOfGroup(int g) {
  return g <= 7 ? g + 1 : g - 6;
}

}  // namespace

void LogRecordedYears(RunLog& log, const std::vector<storage::YearRecord>& records,
                      const RunStart* start) {
  if (records.empty()) return;
  std::vector<model::Slice> slices;
  std::vector<uint16_t> years;
  for (const storage::YearRecord& record : records) {
    slices.push_back(SliceOfRecord(record));
    years.push_back(YearOfRecord(record));
  }
  // A saved run is loaded on top of the base history, whatever year the clock gave its labels:
  // its first record follows the base history's last year.
  const bool fromBase = start != nullptr;
  const int baseYear = years.front() - 1;
  if (fromBase) {
    log.base = IndicatorsOf(start->slices[0]);
    log.baseYear = static_cast<uint16_t>(baseYear);
    log.baseWhat = RunLog{}.baseWhat;
  } else {
    // Without the base history (a line of --compare), the run is measured from its first year.
    log.base = IndicatorsOf(slices.front());
    log.baseYear = years.front();
    log.baseWhat = "the run's first year";
  }
  const std::vector<std::vector<int>> published = GroupsPublished(records);
  const auto indexOf = [&years](int year) {
    for (size_t i = 0; i < years.size(); ++i) {
      if (years[i] == year) return static_cast<int>(i);
    }
    return -1;
  };
  // The slice of a year: a record's, or one of the base history's years before the first.
  const auto sliceOf = [&](int year) -> const model::Slice* {
    const int at = indexOf(year);
    if (at >= 0) return &slices[static_cast<size_t>(at)];
    const int l = fromBase ? baseYear - year : -1;
    return l >= 0 && l <= 4 ? &start->slices[static_cast<size_t>(l)] : nullptr;
  };
  const size_t firstEntry = log.years.size();
  for (size_t r = 0; r < records.size(); ++r) {
    PlayedYear entry;
    entry.year = years[r];
    entry.fromRecords = true;
    // A group bought in year Y is published lag years later.
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      const int at = indexOf(years[r] + dynamics::st.coefficients.groupLag[g - 1]);
      if (at < 0) continue;
      const std::vector<int>& in = published[static_cast<size_t>(at)];
      if (std::find(in.begin(), in.end(), g) != in.end()) entry.bought.push_back(g);
    }
    entry.first = dynamics::DecisionsInSlice(1, slices[r]);
    entry.second = dynamics::DecisionsInSlice(2, slices[r]);
    entry.indicators = IndicatorsOf(slices[r]);
    log.years.push_back(entry);
  }
  // Groups paid for in the run whose figures come after its last record: the settings columns
  // 3..11 are the years from the one after the last record on.
  const int next = years.back() + 1;
  for (int g = 1; g <= model::kStatisticsGroups; ++g) {
    const int lag = dynamics::st.coefficients.groupLag[g - 1];
    for (int c = 3; c <= 11; ++c) {
      if (!MarksAvailable(model::GridCell(2, PageOfGroup(g), c, RowOfGroup(g)).view())) continue;
      const int at = indexOf(next + (c - 3) - lag);
      if (at < 0) continue;
      std::vector<int>& bought = log.years[firstEntry + static_cast<size_t>(at)].bought;
      if (std::find(bought.begin(), bought.end(), g) == bought.end()) bought.push_back(g);
    }
  }
  // The five-year periods: the dump's year of the period counts back to each record's; a period
  // starts with the whole budget.
  const int yearsBack = next - years.front();
  int periodYear = ((model::st.blockYear - 1 - yearsBack) % 5 + 5) % 5 + 1;
  bool budgetKnown = false;
  double budget = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    PlayedYear& entry = log.years[firstEntry + r];
    std::sort(entry.bought.begin(), entry.bought.end());
    for (const int g : entry.bought) entry.spent += dynamics::st.coefficients.groupParam[g - 1];
    if (r > 0) periodYear = periodYear % 5 + 1 + (years[r] - years[r - 1] - 1);
    periodYear = (periodYear - 1) % 5 + 1;
    if (periodYear == 1) {
      budgetKnown = true;
      budget = dynamics::st.coefficients.commonParam;
    }
    budget -= entry.spent;
    entry.budgetKnown = budgetKnown;
    entry.budgetLeft = budgetKnown ? budget : 0;
  }
  // The rows the tables hold, with their twins computed on the state as it stood when each was
  // published: before the year's close for the first-stage tables, after it for the others.
  const auto live = model::st.state;
  const size_t firstRow = log.rows.size();
  for (int t = 0; t < model::kTables; ++t) {
    const int lag = statistics::TableLag(t);
    const bool firstStage = statistics::st.tableStage[t] == 0;
    for (const HeldRow& held : HeldRows(t)) {
      const int in = held.labelYear + lag;
      if (indexOf(in) < 0) continue;  // published outside the recorded years
      // Slot -l then held the year l before (first stage) or l - 1 before (after the close).
      const auto yearOfSlot = [firstStage, in](int l) {
        return firstStage || l == 0 ? in - l : in - l + 1;
      };
      // A row reads its lag slot and slot 0.
      if (sliceOf(yearOfSlot(0)) == nullptr || sliceOf(yearOfSlot(lag)) == nullptr) continue;
      for (int l = 0; l <= 4; ++l) {
        const model::Slice* slice = sliceOf(yearOfSlot(l));
        model::st.state[-l] = slice != nullptr ? *slice : model::Slice{};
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
      // Only the shown figures are kept.
      row.published = row.truth;
      for (int i = 0; i < row.truth.count; ++i) {
        double shown = 0;
        const bool held = i < static_cast<int>(row.cells.size());
        row.published.value[i] = held && ShownNumber(row.cells[i], shown) ? shown : 0;
      }
      row.cells.resize(static_cast<size_t>(row.truth.count));
      log.rows.push_back(row);
    }
  }
  model::st.state = live;
  // In the order they were published: year by year, the first stage's tables before the
  // second's.
  const auto key = [](const PublishedRow& row) {
    return std::tuple(row.publishedIn, statistics::st.tableStage[row.table] != 0, row.table);
  };
  std::stable_sort(
      log.rows.begin() + static_cast<std::ptrdiff_t>(firstRow), log.rows.end(),
      [&key](const PublishedRow& a, const PublishedRow& b) { return key(a) < key(b); });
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
