#include "shell/save_load.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "rules/run.h"
#include "screen/beep.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/key.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "storage/saved_runs.h"
#include "storage/state.h"

namespace shell {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr int kLongestName = 8;
constexpr int kSavingHeading = 55;
constexpr int kLoadingHeading = 95;
constexpr int kNameHelp = 19;  // "Type 2 to 8 letters or digits, ...": the save screen's help
// Beside a saved run's name: "2027 stage 1" for a run saved between the stages of 2027, "2026
// done" for one saved after 2026 was played; a mark for a run whose files do not read. Above
// a list of more than one page: "page 1 of 3".
constexpr int kStageOneHeading = 386;
constexpr int kYearDoneHeading = 387;
constexpr int kPageHeading = 388;
constexpr int kPageOfHeading = 389;
constexpr int kUnreadableHeading = 390;

// The column of boxes shared by both screens: box 0 the title, then the entry field or names.
int ColumnLeft() {
  return 2 * screen::st.maxX / 5;
}
int ColumnRight() {
  return ColumnLeft() + screen::st.maxX / 4;
}
int ColumnTop() {
  return 6 * screen::st.maxY / 20;
}
int RowHeight() {
  return screen::st.maxY / 12;
}

// A text centred in the box from x1 to x2 and y1 to y2 just drawn: in the menus' style, or
// smaller when that is too wide for the box.
void DrawFittedText(std::string_view text, int x1, int x2, int y1, int y2) {
  ApplyMenuTextStyle();
  if (platform::TextWidth(text) + 8 >= x2 - x1) {
    screen::TextStyle style{};
    screen::FitTextStyle(text, x1, x2, y1, y2, style);
  }
  platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
  platform::DrawText((x1 + x2) / 2, (y1 + y2) / 2, text);
}

bool IsNameKey(char key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

// The box that tells the player the run is being saved or loaded: heading record `heading`,
// a blank and the name.
int MessageLeft() {
  return screen::st.maxX / 4;
}
int MessageRight() {
  return screen::st.maxX / 4 + 2 * (screen::st.maxX / 4);
}
int MessageTop() {
  return screen::st.maxY / 2;
}
int MessageBottom() {
  return screen::st.maxY / 2 + screen::st.maxY / 12;
}

// ---- The load screen's page ----

int RowsOnPage() {
  return st.runPage < st.runPages ? 6 : st.runCount - 6 * (st.runPage - 1);
}

void NameBox(int k, std::string_view text, std::string_view beside = {}) {
  const int y1 = ColumnTop() + k * RowHeight();
  const int y2 = y1 + RowHeight();
  screen::DrawBox(ColumnLeft(), ColumnRight(), y1, y2, st.boxColour, true);
  DrawRowTexts(screen::Box{ColumnLeft(), ColumnRight(), y1, y2}, text, beside);
}

// What the list says beside a run's name, from the run's own files.
std::string StageText(std::string_view name) {
  const storage::SavedRunStage stage = storage::ReadSavedRunStage(name);
  if (!stage.read) return std::string(screen::HeadingText(kUnreadableHeading).view());
  if (stage.firstRunDone) {
    return std::to_string(stage.year) + " " + screen::HeadingText(kStageOneHeading).str();
  }
  // Not yet begun: the year before it is the last one played.
  return std::to_string(stage.year - 1) + " " + screen::HeadingText(kYearDoneHeading).str();
}

// The title box, with the page shown when the list has more than one.
void TitleBox() {
  std::string mark;
  if (st.runPages > 1) {
    mark = screen::HeadingText(kPageHeading).str() + " " + std::to_string(st.runPage) + " " +
           screen::HeadingText(kPageOfHeading).str() + " " + std::to_string(st.runPages);
  }
  SetMenuColours(4);
  platform::SetColour(st.textColour);
  NameBox(0, screen::HeadingText(screen::MenuPathIndex(st.menuLevel1, st.menuLevel2, 1, 0)), mark);
}

// The names of the current page and what is said beside them, into the cursor's cell texts.
void FillShownRows() {
  for (int i = 1; i <= 6; ++i) {
    st.shownNames[i] = storage::st.savedRunNames[6 * (st.runPage - 1) + i];
    st.shownStages[i] = i <= st.runRows ? StageText(st.shownNames[i].view()) : "";
  }
}

void HighlightRow() {
  MoveHighlight(4, ColumnLeft(), screen::st.maxX / 4, ColumnTop() + RowHeight(), RowHeight(), 0, 1,
                1, 1, st.runRows, st.gridColumn, st.menuLevel4);
}

void TurnPage(int step) {
  st.runPage += step;
  if (st.runPage > st.runPages) st.runPage = 1;
  if (st.runPage < 1) st.runPage = st.runPages;
  st.runRows = RowsOnPage();
}

// Splits a text at blanks into lines no wider than `width` pixels in the current style.
std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(start, end - start));
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && platform::TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void ShowRunFault(std::string_view title, std::string_view reason) {
  screen::Beep();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  const int x1 = screen::st.maxX / 8;
  const int x2 = screen::st.maxX - screen::st.maxX / 8;
  const int margin = platform::TextWidth("MM");
  std::vector<std::string> lines = WrapText(title, x2 - x1 - 2 * margin);
  lines.push_back("");
  for (const std::string& line : WrapText(reason, x2 - x1 - 2 * margin)) lines.push_back(line);
  lines.push_back("");
  lines.push_back("Press a key.");
  const int step = platform::TextHeight("M") * 3 / 2;
  const int y1 = screen::st.maxY / 2 - static_cast<int>(lines.size() + 1) * step / 2;
  const int y2 = y1 + static_cast<int>(lines.size() + 1) * step;
  screen::DrawBox(x1, x2, y1, y2, screen::IsEgaVga() ? 4 : 1, true);
  platform::SetColour(screen::IsEgaVga() ? 15 : 0);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  platform::SetTextJustify(platform::kCentreText, platform::kTopText);
  for (size_t i = 0; i < lines.size(); ++i) {
    platform::DrawText((x1 + x2) / 2, y1 + step * static_cast<int>(i + 1) - step / 4, lines[i]);
  }
  screen::ReadWholeKey();
  screen::ClearArea(x1, x2, y1, y2);
}

std::string SaveRunScreen() {
  const int x1 = ColumnLeft();
  const int x2 = ColumnRight();
  const int y0 = ColumnTop();
  const int h = RowHeight();
  const int fieldBottom = y0 + 2 * screen::st.maxY / 12;
  screen::DrawBox(x1, x2, y0, y0 + h, screen::IsEgaVga() ? 9 : 0, true);
  DrawFittedText(screen::HeadingText(screen::MenuPathIndex(3, 1, 1, 0)), x1, x2, y0, y0 + h);
  screen::ShowHelpLine(3, 1, 1, 0);
  screen::DrawBox(x1, x2, y0 + h, fieldBottom, screen::IsEgaVga() ? 8 : 0, true);

  std::string name;
  char key = 0;
  do {
    const screen::WholeKey whole = screen::ReadKeyWithHelp({"save run"});
    if (!whole.extended && whole.key == platform::kCloseKey) {
      key = platform::kCloseKey;
      AnswerClose();  // playing on: the name as it was
      continue;
    }
    key = whole.extended ? 0 : whole.key;  // an extended key takes no part
    if (key == kBackspace) {
      if (!name.empty()) name.pop_back();
    } else if (IsNameKey(key)) {
      if (static_cast<int>(name.size()) < kLongestName) {
        name.push_back(key);
      } else {
        screen::Beep();
      }
    } else if (key == kEnter && name.size() == 1) {
      // One character is no name: the box says what is, and the name stays to go on with.
      ShowRefusal({BoxLine(kNameHelp)}, true);
      key = 0;
      continue;
    } else if (key != kEnter && key != kEsc) {
      screen::Beep();
    }
    screen::DrawBox(x1, x2, y0 + h, fieldBottom, 8, true);
    ApplyMenuTextStyle();
    // Colour 8 is the foreground of a two-colour screen: the name goes on it in the background
    // colour, or it could not be seen.
    const int colour = platform::GetColour();
    if (!screen::IsEgaVga()) platform::SetColour(0);
    platform::DrawText(screen::st.textX, screen::st.textY, name);
    platform::SetColour(colour);
  } while (key != kEnter && key != kEsc);

  bool saved = false;
  if (key == kEnter && name.size() >= 2) {
    screen::DrawBox(MessageLeft(), MessageRight(), MessageTop(), MessageBottom(),
                    screen::IsEgaVga() ? 4 : 1, true);
    platform::SetColour(0);
    platform::DrawText(screen::st.textX, screen::st.textY,
                       screen::HeadingText(kSavingHeading).str() + " " + name);
    platform::SetColour(screen::IsEgaVga() ? 7 : 1);
    const storage::RunFileResult result = rules::SaveRun(name);
    screen::ClearArea(MessageLeft(), MessageRight(), MessageTop(), MessageBottom());
    if (!result.done) ShowRunFault("The run " + name + " was not saved:", result.reason);
    saved = result.done;
  }
  screen::ClearArea(x1, x2, y0, fieldBottom);
  return saved ? name : std::string();
}

void ShowRunPage() {
  if (st.runPage == st.runPages) {
    screen::ClearArea(ColumnLeft(), ColumnRight(), ColumnTop() + RowHeight(),
                      ColumnTop() + 7 * RowHeight());
  }
  TitleBox();
  FillShownRows();
  for (int i = 1; i <= st.runRows; ++i) NameBox(i, st.shownNames[i], st.shownStages[i]);
  st.keyDeltaY = 0;
  HighlightRow();
}

void LoadRunScreen() {
  SetMenuColours(4);
  platform::SetColour(st.textColour);
  NameBox(0, screen::HeadingText(screen::MenuPathIndex(st.menuLevel1, st.menuLevel2, 1, 0)));
  screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, 1, 0);
  storage::ListSavedRuns(st.runCount);
  if (st.runCount < 1) {
    NameBox(1, screen::HeadingText(screen::MenuPathIndex(st.menuLevel1, st.menuLevel2, 1, 1)));
    screen::ShowHelpLine(st.menuLevel1, st.menuLevel2, 1, 1);
    screen::Beep();
    WaitUntilKeyWaiting();
    screen::ClearArea(ColumnLeft(), ColumnRight(), ColumnTop(), ColumnTop() + 2 * RowHeight());
    return;
  }

