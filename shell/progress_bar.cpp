/*
 * Draws a frame and fills it with one bar segment per step, each placed from the step number
 * alone, with no position kept between calls. The frame must be drawn first, since it would paint
 * over the bar.
 */
#include "shell/progress_bar.h"

#include <cmath>

#include "platform/presenting.h"
#include "screen/draw.h"
#include "screen/screen.h"

namespace shell {

void DrawProgressFrame() {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  screen::DrawBox(maxX / 10, 9 * maxX / 10, 11 * maxY / 16, 14 * maxY / 16, 0, true);
  platform::PresentIfDue();
}

// Neighbouring segments share an edge because both ends use one formula: with maxX 639 and 4
// steps, step 1 ends and step 2 starts at 199. `steps` must be above zero.
void DrawProgress(int step, int steps) {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  const int x1 = maxX / 8 + static_cast<int>(std::round((step - 1) * 0.75 * maxX / steps));
  const int x2 = maxX / 8 + static_cast<int>(std::round(step * 0.75 * maxX / steps));
  screen::DrawBox(x1, x2, 12 * maxY / 16, 13 * maxY / 16, 1, false);
  platform::PresentIfDue();  // the bar grows on the screen as the steps go
}

void ClearProgressFrame() {
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  screen::ClearArea(maxX / 10, 9 * maxX / 10, 11 * maxY / 16, 14 * maxY / 16);
}

}  // namespace shell
