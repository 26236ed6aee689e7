#include "shell/help_line.h"

#include "model/state.h"
#include "platform/graph.h"
#include "shell/draw.h"
#include "shell/state.h"
#include "shell/text_resources.h"

namespace shell {

int16_t lastHelpIndex = 0;
int16_t lastStatusIndex = 0;

namespace {

// One of the two bottom lines: record r of the help table in the band from yTop to yBottom,
// unless it is blank or already standing there.
void ShowBottomLine(int r, int16_t& lastIndex, int yTop, int yBottom) {
  const HelpString& text = HelpText(r);
  if (text.empty() || text == " " || r == lastIndex) return;
  if (IsColourAdapter()) {
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  ClearArea(0, maxX, yTop, yBottom);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::DrawText(maxX / 60, yTop, text);
  lastIndex = static_cast<int16_t>(r);
}

}  // namespace

Box HelpLineBand() {
  return Box{maxX / 60, maxX, 22 * maxY / 24, 23 * maxY / 24 - 3};
}

Box StatusLineBand() {
  return Box{maxX / 60, maxX, 23 * maxY / 24, maxY};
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
  platform::DrawText(textX, textY, HeadingText(MenuPathIndex(a, b, c, d)));
}

void ShowHelpLine(int a, int b, int c, int d) {
  const Box band = HelpLineBand();
  ShowBottomLine(MenuPathIndex(a, b, c, d), lastHelpIndex, band.y1, band.y2);
}

void ShowStatusLine(int a, int b, int c) {
  const Box band = StatusLineBand();
  ShowBottomLine(4 + 4 * a + 12 * b + 36 * c, lastStatusIndex, band.y1, band.y2);
}

void ShowStatusMessage(int k) {
  model::statusMessageNo = static_cast<uint16_t>(k);
  ShowStatusLine(0, k / 4, k % 4);
}

void UpdateStatusLine(int l1, int l3, int l4) {
  if ((l3 != 0 || l4 != 0) && l1 > 1) {
    // Below the top menu of the later items: message 11, while the number of the cycle's
    // message, which travels with the year record, stays as it was.
    const uint16_t previous = model::statusMessageNo;
    ShowStatusMessage(11);
    model::statusMessageNo = previous;
    return;
  }
  if (!infoChosen) {
    ShowStatusMessage(1);
    return;
  }
  int k = 0;
  if (!firstGridTouched && !firstRunDone && !yearCompleted) k = 2;
  if (firstGridTouched && !firstRunDone && !yearCompleted) k = 3;
  if (firstRunDone && !yearCompleted) k = 4;
  if (firstGridTouched && firstRunDone && yearCompleted) k = 5;
  if (!firstGridTouched && firstRunDone && yearCompleted) k = 6;
  if (!firstGridTouched && !firstRunDone && yearCompleted) k = 7;
  if (k != 0) ShowStatusMessage(k);  // (touched, not run, completed) leaves the line as it is
}

}  // namespace shell
