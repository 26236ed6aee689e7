// The frame and bar that show the market solver's steps, in the lower middle of the screen.
#pragma once

namespace shell {

void DrawProgressFrame();
// The part of the bar of step `step` (1..steps), to the right of the steps before it.
void DrawProgress(int step, int steps);
void ClearProgressFrame();

}  // namespace shell
