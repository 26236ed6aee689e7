// The warning beep: the answer of every screen to a key it refuses.
#pragma once

namespace screen {

// The visual bell in place of the tone, always: line 3 of destin.txt says "visual bell".
extern bool visualBellAlways;

// 1000 Hz for 100 ms, then silence. Where no tone can be heard (no audio device opens) or
// visualBellAlways is set, the visual bell instead: the status line flashes (its colours
// inverted) for the same 100 ms.
void Beep();

}  // namespace screen
