// The wait for one key that screens use to go on: any key, the scan code of an extended key
// taken with it so that it is not read again as a key of its own. A close of the window ends the
// wait too and stays waiting, for the game's key reader to answer.
#pragma once

namespace screen {

// Returns the first character of the key (0 for an extended key).
char ReadWholeKey();

}  // namespace screen
