/*
 * Drives the display and printing of the statistics tables on a headless screen, keyboard and
 * printer, and checks what they leave behind: pixels, unread keys, tones, pauses and the bytes of
 * the printer capture. The fixture fills the shared state with known headings and no rows, and a
 * test adds rows, switches tables on, opens an adapter's page and scripts keys before it calls the
 * shell. When the scripted keys run out the headless keyboard throws, which is how a test halts a
 * screen that waits and looks at its page. Keys left over show how many the code read.
 */
#include "shell/table_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/message_box.h"
#include "shell/state.h"
#include "shell/year_run.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

// Heading record i reads "H<i>" and help record i "help <i>".
void WriteTextResources() {
  testing_support::WriteResourceFile("HEADFIL1.TXT", 35, 432,
                                     [](int i) { return "H" + std::to_string(i); });
  testing_support::WriteResourceFile("HELPFIL1.TXT", 61, 432,
                                     [](int i) { return "help " + std::to_string(i); });
}

// Copies the page, one byte per pixel, row after row. Tests need the copy because they open the
// page again and draw a second picture to compare with the first.
std::vector<uint8_t> Page() {
  const uint8_t* data = platform::PageData();
  return std::vector<uint8_t>(data, data + platform::PageWidth() * platform::PageHeight());
}

// Every table has its title as heading line 1 ("table <t>") and heading lines "head <t>.<k>";
// no table has rows until a test writes them.
class DisplayTest : public testing_support::ScratchDirTest {
 protected:
  // The text files have to be written before LoadTextResources reads them, and the scratch
  // directory has to be there before either, so the base class goes first.
  void SetUp() override {
    ScratchDirTest::SetUp();
    WriteTextResources();
    screen::Reset();
    screen::LoadTextResources();
    shell::ResetShellState();
    platform::headless::Reset();
    platform::ResetKeyboard();
    platform::OverridePrinterStatus(std::nullopt);
    statistics::AllocateTableText();
    statistics::ClearTableLines();
    statistics::ResetTableSelection();
    for (int t = 0; t <= 22; ++t) {
      // Tables count from 0 but heading lines from 1, so the count is also the index of the last
      // heading line.
      statistics::st.tableHeadCount[t] = 2;
      (*statistics::st.tableHeads)[t][1] = "table " + std::to_string(t);
      (*statistics::st.tableHeads)[t][2] = "head " + std::to_string(t) + ".2";
    }
    shell::st.lastKey = 0;
  }

  void TearDown() override {
    // Not every test opens a page: the beep test does not.
    if (platform::GraphIsOpen()) platform::CloseGraph();
    platform::OverridePrinterStatus(std::nullopt);
    platform::PrinterClose();
    platform::headless::Reset();
    platform::ResetKeyboard();
    shell::ResetShellState();
    screen::Reset();
    ScratchDirTest::TearDown();
  }

  // Closes an open page first, so a test can call this repeatedly to get a blank one. The limits
  // are copied to screen::st because positions are worked out from them. A failed ASSERT here
  // leaves this function, not the test that called it.
  static void Open(int16_t driver, int16_t mode) {
    if (platform::GraphIsOpen()) platform::CloseGraph();
    screen::st.graphDriver = driver;
    screen::st.graphMode = mode;
    platform::OpenGraph(screen::st.graphDriver, screen::st.graphMode);
    ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
    screen::st.maxX = static_cast<int16_t>(platform::MaxX());
    screen::st.maxY = static_cast<int16_t>(platform::MaxY());
    platform::SetColour(7);
  }

  // Shows table t and stops while it waits for its key.
  static void ShowWaiting(int t) {
    // Needs an empty key queue: a key still pending would end the table and clear the picture the
    // caller wants to look at.
    EXPECT_THROW(shell::ShowTable(t), platform::headless::KeysExhausted);
  }

