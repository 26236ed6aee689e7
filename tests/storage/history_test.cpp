/*
 * Exercises replaying, saving and loading of year records with real files in a scratch directory.
 * Helpers fill the global model and statistics state, pack it into records and write those as the
 * base history; the tests then replay or load them and look at the globals and the bytes on disk.
 * The helpers overwrite the same globals the tests examine, so order matters: state that a test
 * relies on is reset or set after the records are built. Date and time are fixed, which makes
 * re-dated years and clock seeds exact.
 */
#include "storage/history.h"

#include <gtest/gtest.h>

#include <vector>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/state.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace storage {
namespace {

constexpr size_t kRecord = kYearRecordSize;

// One year record of a base history: every value of slot 0 tells the year it belongs to.
YearRecord RecordOf(uint16_t year, std::vector<int> tablesOn = {}) {
  // The record is packed from the globals, so a call leaves slot 0, the table switches, the
  // current year and the status number changed.
  model::Slice& now = model::st.state[0];
  double* reals = model::Reals(now);
  // Value 466 of 1982 is 1982.466, so a value tells its position as well as its year. Value 0 is
  // the bare year, which the tests read as externalBalance.
  for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = year + i / 1000.0;
  for (int t = 0; t < model::kTables; ++t) statistics::st.tableOn[t] = false;
  for (int t : tablesOn) statistics::st.tableOn[t] = true;
  model::st.currentYear = year;
  model::st.statusMessageNo = 3;
  YearRecord record{};
  PackYearRecordInto(record);
  return record;
}

// Records lie back to back without a header, so record r starts at byte r * kRecord.
std::vector<uint8_t> Bytes(const std::vector<YearRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const YearRecord& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

void WriteHistory(const std::vector<uint16_t>& years) {
  std::vector<YearRecord> records;
  for (uint16_t y : years) records.push_back(RecordOf(y));
  platform::WriteBinaryFile(kBaseHistoryFile, Bytes(records));
}

using testing_support::ErrorCodeOf;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteTextResources();
    screen::LoadTextResources();
    dynamics::Reset();
    statistics::AllocateTableText();
    statistics::AllocateChartStore();
    statistics::ClearTableLines();
    statistics::ResetChartStore();
    // Ten years before 2024 is 2014, the year to which a replay moves the first shown record
    // unless the years are kept.
    platform::OverrideDate(platform::Date{2024, 3, 1, 5});
    platform::OverrideTime(platform::Time{9, 8, 7, 6});
    // Has to come before OpenHistoryFiles, which fails when there is no base history. Building the
    // records also fills the model, hence the reset at the end.
    WriteHistory({1980, 1981, 1982});
    OpenHistoryFiles();
    model::Reset();
  }
  void TearDown() override {
    // Closes the history files while the scratch directory still exists, as dir_ is destroyed
    // after TearDown.
    storage::Reset();
    model::Reset();
    statistics::Reset();
    screen::Reset();
    dynamics::Reset();
    platform::OverrideDate(std::nullopt);
    platform::OverrideTime(std::nullopt);
  }

  testing_support::ScratchWorkDir dir_;
};

TEST_F(HistoryTest, OpeningCreatesAnEmptyRunHistory) {
  platform::WriteBinaryFile(kRunHistoryFile, std::vector<uint8_t>(3 * kRecord, 1));
  OpenHistoryFiles();
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile).size(), 0u);
  platform::RemoveFile(kBaseHistoryFile);
  EXPECT_EQ(ErrorCodeOf([] { OpenHistoryFiles(); }), platform::kFileNotFound);
}

TEST_F(HistoryTest, ReplayMovesTheFirstYearTenYearsBackAndKeepsTheSpacing) {
  const struct {
    std::vector<uint16_t> years;
    bool keepYears;
    uint16_t nextYear;
  } cases[] = {
      {{1980, 1981, 1982}, false, 2017},  // 1980 -> 2014, the others move by 34
      {{1980, 1981, 1982}, true, 1983},
      {{2030, 2031}, false, 2016},  // moving back wraps in 16 bits and comes out right
      {{2014, 2015}, false, 2016},
      {{1980, 1990}, false, 2025},  // a gap in the history is kept
  };
  for (const auto& c : cases) {
    WriteHistory(c.years);
    ReplayHistory(true, c.keepYears);
    // The current year ends one past the last replayed year: 2031 moves by -16 to 2015, which
    // leaves 2016.
    EXPECT_EQ(model::st.currentYear, c.nextYear) << c.years[0] << " keep " << c.keepYears;
    EXPECT_EQ(model::st.yearLabelShown, model::YearText(c.nextYear));
  }
}

