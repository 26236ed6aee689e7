// Presentation of the page and the source of keys. Two implementations exist and one is
// chosen at link time: the SDL2 window of the game binary and the headless presenter of the
// tests and tools.
#pragma once

#include <cstdint>

namespace platform::presenter {

// True when a page can be shown (SDL: a display can be opened; headless: unless a test says
// otherwise).
bool DisplayAvailable();
bool Open(int width, int height);
void Close();
// Shows the current page now.
void PresentPage();
// Takes pending window events; returns true and a key (character, or 0x100 + scan code for an
// extended key) when one is waiting. Never blocks.
bool PollKey(int& key);
// Waits for an event or until `milliseconds` have passed.
void WaitForEvent(int milliseconds);
// Tone output: a square wave at hz, or silence for hz <= 0.
void Tone(int hz);

}  // namespace platform::presenter
