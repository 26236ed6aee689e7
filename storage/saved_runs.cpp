#include "storage/saved_runs.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "dynamics/parameters.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "storage/history.h"
#include "storage/run_dump.h"
#include "storage/state.h"
#include "storage/year_record.h"

namespace storage {

namespace {

constexpr std::string_view kDumpExtension = ".dmp";
constexpr std::string_view kRecordsExtension = ".bin";
// The class key and scenario the run was played under, when it had either.
constexpr std::string_view kOptionsExtension = ".opt";
// A save in progress: both files under their temporary names, and the dump renamed to its
// ready name at the moment the new pair is decided.
constexpr std::string_view kNewSuffix = ".new";
constexpr std::string_view kReadySuffix = ".ready";

struct RunPaths {
  std::string dump;
  std::string records;
  std::string dumpNew;
  std::string recordsNew;
  std::string ready;
  std::string options;
  // Written by every save, empty for a run without a key or scenario: put in place, or the old
  // options removed, with the records.
  std::string optionsNew;
};

RunPaths PathsOf(std::string_view name) {
  RunPaths paths;
  paths.dump = SavedRunPath(name, kDumpExtension);
  paths.records = SavedRunPath(name, kRecordsExtension);
  paths.dumpNew = paths.dump + std::string(kNewSuffix);
  paths.recordsNew = paths.records + std::string(kNewSuffix);
  paths.ready = paths.dump + std::string(kReadySuffix);
  paths.options = SavedRunPath(name, kOptionsExtension);
  paths.optionsNew = paths.options + std::string(kNewSuffix);
  return paths;
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Removes a temporary file; a failure here must not hide the one being reported.
void RemoveQuietly(const std::string& path) {
  try {
    platform::RemoveFile(path);
  } catch (const platform::RuntimeError&) {
  }
}

// Why a write, flush or rename failed, in the player's words.
std::string WriteFailure(const platform::RuntimeError& error) {
  if (error.code == platform::kFloatingPointOverflow) return "a value is too large to store";
  switch (platform::lastFileError) {
    case ENOSPC:
    case EDQUOT:
#if defined(__EMSCRIPTEN__)
      return "the browser's storage is full: use Export run";
#else
      return "the disk is full";
#endif
    case EACCES:
    case EPERM:
    case EROFS:
      return "no permission to write";
    case ENOENT:
    case ENOTDIR:
      return "the run directory cannot be found";
    default:
      return "the disk cannot be written (error " + std::to_string(platform::lastFileError) + ")";
  }
}

RunFileResult Failed(std::string reason, int code) {
  return RunFileResult{false, std::move(reason), code};
}

// The new options of a decided save in place: an empty file stands for none.
void PlaceOptions(const RunPaths& paths) {
  if (!platform::FileExists(paths.optionsNew)) return;
  if (platform::FileLength(paths.optionsNew) == 0) {
    if (platform::FileExists(paths.options)) platform::RemoveFile(paths.options);
    platform::RemoveFile(paths.optionsNew);
  } else {
    platform::RenameFile(paths.optionsNew, paths.options);
  }
}

}  // namespace

bool IsRunName(std::string_view name) {
  if (name.size() < 2 || name.size() > 8) return false;
  for (char c : name) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

std::string TrimmedRunName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

std::string RunDirectory() {
  std::string_view directory = dynamics::st.saveDirectory.view();
  while (!directory.empty() && directory.back() == ' ') directory.remove_suffix(1);
  return directory.empty() ? std::string(".") : std::string(directory);
}

std::string SavedRunPath(std::string_view name, std::string_view extension) {
  return platform::JoinPath(RunDirectory(), TrimmedRunName(name) + std::string(extension));
}

void FinishInterruptedSave(std::string_view name) {
  const RunPaths paths = PathsOf(name);
  if (platform::FileExists(paths.ready)) {
    const std::vector<uint8_t> ready = platform::ReadBinaryFile(paths.ready);
    if (!CheckRunDump(ready.data(), ready.size()).empty()) {
      // Not the dump that was written: the save is undone.
      platform::RemoveFile(paths.ready);
      if (platform::FileExists(paths.recordsNew)) platform::RemoveFile(paths.recordsNew);
      if (platform::FileExists(paths.optionsNew)) platform::RemoveFile(paths.optionsNew);
      platform::FlushDirectory(RunDirectory());
      return;
    }
    // The new pair was decided: put the rest of it in place.
    if (platform::FileExists(paths.recordsNew))
      platform::RenameFile(paths.recordsNew, paths.records);
    PlaceOptions(paths);
    platform::RenameFile(paths.ready, paths.dump);
    platform::FlushDirectory(RunDirectory());
  } else {
    // It never was: the old pair stands, the half-written files go.
    if (platform::FileExists(paths.dumpNew)) platform::RemoveFile(paths.dumpNew);
    if (platform::FileExists(paths.recordsNew)) platform::RemoveFile(paths.recordsNew);
    if (platform::FileExists(paths.optionsNew)) platform::RemoveFile(paths.optionsNew);
  }
}

std::string RunPairFault(const uint8_t* dump, uint16_t snapshotYear) {
  const RunDumpYear dumpYear = YearOfRunDump(dump);
  if (snapshotYear == dumpYear.year) return "";
  if (!dumpYear.firstRunDone && snapshotYear + 1 == dumpYear.year) return "";
  return "the dump is of " + std::to_string(dumpYear.year) + ", the records end in " +
         std::to_string(snapshotYear);
}

std::string RunOptionsText() {
  const dynamics::State& d = dynamics::st;
  if (d.classKey == 0 && d.scenario.Empty()) return "";
  std::string text = d.classKey != 0 ? "class " + std::to_string(d.classKey) : "class none";
  text += "\n";
  text += d.scenario.text;
  return text;
}

std::string ReadRunOptionsText(std::string_view text, uint32_t& key, dynamics::Scenario& scenario) {
  const size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  const uint32_t readKey = first == "class none" ? 0 : dynamics::ClassKeyOfLine(first);
  if (readKey == 0 && first != "class none") return "line 1: not \"class K\" or \"class none\"";
  dynamics::Scenario read;
  const std::string_view rest =
      end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (std::string fault = dynamics::ParseScenario(rest, read); !fault.empty()) {
    // The scenario's lines come after the key's.
    const size_t space = fault.find(':');
    const int line = std::atoi(fault.c_str() + 5) + 1;
    return "line " + std::to_string(line) + fault.substr(space);
  }
  key = readKey;
  scenario = std::move(read);
  return "";
}

namespace {

// Why the records of a saved run would not load beside its dump (checked already), with the
// run-time error the load gives for it; else the records, read.
struct RecordsCheck {
  std::string reason;  // empty: they would load
  int code = 0;
  std::vector<YearRecord> run;
};

RecordsCheck CheckRunRecords(std::string_view name, const uint8_t* dump,
                             const std::vector<uint8_t>& recordBytes) {
  const std::string dumpFile = std::string(name) + std::string(kDumpExtension);
  const std::string recordsFile = std::string(name) + std::string(kRecordsExtension);
  RecordsCheck check;
  try {
    check.run = HistoryOfBytes(recordBytes, recordsFile);
  } catch (const platform::RuntimeError& error) {
    check.code = error.code;
    check.reason = recordsFile + (error.code == platform::kRangeCheckError
                                      ? " is damaged: a table switch is not 0 or 1"
                                      : " is damaged: not a whole number of years");
    return check;
  }
  if (check.run.empty()) {
    return {recordsFile + " is damaged: it holds no year", platform::kDiskReadError, {}};
  }
  const YearRecord& snapshot = check.run.back();
  const std::string pairFault = RunPairFault(
      dump, static_cast<uint16_t>(snapshot[kYearOffset] | snapshot[kYearOffset + 1] << 8));
  if (!pairFault.empty()) {
    return {dumpFile + " and " + recordsFile + " are of two different runs of " +
                std::string(name) + ": " + pairFault,
            platform::kDiskReadError,
            {}};
  }
  return check;
}

}  // namespace

std::string SavedRunBytesFault(std::string_view name, const uint8_t* dump, size_t dumpSize,
                               const uint8_t* records, size_t recordsSize) {
  const std::string dumpFault = CheckRunDump(dump, dumpSize);
  if (!dumpFault.empty()) {
    return std::string(name) + std::string(kDumpExtension) + " is damaged: " + dumpFault;
  }
  return CheckRunRecords(name, dump, std::vector<uint8_t>(records, records + recordsSize)).reason;
}

RunFileResult SaveRun(std::string_view paddedName) {
  const std::string name = TrimmedRunName(paddedName);
  if (!IsRunName(name))
    return Failed("the name is not 2 to 8 letters or digits", platform::kRangeCheckError);
  const std::string directory = RunDirectory();
  if (!platform::DirectoryExists(directory)) {
    try {
      platform::MakeDirectory(directory);
    } catch (const platform::RuntimeError&) {
      return Failed("the run directory cannot be made", platform::lastFileError == EACCES
                                                            ? platform::kFileAccessDenied
                                                            : platform::kPathNotFound);
    }
  }
  const RunPaths paths = PathsOf(name);
  bool decided = false;
  try {
    FinishInterruptedSave(name);
    std::vector<uint8_t> dump(kRunDumpSize);
    PackRunDump(dump.data());
    platform::WriteFileFlushed(paths.dumpNew, dump.data(), dump.size());
    SaveRunRecords(paths.recordsNew);
    const std::string options = RunOptionsText();
    platform::WriteFileFlushed(paths.optionsNew, reinterpret_cast<const uint8_t*>(options.data()),
                               options.size());
    platform::FlushDirectory(directory);
    platform::RenameFile(paths.dumpNew, paths.ready);
    decided = true;
    platform::RenameFile(paths.recordsNew, paths.records);
    PlaceOptions(paths);
    platform::RenameFile(paths.ready, paths.dump);
    platform::FlushDirectory(directory);
  } catch (const platform::RuntimeError& error) {
    const std::string reason = WriteFailure(error);
    if (!decided) {
      RemoveQuietly(paths.dumpNew);
      RemoveQuietly(paths.recordsNew);
      RemoveQuietly(paths.optionsNew);
      return Failed(reason, error.code);
    }
    // Both new files are whole on the disk: one more try to put them in place, else the next
    // listing does it.
    try {
      FinishInterruptedSave(name);
#if defined(__EMSCRIPTEN__)
      // The browser's store holds the pair only once a flush has kept it there.
      platform::FlushDirectory(directory);
#endif
    } catch (const platform::RuntimeError&) {
      return Failed(reason, error.code);
    }
  }
  return RunFileResult{};
}

RunFileResult LoadRun(std::string_view paddedName) {
  const std::string name = TrimmedRunName(paddedName);
  if (!IsRunName(name))
    return Failed("the name is not 2 to 8 letters or digits", platform::kRangeCheckError);
  if (!platform::DirectoryExists(RunDirectory())) {
    return Failed("the run directory " + RunDirectory() + " cannot be found",
                  platform::kPathNotFound);
  }
  try {
    FinishInterruptedSave(name);
  } catch (const platform::RuntimeError& error) {
    return Failed("its last save cannot be finished: " + WriteFailure(error), error.code);
  }
  const RunPaths paths = PathsOf(name);
  const std::string dumpFile = name + std::string(kDumpExtension);
  const std::string recordsFile = name + std::string(kRecordsExtension);

  // Everything is read and checked before anything changes.
  if (platform::FileLength(paths.dump) < 0)
    return Failed(dumpFile + " is missing", platform::kFileNotFound);
  std::vector<uint8_t> dump;
  try {
    dump = platform::ReadBinaryFile(paths.dump);
  } catch (const platform::RuntimeError& error) {
    return Failed(dumpFile + " cannot be read", error.code);
  }
  const std::string dumpFault = CheckRunDump(dump.data(), dump.size());
  if (!dumpFault.empty())
    return Failed(dumpFile + " is damaged: " + dumpFault, platform::kDiskReadError);

  if (platform::FileLength(paths.records) < 0)
    return Failed(recordsFile + " is missing", platform::kFileNotFound);
  std::vector<uint8_t> recordBytes;
  try {
    recordBytes = platform::ReadBinaryFile(paths.records);
  } catch (const platform::RuntimeError& error) {
    return Failed(recordsFile + " cannot be read", error.code);
  }
  RecordsCheck records = CheckRunRecords(name, dump.data(), recordBytes);
  if (!records.reason.empty()) return Failed(records.reason, records.code);
  const std::vector<YearRecord> run = std::move(records.run);
  // The key and scenario the run was played under, when it kept them.
  const std::string optionsFile = name + std::string(kOptionsExtension);
  bool hasOptions = false;
  uint32_t classKey = 0;
  dynamics::Scenario scenario;
  if (platform::FileLength(paths.options) >= 0) {
    std::vector<uint8_t> bytes;
    try {
      bytes = platform::ReadBinaryFile(paths.options);
    } catch (const platform::RuntimeError& error) {
      return Failed(optionsFile + " cannot be read", error.code);
    }
    const std::string fault = ReadRunOptionsText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), classKey,
        scenario);
    if (!fault.empty())
      return Failed(optionsFile + " is damaged: " + fault, platform::kDiskReadError);
    hasOptions = true;
  }
  std::vector<YearRecord> base;
  try {
    base = ReadBaseHistory();
  } catch (const platform::RuntimeError& error) {
    if (error.code == platform::kDiskReadError) {
      return Failed(std::string(kBaseHistoryFile) + " is damaged: too few years, or an empty one",
                    error.code);
    }
    return Failed(std::string(kBaseHistoryFile) + " cannot be read", error.code);
  }
  try {
    ReplaceRunHistory(run);
  } catch (const platform::RuntimeError& error) {
    return Failed(std::string(kRunHistoryFile) + " cannot be written: " + WriteFailure(error),
                  error.code);
  }