// Records before the first that switches a table on are a lead-in: they fill the lag slots,
// add no rows and lie before the ten years back, where the first shown year goes.
TEST_F(HistoryTest, ALeadInComesBeforeTheFirstShownYear) {
  std::vector<YearRecord> records = {RecordOf(1996), RecordOf(1997), RecordOf(1998, {5}),
                                     RecordOf(1999, {5})};
  platform::WriteBinaryFile(kBaseHistoryFile, Bytes(records));
  ReplayHistory(false, false);
  EXPECT_EQ(model::st.currentYear, 2016) << "1998 -> 2014, the lead-in 2012 and 2013";
  // Re-dating does not touch the stored values, so the slot still shows 1997, two slots below 1999
  // in slot -1.
  EXPECT_EQ(model::st.state[-3].externalBalance, 1997);
  // Rows are numbered from 1, so after two rows the first free line is 3.
  EXPECT_EQ(statistics::FirstFreeLine(5), 3) << "two rows, none of the lead-in";
  EXPECT_EQ((*statistics::st.tableLines)[5][1].view().substr(0, 6), "  2014");
}

TEST_F(HistoryTest, ReplayFillsTheLagSlotsOldestFirst) {
  ReplayHistory(true, false);
  // The last year stands in slot 0 as well as in slot -1, so the next year starts from its values.
  EXPECT_EQ(model::st.state[0].population[3], model::st.state[-1].population[3]);
  EXPECT_EQ(model::st.state[-1].externalBalance, 1982);
  EXPECT_EQ(model::st.state[-2].externalBalance, 1981);
  EXPECT_EQ(model::st.state[-3].externalBalance, 1980);
  // Three records do not reach slot -4, which keeps the zero from the reset in SetUp.
  EXPECT_EQ(model::st.state[-4].externalBalance, 0);
  // Records hold Real48 values, which cannot represent 1982.466 exactly, hence the tolerance;
  // whole years come back exact.
  EXPECT_NEAR(model::st.state[-1].officialSalesQty[2], 1982.466, 1e-9);
  EXPECT_EQ(model::st.statusMessageNo, 3);
}

// The seed is (year - 1987) * 1000 kept to 16 bits: 2014 gives 27 * 1000, 1986 gives 65536 - 1000
// = 64536 and 2053 gives 66000 - 65536 = 464.
TEST_F(HistoryTest, ReplaySeedsEachYearFromItsCalendarYear) {
  const struct {
    uint16_t year;
    uint32_t seed;
  } cases[] = {{1987, 0}, {1990, 3000}, {2014, 27000}, {1986, 64536}, {2053, 464}};
  for (const auto& c : cases) {
    WriteHistory({c.year});  // no table switched on: nothing is drawn after the seeding
    // A value that none of the cases expects, so a replay that left out the seeding would be
    // noticed.
    dynamics::st.randomSeed = 77;
    ReplayHistory(false, true);
    EXPECT_EQ(dynamics::st.randomSeed, c.seed) << c.year;
  }
  // Re-dated years are seeded as replayed: 1980 in 2024 is 2014.
  WriteHistory({1980});
  ReplayHistory(false, false);
  EXPECT_EQ(dynamics::st.randomSeed, 27000u);
}

TEST_F(HistoryTest, NonRepeatableReplayEndsSeededFromTheClock) {
  dynamics::st.randomMode = "non-repeatable";
  ReplayHistory(false, false);
  // The fixed time 9, 8, 7, 6 is packed as the bytes 7, 6, 9, 8 from the top, which is 0x07060908.
  // The expected seed is one generator step further on, with the product wrapping at 32 bits.
  const uint32_t clock = (7u << 24) | (6u << 16) | (9u << 8) | 8u;
  EXPECT_EQ(dynamics::st.randomSeed, clock * 134775813u + 1u);
  dynamics::st.randomSeed = 5;
  ReplayHistory(true, false);  // the state-only replay leaves the generator alone
  EXPECT_EQ(dynamics::st.randomSeed, 5u);
}

