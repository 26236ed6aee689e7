#include "storage/saved_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/run_dump.h"
#include "storage/state.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace storage {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kRecord = kYearRecordSize;

// Every field of the dump filled with values of its own, texts of every length up to the slot.
void FillResultsSide(unsigned seed) {
  std::mt19937 random(seed);
  auto text = [&](int capacity) {
    std::string t(random() % (capacity + 1), ' ');
    for (char& c : t) c = static_cast<char>('!' + random() % 90);
    return t;
  };
  auto real = [&] { return (static_cast<double>(random() % 2000000) - 1000000.0) / 7.0; };
  for (int t = 0; t <= 22; ++t) {
    for (int l = 1; l <= 10; ++l) (*statistics::st.tableLines)[t][l] = text(80);
    statistics::st.chartPointCount[t] = static_cast<int16_t>(random() % 11);
  }
  for (auto& status : statistics::st.groupStatus) status = text(255);
  for (auto& branch : *model::st.gridText) {
    for (auto& page : branch) {
      for (auto& column : page) {
        for (auto& cell : column) cell = text(15);
      }
    }
  }
  for (auto& store : *statistics::st.seriesLabels) {
    for (auto& label : store) label = text(255);
  }
  for (auto& label : statistics::st.snapshotLabel) label = text(255);
  for (auto& store : statistics::st.chartData->series) {
    for (auto& series : store) {
      for (double& v : series) v = real();
    }
  }
  for (auto& store : statistics::st.chartData->snapshot) {
    for (double& v : store) v = real();
  }
  for (auto& label : model::st.yearLabels) label = text(4);
  model::st.blockYear = static_cast<int16_t>(1 + random() % 5);
  model::st.firstRunDone = random() % 2 != 0;
}

Bytes PackedDump() {
  Bytes dump(kRunDumpSize);
  PackRunDump(dump.data());
  return dump;
}

// Everything a load may change, as bytes: the results side, every lag slot of the state, the
// unlagged values and the run's history file.
Bytes Everything() {
  Bytes all = PackedDump();
  for (int slot = -4; slot <= 0; ++slot) {
    const double* reals = model::Reals(model::st.state[slot]);
    const auto* bytes = reinterpret_cast<const uint8_t*>(reals);
    all.insert(all.end(), bytes, bytes + model::kRealsPerSlice * sizeof(double));
  }
  YearRecord record{};
  PackYearRecordInto(record);
  all.insert(all.end(), record.begin(), record.end());
  const Bytes history = platform::ReadBinaryFile(kRunHistoryFile);
  all.insert(all.end(), history.begin(), history.end());
  return all;
}

class SavedRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteTextResources();
    screen::LoadTextResources();
    dynamics::Reset();
    dynamics::st.saveDirectory = "runs  ";  // trailing blanks are not part of the directory
    statistics::AllocateTableText();
    statistics::AllocateChartStore();
    statistics::ClearTableLines();
    statistics::ResetChartStore();
    platform::OverrideDate(platform::Date{2024, 3, 1, 5});
    model::Reset();
    Bytes base;
    for (uint16_t year : {1978, 1979, 1980, 1981, 1982}) {
      model::Reals(model::st.state[0])[0] = year;
      model::st.currentYear = year;
      YearRecord record{};
      PackYearRecordInto(record);
      base.insert(base.end(), record.begin(), record.end());
    }
    platform::WriteBinaryFile(kBaseHistoryFile, base);
    OpenHistoryFiles();
    model::Reset();
    model::st.gridText.emplace();
    ReplayHistory(true, false);
  }
  void TearDown() override {
    platform::ResetFileFaults();
    storage::Reset();
    ClearRunDirectory();
    model::Reset();
    statistics::Reset();
    screen::Reset();
    dynamics::Reset();
    platform::OverrideDate(std::nullopt);
  }

  static void ClearRunDirectory() {
    for (const std::string& f : platform::FindFiles("runs", "*")) {
      platform::RemoveFile(platform::JoinPath("runs", f));
    }
    rmdir("runs");
  }

  // Plays `years` years of made-up values into histout.bin, then fills the results side.
  static void PlayYears(int years, unsigned seed) {
    for (int y = 0; y < years; ++y) {
      for (int i = 0; i < model::kRealsPerSlice; ++i) {
        model::Reals(model::st.state[0])[i] = seed * 1000.0 + y + i / 512.0;
      }
      statistics::st.tableOn[(seed + y) % 23] = true;
      AppendYearRecord();
      model::ShiftLags();
      ++model::st.currentYear;
    }
    model::Reals(model::st.state[0])[5] = seed + 0.25;
    FillResultsSide(seed);
    // The label of the grids' current column follows the years, as the game keeps it.
    model::st.yearLabels[5] = model::YearText(model::st.currentYear);
  }

  static Bytes RunFiles(const std::string& name) {
    Bytes both = platform::ReadBinaryFile(SavedRunPath(name, ".dmp"));
    const Bytes records = platform::ReadBinaryFile(SavedRunPath(name, ".bin"));
    both.insert(both.end(), records.begin(), records.end());
    return both;
  }

  // Saves "old", plays a year and saves "new"; gives both pairs of files and the number of
  // counted file steps of one save.
  static long OldAndNewRun(Bytes& oldPair, Bytes& newPair) {
    PlayYears(2, 11);
    EXPECT_TRUE(SaveRun("old").done);
    oldPair = RunFiles("old");
    PlayYears(1, 12);
    platform::fileFaults.steps = 0;
    EXPECT_TRUE(SaveRun("new").done);
    newPair = RunFiles("new");
    return platform::fileFaults.steps;
  }

  // A save of `name` killed at its file step `step` (in a child process): its exit status, 137
  // when it did die at that step.
  static int SaveKilledAt(long step, const char* name) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      platform::fileFaults = platform::FileFaults{0, 0, step, 0};
      SaveRun(name);
      _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  static std::vector<std::string> Listed() {
    int count = -1;
    ListSavedRuns(count);
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(st.savedRunNames[i].str());
    return names;
  }

  testing_support::ScratchWorkDir dir_;
};

