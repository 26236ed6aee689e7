/*
 * Checks when the help band and the status band near the bottom of the page are redrawn and which
 * record or message number is remembered. Where a skipped redraw matters, a pixel of colour 5 is
 * planted in the band and looked for after the next call. The records last shown are read from
 * screen::st and the cycle's message number from model::st, which the status line can leave alone
 * while it shows another message.
 */
#include "screen/help_line.h"

#include <gtest/gtest.h>

#include "model/cells.h"
#include "model/state.h"
#include "rules/year.h"
#include "screen/screen.h"
#include "shell/status_line.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;

class HelpLineTest : public ShellTest {
 protected:
  // A pixel of the help band and one of the status band, marked so that a redraw shows.
  static int HelpY() { return 22 * screen::st.maxY / 24 + 1; }
  // With maxY 479 the divisions truncate to 439 and 459, so the help pixel is on row 440 and this
  // one on row 460.
  static int StatusY() { return 23 * screen::st.maxY / 24 + 1; }
  static void Mark(int y) { platform::PutPixel(screen::st.maxX - 2, y, 5); }
  static bool Marked(int y) { return platform::GetPixel(screen::st.maxX - 2, y) == 5; }
};

TEST_F(HelpLineTest, RepeatedAndBlankRecordsLeaveTheLineStanding) {
  Start(kVgaMode);
  screen::ShowHelpLine(2, 1, 0, 0);  // record 6
  EXPECT_EQ(screen::st.lastHelpIndex, 6);
  Mark(HelpY());
  screen::ShowHelpLine(2, 1, 0, 0);
  EXPECT_TRUE(Marked(HelpY())) << "the same record is not drawn again";
  screen::ShowHelpLine(kBlankHelp, 0, 0, 0);
  screen::ShowHelpLine(kEmptyHelp, 0, 0, 0);
  EXPECT_TRUE(Marked(HelpY())) << "a blank or empty record leaves the text standing";
  EXPECT_EQ(screen::st.lastHelpIndex, 6);
  screen::ShowHelpLine(3, 0, 0, 0);
  EXPECT_FALSE(Marked(HelpY())) << "another record clears the band";
  EXPECT_EQ(screen::st.lastHelpIndex, 3);
  EXPECT_TRUE(platform::GetPixel(screen::st.maxX - 2, StatusY() + 2) == 0);
}

TEST_F(HelpLineTest, StatusMessagesAndTheirRecords) {
  Start(kEgaMode);
  // Entry 0 only pads the table, as messages count from 1. A record lies 36 past the one before,
  // less 132 when that would exceed 136: message 4 is 112 + 36 - 132 = 16.
  const int records[12] = {0, 40, 76, 112, 16, 52, 88, 124, 28, 64, 100, 136};
  for (int k = 1; k <= 11; ++k) {
    shell::ShowStatusMessage(k);
    EXPECT_EQ(screen::st.lastStatusIndex, records[k]) << "message " << k;
    EXPECT_EQ(model::st.statusMessageNo, k);
  }
  Mark(StatusY());
  // The loop ended on message 11, so this is a repeat and must not clear the band.
  shell::ShowStatusMessage(11);
  EXPECT_TRUE(Marked(StatusY()));
}

TEST_F(HelpLineTest, StatusLineFollowsTheCycleFlags) {
  Start(kCgaMode);
  const struct {
    bool info, touched, run, completed;
    int message;  // 0: the line is left as it was
  } cases[] = {
      {false, true, true, true, 1}, {true, false, false, false, 2}, {true, true, false, false, 3},
      {true, true, true, false, 4}, {true, false, true, false, 4},  {true, true, true, true, 5},
      {true, false, true, true, 6}, {true, false, false, true, 7},  {true, true, false, true, 0},
  };
  for (const auto& c : cases) {
    rules::st.infoChosen = c.info;
    rules::st.firstGridTouched = c.touched;
    model::st.firstRunDone = c.run;
    rules::st.yearCompleted = c.completed;
    // No case expects 9, so finding it afterwards proves that the number was not written.
    model::st.statusMessageNo = 9;
    shell::UpdateStatusLine(1, 0, 0);
    EXPECT_EQ(model::st.statusMessageNo, c.message == 0 ? 9 : c.message)
        << c.info << c.touched << c.run << c.completed;
  }
  // Below the other top items the line says message 11 and the cycle's number stays.
  rules::st.infoChosen = false;
  // With infoChosen false the cycle would give message 1, so a 3 that survives shows that item 2
  // bypasses the cycle.
  model::st.statusMessageNo = 3;
  shell::UpdateStatusLine(2, 0, 4);
  EXPECT_EQ(screen::st.lastStatusIndex, 136);
  EXPECT_EQ(model::st.statusMessageNo, 3);
  shell::UpdateStatusLine(1, 1, 0);
  EXPECT_EQ(model::st.statusMessageNo, 1) << "top item 1 keeps the cycle's message";
}

}  // namespace
