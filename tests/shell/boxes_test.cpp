// The boxes that wait for keys over the menus: the question asked before play that is not saved
// would be lost (End game, a close of the window), and the refusals that say why. Each case
// plays the main menu from its start with a script of keys, on each adapter, and compares
// whole pages: the box as it waits, and the page after the box has gone with the page before
// it came.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/runtime_error.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "scripted_keys.h"
#include "shell/main_menu.h"
#include "shell/message_box.h"
#include "shell/state.h"
#include "shell_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

using namespace shelltest;

// What a play of the main menu came to: the page when it stopped, and the exit code when the
// game ended (none when it ran out of keys).
struct Played {
  std::vector<uint8_t> page;
  std::optional<int> exitCode;
  int beeps = 0;
};

class BoxesTest : public TableTextTest {
 protected:
  void TearDown() override {
    rules::Reset();
    TableTextTest::TearDown();
  }
  static std::vector<uint8_t> Page() {
    const uint8_t* page = platform::PageData();
    return std::vector<uint8_t>(page, page + platform::PageWidth() * platform::PageHeight());
  }
  // The menus from their start, after `setup`, play `keys`; then `after` runs on the page as it
  // was left, with its own keys (none: it stops where it waits).
  Played Play(const Mode& mode, const std::function<void()>& setup, const Script& keys,
              const std::function<void()>& after = {}) {
    StartWithTables(mode);  // tables with titles and heads, for the screens that show them
    rules::Reset();
    statistics::ResetTableSelection();
    for (int t = 0; t <= 22; ++t) statistics::st.tableOn[t] = true;
    setup();
    Push(keys);
    Played played;
    try {
      shell::MainMenu();
    } catch (const platform::headless::KeysExhausted&) {
    } catch (const platform::ProgramExit& exit) {
      played.exitCode = exit.code;
    }
    played.beeps = Beeps();
    if (after && !played.exitCode) RunUntilKeysRunOut(after);
    if (platform::GraphIsOpen()) played.page = Page();
    platform::CloseGraph();
    return played;
  }
  static void ExpectSamePage(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                             const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != want[i] && differing++ == 0) first = i;
    }
    const size_t width = static_cast<size_t>(screen::st.maxX) + 1;
    EXPECT_EQ(differing, 0u) << what << ": first at x " << first % width << ", y " << first / width;
  }
};

const Mode kModes[] = {kVgaMode, kEgaMode, kCgaMode};

void Unsaved() {
  rules::st.playUnsaved = true;
}
void NothingToLose() {}

TEST_F(BoxesTest, EndGameAndACloseAskOnlyWhenPlayWouldBeLost) {
  const Script toEndGame = {kRight, kRight};  // from top item 2 to the last
  const std::vector<std::string> question = {"help 371", "help 372"};
  for (const Mode& mode : kModes) {
    for (const Key end : {kEnter, kClose}) {
      SCOPED_TRACE(std::string(mode.name) + (end == kEnter ? ": End game" : ": a close"));
      Script ask = toEndGame;
      ask.push_back(end);

      // Nothing to lose: the game ends at once.
      const Played atOnce = Play(mode, NothingToLose, ask);
      EXPECT_EQ(atOnce.exitCode, 0);
      EXPECT_FALSE(screen::TextResourcesLoaded()) << "ended through ShutDown";

      // Play not saved: the question, which Enter or a second close answers by ending and Esc
      // by giving the page back as it was.
      const Played asked = Play(mode, Unsaved, ask);
      ASSERT_FALSE(asked.exitCode);
      const Played drawn =
          Play(mode, Unsaved, toEndGame, [&question] { shell::ShowLinesBox(question, true); });
      ExpectSamePage(asked.page, drawn.page, "the question over the menus");
      for (const Key answer : {kEnter, kClose}) {
        Script answered = ask;
        answered.push_back(answer);
        EXPECT_EQ(Play(mode, Unsaved, answered).exitCode, 0);
      }
      Script playOn = ask;
      playOn.push_back(kEsc);
      const Played back = Play(mode, Unsaved, playOn);
      EXPECT_FALSE(back.exitCode);
      EXPECT_EQ(back.beeps, 0);
      ExpectSamePage(back.page, Play(mode, Unsaved, toEndGame).page, "Esc gives the page back");
    }
  }
}

