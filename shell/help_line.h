// The help line and the status line at the bottom of the screen.
#pragma once

#include <cstdint>

namespace shell {

extern int16_t lastHelpIndex;
extern int16_t lastStatusIndex;

void DrawHeading(int a, int b, int c, int d);
void ShowHelpLine(int a, int b, int c, int d);
void ShowStatusLine(int a, int b, int c);
void ShowStatusMessage(int k);
void UpdateStatusLine(int l1, int l3, int l4);

}  // namespace shell
