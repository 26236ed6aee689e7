#include "screen/key.h"

#include "platform/keyboard.h"

namespace screen {

char ReadWholeKey() {
  const char key = platform::ReadKey();
  if (key == platform::kCloseKey) platform::PutBackClose();  // answered where the game reads
  if (key == 0 && platform::KeyPressed()) platform::ReadKey();
  return key;
}

}  // namespace screen