  // A capture that was never created reads as "", the same as one with nothing printed. Bytes are
  // kept as they are, so carriage returns can be compared.
  static std::string Capture() {
    if (!platform::FileExists(platform::kPrinterCaptureFile)) return "";
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(platform::kPrinterCaptureFile);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(DisplayTest, BeepIsATenthOfASecondAtOneKilohertz) {
  screen::Beep();
  // The 0 is the end of the tone, so one beep counts as two entries; the printing cases below rely
  // on this.
  EXPECT_EQ(platform::headless::TonesPlayed(), (std::vector<int>{1000, 0}));
  EXPECT_EQ(platform::headless::PausedMilliseconds(), 100);
}

TEST_F(DisplayTest, HeadingAndRowPositions) {
  const struct {
    int16_t driver, mode;
    int headCount;
    std::vector<int> headingY;
    int rowY0, rowStep;
    int boxColour;
  } cases[] = {
      // EGA, maxY 349: T = 63.
      {platform::kEga, platform::kEgaHigh, 4, {93, 118, 149, 174}, 174, 14, 7},
      {platform::kEga, platform::kEgaHigh, 3, {103, 140, 172}, 174, 14, 7},
      {platform::kEga,
       platform::kEgaHigh,
       11,
       {76, 83, 96, 103, 116, 123, 136, 143, 156, 166, 172},
       174,
       14,
       7},
      // CGA, maxY 199: T = 36, offsets 2 and -1.
      {platform::kCga, platform::kCgaHigh, 4, {53, 67, 85, 99}, 99, 8, 1},
      {platform::kVga, platform::kVgaHigh, 1, {237}, 239, 20, 7},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << k.driver << ", " << k.headCount << " lines");
    Open(k.driver, k.mode);
    statistics::st.tableHeadCount[3] = static_cast<int16_t>(k.headCount);
    for (int line = 1; line <= k.headCount; ++line) {
      (*statistics::st.tableHeads)[3][line] = "heading line " + std::to_string(line);
    }
    (*statistics::st.tableLines)[3][1] = "  1990    12.5";
    (*statistics::st.tableLines)[3][10] = "  1999    99.0";
    // The previous case left 24 here, and 0 makes the status line be drawn again on the new page.
    screen::st.lastStatusIndex = 0;
    ShowWaiting(3);
    const std::vector<uint8_t> shown = Page();

    // The same page drawn at the expected positions.
    Open(k.driver, k.mode);
    const int maxX = screen::st.maxX;
    const int maxY = screen::st.maxY;
    // The box starts at 2 * maxY / 11, the T of the cases: 698 / 11 = 63 on EGA and 398 / 11 = 36
    // on CGA.
    screen::DrawBox(0, maxX, 2 * maxY / 11, maxY, k.boxColour, false);
    platform::SetColour(0);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
    platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
    for (int line = 1; line <= k.headCount; ++line) {
      platform::DrawText(maxX / 2, k.headingY[line - 1], (*statistics::st.tableHeads)[3][line]);
    }
    // Row n stands at rowY0 + n * rowStep, so on EGA row 1 is at 188 and row 10 at 314. The empty
    // rows between them keep their space.
    platform::DrawText(maxX / 2, k.rowY0 + k.rowStep, "  1990    12.5");
    platform::DrawText(maxX / 2, k.rowY0 + 10 * k.rowStep, "  1999    99.0");
    screen::st.lastStatusIndex = 0;
    screen::ShowStatusLine(2, 1, 0);
    EXPECT_TRUE(Page() == shown);
    EXPECT_EQ(screen::st.lastStatusIndex, 24);
  }
}

TEST_F(DisplayTest, TheKeyEndsTheTableAndClearsItsArea) {
  const struct {
    int scanCode;  // 0: the plain key 'q'
    char lastKey;
  } cases[] = {{0, 'q'}, {platform::kScanDown, 0}, {27, 27}};
  for (const auto& k : cases) {
    Open(platform::kVga, platform::kVgaHigh);
    (*statistics::st.tableLines)[7][1] = "  1990     1";
    // The case value 27 stands for the character Esc and is pushed as a plain key; values other
    // than 0 and 27 go in as extended keys, which leave lastKey at 0.
    if (k.scanCode == 0) {
      platform::headless::PushKeys("q");
    } else if (k.scanCode == 27) {
      platform::headless::PushKeys("\x1b");
    } else {
      platform::headless::PushExtended(k.scanCode);
    }
    shell::ShowTable(7);
    EXPECT_EQ(shell::st.lastKey, k.lastKey);
    EXPECT_EQ(platform::headless::PendingKeys(), 0) << "an extended key is taken whole";
    EXPECT_FALSE(platform::KeyPressed());
    const std::vector<uint8_t> page = Page();
    for (size_t i = 0; i < page.size(); ++i) ASSERT_EQ(page[i], 0) << "pixel " << i;
    EXPECT_EQ(platform::GetColour(), 7);
    EXPECT_EQ(screen::st.lastStatusIndex, 0) << "the status line must be drawn again";
  }
  Open(platform::kCga, platform::kCgaHigh);
  platform::headless::PushKeys("q");
  shell::ShowTable(7);
  EXPECT_EQ(platform::GetColour(), 1);
}

TEST_F(DisplayTest, ShowAllTablesWithNoTableOnDrawsNothing) {
  Open(platform::kVga, platform::kVgaHigh);
  platform::headless::PushKeys("a");
  // An unread key and an unchanged frame count together show that the call neither waited nor
  // presented anything.
  const int presented = platform::headless::PresentCount();
  shell::ShowAllTables();
  EXPECT_EQ(platform::headless::PendingKeys(), 1);
  EXPECT_EQ(platform::headless::PresentCount(), presented);
  const std::vector<uint8_t> page = Page();
  for (size_t i = 0; i < page.size(); ++i) ASSERT_EQ(page[i], 0) << "pixel " << i;
}

TEST_F(DisplayTest, ShowAllTablesGoesGroupByGroupUntilEsc) {
  // Table 8 is in group 8, table 14 in group 5, table 0 in group 1.
  for (int t : {8, 14, 0}) statistics::st.tableOn[t] = true;
  Open(platform::kVga, platform::kVgaHigh);
  // The "a" ends table 0, so the run halts on the second table. Going by table number that would
  // be 8; going by group it is 14.
  platform::headless::PushKeys("a");
  EXPECT_THROW(shell::ShowAllTables(), platform::headless::KeysExhausted);
  const std::vector<uint8_t> second = Page();
  Open(platform::kVga, platform::kVgaHigh);
  ShowWaiting(14);
  EXPECT_TRUE(Page() == second) << "the second table shown is table 14";

  Open(platform::kVga, platform::kVgaHigh);
  // The literal is split because "\x1bb" would be read as one longer hex escape. Table 0 takes the
  // "a", table 14 the Esc, and the "b" stays unread.
  platform::headless::PushKeys(
      "a\x1b"
      "b");
  shell::ShowAllTables();
  EXPECT_EQ(shell::st.lastKey, 27);
  EXPECT_EQ(platform::headless::PendingKeys(), 1) << "Esc on the second table ends the run";

  // Drops the unread "b". lastKey still holds 27 from the run before, so this also shows that an
  // old Esc does not stop a new run.
  platform::headless::ClearKeys();
  platform::headless::PushKeys("abcd");
  shell::ShowAllTables();
  EXPECT_EQ(platform::headless::PendingKeys(), 1) << "three tables, one key each";
}

TEST_F(DisplayTest, PrintingWritesHeadingsRowsAndFourBlankLinesPerTable) {
  // Table 0 (group 1) has two rows; table 5 (group 2) never got one; table 14 (group 5).
  (*statistics::st.tableLines)[0][1] = "  1990     5.0";
  (*statistics::st.tableLines)[0][2] = "  1991     6.0";
  statistics::st.tableHeadCount[5] = 3;
  (*statistics::st.tableHeads)[5][3] = "head 5.3";
  (*statistics::st.tableLines)[14][10] = "  1999     7";
  for (int t : {14, 5, 0}) statistics::st.tableOn[t] = true;
  // Every printed line ends with carriage return and line feed.
  const std::string table0 =
      "table 0\r\nhead 0.2\r\n  1990     5.0\r\n  1991     6.0\r\n \r\n \r\n \r\n \r\n";
  const std::string table5 = "table 5\r\nhead 5.2\r\nhead 5.3\r\n \r\n \r\n \r\n \r\n";
  // Row 10 follows the headings directly: printing skips empty rows, where the display leaves gaps
  // for them.
  const std::string table14 = "table 14\r\nhead 14.2\r\n  1999     7\r\n \r\n \r\n \r\n \r\n";

  // Both 144 (0x90) and 208 (0xD0) contain the bits 0x80 and 0x10, and either bit alone is
  // refused. With 208 table 0 still prints, then the run ends with no beep, message or key read.
  const struct {
    std::optional<uint8_t> status;
    std::string printed;
    int tonesPlayed;
  } cases[] = {
      {std::nullopt, table0 + table5 + table14, 0},  // the capture file is writable: 144
      {144, table0 + table5 + table14, 0},
      {208, table0, 0},  // ready for one table, but not exactly 144
      {0x10, "", 2},     // selected but busy
      {0x80, "", 2},     // not busy, off line
      {8, "", 2},        // error
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "status " << (k.status ? int(*k.status) : -1));
    Open(platform::kEga, platform::kEgaHigh);
    // Printing appends, so the last case's output would otherwise be compared too.
    platform::RemoveFile(platform::kPrinterCaptureFile);
    // Clears the tones and unread keys of the last case, so it has to come before the new keys are
    // pushed.
    platform::headless::Reset();
    platform::OverridePrinterStatus(k.status);
    platform::headless::PushKeys("xy");
    screen::st.lastHelpIndex = screen::st.lastStatusIndex = 0;

    shell::PrintAllTables();
    EXPECT_EQ(Capture(), k.printed);
    EXPECT_EQ(static_cast<int>(platform::headless::TonesPlayed().size()), k.tonesPlayed);
    // The 208 case printed something, so it counts as not refused: both keys stay and both indexes
    // remain 0.
    const bool refused = k.printed.empty();
    EXPECT_EQ(platform::headless::PendingKeys(), refused ? 1 : 2)
        << "a refused table waits for one key, and the run stops";
    EXPECT_EQ(screen::st.lastHelpIndex, refused ? 202 : 0);
    EXPECT_EQ(screen::st.lastStatusIndex, refused ? 24 : 0);
  }
}

