// Saved runs: a run dump (NAME.dmp) and the run's year records (NAME.bin) in the run
// directory of destin.txt. A save never destroys the run it replaces and never leaves half a
// run: both files are written under temporary names and flushed to the disk, then put in place
// by renames that a later listing, save or load finishes (or undoes) after a crash. A load
// reads and checks both files whole before it changes anything. Neither ends the game: a
// failure comes back as a reason for the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dynamics/scenario.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace storage {

inline constexpr int kSavedRunListSize = 50;

// The outcome of a save or load: when `done` is false, `reason` says what went wrong in the
// player's words and `code` is the run-time error number of the failure (2 a file missing, 3
// no run directory, 5 no permission, 100 a damaged file, 101 a write error, 201 a bad value).
struct RunFileResult {
  bool done = true;
  std::string reason;
  int code = 0;
};

// A run name: 2 to 8 letters or digits. The blanks the save screen pads a name with are not
// part of it.
bool IsRunName(std::string_view name);
std::string TrimmedRunName(std::string_view name);
// The run directory (the first line of destin.txt without its trailing blanks; the game
// directory, ".", when it is empty) and the path of a saved file in it.
std::string RunDirectory();
std::string SavedRunPath(std::string_view name, std::string_view extension);

// Why a checked dump and the year records of a saved run are not one run (the two years), or
// empty when they are: the last record is the snapshot of the year the dump was saved in, the
// dump's year itself, or the year before it when no first stage of the dump's year had run.
std::string RunPairFault(const uint8_t* dump, uint16_t snapshotYear);

// The third file of a saved run, NAME.opt, for a run played under a class key or a scenario:
// "class K" (or "class none") on its first line, then the scenario's text as it was read. A
// run with neither has none (and a save removes an old one); a run without one loads under
// the options in force, as before, and so does the mode of a run with "class none".
std::string RunOptionsText();
// An options text read back into a key (0 for none) and a scenario: what is wrong with it
// ("line N: ..."), the two left as they were; or empty.
std::string ReadRunOptionsText(std::string_view text, uint32_t& key, dynamics::Scenario& scenario);

// Why the bytes of a saved run's NAME.dmp and NAME.bin would not load, in the words a load
// uses (the dump checked, the records whole with every table switch 0 or 1 and at least one
// year, the two of one run); empty when they would.
std::string SavedRunBytesFault(std::string_view name, const uint8_t* dump, size_t dumpSize,
                               const uint8_t* records, size_t recordsSize);

RunFileResult SaveRun(std::string_view name);
RunFileResult LoadRun(std::string_view name);
// Fills savedRunNames with the first 50 saved runs in name order: every NAME.dmp whose NAME
// is a run name. A missing run directory has none. Saves that a crash interrupted are finished
// or undone first.
void ListSavedRuns(int& count);

// What the list of saved runs says of a run beside its name, read from the fields of its dump
// alone (the records are only measured): the year the run was saved in and whether that
// year's first stage had run. `read` is false when the files do not read as a saved run: a
// dump missing, unreadable or damaged, a record file missing or not a whole number of years.
struct SavedRunStage {
  bool read = false;
  uint16_t year = 0;
  bool firstRunDone = false;
};
SavedRunStage ReadSavedRunStage(std::string_view name);

// Finishes (or undoes) a save of the name that was interrupted; nothing when there is none.
// The ready dump is checked as a load checks a dump: a damaged one is removed with the new
// records not yet in place, and the old pair stands.
void FinishInterruptedSave(std::string_view name);

}  // namespace storage
