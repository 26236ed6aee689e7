// The warning beep: the answer of every screen to a key it refuses.
#pragma once

namespace screen {

// 1000 Hz for 100 ms, then silence. Where no tone can be heard (no audio device opens) or
// st.visualBellAlways is set, the visual bell instead: the status line flashes (its colours
// inverted) for the same 100 ms.
void Beep();

// Opens the audio device for the beeps ahead of the first one (at start-up, behind the title),
// so that no beep waits for it; nothing where the visual bell is always used. A device that
// does not open leaves the visual bell, as at a beep.
void PrepareBeep();

}  // namespace screen