  // From here on nothing can fail. The dump comes last, so that the status words it holds are
  // not overwritten by the replay's reset of the table selection.
  ApplyRunRecords(base, run, true, YearOfRunDump(dump.data()).firstRunDone);
  st.historyInName = paths.records;
  UnpackRunDump(dump.data());
  if (hasOptions) {
    // "class none": played without a key, the run goes on in the mode in force, as a run
    // without the file does.
    if (classKey != 0) {
      dynamics::st.classKey = classKey;
      dynamics::st.randomMode = dynamics::kClassMode;
    }
    dynamics::st.scenario = std::move(scenario);
  }
  return RunFileResult{};
}

void ListSavedRuns(int& count) {
  for (auto& entry : st.savedRunNames) entry = " ";
  count = 0;
  const std::string directory = RunDirectory();
  if (!platform::DirectoryExists(directory)) return;
  const std::vector<std::string> files = platform::FindFiles(directory, "*");
  // Saves that were interrupted are finished or undone before their names are offered.
  for (const std::string& file : files) {
    for (std::string_view suffix : {kReadySuffix, kNewSuffix}) {
      if (!EndsWith(file, suffix)) continue;
      std::string_view base(file);
      base.remove_suffix(suffix.size());
      for (std::string_view extension : {kDumpExtension, kRecordsExtension, kOptionsExtension}) {
        if (!EndsWith(base, extension)) continue;
        base.remove_suffix(extension.size());
        if (!IsRunName(base)) break;
        try {
          FinishInterruptedSave(base);
        } catch (const platform::RuntimeError&) {
          // Left as it is; a save or load of that name tries again.
        }
        break;
      }
    }
  }
  const bool changed = [&] {
    for (const std::string& file : files) {
      if (EndsWith(file, kNewSuffix) || EndsWith(file, kReadySuffix)) return true;
    }
    return false;
  }();
  const std::vector<std::string> names = changed ? platform::FindFiles(directory, "*") : files;
  // FindFiles gives the names sorted: the first 50 in name order.
  for (const std::string& file : names) {
    if (count == kSavedRunListSize) break;
    if (!EndsWith(file, kDumpExtension)) continue;
    const std::string_view base = std::string_view(file).substr(0, file.size() - 4);
    if (!IsRunName(base)) continue;
    ++count;
    st.savedRunNames[count] = base;
  }
}

SavedRunStage ReadSavedRunStage(std::string_view name) {
  const RunPaths paths = PathsOf(name);
  SavedRunStage stage;
  if (!IsRunName(TrimmedRunName(name))) return stage;
  if (platform::FileLength(paths.dump) != kRunDumpSize) return stage;
  const long records = platform::FileLength(paths.records);
  if (records <= 0 || records % kYearRecordSize != 0) return stage;
  std::vector<uint8_t> dump;
  try {
    dump = platform::ReadBinaryFile(paths.dump);
  } catch (const platform::RuntimeError&) {
    return stage;
  }
  if (!CheckRunDump(dump.data(), dump.size()).empty()) return stage;
  const RunDumpYear year = YearOfRunDump(dump.data());
  if (year.year == 0) return stage;
  stage.read = true;
  stage.year = year.year;
  stage.firstRunDone = year.firstRunDone;
  return stage;
}

}  // namespace storage
