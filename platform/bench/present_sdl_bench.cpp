// Presenting one VGA frame through the SDL presenter. Run it on a display (Xvfb will do) or
// with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include "platform/graph.h"
#include "platform/presenter.h"

namespace {

void BM_PresentVgaFrame(benchmark::State& state) {
  int16_t driver = platform::kVga, mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  if (!platform::GraphIsOpen()) {
    state.SkipWithError("no display for the SDL presenter");
    return;
  }
  platform::SetFillStyle(9, 3);
  platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
  for (auto _ : state) platform::presenter::PresentPage();
  platform::CloseGraph();
}
BENCHMARK(BM_PresentVgaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
