// A small game for the screen tests: a page of a chosen adapter, text resources of our own
// ("H<n>" headings, "help <n>" lines) in a scratch directory, and the shell state the menus
// need. Keys are scripted on the headless presenter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/screen_help.h"
#include "screen/text_resources.h"
#include "shell/menu.h"
#include "shell/state.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace shelltest {

// Help records left blank or empty, to show that they leave the line standing.
inline constexpr int kBlankHelp = 400;
inline constexpr int kEmptyHelp = 401;

inline void WriteTextResources() {
  testing_support::WriteResourceFile("HEADFIL1.TXT", 35, screen::kResourceRecords,
                                     [](int i) { return "H" + std::to_string(i); });
  testing_support::WriteResourceFile("HELPFIL1.TXT", 61, screen::kResourceRecords, [](int i) {
    if (i == kBlankHelp) return std::string(" ");
    if (i == kEmptyHelp) return std::string();
    return "help " + std::to_string(i);
  });
}

// The F1 help of our own: every page the game shows, its first line its name in brackets
// ("[grid 1 row 4]"), then one more line.
inline void WriteScreenHelp() {
  std::vector<screen::HelpPage> pages;
  for (const std::string& name : screen::HelpPageNames()) {
    pages.push_back({name, {"[" + name + "]", "more of " + name}});
  }
  platform::WriteTextFile(screen::kScreenHelpFile, screen::ScreenHelpFileText(pages));
}

