// Every screen the menus open gives the page back as it found it when it closes: the menus with
// their highlights, the lists of the results screen with their cursor, the bottom lines. Each
// case plays the keys to the point of opening twice, once stopping there and once opening and
// closing the screen, and compares the two pages pixel by pixel on each adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "screen/screen.h"
#include "screen/screen_help.h"
#include "scripted_keys.h"
#include "shell/main_menu.h"
#include "shell/results.h"
#include "shell/state.h"
#include "shell_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

using namespace shelltest;

class GiveBackTest : public TableTextTest {
 protected:
  // The tables of TableTextTest, every one on, and table 13 a chart of three publications.
  void Begin(const Mode& mode) {
    StartWithTables(mode);
    statistics::ResetTableSelection();
    for (int t = 0; t <= 22; ++t) statistics::st.tableOn[t] = true;
    const int store = statistics::ChartStoreOfTable(13);
    statistics::st.chartPointCount[13] = 3;
    for (int slot = 8; slot <= 10; ++slot) statistics::st.chartData->series[store][1][slot] = slot;
  }
  // The page after the menus have played `keys` and wait for the next.
  std::vector<uint8_t> PageAfter(const Mode& mode, const Script& keys, int savedRuns = 0) {
    return PageAfter(
        mode, keys, [] {}, [] {}, savedRuns);
  }
  // `look` is called with the page while it is open; `prepare` before the keys are played.
  // `savedRuns` dumps in the run directory, named r1, r2, ... (their runs do not read: the
  // list marks them).
  template <class Look, class Prepare = void (*)()>
  std::vector<uint8_t> PageAfter(
      const Mode& mode, const Script& keys, Look look, Prepare prepare = [] {}, int savedRuns = 0) {
    Begin(mode);
    for (const std::string& file : platform::FindFiles(".", "*.dmp")) platform::RemoveFile(file);
    for (int i = 1; i <= savedRuns; ++i) {
      platform::WriteBinaryFile("r" + std::to_string(i) + ".dmp", std::vector<uint8_t>(10, 0));
    }
    prepare();
    Push(keys);
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
    const uint8_t* page = platform::PageData();
    std::vector<uint8_t> pixels(page, page + platform::PageWidth() * platform::PageHeight());
    if constexpr (std::is_invocable_v<Look, const std::vector<uint8_t>&>) {
      look(pixels);
    } else {
      look();
    }
    platform::PrinterClose();
    statistics::Reset();
    platform::CloseGraph();
    return pixels;
  }
};