TEST_F(SavedRunsTest, DumpFieldsSitAtTheirOffsets) {
  FillResultsSide(1);
  (*statistics::st.tableLines)[3][2] = "row";
  model::GridCell(2, 1, 11, 10) = "cell";
  statistics::st.chartData->series[0][1][1] = 1.0;
  statistics::st.chartData->snapshot[19][1] = 10.0;
  statistics::st.chartData->snapshot[18][1] = -2.5;
  statistics::st.chartPointCount[22] = 7;
  model::st.blockYear = 4;
  model::st.firstRunDone = true;
  model::st.yearLabels[10] = "2031";
  const Bytes dump = PackedDump();
  ASSERT_EQ(dump.size(), 59224u);
  auto at = [&](size_t offset, size_t n) {
    return Bytes(dump.begin() + offset, dump.begin() + offset + n);
  };
  EXPECT_EQ(at(810 * 3 + 81, 5), (Bytes{3, 'r', 'o', 'w', 0}));  // padded with zeros
  EXPECT_EQ(at(21958 + 3520 + 160 * 10 + 16 * 9, 5), (Bytes{4, 'c', 'e', 'l', 'l'}));
  EXPECT_EQ(at(53108, 6), (Bytes{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(at(59048, 6), (Bytes{0x84, 0, 0, 0, 0, 0x20}));  // store 19 before store 18
  EXPECT_EQ(at(59108, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));
  EXPECT_EQ(at(28998 + 44, 2), (Bytes{7, 0}));
  EXPECT_EQ(at(59168 + 45, 5), (Bytes{4, '2', '0', '3', '1'}));
  EXPECT_EQ(at(59218, 6), (Bytes{4, 0, 3, 'Y', 'E', 'S'}));
}

// The first and the last field of every part of the dump, at the offsets of the file's layout:
// tables 0..22 of 10 lines of 81 bytes from 0; 13 group words of 256 from 18630; the cells
// [2][2][11][10] of 16 from 21958; 23 point counts of 2 from 28998; series labels [0..8][1..10] of
// 256 from 29044; 4 snapshot labels of 256 from 52084; series stores [0..8][1..10][1..10] of 6
// from 53108; snapshot stores [9..17][1..10] of 6 from 58508; then stores 19 and 18, the year
// labels, the information-period year and the first stage's mark.
TEST_F(SavedRunsTest, TheFirstAndLastFieldOfEveryPartSitAtTheirOffsets) {
  FillResultsSide(1);
  const Bytes one = {0x81, 0, 0, 0, 0, 0};  // 1.0 as Real48
  (*statistics::st.tableLines)[0][1] = "t0";
  (*statistics::st.tableLines)[22][10] = "t22";
  statistics::st.groupStatus[1] = "g1";
  statistics::st.groupStatus[13] = "g13";
  model::GridCell(1, 1, 1, 1) = "a";
  model::GridCell(2, 2, 11, 10) = "z";
  statistics::st.chartPointCount[0] = 3;
  (*statistics::st.seriesLabels)[0][1] = "s0";
  (*statistics::st.seriesLabels)[8][10] = "s8";
  statistics::st.snapshotLabel[0] = "n0";
  statistics::st.snapshotLabel[3] = "n3";
  statistics::st.chartData->series[0][1][1] = 1.0;
  statistics::st.chartData->series[8][10][10] = 1.0;
  statistics::st.chartData->snapshot[9][1] = 1.0;
  statistics::st.chartData->snapshot[17][10] = 1.0;
  statistics::st.chartData->snapshot[19][10] = 1.0;
  statistics::st.chartData->snapshot[18][10] = 1.0;
  model::st.yearLabels[1] = "1999";
  model::st.blockYear = 5;
  model::st.firstRunDone = false;
  const Bytes dump = PackedDump();
  ASSERT_EQ(dump.size(), 59224u);
  auto at = [&](size_t offset, size_t n) {
    return Bytes(dump.begin() + offset, dump.begin() + offset + n);
  };
  const struct {
    size_t offset;
    Bytes bytes;
  } fields[] = {
      {0, {2, 't', '0'}},
      {810 * 22 + 81 * 9, {3, 't', '2', '2'}},
      {18630, {2, 'g', '1'}},
      {18630 + 256 * 12, {3, 'g', '1', '3'}},
      {21958, {1, 'a'}},
      {21958 + 3520 + 1760 + 160 * 10 + 16 * 9, {1, 'z'}},
      {28998, {3, 0}},
      {29044, {2, 's', '0'}},
      {29044 + 2560 * 8 + 256 * 9, {2, 's', '8'}},
      {52084, {2, 'n', '0'}},
      {52084 + 256 * 3, {2, 'n', '3'}},
      {53108, one},
      {53108 + 600 * 8 + 60 * 9 + 6 * 9, one},
      {58508, one},
      {58508 + 60 * 8 + 6 * 9, one},
      {59048 + 6 * 9, one},  // store 19
      {59108 + 6 * 9, one},  // store 18
      {59168, {4, '1', '9', '9', '9'}},
      {59218, {5, 0}},
      {59220, {2, 'N', 'O'}},
  };
  for (const auto& field : fields) {
    EXPECT_EQ(at(field.offset, field.bytes.size()), field.bytes) << "at " << field.offset;
  }
}

TEST_F(SavedRunsTest, DumpReadBackRestoresEveryFieldByteForByte) {
  for (unsigned seed : {1u, 2u, 3u}) {
    FillResultsSide(seed);
    const Bytes dump = PackedDump();
    FillResultsSide(seed + 100);
    ASSERT_NE(PackedDump(), dump);
    EXPECT_EQ(CheckRunDump(dump.data(), dump.size()), "");
    UnpackRunDump(dump.data());
    EXPECT_EQ(PackedDump(), dump) << seed;
  }
}

TEST_F(SavedRunsTest, TypedNameWritesBothFilesAndLoadingRestoresTheRun) {
  PlayYears(2, 7);
  const Bytes saved = Everything();
  const uint16_t year = model::st.currentYear;
  ASSERT_TRUE(SaveRun("ab1     ").done);
  EXPECT_EQ(platform::FileLength("runs/ab1.dmp"), 59224);
  EXPECT_EQ(platform::FileLength("runs/ab1.bin"), platform::FileLength(kRunHistoryFile) + 2829);
  EXPECT_EQ(platform::FindFiles("runs", "*"), (std::vector<std::string>{"ab1.bin", "ab1.dmp"}));

  PlayYears(3, 8);  // the game goes on and differs
  ASSERT_NE(Everything(), saved);
  const RunFileResult loaded = LoadRun("ab1");
  ASSERT_TRUE(loaded.done) << loaded.reason;
  EXPECT_EQ(model::st.currentYear, year);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile), platform::ReadBinaryFile("runs/ab1.bin"));
  // The results side is the saved one; below the snapshot the state holds the saved years,
  // each in one slot, and the base history below them.
  const Bytes after = Everything();
  EXPECT_EQ(Bytes(after.begin(), after.begin() + kRunDumpSize),
            Bytes(saved.begin(), saved.begin() + kRunDumpSize));
  EXPECT_EQ(model::Reals(model::st.state[0])[5], 7.25);
  EXPECT_EQ(model::st.state[-1].externalBalance, 7001);
  EXPECT_EQ(model::st.state[-2].externalBalance, 7000);
  EXPECT_EQ(model::st.state[-3].externalBalance, 1982);
  EXPECT_EQ(model::st.state[-4].externalBalance, 1981);
  AppendYearRecord();  // the next year goes after the saved records
  EXPECT_EQ(platform::FileLength(kRunHistoryFile), 4 * 2829);
}

TEST_F(SavedRunsTest, SavingCreatesAMissingRunDirectoryAndOverwritesARunOfTheSameName) {
  ASSERT_FALSE(platform::DirectoryExists("runs"));
  PlayYears(1, 3);
  ASSERT_TRUE(SaveRun("Run1").done);
  PlayYears(1, 4);
  ASSERT_TRUE(SaveRun("Run1").done);
  EXPECT_EQ(platform::FileLength("runs/Run1.bin"), 3 * 2829);
  EXPECT_EQ(Listed(), std::vector<std::string>{"Run1"});  // the case typed is kept

  dynamics::st.saveDirectory = "no/such/parent";
  const RunFileResult result = SaveRun("Run1");
  EXPECT_FALSE(result.done);
  EXPECT_EQ(result.reason, "the run directory cannot be made");
}

TEST_F(SavedRunsTest, ListingOffersRunNamesInNameOrderAndAtMostFifty) {
  EXPECT_TRUE(Listed().empty());  // no run directory: no runs
  platform::MakeDirectory("runs");
  for (const char* f : {"zz.dmp", "AB.dmp", "ab.dmp", "x.dmp", "abcdefghi.dmp", "a-b.dmp", "cd.DMP",
                        "ef.bin", "gh.dmp.new", "12345678.dmp", "noext"}) {
    platform::WriteBinaryFile(platform::JoinPath("runs", f), Bytes{1});
  }
  platform::MakeDirectory("runs/dir.dmp");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"12345678", "AB", "ab", "zz"}));
  rmdir("runs/dir.dmp");
  EXPECT_FALSE(platform::FileExists("runs/gh.dmp.new"));  // an unfinished save is undone

  for (int i = 0; i < 55; ++i) {
    platform::WriteBinaryFile("runs/r" + std::to_string(100 + i) + ".dmp", Bytes{1});
  }
  const std::vector<std::string> names = Listed();
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "12345678");
  EXPECT_EQ(names.back(), "r146");
  EXPECT_EQ(st.savedRunNames[50], "r146");
}

