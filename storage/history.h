// The history channels: the base history histhis.bin (read) and the run's history
// histout.bin (written through, one record per year run), the replay and saved-run records; the
// channels live in storage::st (storage/state.h).
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "storage/year_record.h"

namespace storage {

inline constexpr const char* kBaseHistoryFile = "histhis.bin";
inline constexpr const char* kRunHistoryFile = "histout.bin";

// Reads destin.txt (seeding the generator when the mode asks for it) and the scenario file
// (dynamics::LoadScenarioFile), opens the history files, reads the parameters and replays the base
// history.
void LoadRunOptions(bool stateOnly);
void OpenHistoryFiles();
void AppendYearRecord();
void ReadYearRecord();
void ReplayHistory(bool stateOnly, bool keepYears);
// Writes every record of historyOut and a snapshot of the current state under `fileName`
// and flushes the file to the disk; historyOut is not changed and stays at its end.
void SaveRunRecords(const std::string& fileName);
void LoadRunRecords(const std::string& fileName, bool keepYears);

// The steps of LoadRunRecords, so that a saved run is read and checked whole before anything
// changes. Every record of a history file, checked: a length that is not a whole number of
// records is error 100, a table switch other than 0 or 1 error 201.
std::vector<YearRecord> ReadHistoryFile(const std::string& name);
// The records of a history file's bytes, checked as ReadHistoryFile checks them (`name` for
// its errors).
std::vector<YearRecord> HistoryOfBytes(const std::vector<uint8_t>& bytes, const std::string& name);
// histhis.bin read and checked for the start of a run and a load: fewer than
// kBaseHistoryYears records, or a record whose model values are all 0, is error 100 at
// histhis.bin (the lag slots would hold zeros the economy divides by).
inline constexpr int kBaseHistoryYears = 5;
std::vector<YearRecord> ReadBaseHistory();
// histout.bin rebuilt from the records, written under a temporary name and put in place in
// one rename; on a failure the old histout.bin stays as it was, open and in use. With
// runHistoryAtFirstYear the records are kept instead, and written so by the first year
// appended: a run that plays no year leaves the histout.bin already there as it was.
void ReplaceRunHistory(const std::vector<YearRecord>& run);
// The state from the base history and then the saved run's records (memory only), as the run
// stood when it was saved. A run's records are its played years, each followed by the
// snapshots taken by saves in that year (a copy of the year, or of its first stage), since a
// loaded run's histout.bin keeps the snapshot it was loaded from; the last record is always
// such a snapshot. The records of one year are applied in order and age the lags once, as the
// year did; the last year's only if it was played: its snapshots are not alone, were not taken
// between its stages (`savedBetweenStages`, the dump's first-stage flag) and are not a copy of
// the year before (a save at start-up). The last record gives slot 0, the switches, the year
// and the status message.
void ApplyRunRecords(const std::vector<YearRecord>& base, const std::vector<YearRecord>& run,
                     bool keepYears, bool savedBetweenStages = false);
void CloseHistoryFiles();

}  // namespace storage
