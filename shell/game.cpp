#include "shell/game.h"

#include <string>
#include <string_view>
#include <vector>

#include "dynamics/scenario.h"
#include "dynamics/state.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/presenting.h"
#include "platform/runtime_error.h"
#include "rules/run.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/screen_help.h"
#include "screen/text_resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/title.h"

namespace shell {

namespace {

constexpr int kTitleMilliseconds = 1500;

// `text` broken into lines of at most `width` pixels in the style set, at spaces where it can
// be (a word wider than a line is cut), at most `most` lines: the last one ends in "..." when
// the text goes on.
std::vector<std::string> WrapToWidth(std::string_view text, int width, size_t most) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < most) {
    size_t take = text.size();
    while (take > 1 && platform::TextWidth(text.substr(0, take)) > width) --take;
    if (take < text.size()) {
      const size_t space = text.substr(0, take + 1).rfind(' ');
      if (space != std::string_view::npos && space > 0) take = space;
    }
    lines.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty() && !lines.empty()) {
    std::string& last = lines.back();
    while (!last.empty() && platform::TextWidth(last + "...") > width) last.pop_back();
    last += "...";
  }
  return lines;
}

}  // namespace

void EndBadScenario(std::string_view fault) {
  screen::Beep();
  const std::string file = dynamics::st.scenarioFile;
  // "line N: what": the file and the line above, what is wrong below.
  const size_t colon = fault.find(": ");
  const std::string where =
      file + ", " + std::string(colon == std::string_view::npos ? "" : fault.substr(0, colon)) +
      ":";
  const std::string_view what = colon == std::string_view::npos ? fault : fault.substr(colon + 2);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  const int x1 = screen::st.maxX / 10;
  const int x2 = screen::st.maxX - screen::st.maxX / 10;
  const int margin = platform::TextWidth("M");
  std::vector<std::string> lines = {"The scenario file cannot be played:", where};
  for (std::string& line : WrapToWidth(what, x2 - x1 - 2 * margin, 4)) lines.push_back(line);
  lines.push_back("Press a key: the game ends.");
  const int step = platform::TextHeight("M") * 2;
  const int height = step * static_cast<int>(lines.size() + 1);
  const int y1 = (screen::st.maxY - height) / 2;
  screen::DrawBox(x1, x2, y1, y1 + height, screen::IsEgaVga() ? 4 : 1, true);
  platform::SetColour(screen::IsEgaVga() ? 15 : 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    platform::DrawText((x1 + x2) / 2, y1 + step * static_cast<int>(i + 1), lines[i]);
  }
  platform::ReadKey();
  platform::RaiseRuntimeError(platform::kInvalidNumericFormat, file);
}

void StartGame() {
  ShowTitle();
  platform::StartHold();  // the title reaches the window before the files load

  // A scenario file with a bad line is refused before anything is read or played.
  if (const std::string fault = dynamics::ScenarioFileFault(); !fault.empty()) {
    EndBadScenario(fault);
  }
  rules::StartRun();
  screen::LoadScreenHelp();  // the pages of the F1 help box
  ShowRunOptions();          // the class key and scenario the files set
  screen::PrepareBeep();     // the sound device opens while the title is up
  st.menuTextStyle =
      screen::IsColourAdapter() ? screen::TextStyle{1, 11, 23, 26} : screen::TextStyle{0, 1, 1, 1};

  // The title stays at least kTitleMilliseconds, or until a key, which is taken.
  platform::EndHoldOrKey(kTitleMilliseconds);
  ClearBelowTitle();
  ShowCredits();
  RedrawYearLabel("");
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
                             st.gridTextStyle);
      }
    }
  }
}

}  // namespace shell
