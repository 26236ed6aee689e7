/*
 * Writes files of fixed-size records for the headings and help lines, loads both into tables and
 * looks the texts up by number, counted from 1. The tables belong to the shared screen state: a
 * lookup works only between LoadTextResources and FreeTextResources or Reset, and raises a range
 * error otherwise. Failed loads and copies of the state are checked against the same lookups.
 */
#include "screen/text_resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_error.h"
#include "screen/screen.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace screen {
namespace {

using testing_support::WriteResourceFile;

using testing_support::ErrorCodeOf;

class TextResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeTextResources(); }
  testing_support::ScratchWorkDir dir_;
};

TEST_F(TextResourcesTest, RecordsAreReadInOrderAndCutAtTheirCapacity) {
  // A record of 35 bytes is a length byte and 34 characters, so the "?" of record 2 is cut off.
  // The file holds 440 records, more than the 432 that can be looked up.
  WriteResourceFile("HEADFIL1.TXT", 35, 440, [](int i) {
    if (i == 2) return std::string(34, 'x') + "?";  // length byte 35, above the capacity
    return "head " + std::to_string(i);
  });
  WriteResourceFile("HELPFIL1.TXT", 61, 432, [](int i) {
    if (i == 7) return std::string(60, 'y') + "?";
    return i == 9 ? std::string() : "help " + std::to_string(i);
  });
  LoadTextResources();
  EXPECT_TRUE(TextResourcesLoaded());
  EXPECT_EQ(HeadingText(1), "head 1");
  EXPECT_EQ(HeadingText(2), std::string(34, 'x'));
  EXPECT_EQ(HeadingText(432), "head 432");
  EXPECT_EQ(HelpText(7), std::string(60, 'y'));
  EXPECT_EQ(HelpText(9), "");
  EXPECT_EQ(HelpText(432), "help 432");
  // The range is 1 to 432: heading 433 is refused although its file has such a record.
  for (int i : {0, 433, -1}) {
    EXPECT_EQ(ErrorCodeOf([i] { HeadingText(i); }), platform::kRangeCheckError) << i;
    EXPECT_EQ(ErrorCodeOf([i] { HelpText(i); }), platform::kRangeCheckError) << i;
  }
  FreeTextResources();
  EXPECT_FALSE(TextResourcesLoaded());
  EXPECT_EQ(ErrorCodeOf([] { HeadingText(1); }), platform::kRangeCheckError);
}

TEST_F(TextResourcesTest, MissingOrShortFilesEndWithAnInputOutputError) {
  const auto head = [](int i) { return "head " + std::to_string(i); };
  const auto help = [](int i) { return "help " + std::to_string(i); };
  testing_support::WriteTextResources();
  LoadTextResources();
  const std::string before(HeadingText(100));
  // Each case spoils one file and leaves the other with its full 432 records, so the error can
  // come only from the spoiled one.
  const struct {
    const char* what;
    int headRecords, helpRecords;  // 0: the file is missing
    int code;
  } cases[] = {
      {"no heading file", 0, 432, platform::kFileNotFound},
      {"no help file", 432, 0, platform::kFileNotFound},
      {"431 headings", 431, 432, platform::kDiskReadError},
      {"431 help lines", 432, 431, platform::kDiskReadError},
  };
  for (const auto& c : cases) {
    // Both files go first, so that a count of 0 really means a missing file and nothing remains
    // from the case before.
    platform::RemoveFile("HEADFIL1.TXT");
    platform::RemoveFile("HELPFIL1.TXT");
    if (c.headRecords > 0) WriteResourceFile("HEADFIL1.TXT", 35, c.headRecords, head);
    if (c.helpRecords > 0) WriteResourceFile("HELPFIL1.TXT", 61, c.helpRecords, help);
    EXPECT_EQ(ErrorCodeOf([] { LoadTextResources(); }), c.code) << c.what;
    EXPECT_EQ(HeadingText(100), before) << c.what;  // the loaded tables stand
  }
}

TEST_F(TextResourcesTest, ACopyOfTheStateKeepsTheTablesAndResetReleasesThem) {
  WriteResourceFile("HEADFIL1.TXT", 35, 432, [](int i) { return "head " + std::to_string(i); });
  WriteResourceFile("HELPFIL1.TXT", 61, 432, [](int i) { return "help " + std::to_string(i); });
  LoadTextResources();
  // The copy has to keep the tables alive by itself, because Reset empties st and no file is read
  // again before the lookups below.
  const State saved = st;
  Reset();
  EXPECT_FALSE(TextResourcesLoaded());
  EXPECT_EQ(ErrorCodeOf([] { HeadingText(5); }), platform::kRangeCheckError);
  st = saved;
  EXPECT_EQ(HeadingText(5).view(), "head 5");
  EXPECT_EQ(HelpText(432).view(), "help 432");
}

}  // namespace
}  // namespace screen