TEST_F(GiveBackTest, ClosingAScreenGivesThePageBackAsItWas) {
  // From the menu's start (top item 2): the keys that reach a screen, and those that open and
  // close it.
  const Script toTables = {kEnter, kDown, kEnter};  // the results screen, on group 1
  const Script pageTwo = {kEnter, kDown, kDown, kDown, kDown, kDown, kDown, kEsc};
  const struct {
    const char* name;
    Script reach;
    Script openAndClose;
    Script then = {};  // played after both
    int savedRuns = 0;
  } cases[] = {
      {"decision grid 1", {kLeft, kEnter, kEnter}, {kEnter, kEsc}},
      {"decision grid 2", {kLeft, kEnter, kDown, kEnter}, {kEnter, kEsc}},
      {"decision grid 1 with last year copied", {kLeft, kEnter, kEnter}, {kEnter, kF2, kEsc}},
      {"a refused first stage", {kLeft, kEnter, kEnter, kDown}, {kEnter, kOther}},
      {"settings page 1", {kEnter, kEnter}, {kEnter, kEsc}},
      {"settings page 2", {kEnter, kEnter, kDown}, {kEnter, kEsc}},
      {"results screen", {kEnter, kDown}, {kEnter, kEsc}},
      {"a group's tables", toTables, {kEnter, kEsc}},
      {"a table shown", {kEnter, kDown, kEnter, kEnter}, {kEnter, kOther}},
      {"a table printed", {kEnter, kDown, kEnter, kEnter, kRight}, {kEnter}},
      {"a chart", {kEnter, kDown, kEnter, kUp, kEnter, kDown, kRight, kRight}, {kEnter, kOther}},
      {"all tables shown", {kEnter, kDown, kDown, kEnter}, {kEnter, kEsc}},
      {"save run", {kRight, kEnter}, {kEnter, kEsc}},
      {"load run without saved runs", {kRight, kEnter, kDown}, {kEnter, kOther}},
      // The help box over each kind of screen, closed by Esc or by F1 again.
      {"help over the top menu", {}, {kF1, kEsc}},
      // A move after the help draws as it would have without it: the box leaves no font
      // behind.
      {"help, then a move", {}, {kF1, kEsc}, {kRight}},
      {"help over a level-3 menu", {kLeft, kEnter, kEnter, kDown}, {kF1, kF1}},
      {"help over decision grid 1", {kLeft, kEnter, kEnter, kEnter, kDown}, {kF1, kEsc}},
      {"help over a number being typed", {kLeft, kEnter, kEnter, kEnter, kDigit}, {kF1, kEsc}},
      {"help over decision grid 2", {kLeft, kEnter, kDown, kEnter, kEnter}, {kF1, kOther, kEsc}},
      {"help over settings page 2", {kEnter, kEnter, kDown, kEnter, kRight}, {kF1, kEsc}},
      {"help over the results", {kEnter, kDown, kEnter, kDown}, {kF1, kEsc}},
      {"help over a group's tables", {kEnter, kDown, kEnter, kEnter, kRight}, {kF1, kEsc}},
      {"help over a table", {kEnter, kDown, kEnter, kEnter, kEnter}, {kF1, kEsc}},
      {"help over a chart",
       {kEnter, kDown, kEnter, kUp, kEnter, kDown, kRight, kRight, kEnter},
       {kF1, kEsc}},
      {"help over save run", {kRight, kEnter, kEnter}, {kF1, kEsc}},
      {"load run, its list on page 1", {kRight, kEnter, kDown}, {kEnter, kDown, kEsc}, {}, 7},
      {"load run, its list on page 2", {kRight, kEnter, kDown}, pageTwo, {}, 7},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      Script reach = c.reach;
      reach.insert(reach.end(), c.then.begin(), c.then.end());
      const std::vector<uint8_t> before = PageAfter(mode, reach, c.savedRuns);
      Script all = c.reach;
      all.insert(all.end(), c.openAndClose.begin(), c.openAndClose.end());
      all.insert(all.end(), c.then.begin(), c.then.end());
      const std::vector<uint8_t> after = PageAfter(mode, all, c.savedRuns);
      ASSERT_EQ(before.size(), after.size());
      int differing = 0;
      size_t first = 0;
      for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        if (differing++ == 0) first = i;
      }
      const int width = screen::st.maxX + 1;
      EXPECT_EQ(differing, 0) << "first at x " << first % width << ", y " << first / width;
    }
  }
}

TEST_F(GiveBackTest, TablesAndChartsOfTheResultsAreShownOverTheMenusNotOverTheLists) {
  // Inside the group list's title box (above a table) and its first status box (above a
  // chart): grey boxes of the list, where the menus show black and the top menu's box.
  const Script toResults = {kEnter, kDown};
  const struct {
    const char* name;
    Script open;
    int probes;
  } cases[] = {
      {"a table shown", {kEnter, kEnter, kEnter}, 1},
      {"a chart", {kEnter, kUp, kEnter, kDown, kRight, kRight, kEnter}, 2},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      std::vector<screen::Box> probes;
      const std::vector<uint8_t> menus = PageAfter(mode, toResults, [&probes] {
        probes = {shell::GroupNameBox(0), shell::GroupStatusBox(1)};
      });
      probes.resize(c.probes);
      Script all = toResults;
      all.insert(all.end(), c.open.begin(), c.open.end());
      const std::vector<uint8_t> shown = PageAfter(mode, all);
      const int width = screen::st.maxX + 1;
      for (const screen::Box& b : probes) {
        const size_t at = static_cast<size_t>(b.y1 + 3) * width + (b.x2 - 3);
        EXPECT_EQ(shown[at], menus[at]) << "at x " << b.x2 - 3 << ", y " << b.y1 + 3;
      }
    }
  }
}

