// Keyboard over the presenter's key source: one key of lookahead for KeyPressed and the scan
// code still owed after the 0 of an extended key.
#include "platform/keyboard.h"

#include "platform/presenter.h"
#include "platform/presenting.h"

namespace platform {

namespace {

struct KeyboardState {
  bool haveKey = false;  // a key taken from the presenter by KeyPressed, not yet read
  int key = 0;
  int pendingScan = -1;  // the scan code that follows a 0 already returned
};

KeyboardState keyboard;

bool TakeKey() {
  if (keyboard.haveKey) return true;
  int key = 0;
  if (!presenter::PollKey(key)) return false;
  keyboard.haveKey = true;
  keyboard.key = key;
  return true;
}

}  // namespace

bool KeyPressed() {
  if (keyboard.pendingScan >= 0 || keyboard.haveKey) return true;
  PresentNow();
  return TakeKey();
}

char ReadKey() {
  if (keyboard.pendingScan >= 0) {
    const char scan = static_cast<char>(keyboard.pendingScan);
    keyboard.pendingScan = -1;
    return scan;
  }
  if (!keyboard.haveKey) {
    PresentNow();
    while (!TakeKey()) presenter::WaitForEvent(250);
  }
  keyboard.haveKey = false;
  if (keyboard.key == presenter::kCloseEvent) return kCloseKey;
  if (keyboard.key >= presenter::kExtendedKey) {
    keyboard.pendingScan = keyboard.key - presenter::kExtendedKey;
    return '\0';
  }
  return static_cast<char>(keyboard.key);
}

bool CloseWaiting() {
  return keyboard.pendingScan < 0 && keyboard.haveKey && keyboard.key == presenter::kCloseEvent;
}

void PutBackClose() {
  keyboard.haveKey = true;
  keyboard.key = presenter::kCloseEvent;
}

void ResetKeyboard() {
  keyboard = KeyboardState{};
}

}  // namespace platform
