// The screens of the file menu: saving the run under a name typed by the player, and the
// paged list of saved runs to load one from. A save or load that fails says why in a message
// box and the game goes on with the run it had.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Returns the name the run was saved under, empty when it was not saved.
std::string SaveRunScreen();
// Loading over play not saved asks first (ConfirmLoss of message_box.h).
void LoadRunScreen();
// Draws the current page of names and puts the cursor back on it.
void ShowRunPage();

// A failed save or load: a red box with `title` and the reason, wrapped to the box, until a
// key is pressed (the key is taken).
void ShowRunFault(std::string_view title, std::string_view reason);

}  // namespace shell
