// The headless presenter of the tests and tools: no window, keys from a scripted queue.
#include <deque>

#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/presenter.h"

namespace platform {

namespace {

struct HeadlessState {
  bool displayAvailable = true;
  bool soundAvailable = true;
  bool open = false;
  std::deque<int> keys;
  int presentCount = 0;
  int pausedMilliseconds = 0;
  int64_t clock = 0;  // milliseconds: the pauses and what tests advance it by
  std::vector<int> tones;
  bool recordFrames = false;
  std::vector<std::vector<uint8_t>> frames;
};

// The one state behind both halves: the `headless` calls script and inspect what the `presenter`
// calls consume and record.
HeadlessState state;

}  // namespace

namespace headless {

void SetDisplayAvailable(bool available) {
  state.displayAvailable = available;
}

void SetSoundAvailable(bool available) {
  state.soundAvailable = available;
}

void PushKeys(std::string_view characters) {
  // The cast keeps bytes above 127 from becoming negative key codes where char is signed: 0xE9 is
  // queued as 233.
  for (char c : characters) state.keys.push_back(static_cast<unsigned char>(c));
}

void PushExtended(int scanCode) {
  state.keys.push_back(presenter::kExtendedKey + scanCode);
}

void PushClose() {
  // The close request waits its turn in the queue, so PollKey hands out the keys pushed before it
  // first.
  state.keys.push_back(presenter::kCloseEvent);
}

void ClearKeys() {
  state.keys.clear();
}

int PendingKeys() {
  return static_cast<int>(state.keys.size());
}

int PresentCount() {
  return state.presentCount;
}

int PausedMilliseconds() {
  return state.pausedMilliseconds;
}

std::vector<int> TonesPlayed() {
  return state.tones;
}

void AdvanceClock(int milliseconds) {
  if (milliseconds > 0) state.clock += milliseconds;
}

void RecordFrames(bool on) {
  state.recordFrames = on;
  // Switching either way drops the recorded frames, so read them before turning recording off.
  state.frames.clear();
}

const std::vector<std::vector<uint8_t>>& Frames() {
  return state.frames;
}

void Reset() {
  // This also closes the presenter, empties the key queue and sets the clock back to 0.
  state = HeadlessState{};
}

}  // namespace headless

namespace presenter {

bool DisplayAvailable() {
  return state.displayAvailable;
}

bool Open(int width, int height) {
  // The size is only checked, not kept; recorded frames take theirs from the page.
  if (!state.displayAvailable || width <= 0 || height <= 0) return false;
  state.open = true;
  return true;
}

void Close() {
  state.open = false;
}

void PresentPage() {
  if (!state.open) return;
  ++state.presentCount;
  if (state.recordFrames && PageData() != nullptr) {
    const uint8_t* page = PageData();
    // A full copy, one byte per pixel, so later drawing does not alter a recorded frame.
    state.frames.emplace_back(page, page + static_cast<size_t>(PageWidth()) * PageHeight());
  }
}

bool PollKey(int& key) {
  if (state.keys.empty()) return false;
  key = state.keys.front();
  state.keys.pop_front();
  return true;
}

void WaitForEvent(int) {
  // Nothing is waited for: an empty queue throws at once, so a script that runs out of keys ends
  // the run instead of hanging it.
  if (state.keys.empty()) throw headless::KeysExhausted{};
}

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  // No real time passes. Pause(50) followed by AdvanceClock(100) leaves 50 paused milliseconds but
  // moves the clock by 150.
  state.pausedMilliseconds += milliseconds;
  state.clock += milliseconds;
}

void Tone(int hz) {
  // Stopping the speaker is recorded too, as 0: Tone(440) then Tone(-1) leaves 440, 0.
  state.tones.push_back(hz > 0 ? hz : 0);
}

bool SoundAvailable() {
  return state.soundAvailable;
}

int64_t Milliseconds() {
  return state.clock;
}

}  // namespace presenter

}  // namespace platform
