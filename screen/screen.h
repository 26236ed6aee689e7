// The state of the screen layer: the screen as found by detection (the driver and mode, and the
// largest coordinates that every layout is computed from, read once after the page is opened),
// the centre of the last box drawn, the two bottom lines, the beep's choice and the heading and
// help-line resources. One instance, `st`; `Reset` puts it back as before the page was opened.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/screen_help.h"
#include "screen/text_resources.h"

namespace screen {

struct State {
  int16_t graphDriver = 0;
  int16_t graphMode = 0;
  int16_t maxX = 0;
  int16_t maxY = 0;

  // The centre of the last box drawn: text that belongs to a box is drawn here.
  int16_t textX = 0;
  int16_t textY = 0;

  // The help record standing on the help line and on the status line (0: none yet).
  int16_t lastHelpIndex = 0;
  int16_t lastStatusIndex = 0;

  // The visual bell in place of the tone, always: line 3 of destin.txt says "visual bell".
  bool visualBellAlways = false;

  // HEADFIL1.TXT and HELPFIL1.TXT as loaded; empty before LoadTextResources and after
  // FreeTextResources.
  std::optional<HeadingTable> headingTable;
  std::optional<HelpTable> helpTable;
  // SCRNHELP.TXT as loaded: the pages of the F1 help box; empty before LoadScreenHelp or when
  // the file is missing.
  std::optional<ScreenHelpTexts> screenHelp;
};

extern State st;

// Registers the drivers and fonts, opens the page as detection finds it and reads its size.
// A failure writes its line on standard output and ends the program with exit code 1.
void OpenScreen();

// Everything back to the values before the page was opened, the text resources released.
void Reset();

}  // namespace screen