TEST_F(SavedRunsTest, AFailedYearWriteLeavesOnlyWholeRecords) {
  for (int i = 0; i < 23; ++i) AppendYearRecord();
  platform::fileFaults.steps = 0;
  platform::fileFaults.failAtStep = 1;  // the disk is full at the 24th year
  EXPECT_EQ(testing_support::ErrorCodeOf([] { AppendYearRecord(); }), platform::kDiskWriteError);
  EXPECT_EQ(platform::FileLength(kRunHistoryFile), 23 * 2829);
  platform::ResetFileFaults();
  AppendYearRecord();  // once there is room again the file goes on whole
  EXPECT_EQ(platform::FileLength(kRunHistoryFile), 24 * 2829);
}

// A save that fails at any of its steps leaves the old run or the new one, whole: the result
// says which, a listing offers the run once, and it loads.
TEST_F(SavedRunsTest, SaveFailingAtEveryStepLeavesTheOldRunOrTheNewOne) {
  Bytes oldPair, newPair;
  const long steps = OldAndNewRun(oldPair, newPair);
  ASSERT_GE(steps, 5);

  for (long n = 1; n <= steps; ++n) {
    for (int error : {ENOSPC, EIO}) {
      SCOPED_TRACE("step " + std::to_string(n) + ", errno " + std::to_string(error));
      platform::CopyFile("runs/old.dmp", "runs/x1.dmp");
      platform::CopyFile("runs/old.bin", "runs/x1.bin");
      platform::fileFaults = platform::FileFaults{0, n, 0, error};
      const RunFileResult result = SaveRun("x1");
      platform::ResetFileFaults();
      EXPECT_EQ(Listed(), (std::vector<std::string>{"new", "old", "x1"}));
      const Bytes pair = RunFiles("x1");
      EXPECT_TRUE(pair == (result.done ? newPair : oldPair));
      if (!result.done) {
        EXPECT_EQ(result.reason,
                  error == ENOSPC ? "the disk is full" : "the disk cannot be written (error 5)");
      }
      EXPECT_EQ(platform::FindFiles("runs", "x1*"), (std::vector<std::string>{"x1.bin", "x1.dmp"}));
    }
  }
  // Either pair loads (a load changes the state, so it comes after the saves).
  EXPECT_TRUE(LoadRun("old").done);
  EXPECT_TRUE(LoadRun("new").done);
}

