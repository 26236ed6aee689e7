// Presentation of the page and the source of keys. Three implementations exist and one is
// chosen at link time: the SDL2 window of the game binary (present_sdl.cpp), the headless
// presenter of the tests and tools (present_headless.cpp), and the canvas of the browser build
// (present_web.cpp, built by platform/web/).
#pragma once

#include <cstdint>

namespace platform::presenter {

// Extended keys arrive from PollKey as kExtendedKey + scan code.
inline constexpr int kExtendedKey = 0x100;
// The player closed the window: PollKey gives this once for each close, in the order of the
// keys, and the game answers it.
inline constexpr int kCloseEvent = 0x200;

// True when a page can be shown (SDL: video initialises and a window can be created;
// headless: unless a test says otherwise).
bool DisplayAvailable();
// Prepares to show a page of width x height pixels; false when that is impossible.
bool Open(int width, int height);
// Releases the window (a later Open makes a new one).
void Close();
// Shows the current page now (platform::PageData()); nothing when not open.
void PresentPage();
// Takes pending window events; returns true and a key (character, or kExtendedKey + scan code
// for an extended key, or kCloseEvent for a close of the window) when one is waiting. Never
// blocks.
bool PollKey(int& key);
// Waits for an event or until `milliseconds` have passed. The headless presenter has no events
// to wait for: with no scripted key left it throws headless::KeysExhausted.
void WaitForEvent(int milliseconds);
// A pause of `milliseconds` during which window events are still taken (keys are kept for
// PollKey). The headless presenter does not sleep; it adds the time to its pause counter.
void Pause(int milliseconds);
// Tone output: a square wave at hz, or silence for hz <= 0. Silence where there is no sound.
void Tone(int hz);
// True when tones can be heard. SDL opens the audio device on the first ask (or tone), with
// the messages of the sound libraries held back, so that a machine without sound starts and
// beeps quietly; headless: unless a test says otherwise.
bool SoundAvailable();
// Milliseconds of a clock that runs on its own: SDL the time since the start; headless only
// the pauses (and what a test advances it by), so that a headless run never waits for it.
int64_t Milliseconds();

}  // namespace platform::presenter
