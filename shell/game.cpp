#include "shell/game.h"

#include <string>

#include "dynamics/parameters.h"
#include "model/cells.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/presenting.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/title.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"

namespace shell {

namespace {

constexpr int kCostHeading = 35;
constexpr int kTitleMilliseconds = 1500;
constexpr int kNotBoughtHeading = 41;

// Column 2 of the settings pages: the cost heading, the price of each group and the budget.
void FillSettingsCosts() {
  for (int page = 1; page <= 2; ++page)
    model::GridCell(2, page, 2, 1) = screen::HeadingText(kCostHeading).view();
  auto price = [](double value) { return platform::FormatReal(value, 7, 0); };
  for (int row = 2; row <= 8; ++row)
    model::GridCell(2, 1, 2, row) = price(dynamics::groupParam[row - 2]);
  model::GridCell(2, 1, 2, 9) = price(dynamics::commonParam);
  for (int row = 2; row <= 7; ++row)
    model::GridCell(2, 2, 2, row) = price(dynamics::groupParam[row + 5]);
  model::GridCell(2, 2, 2, 8) = price(dynamics::commonParam);
}

}  // namespace

void StartGame() {
  ShowTitle();
  platform::StartHold();  // the title reaches the window before the files load

  statistics::AllocateChartStore();
  statistics::AllocateTableText();
  statistics::ResetChartStore();
  statistics::ClearTableLines();
  statistics::ReadTableHeads();

  screen::LoadTextResources();
  storage::LoadRunOptions(false);
  screen::PrepareBeep();  // the sound device opens while the title is up
  FillDecisionHistory();

  for (auto& status : statistics::st.groupStatus)
    status = screen::HeadingText(kNotBoughtHeading).view();
  statistics::st.tableOn.Fill(true);
  RebuildMarkers();
  FillSettingsCosts();
  menuTextStyle =
      screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26} : screen::TextStyle{0, 1, 1, 1};

  // The title stays at least kTitleMilliseconds, or until a key, which is taken.
  platform::EndHoldOrKey(kTitleMilliseconds);
  ClearBelowTitle();
  ShowCredits();
  InitYearLabels();
  FitGridTextStyle();
}

void FitGridTextStyle() {
  // The widest heading in pixels at the size the fitting starts from: counted in characters,
  // a heading of wide letters would overrun its cell.
  int widest = 0;
  for (int page = 1; page <= 2; ++page) {
    const int rows = page == 1 ? 9 : 8;
    const int band = 3 * screen::st.maxY / 40;
    for (int i = 2; i <= rows; ++i) {
      const screen::HeadingString& heading =
          screen::HeadingText(screen::MenuPathIndex(2, 1, page, i));
      screen::ApplyTextStyle(screen::FitStartingStyle());
      const int width = platform::TextWidth(heading);
      if (width > widest) {
        widest = width;
        screen::FitTextStyle(heading, 0, screen::st.maxX / 3, band * (page - 1), band * page,
                             gridTextStyle);
      }
    }
  }
}

}  // namespace shell