// A save killed at any of its steps: after the next listing the old run or the new one is
// there, whole, and loads.
TEST_F(SavedRunsTest, SaveKilledAtEveryStepLeavesTheOldRunOrTheNewOne) {
  Bytes oldPair, newPair;
  const long steps = OldAndNewRun(oldPair, newPair);

  int sawOld = 0, sawNew = 0;
  for (long n = 1; n <= steps; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    platform::CopyFile("runs/old.dmp", "runs/k1.dmp");
    platform::CopyFile("runs/old.bin", "runs/k1.bin");
    EXPECT_EQ(SaveKilledAt(n, "k1"), 137);  // it did die at that step
    EXPECT_EQ(Listed(), (std::vector<std::string>{"k1", "new", "old"}));
    const Bytes pair = RunFiles("k1");
    EXPECT_TRUE(pair == oldPair || pair == newPair);
    sawOld += pair == oldPair;
    sawNew += pair == newPair;
    EXPECT_EQ(platform::FindFiles("runs", "k1*"), (std::vector<std::string>{"k1.bin", "k1.dmp"}));
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);  // once decided, a killed save is finished by the listing
}

TEST_F(SavedRunsTest, WriteFailuresAreToldInThePlayersWords) {
  PlayYears(1, 5);
  const struct {
    int error;
    const char* reason;
  } cases[] = {{ENOSPC, "the disk is full"},
               {EDQUOT, "the disk is full"},
               {EACCES, "no permission to write"},
               {EROFS, "no permission to write"},
               {ENOENT, "the run directory cannot be found"}};
  for (const auto& c : cases) {
    platform::fileFaults = platform::FileFaults{0, 1, 0, c.error};
    const RunFileResult result = SaveRun("ab");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.reason, c.reason);
  }
  platform::ResetFileFaults();
  EXPECT_TRUE(Listed().empty());
}

