// The headings of boxes, and the help line and the status line at the bottom of the screen.
#pragma once

#include <cstdint>

namespace screen {

extern int16_t lastHelpIndex;
extern int16_t lastStatusIndex;

void DrawHeading(int a, int b, int c, int d);
void ShowHelpLine(int a, int b, int c, int d);
void ShowStatusLine(int a, int b, int c);

}  // namespace screen
