// The shell's speed: one key in a menu or a grid, drawing included, opening the results
// screen, and the second-stage run of a year with every statistics group bought, progress bar
// included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "model/cells.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/game.h"
#include "shell/grids.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/results.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/year_run.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/game_files.h"

namespace {

// A game directory with the shipped data under /tmp, made current, and the game started on a
// VGA page as far as the main menu. False when the data has not been shipped.
bool StartShippedGame() {
  const std::string dir = "/tmp/korandel-shell-bench";
  platform::MakeDirectory(dir);
  if (chdir(dir.c_str()) != 0 || !testing_support::CopyShippedData()) return false;
  platform::headless::Reset();
  platform::ResetKeyboard();
  screen::Reset();
  shell::ResetShellState();
  shell::InitGraphics();
  shell::StartGame();
  return true;
}

// Only what the menus and grids need: the page, the text resources and the grid cells.
bool StartMenus() {
  const std::string source = std::string(KORANDEL_SOURCE_DIR) + "/data/";
  const std::string dir = "/tmp/korandel-shell-bench";
  platform::MakeDirectory(dir);
  for (const char* file : {"HEADFIL1.TXT", "HELPFIL1.TXT"}) {
    if (!platform::FileExists(source + file)) return false;
    platform::CopyFile(source + file, dir + "/" + file);
  }
  if (chdir(dir.c_str()) != 0) return false;
  platform::headless::Reset();
  platform::ResetKeyboard();
  screen::Reset();
  shell::ResetShellState();
  shell::InitGraphics();
  screen::LoadTextResources();
  shell::st.menuTextStyle = screen::TextStyle{1, 11, 23, 26};
  shell::FitGridTextStyle();
  rules::SetYearLabels(2031);
  return true;
}

void PushKeys(int count, int scan) {
  for (int i = 0; i < count; ++i) platform::headless::PushExtended(scan);
}

template <class Screen>
void RunScreen(Screen screen) {
  try {
    screen();
  } catch (const platform::headless::KeysExhausted&) {
  }
}

constexpr int kKeysPerRound = 200;

void BM_MenuKey(benchmark::State& state) {
  if (!StartMenus()) {
    state.SkipWithError("the text files are not in data/ yet");
    return;
  }
  for (auto _ : state) {
    PushKeys(kKeysPerRound, platform::kScanRight);
    RunScreen([] { shell::MainMenu(); });
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerRound);
  platform::CloseGraph();
}
BENCHMARK(BM_MenuKey)->Unit(benchmark::kMicrosecond);

void BM_GridKey(benchmark::State& state) {
  if (!StartMenus()) {
    state.SkipWithError("the text files are not in data/ yet");
    return;
  }
  shell::st.menuLevel1 = 1;
  shell::st.menuLevel2 = 1;
  shell::st.menuLevel3 = 1;
  for (auto _ : state) {
    // Half moves, half typing: a digit and Enter into each row.
    for (int i = 0; i < kKeysPerRound / 4; ++i) {
      platform::headless::PushExtended(platform::kScanDown);
      platform::headless::PushKeys("7");
      platform::headless::PushKeys("\r");
      platform::headless::PushExtended(platform::kScanUp);
    }
    RunScreen([] { shell::DecisionScreen(); });
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerRound);
  platform::CloseGraph();
}
BENCHMARK(BM_GridKey)->Unit(benchmark::kMicrosecond);

// Opening the results screen (menu 2.2: the group list drawn, the cursor on it, Esc), at most
// 1 ms.
void BM_OpenResultsScreen(benchmark::State& state) {
  if (!StartMenus()) {
    state.SkipWithError("the text files are not in data/ yet");
    return;
  }
  for (auto& status : statistics::st.groupStatus) status = screen::HeadingText(42).view();
  shell::st.menuLevel1 = 2;
  shell::st.menuLevel2 = 2;
  for (auto _ : state) {
    platform::headless::PushKeys("\x1b");
    shell::ResultsScreen();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_OpenResultsScreen)->Unit(benchmark::kMicrosecond);

// Every statistics group bought for the current year: each group row of both settings pages
// marked available in the year column.
void BuyEveryGroup() {
  for (int page = 1; page <= 2; ++page) {
    const int last = page == 1 ? 8 : 7;
    for (int row = 2; row <= last; ++row) {
      model::GridCell(2, page, 3, row) = model::st.markB.view();
    }
  }
  rules::st.infoChosen = true;
}

// Last year's decisions typed again into the current column of both grids.
void RepeatLastYear() {
  for (int page = 1; page <= 2; ++page) {
    for (int row = 1; row <= 9; ++row) {
      model::GridCell(1, page, 6, row) = model::GridCell(1, page, 5, row);
    }
  }
}

void BM_SecondStageRun(benchmark::State& state) {
  if (!StartShippedGame()) {
    state.SkipWithError("the shipped data files are not in data/ yet");
    return;
  }
  shell::st.menuLevel1 = 1;
  shell::st.menuLevel3 = 2;
  const long firstYear = std::stol(model::st.yearLabelShown.str());
  for (auto _ : state) {
    state.PauseTiming();
    BuyEveryGroup();
    RepeatLastYear();
    shell::st.menuLevel2 = 1;
    shell::RunFirstStage();
    // Nothing of the stock released: the allocations of last year may exceed this year's stock.
    for (int row : {2, 3, 4, 8}) model::GridCell(1, 2, 6, row) = "    1";
    shell::st.menuLevel2 = 2;
    shell::UpdateStockRemainder(2);
    state.ResumeTiming();
    shell::RunSecondStage();
  }
  // Every round must have been a whole year, not a refused run.
  const long years = std::stol(model::st.yearLabelShown.str()) - firstYear;
  if (years != static_cast<long>(state.iterations())) state.SkipWithError("a run was refused");
  platform::CloseGraph();
}
BENCHMARK(BM_SecondStageRun)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
