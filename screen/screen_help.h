// The help box that F1 opens over the screen in front of the player: what the screen is for,
// what its keys do, what its marks mean. Its texts are pages of SCRNHELP.TXT, each named for the
// screen or the item it explains; a box shows one or more pages, one blank line between them,
// and the closing page last. The box is drawn in the 8x8 font on every adapter, and closing it
// gives the page back as it was, the bottom lines and the drawing settings included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/draw.h"

namespace screen {

inline constexpr const char* kScreenHelpFile = "SCRNHELP.TXT";
// The scan code of F1, which arrives as an extended key.
inline constexpr int kHelpScanCode = 59;
// The most characters a help line holds: the width of the box in the 8x8 font.
inline constexpr int kHelpLineCapacity = 70;
// The page shown last in every box: how to close it.
inline constexpr std::string_view kClosingPage = "closing";

// One page: its name and its lines.
struct HelpPage {
  std::string name;
  std::vector<std::string> lines;
};
struct ScreenHelpTexts {
  std::vector<HelpPage> pages;
};

// The names of the pages there are, in the order of the shipped file.
std::vector<std::string> HelpPageNames();
// The pages of SCRNHELP.TXT ("COUNT NAME" and COUNT lines, for each page) into the screen's
// state. A missing file leaves the help empty, so that F1 says it is missing; a file that is
// not of that form is run-time error 100, the file's name as the place.
void LoadScreenHelp();
// The bytes of SCRNHELP.TXT for the pages given.
std::string ScreenHelpFileText(const std::vector<HelpPage>& pages);
// The lines of the box that shows `pages`: each page that exists in turn, a blank line
// between them, and the closing page last; one line saying that help is missing when none of
// them exists.
std::vector<std::string> HelpBoxLines(const std::vector<std::string>& pages);

// The box of `lineCount` lines, centred on the page, and where its lines go: line i (0-based)
// starts at (textX, textY + i * lineStep), top-justified. At most `mostLines` lines fit on the
// page (the box of more is cut to them).
struct HelpBoxLayout {
  Box box;
  int textX;
  int textY;
  int lineStep;
  int mostLines;
};
HelpBoxLayout HelpBoxArea(int lineCount);
// The 8x8 font at size 1, in which every line of the box is drawn.
void ApplyHelpTextStyle();
// Draws the box of `pages` over the page and waits for Esc or F1 (other keys beep); then the
// page, the bottom lines, the centre of the last box and the drawing settings are back as
// they were.
void ShowHelpBox(const std::vector<std::string>& pages);

}  // namespace screen
