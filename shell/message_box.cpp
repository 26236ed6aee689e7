/*
 * Draws boxes over the page and turns the key that closes one into a decision. The plain message
 * box is drawn and cleared by its caller, while ShowLinesBox covers the page, waits and gives the
 * page back itself. ConfirmLoss and AnswerClose call each other, but the end question takes a
 * close as yes, so the calls stop there.
 */
#include "shell/message_box.h"

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "rules/year.h"
#include "screen/beep.h"
#include "screen/covered_page.h"
#include "screen/draw.h"
#include "screen/key.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/startup.h"

namespace shell {

namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;

void BoxFont() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
}

int LineStep() {
  return 2 * platform::TextHeight("M");
}

}  // namespace

// With maxX 639 and maxY 349 the box spans 127 to 233 across and 140 to 166 down.
screen::Box MessageBoxArea() {
  const int top = (screen::st.maxY - screen::st.maxY / 5) / 2;
  return screen::Box{screen::st.maxX / 5, screen::st.maxX / 5 + screen::st.maxX / 6, top,
                     top + (screen::st.maxY - screen::st.maxY / 4) / 10};
}

void DrawMessageBox(int colour) {
  const screen::Box box = MessageBoxArea();
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, colour, true);
}

void ClearMessageBox() {
  const screen::Box box = MessageBoxArea();
  screen::ClearArea(box.x1, box.x2, box.y1, box.y2);
}

// One step more than the lines leaves equal space above and below: with an M 8 high, two lines
// make a box of 48 with text centred at 16 and 32. Measuring needs the box font, so the caller's
// settings are put back.
screen::Box LinesBoxArea(int count) {
  const platform::DrawingSettings settings = platform::GetDrawingSettings();
  BoxFont();
  const int height = LineStep() * (count + 1);
  platform::SetDrawingSettings(settings);
  const int y1 = (screen::st.maxY - height) / 2;
  return screen::Box{screen::st.maxX / 10, screen::st.maxX - screen::st.maxX / 10, y1, y1 + height};
}

int LinesBoxTextWidth() {
  const platform::DrawingSettings settings = platform::GetDrawingSettings();
  BoxFont();
  // The width does not depend on the count, so one line will do.
  const screen::Box box = LinesBoxArea(1);
  const int width = box.x2 - box.x1 - 2 * platform::TextWidth("M");
  platform::SetDrawingSettings(settings);
  return width;
}

BoxAnswer ShowLinesBox(const std::vector<std::string>& lines, bool question) {
  const screen::CoveredByBox covered = screen::CoverForBox();

  const screen::Box box = LinesBoxArea(static_cast<int>(lines.size()));
  // Blue for a question, red for a refusal (the foreground on two-colour screens), outlined
  // in white, whatever the screen below last drew with.
  const int fill = question ? 1 : (screen::IsEgaVga() ? 4 : 1);
  // The outline takes the colour set before the box is drawn; the text colour has to follow it, as
  // two-colour screens need 0 on the fill of 1.
  platform::SetColour(screen::IsEgaVga() ? 15 : 1);
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, fill, true);
  BoxFont();
  platform::SetColour(screen::IsEgaVga() ? 15 : 0);
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  for (size_t i = 0; i < lines.size(); ++i) {
    platform::DrawText((box.x1 + box.x2) / 2, box.y1 + LineStep() * static_cast<int>(i + 1),
                       lines[i]);
  }

  BoxAnswer answer = BoxAnswer::kKey;
  for (;;) {
    const screen::WholeKey whole = screen::ReadKeyWithHelp({});
    // An extended key becomes 0, so its scan code cannot pass for Enter, Esc or a close, yet it
    // still dismisses a refusal.
    const char key = whole.extended ? 0 : whole.key;
    if (key == platform::kCloseKey) {
      answer = BoxAnswer::kClose;
      break;
    }
    if (!question) break;
    if (key == kEnter || key == kEsc) {
      answer = key == kEnter ? BoxAnswer::kEnter : BoxAnswer::kEsc;
      break;
    }
    screen::Beep();
  }

  screen::GiveBackAfterBox(covered);
  return answer;
}

std::string BoxLine(int record) {
  return screen::HelpText(record).str();
}

void ShowRefusal(std::vector<std::string> lines, bool beep) {
  if (beep) screen::Beep();
  lines.push_back(BoxLine(kPressAKey));
  if (ShowLinesBox(lines, false) == BoxAnswer::kClose) AnswerClose();
}

bool ConfirmLoss(int question, int answers) {
  if (!rules::st.playUnsaved) return true;
  switch (ShowLinesBox({BoxLine(question), BoxLine(answers)}, true)) {
    case BoxAnswer::kEnter:
      return true;
    case BoxAnswer::kClose:
      // Asking the end question again would only repeat this one.
      if (question == kEndQuestion) return true;
      AnswerClose();
      return false;
    default:
      return false;
  }
}

void AnswerClose() {
  if (ConfirmLoss(kEndQuestion, kEndAnswers)) ShutDown();
}

}  // namespace shell