TEST_F(BoxesTest, ACloseIsAnsweredOnEveryScreenAndEscGivesItBack) {
  const struct {
    const char* name;
    Script reach;
    Script open;  // a screen that a close ends, before the question comes over the menus
  } cases[] = {
      {"decision grid 1", {kLeft, kEnter, kEnter, kEnter}, {}},
      {"settings page 2", {kEnter, kEnter, kDown, kEnter}, {}},
      {"save run, a name half typed", {kRight, kEnter, kOther}, {}},
      {"all tables shown", {kEnter, kDown, kDown, kEnter}, {kEnter}},
      {"the help box over grid 1", {kLeft, kEnter, kEnter, kEnter}, {kF1}},
      {"the help box over a table", {kEnter, kDown, kDown, kEnter}, {kEnter, kF1}},
  };
  for (const Mode& mode : kModes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      Script close = c.reach;
      close.insert(close.end(), c.open.begin(), c.open.end());
      close.push_back(kClose);
      EXPECT_EQ(Play(mode, NothingToLose, close).exitCode, 0) << "nothing to lose: ends";
      Script playOn = close;
      playOn.push_back(kEsc);
      const Played back = Play(mode, Unsaved, playOn);
      ASSERT_FALSE(back.exitCode);
      ExpectSamePage(back.page, Play(mode, Unsaved, c.reach).page, "the screen given back");
      close.push_back(kClose);
      EXPECT_EQ(Play(mode, Unsaved, close).exitCode, 0) << "a second close ends";
    }
  }
}

// The settings of page 1 with group 1 (row 2) at 500 and 300 left of the budget.
void BudgetOf300() {
  for (int page = 1; page <= 2; ++page) {
    for (int row = 2; row < (page == 1 ? 9 : 8); ++row) model::GridCell(2, page, 2, row) = "  500";
  }
  model::GridCell(2, 1, 2, 9) = "    300";
  model::GridCell(2, 2, 2, 8) = "    300";
}

TEST_F(BoxesTest, EachRefusalShowsItsReasonAndAKeyGivesThePageBack) {
  const struct {
    const char* name;
    void (*setup)();
    Script reach;
    Key refusedKey;
    std::vector<std::string> lines;
    bool beeps;
  } cases[] = {
      {"the first stage a second time",
       [] { model::st.firstRunDone = true; },
       {kLeft, kEnter, kEnter, kDown},
       kEnter,
       {"help 375", "help 384"},
       true},
      {"the second stage before the first",
       NothingToLose,
       {kLeft, kEnter, kDown, kEnter, kDown},
       kEnter,
       {"help 377", "help 384"},
       true},
      {"the statistics settings after stage 1",
       [] {
         model::st.firstRunDone = true;
         rules::st.infoChosen = true;
       },
       {kEnter, kEnter},
       kEnter,
       {"help 379", "help 380", "help 384"},
       false},
      {"a request over the budget",
       BudgetOf300,
       {kEnter, kEnter, kEnter},
       kEnter,
       {"help 381", "help 382 300", "help 383 500", "help 384"},
       true},
      // The settings' cells cost nothing here: the first Enter buys group 1 this year.
      {"a group requested again",
       NothingToLose,
       {kEnter, kEnter, kEnter, kEnter},
       kEnter,
       {"help 376", "help 384"},
       false},
      {"a cancellation where nothing is requested",
       NothingToLose,
       {kEnter, kEnter, kEnter},
       kDelete,
       {"help 378", "help 384"},
       false},
  };
  for (const Mode& mode : kModes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      Script refused = c.reach;
      refused.push_back(c.refusedKey);
      const Played shown = Play(mode, c.setup, refused);
      const std::vector<std::string> lines = c.lines;
      const Played drawn =
          Play(mode, c.setup, c.reach, [&lines] { shell::ShowLinesBox(lines, false); });
      ExpectSamePage(shown.page, drawn.page, "the box and its reason");
      EXPECT_EQ(shown.beeps, c.beeps ? 1 : 0);

      refused.push_back(kOther);  // closes the box, and is not read again
      const Played closed = Play(mode, c.setup, refused);
      EXPECT_EQ(closed.beeps, c.beeps ? 1 : 0);
      ExpectSamePage(closed.page, Play(mode, c.setup, c.reach).page, "the page given back");
    }
  }
}

}  // namespace
