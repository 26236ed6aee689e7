/*
 * Plays the save screen and the list of saved runs with queued keys on a headless page, then
 * checks the run files, beeps, model state and pixels that result. Begin builds a game with a
 * short history and a menu position; a test queues its keys and only then enters the screen, which
 * takes them from the queue. RunUntilKeysRunOut gives true when the screen was still waiting for a
 * key, so the page can be examined as it stands. Game state is global and the runs are real files,
 * so loops over cases call TearDown themselves before the next Begin.
 */
#include "shell/save_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "model/state.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/year_run.h"
#include "shell_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "storage/saved_runs.h"
#include "storage/state.h"
#include "storage/year_record.h"

namespace {

using namespace shelltest;

class SaveLoadTest : public ShellTest {
 protected:
  // Leaves the menu at 3.item, where item 1 saves and item 2 loads. The labels are set for 2031
  // and label 5 is shown; the tests of the loaded year and of the years in the list build on that
  // value. ClearRuns takes away what an earlier case saved, since a stray file would change the
  // folder comparisons and the rows of the list.
  void Begin(const Mode& mode, int item) {
    Start(mode);
    statistics::AllocateTableText();
    statistics::AllocateChartStore();
    statistics::ClearTableLines();
    statistics::ResetChartStore();
    std::vector<uint8_t> base;
    for (uint16_t year : {1998, 1999, 2000, 2001, 2002}) {
      // The record is packed from the global model state, as the call is given nothing else, so
      // the year has to be in place before each pack.
      model::Reals(model::st.state[0])[0] = year;
      model::st.currentYear = year;
      storage::YearRecord record{};
      storage::PackYearRecordInto(record);
      base.insert(base.end(), record.begin(), record.end());
    }
    // Written before the history files are opened and replayed, so that the replay finds the five
    // records of 1998 to 2002.
    platform::WriteBinaryFile(storage::kBaseHistoryFile, base);
    storage::OpenHistoryFiles();
    storage::ReplayHistory(true, true);
    dynamics::st.saveDirectory = "runs";
    ClearRuns();
    shell::st.menuLevel1 = 3;
    shell::st.menuLevel2 = static_cast<int16_t>(item);
    rules::SetYearLabels(2031);
    shell::ShowYearLabel(5);
  }
  // Runs once more after the body of a test whose loop has already called it, so each step here
  // has to bear being repeated without a Begin in between.
  void TearDown() override {
    storage::Reset();
    ClearRuns();
    dynamics::Reset();
    ShellTest::TearDown();
  }
  // The folder is emptied before rmdir because rmdir removes only an empty directory. Its result
  // is ignored, so a folder that does not exist is no error. The name is the one Begin puts in
  // saveDirectory; the two must stay the same.
  static void ClearRuns() {
    for (const std::string& f : platform::FindFiles("runs", "*")) {
      platform::RemoveFile(platform::JoinPath("runs", f));
    }
    rmdir("runs");
  }
  static std::vector<std::string> RunFiles() { return platform::FindFiles("runs", "*"); }
  // Each run is saved from the model state of the moment, so a test sets the year and the stage
  // before it calls this. A failed assertion returns from this helper only: the remaining names
  // are skipped, but the calling test goes on.
  static void SaveRuns(const std::vector<std::string>& names) {
    for (const std::string& name : names) ASSERT_TRUE(storage::SaveRun(name).done);
  }
};

TEST_F(SaveLoadTest, TypedNameIsSavedUnderExactlyTheLettersTyped) {
  // Each script ends with a key that leaves the screen. In "a ninth letter beeps" the first eight
  // letters stay, the i is refused with the one beep, and Enter saves abcdefgh. In "a\rxb\r" the
  // first Enter beeps and opens a box, x closes it without entering the name, and b makes the name
  // ab.
  const struct {
    const char* what;
    void (*script)();
    std::vector<std::string> files;
    int beeps;
  } cases[] = {
      {"a, b, 1, Enter", [] { Keys("ab1\r"); }, {"ab1.bin", "ab1.dmp"}, 0},
      {"a ninth letter beeps", [] { Keys("abcdefghi\r"); }, {"abcdefgh.bin", "abcdefgh.dmp"}, 1},
      {"Backspace on empty does nothing", [] { Keys("\b\bAb\bB\r"); }, {"AB.bin", "AB.dmp"}, 0},
      {"an arrow beeps",
       [] {
         Keys("c");
         Up();
         Keys("d\r");
       },
       {"cd.bin", "cd.dmp"},
       1},
      {"a sign beeps", [] { Keys("e-f\r"); }, {"ef.bin", "ef.dmp"}, 1},
      {"Enter after one character says why, then the name goes on",
       [] { Keys("a\rxb\r"); },
       {"ab.bin", "ab.dmp"},
       1},
      {"Esc after one character leaves", [] { Keys("a\r\r\x1b"); }, {}, 1},
      {"Enter on no name leaves", [] { Keys("\r"); }, {}, 0},
      {"Esc leaves", [] { Keys("abc\x1b"); }, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(kVgaMode, 1);
    c.script();
    // Called without RunUntilKeysRunOut because the screen has to return by itself; a script that
    // failed to end it would run the queue dry. The check of PendingKeys below shows that no key
    // was left over for the menu either.
    shell::SaveRunScreen();
    EXPECT_EQ(RunFiles(), c.files);
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_EQ(platform::headless::PendingKeys(), 0);
    EXPECT_EQ(screen::st.lastHelpIndex, 19);
    // The title box and the entry field are gone again.
    EXPECT_EQ(platform::GetPixel(2 * screen::st.maxX / 5 + 4, 6 * screen::st.maxY / 20 + 4), 0);
    TearDown();
  }
}

TEST_F(SaveLoadTest, FailedSaveSaysWhyInARedBoxAndTheGameGoesOn) {
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Begin(mode, 1);
    // Begin set a usable folder, so this has to come after it. Several levels of the path are
    // missing, and the last check of the loop makes sure that the failed save did not create the
    // first of them.
    dynamics::st.saveDirectory = "no/such/folder";
    Keys("ab\r");
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::SaveRunScreen(); }));  // waiting in the box
    EXPECT_EQ(Beeps(), 1);
    // The point lies just inside the left edge of the box at half height. It is red, colour 4, on
    // EGA and VGA, while the CGA case expects colour 1.
    EXPECT_EQ(platform::GetPixel(screen::st.maxX / 8 + 2, screen::st.maxY / 2),
              mode.driver == platform::kCga ? 1 : 4);
    platform::WritePagePng(std::string(KORANDEL_BINARY_DIR) + "/save_fault_" + mode.name + ".png",
                           true);
    Keys("x");  // the key that closes the box is taken
    // Shows the box directly with one key waiting. No key left afterwards means the box took it,
    // unlike the box for an empty list, which leaves its key in the queue.
    shell::ShowRunFault("The run ab was not saved:", "the run directory cannot be made");
    EXPECT_EQ(platform::headless::PendingKeys(), 0);
    EXPECT_FALSE(platform::DirectoryExists("no"));
    TearDown();
  }
}

