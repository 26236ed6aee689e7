#include "shell/title.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dynamics/state.h"
#include "platform/fixed_string.h"
#include "platform/graph.h"
#include "platform/version.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/state.h"

namespace shell {

namespace {

constexpr const char* kProductName = "KORANDEL";
constexpr const char* kTitleCredits[2] = {
    "Design and programming: the KORANDEL team",
    ("Version " KORANDEL_VERSION ", played from the keyboard"),
};
constexpr const char* kCornerCredits[3] = {
    ("KORANDEL " KORANDEL_VERSION),
    "by the team",
    "of KORANDEL",
};

void UserSize(int mult, int div) {
  platform::SetUserCharSize(mult, div, mult, div);
  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
}

void ProductNameStyle() {
  if (!screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 4);
  } else if (screen::st.maxY < 399) {
    // Pages shorter than VGA's (EGA, Hercules, 3270): at double height the name would reach
    // the top menu.
    platform::SetUserCharSize(3, 2, 3, 2);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    // Double height; the width is one and a half times, so that the eight letters end before
    // the year label at the top right and the corner credits keep their room on the left.
    platform::SetUserCharSize(3, 2, 2, 1);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  }
}

int ProductNameX() {
  return screen::IsColourAdapter() ? screen::st.maxX / 4 : screen::st.maxX / 3;
}

// The lines of the title screen below the name, in drawing order: the style, the point, the
// colour on EGA and VGA (-1: unchanged) and the text. Every line is centred and top-justified.
struct TitleLine {
  void (*style)();
  int x;
  int y;
  int colour;
  std::string text;
};

void LargeLineStyle() {
  if (screen::IsColourAdapter()) {
    UserSize(1, 1);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 2);
  }
}

void SmallLineStyle() {
  if (screen::IsColourAdapter()) {
    UserSize(1, 2);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

std::vector<TitleLine> TitleLines() {
  const screen::TitleTexts texts = screen::ReadTitleTexts();
  const platform::FixedString<34>& titleLine = texts.line;
  const platform::FixedString<60>& titleHelp1 = texts.help1;
  const platform::FixedString<60>& titleHelp2 = texts.help2;
  const bool colour = screen::IsColourAdapter();
  return {
      {LargeLineStyle, screen::st.maxX / 2, 3 * screen::st.maxY / 4, 4, titleLine.str()},
      {LargeLineStyle, screen::st.maxX / 2, colour ? 2 * screen::st.maxY / 8 : screen::st.maxY / 4,
       7, titleHelp1.str()},
      {SmallLineStyle, screen::st.maxX / 2, 6 * screen::st.maxY / 16, -1, titleHelp2.str()},
      {SmallLineStyle, screen::st.maxX / 2, 7 * screen::st.maxY / 16, -1, kTitleCredits[0]},
      {SmallLineStyle, screen::st.maxX / 2, 8 * screen::st.maxY / 16, -1, kTitleCredits[1]},
  };
}

// `text` as it fits in `width` pixels in the style set: whole, or cut with "..." at its end.
std::string CutToWidth(const std::string& text, int width) {
  if (platform::TextWidth(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && platform::TextWidth(cut + "...") > width) cut.pop_back();
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "...";
}

// The class key and the scenario in force, below the credits, so that a student can check
// them before playing: nothing for a run without them.
std::vector<TitleLine> RunOptionLines() {
  std::vector<TitleLine> lines;
  const int colour = screen::IsEgaVga() ? 14 : 1;
  const int x = screen::st.maxX / 2;
  if (dynamics::st.classKey != 0) {
    lines.push_back({SmallLineStyle, x, 10 * screen::st.maxY / 16, colour,
                     "Class key " + std::to_string(dynamics::st.classKey)});
  }
  const dynamics::Scenario& scenario = dynamics::st.scenario;
  if (!scenario.Empty()) {
    SmallLineStyle();
    const std::string title =
        scenario.title.empty() ? "a scenario without a title" : scenario.title;
    lines.push_back({SmallLineStyle, x, 11 * screen::st.maxY / 16, colour,
                     CutToWidth("Scenario: " + title, screen::st.maxX - screen::st.maxX / 15)});
  }
  return lines;
}

void CornerCreditStyle() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(2, 5, 1, 3);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

}  // namespace

void ShowTitle() {
  const std::vector<TitleLine> lines = TitleLines();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  ProductNameStyle();
  platform::DrawText(ProductNameX(), 0, kProductName);
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  for (const TitleLine& line : lines) {
    line.style();
    if (screen::IsEgaVga() && line.colour >= 0) platform::SetColour(line.colour);
    platform::DrawText(line.x, line.y, line.text);
  }
}

void ShowRunOptions() {
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  for (const TitleLine& line : RunOptionLines()) {
    line.style();
    platform::SetColour(line.colour);
    platform::DrawText(line.x, line.y, line.text);
  }
  platform::SetColour(7);
}

std::vector<PlacedText> TitleScreenTexts() {
  std::vector<PlacedText> texts;
  ProductNameStyle();
  texts.push_back({screen::Box{ProductNameX(), ProductNameX() + platform::TextWidth(kProductName),
                               0, platform::TextHeight(kProductName)},
                   kProductName});
  std::vector<TitleLine> lines = TitleLines();
  for (TitleLine& line : RunOptionLines()) lines.push_back(std::move(line));
  for (const TitleLine& line : lines) {
    line.style();
    const int w = platform::TextWidth(line.text);
    texts.push_back({screen::Box{line.x - w / 2, line.x - w / 2 + w, line.y,
                                 line.y + platform::TextHeight(line.text)},
                     line.text});
  }
  return texts;
}

std::vector<PlacedText> CornerCreditTexts() {
  std::vector<PlacedText> texts;
  CornerCreditStyle();
  for (int i = 0; i < 3; ++i) {
    const int y = (2 * i + 1) * (screen::st.maxY / 40);
    texts.push_back({screen::Box{screen::st.maxX / 30,
                                 screen::st.maxX / 30 + platform::TextWidth(kCornerCredits[i]), y,
                                 y + platform::TextHeight(kCornerCredits[i])},
                     kCornerCredits[i]});
  }
  return texts;
}

void ClearBelowTitle() {
  screen::ClearArea(0, screen::st.maxX, screen::st.maxY / 4, screen::st.maxY);
}

void ShowCredits() {
  CornerCreditStyle();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  for (int i = 0; i < 3; ++i) {
    platform::DrawText(screen::st.maxX / 30, (2 * i + 1) * (screen::st.maxY / 40),
                       kCornerCredits[i]);
  }
}

}  // namespace shell
