// The title screen shown while the data files load, and the credits that stay in the corner.
#pragma once

namespace shell {

// Reads heading record 13 and help records 13 and 15 straight from the text files and draws
// the title screen.
void ShowTitle();
// Clears everything below the top quarter of the screen.
void ClearBelowTitle();
// The credits block in the top-left corner.
void ShowCredits();

}  // namespace shell
