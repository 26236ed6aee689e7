/*
 * Warns by tone or, where that is unavailable or unwanted, by inverting the status line for as
 * long as the tone would last. The flash works on the page itself: read each pixel, write its
 * inverse, wait, write the saved ones back.
 */
#include "screen/beep.h"

#include <cstdint>
#include <vector>

#include "platform/graph.h"
#include "platform/presenting.h"
#include "platform/sound.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"

namespace screen {

namespace {

constexpr int kBeepHz = 1000;
constexpr int kBeepMilliseconds = 100;

// The status line with its colours inverted for the length of a beep, then as it was.
void VisualBell() {
  const Box band = StatusLineBand();
  const int mask = platform::MaxColour();
  std::vector<uint8_t> saved;
  saved.reserve(static_cast<size_t>(band.x2 + 1) * (band.y2 - band.y1 + 1));
  // Columns start at 0 rather than band.x1, which is only where the text begins. The restoring
  // loops must visit pixels in this same order, because saved is read back by a running count.
  for (int y = band.y1; y <= band.y2; ++y) {
    for (int x = 0; x <= band.x2; ++x) {
      const int colour = platform::GetPixel(x, y);
      saved.push_back(static_cast<uint8_t>(colour));
      platform::PutPixel(x, y, colour ^ mask);
    }
  }
  platform::Delay(kBeepMilliseconds);  // presents the flash
  size_t i = 0;
  for (int y = band.y1; y <= band.y2; ++y) {
    for (int x = 0; x <= band.x2; ++x) platform::PutPixel(x, y, saved[i++]);
  }
  platform::PresentNow();
}

}  // namespace

void PrepareBeep() {
  if (!st.visualBellAlways) platform::SoundAvailable();
}

void Beep() {
  if (st.visualBellAlways || !platform::SoundAvailable()) {
    VisualBell();
    return;
  }
  platform::Sound(kBeepHz);
  platform::Delay(kBeepMilliseconds);
  platform::NoSound();
}

}  // namespace screen
