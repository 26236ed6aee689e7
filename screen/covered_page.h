// What a screen covers when it opens over another: the page's pixels and what the two bottom
// lines show, kept so that closing the screen gives back exactly what was there, highlights
// included, however the screen drew over it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graph.h"

namespace screen {

struct CoveredPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, empty when nothing was kept
  int16_t lastHelpIndex = 0;    // the help and status records the lines showed
  int16_t lastStatusIndex = 0;
};

// The page as it is now.
CoveredPage CoverPage();
// The page and the bottom lines back as they were when `covered` was kept (nothing when it
// kept nothing or the page has changed its size since).
void GiveBackPage(const CoveredPage& covered);

// What a box drawn over a screen that goes on drawing after it must give back: the page, and
// the drawing settings and the centre of the last box that the screen goes on with.
struct CoveredByBox {
  CoveredPage page;
  platform::DrawingSettings settings;
  int16_t textX = 0;
  int16_t textY = 0;
};
CoveredByBox CoverForBox();
void GiveBackAfterBox(const CoveredByBox& covered);

}  // namespace screen
