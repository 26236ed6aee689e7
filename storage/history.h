// The history channels: the base history histhis.bin (read) and the run's history
// histout.bin (written through, one record per year run), the replay and saved-run records.
#pragma once

#include <string>

#include "platform/files.h"

namespace storage {

inline constexpr const char* kBaseHistoryFile = "histhis.bin";
inline constexpr const char* kRunHistoryFile = "histout.bin";

extern platform::RecordFile historyIn;
extern platform::RecordFile historyOut;
extern std::string historyInName;

// Reads destin.txt (seeding the generator when the mode asks for it), opens the history
// files, reads the parameters and replays the base history.
void LoadRunOptions(bool stateOnly);
void OpenHistoryFiles();
void AppendYearRecord();
void ReadYearRecord();
void ReplayHistory(bool stateOnly, bool keepYears);
void SaveRunRecords(const std::string& fileName);
void LoadRunRecords(const std::string& fileName, bool keepYears);
void CloseHistoryFiles();

}  // namespace storage
