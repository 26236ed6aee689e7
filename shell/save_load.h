// The screens of the file menu: saving the run under a name typed by the player, and the
// paged list of saved runs to load one from. A save or load that fails says why in a message
// box and the game goes on with the run it had.
#pragma once

#include <string_view>

namespace shell {

void SaveRunScreen();
void LoadRunScreen();
// Draws the current page of names and puts the cursor back on it.
void ShowRunPage();

// A failed save or load: a red box with `title` and the reason, wrapped to the box, until a
// key is pressed (the key is taken).
void ShowRunFault(std::string_view title, std::string_view reason);

}  // namespace shell
