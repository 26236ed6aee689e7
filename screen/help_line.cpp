/*
 * Draws the help and status lines, each in its own band measured from the page limits, and
 * headings at the centre the last box left. A line is looked up by record number and redrawn only
 * when that number differs from the last one shown, which the shared screen state remembers.
 */
#include "screen/help_line.h"

#include "platform/graph.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/text_resources.h"

namespace screen {

namespace {

// One of the two bottom lines: record r of the help table in the band from yTop to yBottom,
// unless it is blank or already standing there.
void DrawBottomText(std::string_view text, int yTop, int yBottom) {
  if (IsColourAdapter()) {
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  // Clearing goes through DrawBox, which sets centred justification, so left and top have to be
  // chosen after it.
  ClearArea(0, st.maxX, yTop, yBottom);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::DrawText(st.maxX / 60, yTop, text);
}

void ShowBottomLine(int r, int16_t& lastIndex, int yTop, int yBottom) {
  const HelpString& text = HelpText(r);
  // A blank record leaves the old text and its index standing.
  if (text.empty() || text == " " || r == lastIndex) return;
  DrawBottomText(text, yTop, yBottom);
  lastIndex = static_cast<int16_t>(r);
}

}  // namespace

Box HelpLineBand() {
  // With maxY 479 this band runs from 439 to 456, and the status band starts at 459.
  return Box{st.maxX / 60, st.maxX, 22 * st.maxY / 24, 23 * st.maxY / 24 - 3};
}

Box StatusLineBand() {
  return Box{st.maxX / 60, st.maxX, 23 * st.maxY / 24, st.maxY};
}

void ApplyScreenHelpStyle() {
  if (IsColourAdapter()) {
    platform::SetUserCharSize(5, 11, 4, 11);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
}

void DrawHeading(int a, int b, int c, int d) {
  platform::DrawText(st.textX, st.textY, HeadingText(MenuPathIndex(a, b, c, d)));
}

void ShowHelpLine(int a, int b, int c, int d) {
  const Box band = HelpLineBand();
  ShowBottomLine(MenuPathIndex(a, b, c, d), st.lastHelpIndex, band.y1, band.y2);
}

void ShowHelpRecord(int record) {
  const Box band = HelpLineBand();
  ShowBottomLine(record, st.lastHelpIndex, band.y1, band.y2);
}

void ShowStatusLine(int a, int b, int c) {
  const Box band = StatusLineBand();
  // For a=1, b=2, c=0 this gives record 4 + 4 + 24 = 32.
  ShowBottomLine(4 + 4 * a + 12 * b + 36 * c, st.lastStatusIndex, band.y1, band.y2);
}

void ShowStatusText(std::string_view text) {
  const Box band = StatusLineBand();
  DrawBottomText(text, band.y1, band.y2);
  // Records asked for by ShowStatusLine start at 4 for arguments of 0 or more, so 0 matches none
  // of them.
  st.lastStatusIndex = 0;
}

}  // namespace screen