  st.runRows = std::min(st.runCount, 6);
  st.runPages = st.runCount / 6 + (st.runCount % 6 != 0 ? 1 : 0);
  st.runPage = 1;
  if (st.runPages > 1) TitleBox();
  FillShownRows();
  for (int i = 1; i <= st.runRows; ++i) NameBox(i, st.shownNames[i], st.shownStages[i]);
  st.menuLevel4 = 1;
  st.gridColumn = 1;
  int previous = 1;
  do {
    HighlightRow();
    if (previous - st.menuLevel4 > 1) {  // wrapped from the last row to the first
      TurnPage(1);
      st.menuLevel4 = 1;
      ShowRunPage();
    } else if (previous - st.menuLevel4 < -1) {  // wrapped from the first row to the last
      TurnPage(-1);
      st.menuLevel4 = static_cast<int16_t>(st.runRows);
      ShowRunPage();
    } else if (st.runRows < 3 && st.runPage == st.runPages) {
      // Too few rows to wrap by more than one: the key itself turns the page.
      if (st.keyDeltaY > 0 && previous == st.runRows) {
        TurnPage(1);
        st.menuLevel4 = 1;
        ShowRunPage();
      } else if (st.keyDeltaY < 0 && previous == 1) {
        TurnPage(-1);
        st.menuLevel4 = static_cast<int16_t>(st.runRows);
        ShowRunPage();
      }
    }
    previous = st.menuLevel4;
    ReadCommandKey();
    if (st.keyDeltaY == 0 && st.keyEnter.empty() && st.keyEscape.empty()) screen::Beep();
    // Loading over play not saved is asked first; Esc stays in the list as it was.
    if (!st.keyEnter.empty() && !ConfirmLoss(kLoadQuestion, kLoadAnswers)) st.keyEnter = "";
  } while (st.keyEnter.empty() && st.keyEscape.empty());