TEST_F(HistoryTest, EachYearWritesRowsOnlyToTheTablesItSwitchedOn) {
  std::vector<YearRecord> records = {RecordOf(1980, {0, 4}), RecordOf(1981, {4})};
  platform::WriteBinaryFile(kBaseHistoryFile, Bytes(records));
  ReplayHistory(false, false);
  // Table 0 gets one row and table 4 two, so their first free lines are 2 and 3.
  EXPECT_EQ(statistics::FirstFreeLine(0), statistics::FirstFreeLine(4) - 1);
  EXPECT_EQ(statistics::FirstFreeLine(1), 1);
  EXPECT_FALSE(statistics::st.tableOn[0]);  // the switches of the last record stay in force
  EXPECT_TRUE(statistics::st.tableOn[4]);
  for (int s = 1; s <= 13; ++s) EXPECT_EQ(statistics::st.groupStatus[s], "available");
}

// Without a first record there is nothing to move to 2014, so the year on hand simply goes up by
// one.
TEST_F(HistoryTest, EmptyHistoryOnlyMovesTheYearOn) {
  platform::WriteTextFile(kBaseHistoryFile, "");
  model::st.currentYear = 1999;
  ReplayHistory(false, false);
  EXPECT_EQ(model::st.currentYear, 2000);
  for (int t = 0; t < model::kTables; ++t) EXPECT_EQ(statistics::FirstFreeLine(t), 1) << t;
}

// A broken base history is refused before anything changes.
TEST_F(HistoryTest, BrokenHistoryIsRefusedWhole) {
  std::vector<uint8_t> good = Bytes({RecordOf(1980), RecordOf(1981)});
  std::vector<uint8_t> badSwitch = good;
  // The bad switch sits in the second record: a replay that applied each record as it checked it
  // would have taken over the first by then.
  badSwitch[kRecord + kTableOnOffset + 5] = 2;
  std::vector<uint8_t> torn = good;
  torn.resize(good.size() - 1);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int code;
  } cases[] = {
      {"torn last record", torn, platform::kDiskReadError},
      {"one extra byte",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }(),
       platform::kDiskReadError},
      {"table switch 2", badSwitch, platform::kRangeCheckError},
  };
  for (const auto& c : cases) {
    platform::WriteBinaryFile(kBaseHistoryFile, c.bytes);
    // Building the records filled the globals, so they are set again here to values that a replay
    // would overwrite.
    model::Reset();
    model::st.currentYear = 1234;
    statistics::st.tableOn[7] = true;
    EXPECT_EQ(ErrorCodeOf([] { ReplayHistory(false, false); }), c.code) << c.what;
    EXPECT_EQ(model::st.currentYear, 1234) << c.what;
    EXPECT_TRUE(statistics::st.tableOn[7]) << c.what;
    EXPECT_EQ(model::st.state[-1].externalBalance, 0) << c.what;
  }
}