// Nothing lit in the bands just left and right of the column of boxes: the texts the game
// ships fit their boxes.
int LitBesideTheColumn() {
  // The bounds repeat the layout of the screen under test and must change with it. With maxX 639
  // and maxY 479 the column starts at x 255 and y 143, x2 is 255 + 159 + 3 = 417, and y2 is 143 +
  // 3 * 39 = 260, which takes in the title box and the two boxes under it.
  const int x1 = 2 * screen::st.maxX / 5;
  const int x2 = x1 + screen::st.maxX / 4 + screen::st.maxX / 160;
  const int y1 = 6 * screen::st.maxY / 20;
  const int y2 = y1 + 3 * (screen::st.maxY / 12);
  int lit = 0;
  for (int y = y1; y <= y2; ++y) {
    // Twelve pixels on each side are enough to catch a text that runs over an edge; a pixel counts
    // as lit in whatever colour it has.
    for (int d = 1; d <= 12; ++d)
      lit += (platform::GetPixel(x1 - d, y) != 0) + (platform::GetPixel(x2 + d, y) != 0);
  }
  return lit;
}

TEST_F(SaveLoadTest, ShippedTextsFitTheirBoxesOnEveryAdapter) {
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Begin(mode, 1);
    for (const char* file : {"HEADFIL1.TXT", "HELPFIL1.TXT"}) {
      platform::CopyFile(platform::JoinPath(std::string(KORANDEL_SOURCE_DIR) + "/data", file),
                         file);
    }
    // The text files were replaced after Begin, so the loaded texts are freed and read again;
    // otherwise the widths of the earlier texts would be measured.
    screen::FreeTextResources();
    screen::LoadTextResources();
    // Eight letters are the longest name the field takes, and W is among the widest. Without an
    // Enter the screen is still standing when the keys run out.
    Keys("WWWWWWWW");
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::SaveRunScreen(); }));
    EXPECT_EQ(LitBesideTheColumn(), 0);
    // The name stands out from the entry field.
    const int fieldX = 2 * screen::st.maxX / 5 + screen::st.maxX / 8;
    // One box down from the top of the column and half a box more gives the middle of the entry
    // field: 143 + 39 + 19 = 201 when maxY is 479.
    const int fieldY = 6 * screen::st.maxY / 20 + screen::st.maxY / 12 + screen::st.maxY / 24;
    // The field's own colour, taken three pixels from its left edge, clear of the centred name.
    const int field = platform::GetPixel(2 * screen::st.maxX / 5 + 3, fieldY);
    int inName = 0;
    for (int x = fieldX - 30; x <= fieldX + 30; ++x)
      inName += platform::GetPixel(x, fieldY) != field;
    // One scan line of 61 pixels through the middle of the name is compared with the field colour.
    // A name drawn in that same colour would give 0.
    EXPECT_GT(inName, 4);
    platform::WritePagePng(std::string(KORANDEL_BINARY_DIR) + "/save_screen_" + mode.name + ".png",
                           true);
    ClearRuns();
    // The widest names with the longer of the two stages, on the first of two pages.
    model::st.firstRunDone = true;
    // A page holds six names, so the seventh makes a second page and the title has its page mark
    // to fit in as well. The stage flag is set before the save because the run carries it.
    SaveRuns({"WWWWWWWW", "MMMMMMMM", "r3", "r4", "r5", "r6", "r7"});
    // The save screen was broken off while it stood, so its pixels are cleared before the list is
    // measured in the same place.
    platform::ClearPage();
    shell::st.menuLevel2 = 2;
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
    EXPECT_EQ(LitBesideTheColumn(), 0);
    platform::WritePagePng(std::string(KORANDEL_BINARY_DIR) + "/run_list_" + mode.name + ".png",
                           true);
    TearDown();
  }
}