// Whether `text`, drawn in the 8x8 font at size 1 in one colour, stands anywhere on `page`
// (a copy of the page of the adapter open now): every pixel of its glyphs in that colour, every
// other pixel of its cells in another. The text is drawn once to learn its glyphs, which
// clears the page.
inline bool PageShowsText(const std::vector<uint8_t>& page, std::string_view text) {
  const int width = platform::PageWidth();
  const int height = platform::PageHeight();
  platform::SetBackgroundColour(0);
  platform::ClearPage();
  platform::SetColour(1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::DrawText(0, 0, text);
  const int w = platform::TextWidth(text);
  const int h = platform::TextHeight(text);
  std::vector<bool> glyph(static_cast<size_t>(w) * h);
  int firstX = -1, firstY = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      glyph[static_cast<size_t>(y) * w + x] = platform::GetPixel(x, y) != 0;
      if (firstX < 0 && glyph[static_cast<size_t>(y) * w + x]) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (firstX < 0) return false;
  auto at = [&](int x, int y) { return page[static_cast<size_t>(y) * width + x]; };
  for (int y0 = 0; y0 + h <= height; ++y0) {
    for (int x0 = 0; x0 + w <= width; ++x0) {
      const uint8_t colour = at(x0 + firstX, y0 + firstY);
      bool match = true;
      for (int y = 0; y < h && match; ++y) {
        for (int x = 0; x < w && match; ++x) {
          match = (at(x0 + x, y0 + y) == colour) == glyph[static_cast<size_t>(y) * w + x];
        }
      }
      if (match) return true;
    }
  }
  return false;
}

inline void OpenMode(int16_t driver, int16_t mode) {
  platform::headless::Reset();
  platform::ResetKeyboard();
  screen::st.graphDriver = driver;
  screen::st.graphMode = mode;
  platform::OpenGraph(screen::st.graphDriver, screen::st.graphMode);
  ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
  screen::st.maxX = static_cast<int16_t>(platform::MaxX());
  screen::st.maxY = static_cast<int16_t>(platform::MaxY());
  platform::SetColour(7);
}

struct Mode {
  const char* name;
  int16_t driver;
  int16_t mode;
};
inline constexpr Mode kVgaMode{"VGA", platform::kVga, platform::kVgaHigh};
inline constexpr Mode kEgaMode{"EGA", platform::kEga, platform::kEgaHigh};
inline constexpr Mode kCgaMode{"CGA", platform::kCga, platform::kCgaHigh};

// Runs a screen until the scripted keys run out. Returns false if it ended otherwise.
template <class Screen>
bool RunUntilKeysRunOut(Screen screen) {
  try {
    screen();
  } catch (const platform::headless::KeysExhausted&) {
    return true;
  }
  return false;
}

inline int Beeps() {
  const std::vector<int> tones = platform::headless::TonesPlayed();
  return static_cast<int>(std::count(tones.begin(), tones.end(), 1000));
}

inline void Left() {
  platform::headless::PushExtended(platform::kScanLeft);
}
inline void Right() {
  platform::headless::PushExtended(platform::kScanRight);
}
inline void Up() {
  platform::headless::PushExtended(platform::kScanUp);
}
inline void Down() {
  platform::headless::PushExtended(platform::kScanDown);
}
inline void Keys(std::string_view keys) {
  platform::headless::PushKeys(keys);
}
inline void Enter() {
  Keys("\r");
}
inline void Esc() {
  Keys("\x1b");
}
inline void F1() {
  platform::headless::PushExtended(screen::kHelpScanCode);
}

// The last key read and the menu palette back to none, the rest of the shell's state kept.
inline void ForgetLastKey() {
  const shell::State fresh;
  shell::st.keyDeltaX = fresh.keyDeltaX;
  shell::st.keyDeltaY = fresh.keyDeltaY;
  shell::st.keyEnter = fresh.keyEnter;
  shell::st.keyEscape = fresh.keyEscape;
  shell::st.keyChar = fresh.keyChar;
  shell::st.keyDelete = fresh.keyDelete;
  shell::st.keyConfirm = fresh.keyConfirm;
  shell::st.keyCopy = fresh.keyCopy;
  shell::st.boxColour = fresh.boxColour;
  shell::st.highlightColour = fresh.highlightColour;
  shell::st.textColour = fresh.textColour;
}

// Everything a menu needs: a clean shell, our text resources in a scratch folder of the test's
// own, an open page.
class ShellTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {}
  void Start(const Mode& mode) {
    screen::Reset();
    shell::ResetShellState();
    model::Reset();
    if (!scratch_) EnterNewScratchDir();
    WriteTextResources();
    WriteScreenHelp();
    OpenMode(mode.driver, mode.mode);
    screen::LoadTextResources();
    screen::LoadScreenHelp();
    model::st.gridText.emplace();
    shell::st.menuTextStyle = screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26}
                                                        : screen::TextStyle{0, 1, 1, 1};
    shell::st.gridTextStyle = screen::TextStyle{1, 11, 23, 26};
    model::st.firstRunDone = false;
  }
  void TearDown() override {
    platform::CloseGraph();
    screen::Reset();
    shell::ResetShellState();
    model::Reset();
    platform::headless::Reset();
    platform::ResetKeyboard();
    ScratchDirTest::TearDown();
  }
};

// A game whose 23 tables have texts of our own and no rows: table t's title is " Table t",
// its one heading line "table t"; empty chart stores, and a printer that is ready and prints
// into a fresh capture file.
class TableTextTest : public ShellTest {
 protected:
  void StartWithTables(const Mode& mode) {
    Start(mode);
    platform::RemoveFile(platform::kPrinterCaptureFile);
    platform::OverridePrinterStatus(std::nullopt);
    statistics::AllocateTableText();
    statistics::ClearTableLines();
    statistics::AllocateChartStore();
    statistics::ResetChartStore();
    for (int t = 0; t <= 22; ++t) {
      statistics::st.tableTitle[t] = " Table " + std::to_string(t);
      statistics::st.tableHeadCount[t] = 1;
      (*statistics::st.tableHeads)[t][1] = "table " + std::to_string(t);
    }
  }
  void TearDown() override {
    platform::PrinterClose();
    statistics::Reset();
    ShellTest::TearDown();
  }
};

}  // namespace shelltest
