// Presents during work: the time of the last present and the one hold.
#include "platform/presenting.h"

#include <algorithm>
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/presenter.h"

namespace platform {

namespace {

struct PresentingState {
  int64_t lastPresent = -1000000;  // presenter milliseconds of the last present
  int64_t holdStart = 0;
};

PresentingState presenting;

// The longest pause of a hold between two looks at the keys and the window.
constexpr int kHoldSliceMilliseconds = 20;

}  // namespace

void PresentNow() {
  presenter::PresentPage();
  presenting.lastPresent = presenter::Milliseconds();
}

void PresentIfDue() {
  if (presenter::Milliseconds() - presenting.lastPresent >= kFrameMilliseconds) PresentNow();
}

void StartHold() {
  PresentNow();
  presenting.holdStart = presenting.lastPresent;
}

void EndHold(int milliseconds) {
  for (;;) {
    const int64_t left = presenting.holdStart + milliseconds - presenter::Milliseconds();
    if (left <= 0) return;
    PresentNow();
    presenter::Pause(static_cast<int>(std::min<int64_t>(left, kHoldSliceMilliseconds)));
  }
}

bool EndHoldOrKey(int milliseconds) {
  for (;;) {
    if (KeyPressed()) {  // presents the page
      presenting.lastPresent = presenter::Milliseconds();
      if (CloseWaiting()) return true;  // left for the game to answer
      if (ReadKey() == 0 && KeyPressed()) ReadKey();
      return true;
    }
    presenting.lastPresent = presenter::Milliseconds();
    const int64_t left = presenting.holdStart + milliseconds - presenter::Milliseconds();
    if (left <= 0) return false;
    presenter::Pause(static_cast<int>(std::min<int64_t>(left, kHoldSliceMilliseconds)));
  }
}

}  // namespace platform
