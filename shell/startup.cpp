#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/state.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace shell {

namespace {

// A start-up failure: its line on standard output, then exit code 1.
[[noreturn]] void FailGraphics(std::string_view prefix, int code) {
  std::string line(prefix);
  line += platform::GraphErrorMessage(code);
  std::puts(line.c_str());
  std::fflush(stdout);
  platform::EndProgram(1);
}

}  // namespace

void InitGraphics() {
  static constexpr const char* kDrivers[] = {"cga", "ega/vga", "herc", "at&t", "pc 3270"};
  static constexpr const char* kFonts[] = {"triplex", "small"};
  for (const char* name : kDrivers) {
    if (platform::RegisterDriver(name) < 0) {
      FailGraphics(std::string(name) + ": ", platform::GraphResult());
    }
  }
  for (const char* name : kFonts) {
    if (platform::RegisterFont(name) < 0) {
      FailGraphics(std::string(name) + ": ", platform::GraphResult());
    }
  }

  screen::st.graphDriver = platform::kDetect;
  screen::st.graphMode = 0;
  platform::OpenGraph(screen::st.graphDriver, screen::st.graphMode);
  if (platform::GraphResult() != platform::kGrOk) {
    FailGraphics("graphics init error: ", screen::st.graphDriver);
  }

  screen::st.maxX = static_cast<int16_t>(platform::MaxX());
  screen::st.maxY = static_cast<int16_t>(platform::MaxY());
  platform::SetColour(7);

  delete model::gridText;
  model::gridText = new platform::Array<model::GridBranch, 1, 2>{};  // every cell starts empty

  statistics::st.tableOn.Fill(true);

  model::firstRunDoneText = "NO";
  infoChosen = firstGridTouched = firstRunDone = yearCompleted = false;

  menuLevel1 = 1;
  menuLevel2 = 0;
  menuLevel4 = 0;
  model::blockYear = 1;
  level1ItemCount = 4;
  level2ItemCount = {{2, 3, 2, 0}};
  level3ItemCount = 2;
  model::yearLabelShown = "";
}

void SetYearLabels(uint16_t year) {
  model::yearLabels[5] = platform::FormatInteger(year, 4);
  for (int i = 1; i <= 4; ++i) {
    model::yearLabels[5 + i] = platform::FormatInteger(year + i, 4);
    model::yearLabels[5 - i] = platform::FormatInteger(year - i, 4);
  }
}

void YearLabelStyle() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(1, 1, 1, 1);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 2);
  }
}

void ShowYearLabel(int k) {
  const int x = 5 * screen::st.maxX / 6;
  const int y = screen::st.maxY / 15;
  platform::SetColour(0);
  YearLabelStyle();
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText(x, y, model::yearLabelShown);  // erases the label shown before
  platform::SetColour(7);
  model::yearLabelShown = model::yearLabels[k];
  platform::DrawText(x, y, model::yearLabelShown);
  if (screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

screen::Box YearLabelBox() {
  YearLabelStyle();
  const int w = platform::TextWidth(model::yearLabelShown);
  const int h = platform::TextHeight(model::yearLabelShown);
  const int x = 5 * screen::st.maxX / 6;
  const int y = screen::st.maxY / 15;
  return screen::Box{x - w / 2, x - w / 2 + w, y - h / 2, y - h / 2 + h};
}

void InitYearLabels() {
  SetYearLabels(static_cast<uint16_t>(platform::GetDate().year));
  ShowYearLabel(5);
}

void ShutDown() {
  platform::CloseGraph();
  screen::FreeTextResources();
  platform::EndProgram(0);
}

}  // namespace shell
