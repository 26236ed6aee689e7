#include "screen/beep.h"

#include "platform/sound.h"

namespace screen {

void Beep() {
  platform::Sound(1000);
  platform::Delay(100);
  platform::NoSound();
}

}  // namespace screen
