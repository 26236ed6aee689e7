/*
 * Sets up the screen, the first run and the menu state, keeps the year label in the upper right
 * current, and ends the program. The label is replaced by overdrawing the old text in colour 0, so
 * erasing and drawing must share one position, style and justification.
 */
#include "shell/startup.h"

#include <string_view>

#include "model/cells.h"
#include "model/state.h"
#include "platform/graph.h"
#include "rules/run.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/state.h"

namespace shell {

void InitGraphics() {
  screen::OpenScreen();
  rules::NewRun();
  st.menuLevel1 = 1;
  st.menuLevel2 = 0;
  st.menuLevel4 = 0;
  st.level1ItemCount = 4;
  st.level2ItemCount = {{2, 3, 2, 0}};
  st.level3ItemCount = 2;
}

void YearLabelStyle() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(1, 1, 1, 1);
    // Size 0 makes the font use the scale given to SetUserCharSize.
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 2);
  }
}

void ShowYearLabel(int k) {
  // A copy, since the next line overwrites the text that RedrawYearLabel must erase.
  const platform::FixedString<4> before = model::st.yearLabelShown;
  model::st.yearLabelShown = model::st.yearLabels[k];
  RedrawYearLabel(before);
}

void RedrawYearLabel(std::string_view before) {
  const int x = 5 * screen::st.maxX / 6;
  const int y = screen::st.maxY / 15;
  platform::SetColour(0);
  YearLabelStyle();
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText(x, y, before);  // erases the label shown before
  platform::SetColour(7);
  platform::DrawText(x, y, model::st.yearLabelShown);
  // The default font goes back from size 2 to 1; colour 7 and the centred justification stay set.
  if (screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

screen::Box YearLabelBox() {
  // TextWidth and TextHeight measure in the current style, so the label's own must be set first.
  YearLabelStyle();
  const int w = platform::TextWidth(model::st.yearLabelShown);
  const int h = platform::TextHeight(model::st.yearLabelShown);
  const int x = 5 * screen::st.maxX / 6;
  const int y = screen::st.maxY / 15;
  // Adding w to the left edge keeps the full width when w is odd: 65 gives x - 32 to x + 33.
  return screen::Box{x - w / 2, x - w / 2 + w, y - h / 2, y - h / 2 + h};
}

void ShutDown() {
  platform::CloseGraph();
  screen::FreeTextResources();
  platform::EndProgram(0);
}

}  // namespace shell
