// The screen as found by detection: the driver and mode, and the largest coordinates that every
// layout is computed from. Read once after the page is opened.
#pragma once

#include <cstdint>

namespace screen {

extern int16_t graphDriver;
extern int16_t graphMode;
extern int16_t maxX;
extern int16_t maxY;

// Registers the drivers and fonts, opens the page as detection finds it and reads its size.
// A failure writes its line on standard output and ends the program with exit code 1.
void OpenScreen();

// Back to the values before the page was opened (tests).
void ResetScreenState();

}  // namespace screen
