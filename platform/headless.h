// Control of the headless presenter, for tests and tools: scripted keys, the display switch
// and the tones played.
#pragma once

#include <string_view>
#include <vector>

namespace platform::headless {

void SetDisplayAvailable(bool available);
void PushKeys(std::string_view characters);  // plain characters
void PushExtended(int scanCode);             // 0 then the scan code
void ClearKeys();
int PendingKeys();
int PresentCount();           // frames presented so far
std::vector<int> TonesPlayed();  // every Tone() call (hz, 0 for silence)
void Reset();                 // keys, display, counters back to their start values

}  // namespace platform::headless