// The start of a run needs a historical year in every lag slot; a record of zeros is no year.
TEST_F(HistoryTest, ABaseHistoryTooShortOrWithAnEmptyYearIsRefusedAtTheStart) {
  YearRecord empty{};           // every byte 0
  YearRecord yearOnly = empty;  // a year and a table switched on, but no value
  // The year is stored low byte first: 0x07BC is 1792 + 188 = 1980.
  yearOnly[kYearOffset] = 0xBC;
  yearOnly[kYearOffset + 1] = 0x07;
  yearOnly[kTableOnOffset + 3] = 1;
  YearRecord lastValue = empty;  // one value, the last of the record, is enough
  // A Real48 takes six bytes with the exponent first, and the last value ends where the table
  // switches begin. Exponent 0x81 with all other bits clear is 1.0, while an exponent of 0 means
  // zero.
  lastValue[kTableOnOffset - 6] = 0x81;
  const std::vector<YearRecord> five = {RecordOf(1980), RecordOf(1981), RecordOf(1982),
                                        RecordOf(1983), RecordOf(1984)};
  const auto with = [&](size_t r, const YearRecord& record) {
    std::vector<YearRecord> records = five;
    records[r] = record;
    return records;
  };
  // The values alone decide whether a year is empty: yearOnly is refused in spite of its date and
  // its switch, and lastValue is taken although its year is 0.
  const struct {
    const char* what;
    std::vector<YearRecord> records;
    bool refused;
  } cases[] = {
      {"no record", {}, true},
      {"one record", {RecordOf(1980)}, true},
      {"four records", {five.begin(), five.begin() + 4}, true},
      {"five records", five, false},
      {"five of zeros", std::vector<YearRecord>(5, empty), true},
      {"an empty first year", with(0, empty), true},
      {"an empty last year", with(4, empty), true},
      {"a year with a date and no values", with(2, yearOnly), true},
      {"a year with one value", with(2, lastValue), false},
  };
  // ReadBaseHistory is stricter than ReplayHistory, which other tests here feed with three
  // records, one or none.
  for (const auto& c : cases) {
    platform::WriteBinaryFile(kBaseHistoryFile, Bytes(c.records));
    if (c.refused) {
      try {
        ReadBaseHistory();
        // Reached when nothing was thrown; without it a record set that should be refused would
        // pass unnoticed.
        ADD_FAILURE() << c.what << " was taken";
      } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.code, platform::kDiskReadError) << c.what;
        EXPECT_EQ(error.place, kBaseHistoryFile) << c.what;
      }
    } else {
      EXPECT_EQ(ReadBaseHistory().size(), c.records.size()) << c.what;
    }
  }
}

// korandel-sim's way: histout.bin is made by the first year, so that a run that plays none
// leaves the one already there alone.
TEST_F(HistoryTest, ARunHistoryMadeAtTheFirstYearLeavesTheOldOneUntilThen) {
  const std::vector<uint8_t> old(2 * kRecord, 7);
  platform::WriteBinaryFile(kRunHistoryFile, old);
  // Closes the files that SetUp opened without the flag, so that the next OpenHistoryFiles runs
  // with it set.
  storage::Reset();
  st.runHistoryAtFirstYear = true;
  OpenHistoryFiles();
  ReplayHistory(true, false);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile), old);
  SaveRunRecords("snapshot.bin");  // no year played: the snapshot alone
  EXPECT_EQ(platform::ReadBinaryFile("snapshot.bin").size(), kRecord);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile), old);
  AppendYearRecord();
  AppendYearRecord();
  AppendYearRecord();
  // Three records and not five: the first append starts the file afresh in place of the two old
  // records, and the other two add to it.
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile).size(), 3 * kRecord);
  SaveRunRecords("run.bin");
  EXPECT_EQ(platform::ReadBinaryFile("run.bin").size(), 4 * kRecord);
}

TEST_F(HistoryTest, EveryAppendedYearIsOnDiskAtOnce) {
  ReplayHistory(true, false);
  AppendYearRecord();
  model::st.state[0].externalBalance = -12.5;
  model::st.currentYear = 2017;
  AppendYearRecord();
  // Read while the run history is still open, so the sizes and bytes match only if each append has
  // reached the disk.
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(kRunHistoryFile);
  ASSERT_EQ(bytes.size(), 2 * kRecord);
  YearRecord last{};
  PackYearRecordInto(last);
  // The state has not changed since the second append, so packing it again gives the record that
  // append must have written. The first record differs in externalBalance, which shows that it was
  // not overwritten.
  EXPECT_TRUE(std::equal(last.begin(), last.end(), bytes.begin() + kRecord));
  EXPECT_FALSE(std::equal(last.begin(), last.end(), bytes.begin()));
}

TEST_F(HistoryTest, SavingAddsASnapshotAndLeavesTheRunHistoryAlone) {
  ReplayHistory(true, false);
  for (int y = 0; y < 3; ++y) {
    model::st.state[0].governmentCash = 100 + y;
    // The order matters: the record takes slot 0 as the year left it, then ShiftLags passes the
    // slot down, then the year moves on.
    AppendYearRecord();
    model::ShiftLags();
    model::st.currentYear++;
  }
  model::st.state[0].governmentCash = 555;
  SaveRunRecords("first.bin");
  SaveRunRecords("second.bin");
  // If saving added its snapshot to the run history, the second file would be one record longer
  // than the first.
  EXPECT_EQ(platform::ReadBinaryFile("first.bin"), platform::ReadBinaryFile("second.bin"));
  EXPECT_EQ(platform::ReadBinaryFile("first.bin").size(), 4 * kRecord);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile).size(), 3 * kRecord);
  AppendYearRecord();  // after the records already there
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile).size(), 4 * kRecord);
}

