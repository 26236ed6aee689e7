// The waits for one key that screens use to go on: a whole key, the scan code of an extended
// key taken with it so that it is not read again as a key of its own. Where a screen names its
// help pages, F1 opens their help box over it and the wait goes on when the box is closed. A
// close of the window ends the wait too and stays waiting, for the game's key reader to answer.
#pragma once

#include <string>
#include <vector>

namespace screen {

struct WholeKey {
  char key = 0;           // the character, or the scan code of an extended key
  bool extended = false;  // the key came as 0 and a scan code
};

// The next key that is not F1; F1 shows the help box of `helpPages` (none: F1 is a key like
// any other).
WholeKey ReadKeyWithHelp(const std::vector<std::string>& helpPages);
// Returns the first character of the key (0 for an extended key).
char ReadWholeKey(const std::vector<std::string>& helpPages = {});

}  // namespace screen
