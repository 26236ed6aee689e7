// Saved runs read back for the debrief: the files of a saved run read and checked whole, the
// years it played turned into the run log (decisions and indicators from the year records, the
// statistics its budget paid from their publications and the settings cells, the rows its
// tables hold with their true twins rebuilt from the records), and a saved run's line of
// --compare. A saved run is
// read into plain values first, so that a damaged one is named before anything is played, and
// the game's state is only borrowed (put back after) while its records are turned into a log.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/indicators.h"
#include "batch/run_log.h"
#include "dynamics/scenario.h"
#include "model/state.h"
#include "storage/year_record.h"

namespace batch {

// ---- The files of a saved run ----
// Read and checked whole: its dump and its year records.
struct SavedRunFiles {
  std::string name;
  std::string directory;  // the folder it was read from
  std::vector<uint8_t> dump;
  std::vector<storage::YearRecord> records;
  // From NAME.opt, when the run kept one: its class key (0 for none) and scenario.
  uint32_t classKey = 0;
  dynamics::Scenario scenario;
};
// Reads the saved run NAME of the run directory, or of `directory` when one is given (and its
// NAME.opt when it has one) and checks its records, its options and the dump's size;
// false with `error` naming the run and the fault when a file is missing or damaged. Nothing of
// the game is changed, and the game need not have started.
bool ReadSavedRunFiles(const std::string& name, SavedRunFiles& files, std::string& error,
                       const std::string& directory = "");
// The names of the saved runs in a folder, in name order: every NAME.dmp (the extension in
// small letters, as the game writes it) whose NAME is a run name.
std::vector<std::string> SavedRunNamesIn(const std::string& directory);
// The check of the dump's contents (every text within its slot, every count in its range) and
// that it is of the same run as the records, once the game has started; false with `error`
// when it is damaged.
bool CheckSavedRunDump(const SavedRunFiles& files, std::string& error);
// The records of the years a saved run played: its record file less the snapshot of the state
// that closes it, and of a year recorded twice (a run loaded and saved again) the later record.
std::vector<storage::YearRecord> PlayedRecords(const std::vector<storage::YearRecord>& records);

// ---- Runs read back from their year records ----
model::Slice SliceOfRecord(const storage::YearRecord& record);
uint16_t YearOfRecord(const storage::YearRecord& record);
// The statistics groups published in the year of each record, from the tables that got a row:
// the second-stage tables from the record's table switches, the first-stage-only groups
// (rainfall, harvest forecast, cotton purchases) from the rows the tables hold now.
std::vector<std::vector<int>> GroupsPublished(const std::vector<storage::YearRecord>& records);
// The years of a run that a saved run holds (its records, oldest first) into the log:
// decisions, indicators and the statistics bought; then the
// rows the tables hold now that were published in those years, each with its true twin rebuilt
// from the records (a row that needs a year before the first record is left out; its published
// figures are the rounded ones the row shows).
// The state a new run starts from, as start-up leaves it: the last year of the base history
// and the four before it.
struct RunStart {
  std::array<model::Slice, 5> slices{};  // slices[l] is slot -l
};
RunStart StartOfRun();
// With `start`, the run is measured from the base history as the run played straight is (its
// first record follows the base history's last year, as a load puts it), and the rows of its
// first years get their true twins from the base history's years. The statistics bought are those
// the budget paid: the published ones, and those whose figures come after the last record (the
// settings cells still mark them); what was left of the budget is known for the years of a
// five-year period that began within the records.
void LogRecordedYears(RunLog& log, const std::vector<storage::YearRecord>& records,
                      const RunStart* start = nullptr);

// ---- Several saved runs ----
struct ComparedRun {
  std::string name;
  int yearsPlayed = 0;
  uint16_t lastYear = 0;
  double statisticsSpent = 0;
  Indicators last{};
  std::vector<uint16_t> yearOf;  // the years of its records, oldest first
  std::vector<Indicators> history;
  uint32_t classKey = 0;  // 0: none
  std::string scenario;   // ScenarioText of its scenario
};

// A saved run's line of --compare: its records of played years, oldest first; the statistics
// spent are the prices of what the budget paid during the run (its dump in place).
ComparedRun CompareOfRecords(const std::string& name,
                             const std::vector<storage::YearRecord>& records);
// The line of --compare of a saved run. Its dump is put in place while its tables are read,
// and the live run's is put back after.
ComparedRun CompareOfSavedRun(const SavedRunFiles& files);

}  // namespace batch
