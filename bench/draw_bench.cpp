// Boxes as every screen draws them: a full-screen DrawBox on a VGA page.
#include <benchmark/benchmark.h>

#include "platform/graph.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "shell/state.h"

namespace {

void OpenVga() {
  int16_t driver = platform::kVga;
  int16_t mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
  screen::graphDriver = driver;
  screen::maxX = static_cast<int16_t>(platform::MaxX());
  screen::maxY = static_cast<int16_t>(platform::MaxY());
}

void BM_FullScreenDrawBoxSolid(benchmark::State& state) {
  OpenVga();
  platform::SetColour(7);
  for (auto _ : state) {
    screen::DrawBox(0, screen::maxX, 0, screen::maxY, 1, false);
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_FullScreenDrawBoxSolid)->Unit(benchmark::kMicrosecond);

// The same rectangle outlined and filled with a pattern (the hatch), as charts fill bars.
void BM_FullScreenBoxPatterned(benchmark::State& state) {
  OpenVga();
  platform::SetColour(7);
  const int x2 = screen::maxX;
  const int y2 = screen::maxY;
  const platform::Point corners[5] = {{0, 0}, {x2, 0}, {x2, y2}, {0, y2}, {0, 0}};
  for (auto _ : state) {
    platform::DrawPolygon(5, corners);
    platform::SetFillStyle(7, 4);
    platform::FillPolygon(5, corners);
    benchmark::ClobberMemory();
  }
  platform::CloseGraph();
}
BENCHMARK(BM_FullScreenBoxPatterned)->Unit(benchmark::kMicrosecond);

}  // namespace
