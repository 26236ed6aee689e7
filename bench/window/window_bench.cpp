// The game as a player feels it: keys through the SDL presenter into a real window, and the
// present of a whole changed page. Run it on a display: bench/window_bench.sh starts Xvfb with
// a window manager at 1024x768 and at 1920x1080, where the window fills the screen.
// KORANDEL_WINDOW=WxH asks for that window size first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/present_sdl.h"
#include "platform/presenter.h"
#include "platform/runtime_error.h"
#include "shell/game.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "storage/year_record.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace window = platform::presenter::window;
using platform::presenter::kExtendedKey;

// The window size asked for by KORANDEL_WINDOW; false when none is.
bool WantedWindow(int& w, int& h) {
  const char* wanted = std::getenv("KORANDEL_WINDOW");
  return wanted != nullptr && std::sscanf(wanted, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

// Takes the window's size as the window manager gives it, or as asked for.
void SettleWindow(benchmark::State& state) {
  int w = 0, h = 0;
  if (WantedWindow(w, h) && !window::ResizeWindow(w, h, 2000)) {
    state.SkipWithError("the window did not get the size asked for");
  }
  platform::presenter::Pause(300);
  std::vector<uint32_t> pixels;
  if (window::ReadPicture(pixels, w, h)) {
    state.counters["window_w"] = w;
    state.counters["window_h"] = h;
  }
}

// Three years played as a player plays them (the keys of the end-to-end game test): statistics
// groups 1, 2, 3 and 8 bought every year, both decision grids typed and run each year, then
// every table shown one after the other and printed.
std::vector<int> ThreeYearsOfKeys() {
  const int enter = 13, esc = 27, space = ' ';
  const int up = kExtendedKey + platform::kScanUp, down = kExtendedKey + platform::kScanDown;
  const int left = kExtendedKey + platform::kScanLeft;
  const int right = kExtendedKey + platform::kScanRight;
  std::vector<int> keys;
  const auto add = [&](std::initializer_list<int> more) { keys.insert(keys.end(), more); };
  const auto grid = [&](const std::vector<std::string>& values) {
    for (const std::string& value : values) {
      for (char c : value) keys.push_back(c);
      add({enter, down});
    }
  };
  for (int year = 1; year <= 3; ++year) {
    if (year > 1) add({right});  // from top item 1 to item 2
    // 2.1.1: groups 1 to 3 this year; 2.1.2: group 8; back to the top row.
    add({enter, enter, enter, enter, down, enter, down, enter, esc, down, enter, enter, esc, esc,
         esc, left});
    add({enter, enter, enter});  // 1.1, its pair, grid 1
    grid({"62", "64", "40", "1.25", "3.5", "0.75", "80"});
    add({esc, down, enter, esc, down, enter, enter});  // the first-stage run, then grid 2
    grid({"32", "20", "30", "120", "1.05", "1.05", "0.95", "0"});
    add({esc, down, enter, esc, esc});  // the second-stage run
  }
  add({right, up, enter, enter});  // 2.3.1: the first table
  for (int table = 1; table < 24; ++table) add({space});
  add({down, enter, esc, esc, right, right});  // 2.3.2: print them
  return keys;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * values.size()));
  return values[at];
}

// Goal: every key at most 1 ms at 1920x1080, p99 at most 0.5 ms at 1024x768. A key's time runs
// from its keyboard event until its frame is in the window: the first present after it that
// changed the picture (the game's pauses left out); the stage runs are among the keys.
// median/p99/max_us are the time that passed, which includes the X server's share; cpu_...
// the game's own thread.
void BM_KeyToFrame(benchmark::State& state) {
  testing_support::ScratchWorkDir dir;
  if (!testing_support::CopyShippedData()) {
    state.SkipWithError("the shipped data files are not all in data/ yet");
    return;
  }
  std::vector<double> wall, cpu;
  double yearsPlayed = 0;
  for (auto _ : state) {
    try {
      platform::InstallFloatingPointTraps();
      shell::InitGraphics();
      SettleWindow(state);
      shell::StartGame();
      window::ScriptKeys(ThreeYearsOfKeys());
      shell::MainMenu();
    } catch (const window::ScriptEnded&) {
    } catch (...) {
      state.SkipWithError("the game ended before its keys did");
    }
    // The years the game wrote to its history, a check that the keys played them.
    yearsPlayed += static_cast<double>(platform::ReadBinaryFile("histout.bin").size()) /
                   storage::kYearRecordSize;
    for (const window::KeyTime& t : window::KeyTimes()) {
      wall.push_back(t.wallMicroseconds);
      cpu.push_back(t.cpuMicroseconds);
    }
    platform::CloseGraph();
  }
  state.counters["keys"] = static_cast<double>(wall.size());
  state.counters["years_played"] = yearsPlayed;
  state.counters["median_us"] = Quantile(wall, 0.5);
  state.counters["p99_us"] = Quantile(wall, 0.99);
  state.counters["max_us"] = Quantile(wall, 1.0);
  state.counters["keys_over_1ms"] = static_cast<double>(
      std::count_if(wall.begin(), wall.end(), [](double t) { return t > 1000; }));
  // The game's own processor time, which the other work on the machine does not stretch.
  state.counters["cpu_median_us"] = Quantile(cpu, 0.5);
  state.counters["cpu_p99_us"] = Quantile(cpu, 0.99);
  state.counters["cpu_max_us"] = Quantile(cpu, 1.0);
}
BENCHMARK(BM_KeyToFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// Goal: the present of a whole changed page at most 1 ms at 1920x1080. Range 1: every pixel
// of the page changes between frames; range 0: one menu box does.
void BM_Present(benchmark::State& state) {
  int16_t driver = platform::kVga, mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  if (!platform::GraphIsOpen()) {
    state.SkipWithError("no display for the SDL presenter");
    return;
  }
  SettleWindow(state);
  const bool whole = state.range(0) == 1;
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::SetFillStyle(9, 3 + (++frame & 1));
    if (whole) {
      platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
    } else {
      platform::Bar(100, 40, 220, 70);
    }
    state.ResumeTiming();
    platform::presenter::PresentPage();
  }
  state.SetLabel(whole ? "whole page changed" : "one box changed");
  platform::CloseGraph();
}
BENCHMARK(BM_Present)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
