/*
 * Reads the help pages from disk into st.screenHelp, joins the pages asked for into one list of
 * lines and shows it in a box until a key closes it. ShowHelpBox drives the display: HelpBoxLines
 * finds the pages by name, and HelpBoxArea sizes the box from the line count and st.maxX and
 * st.maxY, so the page must be open by then. Until LoadScreenHelp has run, a box holds a notice in
 * place of the texts.
 */
#include "screen/screen_help.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "screen/beep.h"
#include "screen/covered_page.h"
#include "screen/draw.h"
#include "screen/screen.h"

namespace screen {

namespace {

constexpr char kEsc = 27;

// The pointer leads into st.screenHelp, so it must not be kept across LoadScreenHelp, which resets
// that state. If two pages share a name, the first in the file wins.
const HelpPage* FindPage(std::string_view name) {
  if (!st.screenHelp) return nullptr;
  for (const HelpPage& page : st.screenHelp->pages) {
    if (page.name == name) return &page;
  }
  return nullptr;
}

// "COUNT NAME": the count of lines that follow and the page's name.
bool ParseHeader(const std::string& line, HelpPage& page, int& count) {
  const size_t blank = line.find(' ');
  // The first blank splits the line, so a name may hold blanks itself: "12 menu 1.1" gives 12 and
  // "menu 1.1". A leading blank or an empty name is refused.
  if (blank == std::string::npos || blank == 0 || blank + 1 >= line.size()) return false;
  for (size_t i = 0; i < blank; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  // Three digits at most keep the count to 999, well within atoi's range; 0 is accepted and gives
  // a page without lines.
  if (blank > 3) return false;
  count = std::atoi(line.substr(0, blank).c_str());
  page.name = line.substr(blank + 1);
  return true;
}

}  // namespace

std::vector<std::string> HelpPageNames() {
  std::vector<std::string> names = {"menus"};
  for (const char* item :
       {"1", "2", "3", "4", "1.1", "1.2", "2.1", "2.2", "2.3", "3.1", "3.2", "1.1.1", "1.1.2",
        "1.2.1", "1.2.2", "2.1.1", "2.1.2", "2.3.1", "2.3.2"}) {
    names.push_back(std::string("menu ") + item);
  }
  for (int grid = 1; grid <= 2; ++grid) {
    names.push_back("grid " + std::to_string(grid));
    // Row 8 of grid 1 and row 9 of grid 2 hold a computed total and remainder, and have no page
    // here.
    const int rows = grid == 1 ? 7 : 8;
    for (int row = 1; row <= rows; ++row) {
      names.push_back("grid " + std::to_string(grid) + " row " + std::to_string(row));
    }
  }
  names.push_back("settings");
  for (int group = 1; group <= 13; ++group) names.push_back("group " + std::to_string(group));
  for (const char* screen :
       {"results", "group tables", "table", "chart", "printer", "save run", "load run"}) {
    names.emplace_back(screen);
  }
  names.emplace_back(kClosingPage);
  return names;
}

void LoadScreenHelp() {
  st.screenHelp.reset();
  const std::string path = platform::ShippedFile(kScreenHelpFile);
  if (!platform::FileExists(path)) return;
  platform::TextFile file;
  platform::OpenTextRead(file, path);
  ScreenHelpTexts texts;
  while (!platform::TextEof(file)) {
    const std::string header = platform::ReadLine(file);
    // An empty last line ends the reading quietly; an empty line in a header's place elsewhere is
    // refused by ParseHeader.
    if (header.empty() && platform::TextEof(file)) break;
    HelpPage page;
    int count = 0;
    if (!ParseHeader(header, page, count)) {
      platform::CloseText(file);
      platform::RaiseRuntimeError(platform::kDiskReadError, kScreenHelpFile);
    }
    for (int i = 0; i < count; ++i) {
      if (platform::TextEof(file)) {
        platform::CloseText(file);
        platform::RaiseRuntimeError(platform::kDiskReadError, kScreenHelpFile);
      }
      page.lines.push_back(platform::ReadLine(file));
    }
    texts.pages.push_back(std::move(page));
  }
  platform::CloseText(file);
  // Stored once the whole file has parsed, so an error part way leaves the help empty, not half
  // filled.
  st.screenHelp = std::move(texts);
}

std::string ScreenHelpFileText(const std::vector<HelpPage>& pages) {
  std::string text;
  for (const HelpPage& page : pages) {
    text += std::to_string(page.lines.size()) + " " + page.name + "\r\n";
    for (const std::string& line : page.lines) text += line + "\r\n";
  }
  return text;
}

std::vector<std::string> HelpBoxLines(const std::vector<std::string>& pages) {
  std::vector<std::string> lines;
  for (const std::string& name : pages) {
    const HelpPage* page = FindPage(name);
    if (page == nullptr || page->lines.empty()) continue;
    // The blank goes in before a later page, not after each one, so a missing or empty page leaves
    // no double gap.
    if (!lines.empty()) lines.emplace_back();
    lines.insert(lines.end(), page->lines.begin(), page->lines.end());
  }
  if (lines.empty()) {
    // Nothing to read it from: the file is missing or from another version of the game.
    lines.push_back(std::string("There is no help here: ") + kScreenHelpFile + " is missing.");
  }
  if (const HelpPage* closing = FindPage(kClosingPage)) {
    lines.emplace_back();
    lines.insert(lines.end(), closing->lines.begin(), closing->lines.end());
  } else {
    lines.emplace_back();
    lines.emplace_back("Esc: back");
  }
  return lines;
}

HelpBoxLayout HelpBoxArea(int lineCount) {
  HelpBoxLayout layout{};
  const int marginX = st.maxX / 20;
  const int marginY = st.maxY / 20;
  // The 8x8 font with a little room between lines: more on the taller pages.
  layout.lineStep = 8 + (st.maxY >= 399 ? 4 : st.maxY >= 299 ? 3 : 2);
  const int pad = layout.lineStep / 2 + 1;  // above the first line and below the last
  // The last line needs no gap below it, so lineStep - 8 is added back. With maxY 479 the margin
  // is 23, the step 12 and the pad 7: (479 - 46 - 14 + 4) / 12 gives 35 lines.
  layout.mostLines = (st.maxY - 2 * marginY - 2 * pad + layout.lineStep - 8) / layout.lineStep;
  const int lines = std::clamp(lineCount, 1, layout.mostLines);
  const int height = 2 * pad + lines * layout.lineStep - (layout.lineStep - 8);
  const int top = (st.maxY - height) / 2;
  layout.box = Box{marginX, st.maxX - marginX, top, top + height};
  layout.textX = layout.box.x1 + 8;
  layout.textY = top + pad;
  return layout;
}

void ApplyHelpTextStyle() {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
}

void ShowHelpBox(const std::vector<std::string>& pages) {
  // Taken before anything is drawn, because GiveBackAfterBox puts the page back from it; a new way
  // out of the key loop must still reach that call.
  const CoveredByBox covered = CoverForBox();

  const std::vector<std::string> lines = HelpBoxLines(pages);
  const HelpBoxLayout layout = HelpBoxArea(static_cast<int>(lines.size()));
  const bool colours = IsEgaVga();
  platform::SetColour(colours ? 15 : 1);
  DrawBox(layout.box.x1, layout.box.x2, layout.box.y1, layout.box.y2, colours ? 1 : 0, true);
  ApplyHelpTextStyle();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  const int shown = std::min(static_cast<int>(lines.size()), layout.mostLines);
  for (int i = 0; i < shown; ++i) {
    // The first line of each page names what it explains: yellow where there are colours.
    const bool heading = i == 0 || lines[i - 1].empty();
    // An empty line is what marks a new page here, so a blank inside a page also makes the line
    // after it a heading.
    platform::SetColour(colours ? (heading ? 14 : 15) : 1);
    platform::DrawText(layout.textX, layout.textY + i * layout.lineStep, lines[i]);
  }

  for (;;) {
    const char key = platform::ReadKey();
    if (key == platform::kCloseKey) {  // the box goes, and the close is answered after it
      platform::PutBackClose();
      break;
    }
    // An extended key arrives as 0 and then its scan code. The second read takes that code, so an
    // extended key other than F1 beeps once, not twice.
    if (key == 0 && platform::KeyPressed()) {
      if (platform::ReadKey() == kHelpScanCode) break;
    } else if (key == kEsc) {
      break;
    }
    Beep();
  }

  GiveBackAfterBox(covered);
}

}  // namespace screen