TEST_F(SavedRunsTest, DamagedRunIsRefusedAndChangesNothing) {
  PlayYears(2, 31);
  ASSERT_TRUE(SaveRun("good").done);
  const std::string goodYear = std::to_string(model::st.currentYear);  // its label's year too
  const Bytes dump = platform::ReadBinaryFile("runs/good.dmp");
  const Bytes records = platform::ReadBinaryFile("runs/good.bin");
  auto with = [](Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  auto resized = [](Bytes bytes, long delta) {
    bytes.resize(bytes.size() + delta, 0);
    return bytes;
  };
  const struct {
    const char* what;
    bool hasDump;
    Bytes dump;
    bool hasRecords;
    Bytes records;
    const char* reason;
  } cases[] = {
      {"no dump", false, {}, true, records, "bad.dmp is missing"},
      {"no records", true, dump, false, {}, "bad.bin is missing"},
      {"dump one byte short", true, resized(dump, -1), true, records,
       "bad.dmp is damaged: it is 59223 bytes, not 59224"},
      {"dump one byte long", true, resized(dump, 1), true, records,
       "bad.dmp is damaged: it is 59225 bytes, not 59224"},
      {"table line length 255", true, with(dump, 81, 255), true, records,
       "bad.dmp is damaged: a text at byte 81 is longer than its place"},
      {"year label length 5", true, with(dump, 59168, 5), true, records,
       "bad.dmp is damaged: a text at byte 59168 is longer than its place"},
      {"information year 6", true, with(dump, 59218, 6), true, records,
       "bad.dmp is damaged: the number at byte 59218 is outside 1..5"},
      {"records one byte short", true, dump, true, resized(records, -1),
       "bad.bin is damaged: not a whole number of years"},
      {"records one byte long", true, dump, true, resized(records, 1),
       "bad.bin is damaged: not a whole number of years"},
      {"no records at all", true, dump, true, Bytes{}, "bad.bin is damaged: it holds no year"},
      {"table switch 2", true, dump, true, with(records, kRecord + kTableOnOffset + 4, 2),
       "bad.bin is damaged: a table switch is not 0 or 1"},
  };
  PlayYears(1, 32);  // the current run differs from the saved one
  ASSERT_TRUE(SaveRun("later").done);
  const Bytes laterRecords = platform::ReadBinaryFile("runs/later.bin");
  const struct {
    const char* what;
    Bytes records;
    std::string reason;
  } pairs[] = {
      {"records of a save a year later", laterRecords,
       "bad.dmp and bad.bin are of two different runs of bad: the dump is of " + goodYear +
           ", the records end in " + std::to_string(std::stoi(goodYear) + 1)},
  };
  const Bytes before = Everything();
  for (const auto& c : pairs) {
    platform::WriteBinaryFile("runs/bad.dmp", dump);
    platform::WriteBinaryFile("runs/bad.bin", c.records);
    const RunFileResult result = LoadRun("bad");
    EXPECT_FALSE(result.done) << c.what;
    EXPECT_EQ(result.reason, c.reason) << c.what;
    EXPECT_EQ(result.code, 100) << c.what;
    EXPECT_TRUE(Everything() == before) << c.what;
    // The browser's import checks the bytes alone, with the load's words.
    EXPECT_EQ(
        SavedRunBytesFault("bad", dump.data(), dump.size(), c.records.data(), c.records.size()),
        c.reason)
        << c.what;
  }
  for (const auto& c : cases) {
    platform::RemoveFile("runs/bad.dmp");
    platform::RemoveFile("runs/bad.bin");
    if (c.hasDump) platform::WriteBinaryFile("runs/bad.dmp", c.dump);
    if (c.hasRecords) platform::WriteBinaryFile("runs/bad.bin", c.records);
    const RunFileResult result = LoadRun("bad");
    EXPECT_FALSE(result.done) << c.what;
    EXPECT_EQ(result.reason, c.reason) << c.what;
    EXPECT_TRUE(Everything() == before) << c.what;
    if (c.hasDump && c.hasRecords) {
      EXPECT_EQ(SavedRunBytesFault("bad", c.dump.data(), c.dump.size(), c.records.data(),
                                   c.records.size()),
                c.reason)
          << c.what;
    }
  }
  EXPECT_EQ(SavedRunBytesFault("good", dump.data(), dump.size(), records.data(), records.size()),
            "");
  EXPECT_TRUE(LoadRun("good").done);
}

// A save interrupted after its dump was made ready: the recovery puts a sound ready dump in
// place with its records, and undoes the save when the ready dump is short or damaged.
TEST_F(SavedRunsTest, RecoveryPutsOnlyASoundReadyDumpInPlace) {
  Bytes oldPair, newPair;
  OldAndNewRun(oldPair, newPair);
  const Bytes newDump = platform::ReadBinaryFile("runs/new.dmp");
  const Bytes newRecords = platform::ReadBinaryFile("runs/new.bin");
  Bytes damaged = newDump;
  damaged[81] = 255;
  const struct {
    const char* what;
    Bytes ready;
    bool putInPlace;
  } cases[] = {
      {"good", newDump, true},
      {"short", Bytes(newDump.begin(), newDump.begin() + 100), false},
      {"damaged", damaged, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::CopyFile("runs/old.dmp", "runs/r1.dmp");
    platform::CopyFile("runs/old.bin", "runs/r1.bin");
    platform::WriteBinaryFile("runs/r1.dmp.ready", c.ready);
    platform::WriteBinaryFile("runs/r1.bin.new", newRecords);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"new", "old", "r1"}));
    EXPECT_TRUE(RunFiles("r1") == (c.putInPlace ? newPair : oldPair));
    EXPECT_EQ(platform::FindFiles("runs", "r1*"), (std::vector<std::string>{"r1.bin", "r1.dmp"}));
    EXPECT_TRUE(LoadRun("r1").done);
  }
}