// Both printing messages stand in a message box of their own, presented while the table
// prints or while the printer waits for its key, and the box goes afterwards.
TEST_F(DisplayTest, PrintingMessagesStandInTheirOwnBox) {
  Open(platform::kVga, platform::kVgaHigh);
  statistics::st.tableOn[3] = true;
  const screen::Box box = shell::MessageBoxArea();
  // One pixel near the box's corner stands for the whole box: 5 while printing, 4 while the
  // printer is refused, 0 once the box is gone.
  const int x = box.x1 + 3, y = box.y1 + 3;
  // Counts the recorded frames with the given colour at that pixel. The two messages differ in
  // colour, so a frame from the first round cannot count for the second.
  auto framesWith = [&](int colour) {
    int n = 0;
    for (const auto& frame : platform::headless::Frames()) {
      n += frame[static_cast<size_t>(y) * platform::PageWidth() + x] == colour;
    }
    return n;
  };
  for (const bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "printing" : "not ready");
    platform::headless::RecordFrames(true);
    platform::headless::ClearKeys();
    platform::headless::PushKeys("x");
    // The pause counter runs on between the rounds, so the difference is what matters.
    const int pausedBefore = platform::headless::PausedMilliseconds();
    // An empty optional lifts the override and the printer is ready; status 0 has neither ready
    // bit.
    platform::OverridePrinterStatus(ready ? std::optional<uint8_t>{} : std::optional<uint8_t>{0});
    shell::PrintAllTables();
    EXPECT_GT(framesWith(ready ? 5 : 4), 0) << "no presented frame shows the box";
    EXPECT_EQ(platform::GetPixel(x, y), 0) << "the box is cleared afterwards";
    EXPECT_EQ(platform::headless::PendingKeys(), ready ? 1 : 0);
    if (ready) {
      EXPECT_GE(platform::headless::PausedMilliseconds() - pausedBefore, 300);
    }
  }
}

TEST_F(DisplayTest, PrintTableAppendsToTheCapture) {
  Open(platform::kVga, platform::kVgaHigh);
  // PrintTable prints the table it is given, though tableOn was never set for it.
  shell::PrintTable(22);
  shell::PrintTable(22);
  const std::string once = "table 22\r\nhead 22.2\r\n \r\n \r\n \r\n \r\n";
  EXPECT_EQ(Capture(), once + once);
  EXPECT_EQ(shell::PrinterStatus(1), platform::kPrinterReady);
  EXPECT_EQ(shell::PrinterStatus(2), 0) << "there is no second printer";
}

}  // namespace
