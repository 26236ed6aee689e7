// Keyboard, speaker, clock and printer over the headless presenter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/presenting.h"
#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  // The scripted keys and the keyboard's own state are both global, so both are cleared, or keys
  // left by one test would reach the next.
  void SetUp() override {
    headless::Reset();
    ResetKeyboard();
  }
  void TearDown() override {
    // Harmless to tests without a page; one test of this fixture opens one.
    CloseGraph();
    headless::Reset();
    ResetKeyboard();
  }
};

TEST_F(KeyboardTest, KeysArriveAsCharactersAndExtendedKeysAsZeroThenScanCode) {
  headless::PushKeys("KMHPS5.\r\x1b\b ");
  headless::PushExtended(kScanUp);
  headless::PushExtended(kScanLeft);
  headless::PushExtended(kScanRight);
  headless::PushExtended(kScanDown);
  headless::PushExtended(kScanDelete);
  // Capital K M H P S are plain characters, not arrows.
  for (char c : std::string("KMHPS5.\r\x1b\b ")) EXPECT_EQ(ReadKey(), c);
  // As plain characters these codes are H, K, M, P and S, so only the zero before them tells an
  // arrow from a typed capital.
  for (int scan : {72, 75, 77, 80, 83}) {
    EXPECT_EQ(ReadKey(), '\0');
    EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
    EXPECT_EQ(ReadKey(), static_cast<char>(scan));
  }
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, ACloseOfTheWindowIsAKeyOfItsOwnThatAHoldLeavesWaiting) {
  headless::PushKeys("a");
  headless::PushClose();
  headless::PushKeys("b");
  EXPECT_EQ(ReadKey(), 'a');
  // A hold that a key would end ends, and the close stays to be answered.
  StartHold();
  EXPECT_TRUE(EndHoldOrKey(1000));
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(CloseWaiting());
  EXPECT_EQ(ReadKey(), kCloseKey);
  PutBackClose();  // a wait for any key read it: it goes back
  // The close put back comes ahead of 'b', although 'b' was already waiting.
  EXPECT_EQ(ReadKey(), kCloseKey);
  EXPECT_EQ(ReadKey(), 'b');
}

TEST_F(KeyboardTest, KeyPressedDoesNotTakeTheKey) {
  EXPECT_FALSE(KeyPressed());
  headless::PushKeys("a");
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, WaitingWithNoScriptedKeyEndsTheScript) {
  // The headless keyboard throws instead of blocking, so a script that is too short ends the test
  // rather than hanging it.
  EXPECT_THROW(ReadKey(), headless::KeysExhausted);
}

TEST_F(KeyboardTest, EveryWaitPresentsTheOpenPage) {
  int16_t driver = kVga, mode = kVgaHigh;
  OpenGraph(driver, mode);
  headless::PushKeys("xy");
  // Counted after the page is opened, so the difference of 3 is one presentation for each of the
  // three calls below.
  const int before = headless::PresentCount();
  ReadKey();
  KeyPressed();
  Delay(100);
  EXPECT_EQ(headless::PresentCount(), before + 3);
  EXPECT_EQ(headless::PausedMilliseconds(), 100);
}

TEST_F(KeyboardTest, SpeakerTones) {
  Sound(1000);
  NoSound();
  Sound(-5);
  // Silence is recorded as tone 0, and a negative frequency is taken as silence: hence two zeros
  // after 1000.
  EXPECT_EQ(headless::TonesPlayed(), (std::vector<int>{1000, 0, 0}));
}

TEST(ClockTest, OverridesAndTheSystemClock) {
  OverrideDate(Date{1991, 3, 14, 4});
  OverrideTime(Time{23, 59, 58, 99});
  EXPECT_EQ(GetDate().year, 1991);
  EXPECT_EQ(GetDate().dayOfWeek, 4);
  EXPECT_EQ(GetTime().hundredths, 99);
  // An empty override gives the system clock back; the overrides are global and would otherwise
  // last into later tests. Real readings can't be foreseen, so only their ranges are checked.
  OverrideDate(std::nullopt);
  OverrideTime(std::nullopt);
  const Date date = GetDate();
  EXPECT_GE(date.year, 2024);
  EXPECT_TRUE(date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31);
  EXPECT_TRUE(date.dayOfWeek >= 0 && date.dayOfWeek <= 6);
  const Time time = GetTime();
  EXPECT_TRUE(time.hour >= 0 && time.hour < 24 && time.hundredths >= 0 && time.hundredths < 100);
}

class PrinterTest : public testing_support::ScratchDirTest {
 protected:
  void TearDown() override {
    // The printer is closed before the base class tears down the scratch directory that holds its
    // capture file.
    PrinterClose();
    OverridePrinterStatus(std::nullopt);
    ScratchDirTest::TearDown();
  }
  static std::string Capture() {
    // A missing capture file gives an empty string, not an error.
    std::ifstream in(kPrinterCaptureFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(PrinterTest, LinesAreAppendedAndKeptAtOnce) {
  EXPECT_EQ(PrinterPortStatus(), 144);
  PrinterOpen();
  PrinterWriteLine("Table 1");
  EXPECT_EQ(Capture(), "Table 1\r\n");  // on disk before the printer is closed
  PrinterWriteLine("");
  PrinterClose();
  // Opening again appends: the first run's lines stay, and the empty line between the two texts is
  // a bare line end.
  PrinterOpen();
  PrinterWriteLine("second run");
  PrinterClose();
  EXPECT_EQ(Capture(), "Table 1\r\n\r\nsecond run\r\n");
}

TEST_F(PrinterTest, StatusAndFailures) {
  OverridePrinterStatus(0);
  EXPECT_EQ(PrinterPortStatus(), 0);
  OverridePrinterStatus(std::nullopt);
  // Writing doesn't open the printer by itself; PrinterOpen must come first.
  EXPECT_EQ(testing_support::ErrorCodeOf([] { PrinterWriteLine("never opened"); }), kFileNotOpen);
  std::filesystem::create_directory(kPrinterCaptureFile);  // a capture file that cannot be written
  // With the override cleared, the status depends on the capture file, so the fault shows before
  // any attempt to open.
  EXPECT_EQ(PrinterPortStatus(), kPrinterError);
  EXPECT_THROW(PrinterOpen(), RuntimeError);
}

}  // namespace
}  // namespace platform