// Without its run directory (none, or a plain file of that name) a load is "path not found",
// and a base history too short to start from is a damaged histhis.bin; neither changes a thing.
TEST_F(SavedRunsTest, ALoadWithoutItsDirectoryOrBaseHistoryIsRefused) {
  PlayYears(2, 31);
  ASSERT_TRUE(SaveRun("good").done);
  const Bytes base = platform::ReadBinaryFile(kBaseHistoryFile);
  const Bytes before = Everything();

  platform::WriteBinaryFile(kBaseHistoryFile, Bytes(base.begin(), base.end() - kRecord));
  RunFileResult result = LoadRun("good");
  EXPECT_FALSE(result.done);
  EXPECT_EQ(result.code, platform::kDiskReadError);
  EXPECT_EQ(result.reason, "histhis.bin is damaged: too few years, or an empty one");
  EXPECT_TRUE(Everything() == before);
  platform::WriteBinaryFile(kBaseHistoryFile, base);

  for (const char* directory : {"elsewhere", "plain"}) {
    platform::WriteTextFile("plain", "not a directory\n");
    dynamics::st.saveDirectory = directory;
    result = LoadRun("good");
    EXPECT_FALSE(result.done) << directory;
    EXPECT_EQ(result.code, platform::kPathNotFound) << directory;
    EXPECT_EQ(result.reason, std::string("the run directory ") + directory + " cannot be found");
    EXPECT_TRUE(Everything() == before) << directory;
  }
  dynamics::st.saveDirectory = "runs";
  EXPECT_TRUE(LoadRun("good").done);
}

TEST_F(SavedRunsTest, ALoadThatCannotRewriteTheRunHistoryChangesNothing) {
  PlayYears(2, 41);
  ASSERT_TRUE(SaveRun("ab").done);
  PlayYears(1, 42);
  const Bytes before = Everything();
  platform::fileFaults = platform::FileFaults{0, 2, 0, ENOSPC};
  const RunFileResult result = LoadRun("ab");
  platform::ResetFileFaults();
  EXPECT_FALSE(result.done);
  EXPECT_EQ(result.reason, "histout.bin cannot be written: the disk is full");
  EXPECT_TRUE(Everything() == before);
  EXPECT_FALSE(platform::FileExists("histout.bin.new"));
  AppendYearRecord();  // the old channel is still the one in use
  EXPECT_EQ(platform::FileLength(kRunHistoryFile), 4 * 2829);
}

