// The warning beep: the answer of every screen to a key it refuses.
#pragma once

namespace screen {

// 1000 Hz for 100 ms, then silence.
void Beep();

}  // namespace screen
