// Control of the headless presenter, for tests and tools: scripted keys, the display switch,
// the frames presented, the pauses and the tones played.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::headless {

// Thrown when the program waits for a key and the scripted queue is empty, so that a test
// driving a screen ends cleanly at the end of its script.
struct KeysExhausted {};

void SetDisplayAvailable(bool available);
void SetSoundAvailable(bool available);
void PushKeys(std::string_view characters);  // plain characters, each as one key
void PushExtended(int scanCode);             // an extended key: 0 then the scan code
void PushClose();                            // the player closes the window
void ClearKeys();
int PendingKeys();               // keys left in the queue (an extended key counts once)
int PresentCount();              // frames presented so far
int PausedMilliseconds();        // the sum of all pauses (Delay) so far
std::vector<int> TonesPlayed();  // every Tone() call (hz, 0 for silence)
// The presenter's clock, which otherwise runs only with the pauses.
void AdvanceClock(int milliseconds);
// With recording on, every frame presented is kept (a copy of the page); switching it on or
// off forgets the frames kept.
void RecordFrames(bool on);
const std::vector<std::vector<uint8_t>>& Frames();
void Reset();  // keys, display, clock, counters, tones and frames back to their start values

}  // namespace platform::headless
