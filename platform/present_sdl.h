// What the SDL presenter offers its own tests and benchmarks besides the presenter interface:
// the window areas of the last frame, the window's picture, its size, and keys posted as
// keyboard events one at a time with the time each took until the program waited again.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::presenter::window {

// An area in pixels: left, top, width, height.
struct Area {
  int x, y, w, h;
};

// The window areas the last PresentPage gave to the window (window pixels): one per band of
// changed page rows, none when nothing changed, the whole window after a whole picture.
std::vector<Area> LastUpdate();
// The window's picture as 0xRRGGBB pixels, row by row; false without a window.
bool ReadPicture(std::vector<uint32_t>& pixels, int& width, int& height);
// Draws the whole picture again now, as when the window is exposed.
void Repaint();
// Asks for a window of width x height and takes its events until the window's surface has that
// size, for at most `milliseconds`; false when it did not get it.
bool ResizeWindow(int width, int height, int milliseconds);
// Makes the picture's rows from now on by the loop every processor has, not by the vector
// instructions of the processor the program runs on.
void UsePortableRows(bool portable);

// The player's choices of the command line, for every window opened from now on: its size in
// place of the largest 4:3 window that fits the desktop (0 x 0: that one again), and full
// screen from the start (Alt+Enter still switches).
void SetStartSize(int width, int height);
void SetStartFullScreen(bool fullScreen);

// Thrown where the program waits for a key once the scripted keys are all taken.
struct ScriptEnded {};
// From now on, each time the program waits for an event with no key left, the next of these
// keys (characters, or kExtendedKey + scan code) is posted as the keyboard's event.
void ScriptKeys(const std::vector<int>& keys);
// For each scripted key taken so far, from its event being posted until its first frame that
// changed the window was given to the window (or, when none did, until the program waited for
// the next key): the microseconds that passed (pauses left out), and the processor time the
// program's thread spent in them.
struct KeyTime {
  double wallMicroseconds;
  double cpuMicroseconds;
};
std::vector<KeyTime> KeyTimes();

}  // namespace platform::presenter::window