TEST_F(HistoryTest, LoadingRebuildsStateAndRunHistoryFromTheSavedRecords) {
  ReplayHistory(true, false);
  for (int y = 0; y < 2; ++y) {
    model::st.state[0].governmentCash = 100 + y;
    AppendYearRecord();
    model::ShiftLags();
    model::st.currentYear++;
  }
  // The year under way: slot 0 moved on from the last year run, its lags as the years left them.
  model::st.state[0].governmentCash = 777;
  const uint16_t savedYear = model::st.currentYear;
  const auto saved = model::st.state;
  SaveRunRecords("run.bin");

  model::Reset();
  WriteHistory({1978, 1979, 1980, 1981, 1982});  // the shortest base history a load takes
  // Writing the base history has just put 1982 into slot 0 and the current year again, so the
  // saved year and the 777 checked below can come only from the load.
  OpenHistoryFiles();
  LoadRunRecords("run.bin", true);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile), platform::ReadBinaryFile("run.bin"));
  EXPECT_EQ(model::st.currentYear, savedYear);
  EXPECT_EQ(model::st.yearLabelShown, model::YearText(savedYear));
  // The state as it was saved (every value here is one a Real48 holds): the snapshot in slot 0
  // only, each year run once below it, then the base history (1982 its last record).
  for (int lag = -4; lag <= 0; ++lag) {
    for (int i = 0; i < model::kRealsPerSlice; ++i) {
      ASSERT_EQ(model::Reals(model::st.state[lag])[i], model::Reals(saved[lag])[i])
          << "slot " << lag << ", value " << i;
    }
  }
  EXPECT_EQ(model::st.state[0].governmentCash, 777);
  // Were the snapshot shifted down like a played year, 777 would stand in this slot and 101 one
  // slot lower.
  EXPECT_EQ(model::st.state[-1].governmentCash, 101);
  EXPECT_EQ(model::st.state[-2].governmentCash, 100);
  EXPECT_EQ(model::st.state[-3].externalBalance, 1982);
  EXPECT_EQ(model::st.state[-4].externalBalance, 1981);
  // The loaded run history holds two years and the snapshot, so this append makes the fourth
  // record.
  AppendYearRecord();
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile).size(), 4 * kRecord);
}

TEST_F(HistoryTest, BrokenOrMissingSavedRunChangesNothing) {
  // Five years, so that the base history itself gives a load no ground for refusal.
  WriteHistory({1978, 1979, 1980, 1981, 1982});
  ReplayHistory(true, false);
  AppendYearRecord();
  const std::vector<uint8_t> before = platform::ReadBinaryFile(kRunHistoryFile);
  // One whole record and ten bytes more, so the size is no multiple of kRecord.
  platform::WriteBinaryFile("torn.bin", std::vector<uint8_t>(kRecord + 10, 0));
  const uint16_t year = model::st.currentYear;
  EXPECT_EQ(ErrorCodeOf([] { LoadRunRecords("torn.bin", true); }), platform::kDiskReadError);
  EXPECT_EQ(ErrorCodeOf([] { LoadRunRecords("absent.bin", true); }), platform::kFileNotFound);
  EXPECT_EQ(model::st.currentYear, year);
  EXPECT_EQ(platform::ReadBinaryFile(kRunHistoryFile), before);
}

TEST_F(HistoryTest, ResetClosesTheHistoryFiles) {
  // Gives the checks after Reset their meaning, since a file that was never open would pass them
  // too.
  ASSERT_TRUE(platform::RecordFileIsOpen(st.historyOut));
  st.historyInName = "run.bin";
  storage::Reset();
  EXPECT_FALSE(platform::RecordFileIsOpen(st.historyIn));
  EXPECT_FALSE(platform::RecordFileIsOpen(st.historyOut));
  EXPECT_EQ(st.historyInName, kBaseHistoryFile);
}

}  // namespace
}  // namespace storage
