/*
 * Copies the page and the records of the bottom lines before something is drawn over them, and
 * later writes back the pixels that differ. The box pair wraps the page pair and adds the drawing
 * settings and text centre.
 */
#include "screen/covered_page.h"

#include "platform/graph.h"
#include "screen/screen.h"

namespace screen {

CoveredPage CoverPage() {
  CoveredPage covered;
  covered.lastHelpIndex = st.lastHelpIndex;
  covered.lastStatusIndex = st.lastStatusIndex;
  if (platform::PageUnseen()) return covered;  // nothing drawn, nothing to give back
  covered.width = platform::PageWidth();
  covered.height = platform::PageHeight();
  const uint8_t* page = platform::PageData();
  if (page != nullptr && covered.width > 0 && covered.height > 0) {
    covered.pixels.assign(page, page + static_cast<size_t>(covered.width) * covered.height);
  }
  return covered;
}

void GiveBackPage(const CoveredPage& covered) {
  // The copy is indexed by its own width, so on a page of another size the rows would not line up.
  if (covered.pixels.empty() || covered.width != platform::PageWidth() ||
      covered.height != platform::PageHeight()) {
    return;
  }
  const uint8_t* page = platform::PageData();
  for (int y = 0; y < covered.height; ++y) {
    const size_t row = static_cast<size_t>(y) * covered.width;
    for (int x = 0; x < covered.width; ++x) {
      if (page[row + x] != covered.pixels[row + x])
        platform::PutPixel(x, y, covered.pixels[row + x]);
    }
  }
  // These must go back together with the pixels: a bottom line is not redrawn when its record
  // equals the last index.
  st.lastHelpIndex = covered.lastHelpIndex;
  st.lastStatusIndex = covered.lastStatusIndex;
}

CoveredByBox CoverForBox() {
  return CoveredByBox{CoverPage(), platform::GetDrawingSettings(), st.textX, st.textY};
}

void GiveBackAfterBox(const CoveredByBox& covered) {
  GiveBackPage(covered.page);
  platform::SetDrawingSettings(covered.settings);
  st.textX = covered.textX;
  st.textY = covered.textY;
}

}  // namespace screen
