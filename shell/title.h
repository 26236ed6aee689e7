// The title screen shown while the data files load, and the credits that stay in the corner.
#pragma once

#include <string>
#include <vector>

#include "screen/draw.h"

namespace shell {

// Reads the title's texts (screen::ReadTitleTexts) and draws the title screen.
void ShowTitle();
// The class key and the scenario in force, drawn on the title screen once the run options are
// read: "Class key K", and "Scenario: TITLE" cut to the screen's width.
void ShowRunOptions();
// Clears everything below the top quarter of the screen.
void ClearBelowTitle();
// The credits block in the top-left corner.
void ShowCredits();

// Where each text of the title screen (the name first, the class key and scenario last) and of
// the corner credits lies, in the
// size it is drawn in.
struct PlacedText {
  screen::Box box;
  std::string text;
};
std::vector<PlacedText> TitleScreenTexts();
std::vector<PlacedText> CornerCreditTexts();

}  // namespace shell
