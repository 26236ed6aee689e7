/*
 * Joins a 0 and the scan code behind it into one key, and keeps waiting while F1 opens the help
 * box.
 */
#include "screen/key.h"

#include "platform/keyboard.h"
#include "screen/screen_help.h"

namespace screen {

WholeKey ReadKeyWithHelp(const std::vector<std::string>& helpPages) {
  for (;;) {
    WholeKey whole;
    whole.key = platform::ReadKey();
    if (whole.key == platform::kCloseKey) return whole;  // the caller answers it
    // A 0 with nothing waiting behind it is returned as an ordinary key, without blocking for a
    // second read.
    if (whole.key == 0 && platform::KeyPressed()) {
      whole.key = platform::ReadKey();
      whole.extended = true;
    }
    if (!whole.extended || whole.key != kHelpScanCode || helpPages.empty()) return whole;
    ShowHelpBox(helpPages);
  }
}

char ReadWholeKey(const std::vector<std::string>& helpPages) {
  const WholeKey whole = ReadKeyWithHelp(helpPages);
  if (whole.extended) return 0;
  if (whole.key == platform::kCloseKey) platform::PutBackClose();  // answered where the game reads
  return whole.key;
}

}  // namespace screen