TEST_F(SaveLoadTest, NoSavedRunsShowsItsBoxAndLeavesTheKeyToTheMenu) {
  Begin(kVgaMode, 2);
  Keys("x");
  // The screen returns at once after the box instead of waiting, so x is still queued afterwards
  // for the menu to act on.
  shell::LoadRunScreen();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(screen::st.lastHelpIndex, 59);
  EXPECT_TRUE(platform::KeyPressed());
}

TEST_F(SaveLoadTest, PagesTurnAroundAtBothEnds) {
  const std::vector<std::string> seven = {"r1", "r2", "r3", "r4", "r5", "r6", "r7"};
  std::vector<std::string> twelve;
  // The leading zero keeps the order of the names equal to the order of the numbers; without it
  // n10 would sort before n2.
  for (int i = 1; i <= 12; ++i)
    twelve.push_back("n" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  // The cursor starts on row 1 of page 1. With seven names five Downs reach row 6 and the sixth
  // turns to page 2, where r7 stands alone; one more finds no row below it and turns to page 1. Up
  // from row 1 goes to the last filled row of the page before: row 1 for r7, but row 6 when page 2
  // holds n07 to n12.
  const struct {
    const char* what;
    std::vector<std::string> names;
    int downs;
    int ups;
    const char* firstShown;
    int row;
  } cases[] = {
      {"7 names: Down on row 6 shows page 2", seven, 6, 0, "r7", 1},
      {"7 names: Down on page 2 shows page 1", seven, 7, 0, "r1", 1},
      {"7 names: Up on page 1 row 1 shows page 2", seven, 0, 1, "r7", 1},
      {"7 names: Up on page 2 shows page 1 on its last row", seven, 0, 2, "r1", 6},
      {"12 names: Up on row 1 shows page 2 on row 6", twelve, 0, 1, "n07", 6},
      {"12 names: Down through page 2 comes back to page 1", twelve, 12, 0, "n01", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(kVgaMode, 2);
    SaveRuns(c.names);
    for (int i = 0; i < c.downs; ++i) Down();
    for (int i = 0; i < c.ups; ++i) Up();
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
    // shownNames counts from 1, as the rows do, so entry 1 tells which page is up.
    EXPECT_EQ(shell::st.shownNames[1], c.firstShown);
    EXPECT_EQ(shell::st.menuLevel4, c.row);
    EXPECT_EQ(Beeps(), 0);
    TearDown();
  }
}

TEST_F(SaveLoadTest, LoadedRunBringsBackItsYearAndItsStage) {
  Begin(kVgaMode, 2);
  model::st.firstRunDone = true;
  model::st.currentYear = 2031;
  SaveRuns({"st1", "zz"});
  // Kept for comparison with the running history after the load, which has to match the saved
  // records byte for byte.
  const std::vector<uint8_t> saved = platform::ReadBinaryFile("runs/st1.bin");

  // The game goes on: a year later, the first stage not run.
  model::st.firstRunDone = false;
  // Every value that the load has to bring back is first moved away from its saved value, and a
  // record is appended to the history. A load that left one of them alone would therefore show in
  // the checks below.
  rules::st.yearCompleted = true;
  rules::SetYearLabels(2032);
  shell::ShowYearLabel(5);
  model::st.currentYear = 2032;
  storage::AppendYearRecord();

  Enter();  // st1 is the first name
  // Returns without running out of keys: with no play marked as unsaved, Enter loads at once and
  // ends the list.
  shell::LoadRunScreen();
  EXPECT_EQ(model::st.yearLabelShown, "2031");
  EXPECT_EQ(model::st.currentYear, 2031);
  EXPECT_EQ(platform::ReadBinaryFile(storage::kRunHistoryFile), saved);
  EXPECT_TRUE(model::st.firstRunDone);
  EXPECT_FALSE(rules::st.yearCompleted);
  EXPECT_EQ(shell::st.menuLevel4, 0);

  // The first stage is refused (a key closes its reason), the second gets past the stage
  // check to the grid check.
  shell::st.menuLevel1 = 1;
  shell::st.menuLevel2 = 2;
  shell::st.menuLevel3 = 2;
  Keys("x");
  shell::RunFirstStage();
  // Beeps are counted from Begin on, so the refusal of the second stage below brings the count to
  // 2.
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(platform::KeyPressed()) << "the key closed the reason's box";
  Keys("x");
  shell::RunSecondStage();
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(screen::st.lastHelpIndex, screen::MenuPathIndex(3, 0, 2, 2));  // the grid's refusal
}

TEST_F(SaveLoadTest, DamagedRunIsRefusedInABoxAndTheRunGoesOn) {
  Begin(kVgaMode, 2);
  SaveRuns({"bad"});
  // Only the records file is replaced, by 100 zero bytes; the dump of the run stays as it was
  // saved.
  platform::WriteBinaryFile("runs/bad.bin", std::vector<uint8_t>(100, 0));
  // Set after the save, so the year in play differs from the one in the run. A load that had taken
  // over part of the state before refusing would show here.
  model::st.currentYear = 2040;
  model::st.firstRunDone = true;
  Enter();
  EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(platform::GetPixel(screen::st.maxX / 8 + 2, screen::st.maxY / 2), 4);
  platform::WritePagePng(std::string(KORANDEL_BINARY_DIR) + "/load_fault.png", true);
  EXPECT_EQ(model::st.currentYear, 2040);
  EXPECT_TRUE(model::st.firstRunDone);
  EXPECT_EQ(model::st.yearLabelShown, "2031");  // the label is back
}

TEST_F(SaveLoadTest, F1OverTheRunListShowsItsHelpAndEscGivesTheListBack) {
  // Copies the page, because the pointer leads to the page that the next case draws on.
  auto page = [] {
    const uint8_t* data = platform::PageData();
    return std::vector<uint8_t>(data, data + platform::PageWidth() * platform::PageHeight());
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    // The list on its second row, then the same with F1, and with F1 and Esc.
    std::vector<uint8_t> pages[3];
    for (int keys = 0; keys < 3; ++keys) {
      Begin(mode, 2);
      SaveRuns({"r1", "r2", "r3"});
      Down();
      if (keys >= 1) F1();
      if (keys == 2) Esc();
      EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
      pages[keys] = page();
      if (keys == 1) {
        EXPECT_TRUE(PageShowsText(pages[keys], "[load run]"));
      }
      // The help may not move the cursor: the row is 2 with the list alone, under the help and
      // after Esc.
      EXPECT_EQ(shell::st.menuLevel4, 2);
      TearDown();
    }
    EXPECT_TRUE(pages[0] == pages[2]) << "the list is not given back as it was";
  }
}

TEST_F(SaveLoadTest, LoadingOverPlayNotSavedAsksFirst) {
  auto page = [] {
    const uint8_t* p = platform::PageData();
    return std::vector<uint8_t>(p, p + platform::PageWidth() * platform::PageHeight());
  };
  const struct {
    const char* name;
    bool unsaved;
    const char* keys;  // in the list of saved runs
    bool loaded;
    bool asking;  // the question is up when the keys run out
  } cases[] = {
      {"nothing to lose: Enter loads at once", false, "\r", true, false},
      {"play not saved: Enter asks", true, "\r", false, true},
      {"Enter on the question loads", true, "\r\r", true, false},
      {"Esc on the question stays in the list", true, "\r\x1b", false, false},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      Begin(mode, 2);
      model::st.currentYear = 2031;
      SaveRuns({"st1"});
      model::st.currentYear = 2040;
      rules::st.playUnsaved = c.unsaved;
      EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
      // The first half of each case makes its reference pages: the list waiting with no key
      // pressed, then the question drawn over that list by ShowLinesBox. The second half builds
      // the same game again and lets the keys bring up one of the two.
      const std::vector<uint8_t> list = page();
      EXPECT_TRUE(RunUntilKeysRunOut([] { shell::ShowLinesBox({"help 373", "help 374"}, true); }));
      const std::vector<uint8_t> question = page();

      TearDown();
      Begin(mode, 2);
      model::st.currentYear = 2031;
      SaveRuns({"st1"});
      model::st.currentYear = 2040;
      // Set after SaveRuns, so that nothing the save does to the flag can change the case.
      rules::st.playUnsaved = c.unsaved;
      Keys(c.keys);
      const bool waiting = RunUntilKeysRunOut([] { shell::LoadRunScreen(); });
      // The screen ends only when a run was loaded. After Esc on the question it is the list that
      // waits, and without an answer it is the question.
      EXPECT_EQ(waiting, !c.loaded);
      EXPECT_EQ(model::st.currentYear, c.loaded ? 2031 : 2040);
      EXPECT_EQ(rules::st.playUnsaved, c.unsaved && !c.loaded);
      if (!c.loaded) {
        EXPECT_TRUE(page() == (c.asking ? question : list))
            << (c.asking ? "the question over the list" : "the list given back");
      }
      TearDown();
    }
  }
}

TEST_F(SaveLoadTest, AfterASaveTheStatusLineSaysUnderWhichName) {
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Begin(mode, 1);
    rules::st.playUnsaved = true;
    Right();  // top item 3
    Enter();  // its column
    Enter();  // 3.1: the save screen
    Keys("run7\r");
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::MainMenu(); }));
    EXPECT_EQ(RunFiles(), (std::vector<std::string>{"run7.bin", "run7.dmp"}));
    EXPECT_FALSE(rules::st.playUnsaved) << "saved: nothing to lose";
    // The line as the words the player should read draw it.
    const screen::Box band = screen::StatusLineBand();
    auto line = [&band] {
      std::vector<int> pixels;
      for (int y = band.y1; y <= band.y2; ++y) {
        for (int x = 0; x <= screen::st.maxX; ++x) pixels.push_back(platform::GetPixel(x, y));
      }
      return pixels;
    };
    // Taken before ShowStatusText draws the expected words into the same band. The text with run8
    // is the counter-check: if it compared equal too, the first comparison would prove nothing
    // about the name.
    const std::vector<int> shown = line();
    screen::ShowStatusText("help 385 run7.");
    EXPECT_TRUE(shown == line()) << "the status line after the save";
    screen::ShowStatusText("help 385 run8.");
    EXPECT_FALSE(shown == line()) << "the comparison sees the name";
    TearDown();
  }
}

