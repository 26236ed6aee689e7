// Speaker and delays through the presenter.
#include "platform/sound.h"

#include "platform/presenter.h"
#include "platform/presenting.h"

namespace platform {

void Sound(int hz) {
  presenter::Tone(hz);
}

void NoSound() {
  presenter::Tone(0);
}

void Delay(int milliseconds) {
  PresentNow();
  presenter::Pause(milliseconds);
}

bool SoundAvailable() {
  return presenter::SoundAvailable();
}

}  // namespace platform