TEST_F(GiveBackTest, F1ShowsTheHelpOfTheScreenInFront) {
  // The keys that reach a screen, then F1: the first lines of the pages that explain it (our
  // help pages are headed "[NAME]") stand on the page, and the closing page's last.
  const struct {
    const char* name;
    Script reach;
    std::vector<std::string> pages;
  } cases[] = {
      {"top menu", {}, {"menu 2", "menus"}},
      {"top menu, Policy", {kLeft}, {"menu 1", "menus"}},
      {"level-2 menu", {kEnter, kDown}, {"menu 2.2", "menus"}},
      {"level-3 menu", {kLeft, kEnter, kDown, kEnter, kDown}, {"menu 1.2.2", "menus"}},
      {"decision grid 1, row 4",
       {kLeft, kEnter, kEnter, kEnter, kDown, kDown, kDown},
       {"grid 1", "grid 1 row 4"}},
      {"a number being typed", {kLeft, kEnter, kEnter, kEnter, kDigit}, {"grid 1", "grid 1 row 1"}},
      {"decision grid 2, row 8",
       {kLeft, kEnter, kDown, kEnter, kEnter, kUp},
       {"grid 2", "grid 2 row 8"}},
      {"settings page 1", {kEnter, kEnter, kEnter, kDown}, {"settings", "group 2"}},
      {"settings page 2", {kEnter, kEnter, kDown, kEnter, kUp}, {"settings", "group 13"}},
      {"results", {kEnter, kDown, kEnter}, {"results"}},
      {"a group's tables", {kEnter, kDown, kEnter, kEnter}, {"group tables"}},
      {"a table shown", {kEnter, kDown, kEnter, kEnter, kEnter}, {"table"}},
      {"all tables shown", {kEnter, kDown, kDown, kEnter, kEnter}, {"table"}},
      {"a chart", {kEnter, kDown, kEnter, kUp, kEnter, kDown, kRight, kRight, kEnter}, {"chart"}},
      {"save run", {kRight, kEnter, kEnter}, {"save run"}},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      Script keys = c.reach;
      keys.push_back(kF1);
      std::vector<std::string> expected;
      for (const std::string& page : c.pages) expected.push_back("[" + page + "]");
      expected.push_back("[closing]");
      PageAfter(mode, keys, [&](const std::vector<uint8_t>& page) {
        for (const std::string& line : expected) EXPECT_TRUE(PageShowsText(page, line)) << line;
      });
    }
  }
}

TEST_F(GiveBackTest, F1OverThePrintersRefusalShowsItsHelpAndEscGivesTheBoxBack) {
  const Script print = {kEnter, kDown, kEnter, kEnter, kRight, kEnter};
  const auto notReady = [] { platform::OverridePrinterStatus(0); };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    const std::vector<uint8_t> refused = PageAfter(
        mode, print, [] {}, notReady);
    Script help = print;
    help.push_back(kF1);
    PageAfter(
        mode, help,
        [](const std::vector<uint8_t>& page) { EXPECT_TRUE(PageShowsText(page, "[printer]")); },
        notReady);
    help.push_back(kEsc);
    EXPECT_TRUE(PageAfter(
                    mode, help, [] {}, notReady) == refused);
  }
}

TEST_F(GiveBackTest, WithoutItsFileTheHelpSaysItIsMissing) {
  for (const Mode& mode : {kVgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    PageAfter(
        mode, {kF1},
        [](const std::vector<uint8_t>& page) {
          EXPECT_TRUE(PageShowsText(page, "There is no help here: SCRNHELP.TXT is missing."));
          EXPECT_TRUE(PageShowsText(page, "Esc: back"));
        },
        [] {
          platform::RemoveFile(screen::kScreenHelpFile);
          screen::LoadScreenHelp();
        });
  }
}

TEST_F(GiveBackTest, ASemicolonIsNoF1) {
  // F1 comes as an extended key of scan code 59, the code of ';': the character itself is a
  // key without meaning in the menus, which beeps and opens nothing.
  const std::vector<uint8_t> before = PageAfter(kVgaMode, {});
  Begin(kVgaMode);
  Keys(";");
  EXPECT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
  EXPECT_EQ(Beeps(), 1);
  const uint8_t* page = platform::PageData();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), page));
}

}  // namespace