// The class key and scenario go with the pair: a save killed at any step leaves the old run's
// three files or the new run's, a run saved without a key loses the old run's options, and a
// load takes them back.
TEST_F(SavedRunsTest, TheRunsOptionsGoWithThePairWhereverASaveIsKilled) {
  const auto files = [](const std::string& name) {
    Bytes all = RunFiles(name);
    const std::string options = SavedRunPath(name, ".opt");
    if (platform::FileExists(options)) {
      const Bytes text = platform::ReadBinaryFile(options);
      all.push_back('|');
      all.insert(all.end(), text.begin(), text.end());
    }
    return all;
  };
  const std::string kScenario = "title: Dear maize\nyear 2: worldPrice[0] = 300\n";
  struct Variant {
    uint32_t newKey;
    bool newScenario;
  };
  for (const Variant& variant : {Variant{9, false}, Variant{0, false}, Variant{0, true}}) {
    SCOPED_TRACE("new key " + std::to_string(variant.newKey) +
                 (variant.newScenario ? ", a scenario" : ""));
    PlayYears(2, 11);
    dynamics::st.classKey = 3;
    dynamics::st.scenario = dynamics::Scenario{};
    ASSERT_TRUE(SaveRun("old").done);
    const Bytes oldRun = files("old");
    ASSERT_EQ(platform::ReadBinaryFile("runs/old.opt"),
              Bytes({'c', 'l', 'a', 's', 's', ' ', '3', '\n'}));
    PlayYears(1, 12);
    dynamics::st.classKey = variant.newKey;
    if (variant.newScenario) {
      ASSERT_EQ(dynamics::ParseScenario(kScenario, dynamics::st.scenario), "");
    }
    platform::fileFaults.steps = 0;
    ASSERT_TRUE(SaveRun("new").done);
    const long steps = platform::fileFaults.steps;
    const Bytes newRun = files("new");
    EXPECT_EQ(platform::FileExists("runs/new.opt"), variant.newKey != 0 || variant.newScenario);

    int sawOld = 0, sawNew = 0;
    for (long n = 1; n <= steps; ++n) {
      SCOPED_TRACE("killed at step " + std::to_string(n));
      for (const char* ext : {".dmp", ".bin", ".opt"})
        platform::CopyFile(std::string("runs/old") + ext, std::string("runs/k1") + ext);
      EXPECT_EQ(SaveKilledAt(n, "k1"), 137);
      Listed();
      const Bytes run = files("k1");
      EXPECT_TRUE(run == oldRun || run == newRun);
      sawOld += run == oldRun;
      sawNew += run == newRun;
      for (const std::string& f : platform::FindFiles("runs", "k1*"))
        EXPECT_TRUE(f == "k1.dmp" || f == "k1.bin" || f == "k1.opt") << f;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);

    // A load takes the saved key and scenario back.
    dynamics::st.classKey = 0;
    dynamics::st.scenario = dynamics::Scenario{};
    ASSERT_TRUE(LoadRun("old").done);
    EXPECT_EQ(dynamics::st.classKey, 3u);
    ASSERT_TRUE(LoadRun("new").done);
    // A run saved without a key goes on in the mode in force (key 3 here).
    EXPECT_EQ(dynamics::st.classKey, variant.newKey != 0 ? variant.newKey : 3u);
    EXPECT_EQ(dynamics::st.scenario.title, variant.newScenario ? "Dear maize" : "");
    ClearRunDirectory();
  }
}

TEST_F(SavedRunsTest, ADamagedOptionsFileRefusesTheLoadAndChangesNothing) {
  PlayYears(2, 11);
  dynamics::st.classKey = 4;
  ASSERT_TRUE(SaveRun("run").done);
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"class x\n", "run.opt is damaged: line 1: not \"class K\" or \"class none\""},
      {"", "run.opt is damaged: line 1: not \"class K\" or \"class none\""},
      {"class 4\nyear 0: interestRate * 2\n", "run.opt is damaged: line 2: year 0"},
      {"class none\n# a comment\nyear 3: rain * 2\n", "run.opt is damaged: line 3: unknown series"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    platform::WriteBinaryFile("runs/run.opt", Bytes(text.begin(), text.end()));
    dynamics::st.classKey = 8;
    const uint16_t year = model::st.currentYear;
    const RunFileResult result = LoadRun("run");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.code, platform::kDiskReadError);
    EXPECT_EQ(result.reason.substr(0, std::string(c.reason).size()), c.reason) << result.reason;
    EXPECT_EQ(dynamics::st.classKey, 8u);
    EXPECT_EQ(model::st.currentYear, year);
  }
}

}  // namespace
}  // namespace storage
