// Presenting one VGA frame through the SDL presenter. Run it on a display (Xvfb will do) or
// with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include "platform/graph.h"
#include "platform/presenter.h"

namespace {

// Each frame changes the whole page (range 1) or one menu box of it (range 0).
void BM_PresentVgaFrame(benchmark::State& state) {
  int16_t driver = platform::kVga, mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  if (!platform::GraphIsOpen()) {
    state.SkipWithError("no display for the SDL presenter");
    return;
  }
  const bool whole = state.range(0) == 1;
  int frame = 0;
  for (auto _ : state) {
    platform::SetFillStyle(9, 3 + (++frame & 1));
    if (whole) {
      platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
    } else {
      platform::Bar(100, 40, 220, 70);
    }
    platform::presenter::PresentPage();
  }
  state.SetLabel(whole ? "whole page changed" : "one box changed");
  platform::CloseGraph();
}
BENCHMARK(BM_PresentVgaFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
