// The screen as found by detection: the driver and mode, and the largest coordinates that every
// layout is computed from. Read once after the page is opened.
#pragma once

#include <cstdint>

namespace screen {

extern int16_t graphDriver;
extern int16_t graphMode;
extern int16_t maxX;
extern int16_t maxY;

// Back to the values before the page was opened (tests).
void ResetScreenState();

}  // namespace screen
