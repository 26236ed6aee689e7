// A small game for the screen tests: a page of a chosen adapter, text resources of our own
// ("H<n>" headings, "help <n>" lines) in a scratch directory, and the shell state the menus
// need. Keys are scripted on the headless presenter.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/menu.h"
#include "shell/state.h"
#include "statistics/tables.h"

namespace shelltest {

// Help records left blank or empty, to show that they leave the line standing.
inline constexpr int kBlankHelp = 400;
inline constexpr int kEmptyHelp = 401;

inline std::vector<uint8_t> ResourceFile(int capacity, const std::string& prefix) {
  std::vector<uint8_t> bytes(static_cast<size_t>(capacity + 1) * screen::kResourceRecords, 0);
  for (int i = 1; i <= screen::kResourceRecords; ++i) {
    std::string text = prefix + std::to_string(i);
    if (prefix == "help " && i == kBlankHelp) text = " ";
    if (prefix == "help " && i == kEmptyHelp) text = "";
    uint8_t* slot = bytes.data() + static_cast<size_t>(i - 1) * (capacity + 1);
    slot[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), slot + 1);
  }
  return bytes;
}

// A scratch game directory under the build tree, made the current directory. Each test process
// has its own, since the tests of a build run in parallel.
inline std::string EnterScratchDir(const std::string& name) {
  const std::string dir =
      std::string(KORANDEL_BINARY_DIR) + "/" + name + "-" + std::to_string(getpid());
  platform::MakeDirectory(dir);
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
  return dir;
}

inline void WriteTextResources() {
  platform::WriteBinaryFile("HEADFIL1.TXT", ResourceFile(34, "H"));
  platform::WriteBinaryFile("HELPFIL1.TXT", ResourceFile(60, "help "));
}

inline void OpenMode(int16_t driver, int16_t mode) {
  platform::headless::Reset();
  platform::ResetKeyboard();
  screen::graphDriver = driver;
  screen::graphMode = mode;
  platform::OpenGraph(screen::graphDriver, screen::graphMode);
  ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
  screen::maxX = static_cast<int16_t>(platform::MaxX());
  screen::maxY = static_cast<int16_t>(platform::MaxY());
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

// Everything a menu needs: a clean shell, our text resources, an open page.
class ShellTest : public ::testing::Test {
 protected:
  void Start(const Mode& mode) {
    shell::ResetShellState();
    shell::ResetMenuState();
    model::ResetState();
    EnterScratchDir("shell-test-game");
    WriteTextResources();
    OpenMode(mode.driver, mode.mode);
    screen::LoadTextResources();
    model::gridText = new platform::Array<model::GridBranch, 1, 2>{};
    shell::menuTextStyle = screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26}
                                                     : screen::TextStyle{0, 1, 1, 1};
    shell::gridTextStyle = screen::TextStyle{1, 11, 23, 26};
    model::firstRunDoneText = "NO";
  }
  void TearDown() override {
    platform::CloseGraph();
    screen::FreeTextResources();
    shell::ResetShellState();
    shell::ResetMenuState();
    model::ResetState();
    platform::headless::Reset();
    platform::ResetKeyboard();
    if (chdir(KORANDEL_BINARY_DIR) != 0) ADD_FAILURE() << "cannot leave the scratch directory";
  }
};

}  // namespace shelltest