// The pixels of box k of the list (0 the title), from `third` thirds of its width to its right
// edge, that differ from the box's own colour, in reading order.
std::vector<int> BoxText(int k, int third = 2) {
  const int x1 = 2 * screen::st.maxX / 5;
  const int w = screen::st.maxX / 4;
  const int h = screen::st.maxY / 12;
  const int y1 = 6 * screen::st.maxY / 20 + k * h;
  // Taken inside the border of the box itself, so the highlighted row is measured against its own
  // fill and not against that of the other rows.
  const int background = platform::GetPixel(x1 + 2, y1 + 2);
  std::vector<int> lit;
  for (int y = y1 + 2; y < y1 + h - 1; ++y) {
    for (int x = x1 + third * w / 3; x < x1 + w - 1; ++x) {
      // Each pixel is stored by its place within the box, so the same mark gives the same numbers
      // wherever the box stands. With a width of 159, the pixel 10 rows down and 120 across is 10
      // * 159 + 120 = 1710.
      if (platform::GetPixel(x, y) != background) lit.push_back((y - y1) * w + x - x1);
    }
  }
  return lit;
}

TEST_F(SaveLoadTest, ListShowsEachRunsYearAndStageAndAMarkForARunThatDoesNotRead) {
  // The year label of the current column is 2031 (Begin). A run saved between the stages of
  // 2031 says so; one saved before 2031 began was saved when 2030 was played.
  const struct {
    const char* name;
    bool firstRunDone;
    void (*damage)();  // what becomes of the run's files after the save
    const char* shown;
  } cases[] = {
      {"a1", true, [] {}, "2031 H386"},
      {"b2", false, [] {}, "2030 H387"},
      {"c3", true,
       [] {
         std::vector<uint8_t> dump = platform::ReadBinaryFile("runs/c3.dmp");
         dump.resize(1000);  // cut short
         platform::WriteBinaryFile("runs/c3.dmp", dump);
       },
       "H390"},
      {"d4", true, [] { platform::RemoveFile("runs/d4.bin"); }, "H390"},
      {"e5", true,
       [] {
         std::vector<uint8_t> records = platform::ReadBinaryFile("runs/e5.bin");
         records.push_back(0);
         platform::WriteBinaryFile("runs/e5.bin", records);
       },
       "H390"},
      {"f6", true,
       [] {
         // The length byte of the current year's label beyond its 4 characters.
         std::vector<uint8_t> dump = platform::ReadBinaryFile("runs/f6.dmp");
         // The length of the file does not change here, unlike in c3 and e5, so the damage can be
         // noticed only from what the dump holds.
         dump[59168 + 5 * 4] = 9;
         platform::WriteBinaryFile("runs/f6.dmp", dump);
       },
       "H390"},
  };
  for (const Mode& mode : {kVgaMode, kEgaMode, kCgaMode}) {
    SCOPED_TRACE(mode.name);
    Begin(mode, 2);
    // Saved one at a time because the stage flag differs from run to run. The names begin with a
    // to f, so their order in the list is the order of this table, and six of them fill exactly
    // one page.
    for (const auto& c : cases) {
      model::st.firstRunDone = c.firstRunDone;
      SaveRuns({c.name});
      c.damage();
    }
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(cases[i - 1].name);
      EXPECT_EQ(shell::st.shownNames[i], cases[i - 1].name);
      EXPECT_EQ(shell::st.shownStages[i], cases[i - 1].shown);
      // Beside the name, the cursor's highlighted row 1 included.
      EXPECT_FALSE(BoxText(i).empty());
    }
    // A run that does not read gets its mark in the list without a beep or a box; the box comes
    // when such a run is chosen.
    EXPECT_EQ(Beeps(), 0);
    // One page: the title box says nothing of pages.
    EXPECT_TRUE(BoxText(0).empty());
    TearDown();
  }
}

TEST_F(SaveLoadTest, TitleSaysWhichPageIsShownWhenThereIsMoreThanOne) {
  std::vector<std::string> thirteen;
  for (int i = 1; i <= 13; ++i)
    thirteen.push_back("n" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Begin(kVgaMode, 2);
  SaveRuns(thirteen);
  // Page 1, then Up from its first row to page 3, then Down from its one row back to page 1.
  std::vector<std::vector<int>> marks;
  for (int ups : {0, 1, 0}) {
    for (int i = 0; i < ups; ++i) Up();
    // Two marks are stored only when the third pass begins, so Down is queued for that pass alone.
    if (marks.size() == 2) Down();
    EXPECT_TRUE(RunUntilKeysRunOut([] { shell::LoadRunScreen(); }));
    // Read from the left edge, since the whole title counts here and not just its last third.
    marks.push_back(BoxText(0, 0));
    EXPECT_FALSE(marks.back().empty());
    platform::ClearPage();
  }
  // Thirteen names fill pages of 6, 6 and 1.
  EXPECT_EQ(shell::st.runPages, 3);
  EXPECT_NE(marks[0], marks[1]) << "page 1 and page 3 read alike";
  EXPECT_EQ(marks[0], marks[2]);
}

}  // namespace
