// The headings of boxes, and the help line and the status line at the bottom of the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/draw.h"

namespace screen {

// The bands of the two bottom lines (the text starts at x1, top-justified at y1) and the
// size in which the decision grids and the information settings draw their help lines.
Box HelpLineBand();
Box StatusLineBand();
void ApplyScreenHelpStyle();

void DrawHeading(int a, int b, int c, int d);
void ShowHelpLine(int a, int b, int c, int d);
// Help record `record` on the help line, for a line no menu position files.
void ShowHelpRecord(int record);
void ShowStatusLine(int a, int b, int c);
// A text of the game's own on the status line, as a status message is drawn; the next status
// message is drawn over it whatever it is.
void ShowStatusText(std::string_view text);

}  // namespace screen