  if (!st.keyEnter.empty()) {
    const std::string name = storage::st.savedRunNames[6 * (st.runPage - 1) + st.menuLevel4].str();
    screen::DrawBox(MessageLeft(), MessageLeft() + 2 * (screen::st.maxX / 4), MessageTop(),
                    MessageBottom(), screen::IsEgaVga() ? 4 : 1, true);
    platform::SetColour(0);
    const int boxX = screen::st.textX;
    const int boxY = screen::st.textY;
    // The year label is erased; the loaded run's own comes in its place.
    YearLabelStyle();
    platform::SetTextJustify(platform::kCentreText, platform::kCentreTextV);
    platform::DrawText(5 * screen::st.maxX / 6, screen::st.maxY / 15, model::st.yearLabelShown);
    ApplyMenuTextStyle();
    platform::DrawText(boxX, boxY, screen::HeadingText(kLoadingHeading).str() + " " + name);
    platform::SetColour(screen::IsEgaVga() ? 7 : 1);
    const platform::FixedString<4> shownBefore = model::st.yearLabelShown;
    const storage::RunFileResult result = rules::LoadRun(name);
    RedrawYearLabel(shownBefore);
    screen::ClearArea(MessageLeft(), MessageRight(), MessageTop(), MessageBottom());
    if (!result.done) ShowRunFault("The run " + name + " was not loaded:", result.reason);
  }
  st.menuLevel4 = 0;
  st.gridColumn = 0;
  screen::ClearArea(MessageLeft(), MessageRight(), MessageTop(), MessageBottom());
  screen::ClearArea(ColumnLeft(), ColumnRight(), ColumnTop(),
                    ColumnTop() + (st.runRows + 2) * RowHeight());
}

}  // namespace shell
