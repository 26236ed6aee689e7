// Keyboard: key waiting and read of one key. An extended key gives character 0 and then its
// scan code (72 up, 75 left, 77 right, 80 down, 83 Delete). The page is presented whenever the
// program waits for a key.
#pragma once

namespace platform {

bool KeyPressed();  // a key is waiting (does not take it)
char ReadKey();     // waits for one key

}  // namespace platform
