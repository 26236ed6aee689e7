#include "screen/screen.h"

namespace screen {

int16_t graphDriver = 0;
int16_t graphMode = 0;
int16_t maxX = 0;
int16_t maxY = 0;

void ResetScreenState() {
  graphDriver = graphMode = maxX = maxY = 0;
}

}  // namespace screen
