// Keys of a scripted play of the menus, written as a list: a plain key, an arrow, a function
// key or a close of the window.
#pragma once

#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell_fixture.h"

namespace shelltest {

enum Key { kLeft, kRight, kUp, kDown, kEnter, kEsc, kDelete, kClose, kF1, kF2, kOther, kDigit };
using Script = std::vector<Key>;

// Queues the keys of `keys` for the headless keyboard, in order.
inline void Push(const Script& keys) {
  for (const Key k : keys) {
    switch (k) {
      case kLeft:
        Left();
        break;
      case kRight:
        Right();
        break;
      case kUp:
        Up();
        break;
      case kDown:
        Down();
        break;
      case kEnter:
        Enter();
        break;
      case kEsc:
        Esc();
        break;
      case kDelete:
        platform::headless::PushExtended(platform::kScanDelete);
        break;
      case kClose:
        platform::headless::PushClose();
        break;
      case kF1:
        F1();
        break;
      case kF2:
        platform::headless::PushExtended(platform::kScanF2);
        break;
      case kOther:
        Keys("x");
        break;
      case kDigit:
        Keys("5");
        break;
    }
  }
}

}  // namespace shelltest
