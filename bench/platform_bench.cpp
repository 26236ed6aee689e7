// The rasterizer on a VGA page: boxes as the screens draw them and lines of text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graph.h"
#include "platform/headless.h"

namespace {

void OpenVga() {
  platform::headless::Reset();
  int16_t driver = platform::kVga, mode = platform::kVgaHigh;
  platform::OpenGraph(driver, mode);
}

// A full-screen box: the closed five-point outline, then the fill with its outline.
void FullScreenBox(benchmark::State& state, int pattern) {
  OpenVga();
  const int x2 = platform::MaxX(), y2 = platform::MaxY();
  const platform::Point corners[5] = {{0, 0}, {x2, 0}, {x2, y2}, {0, y2}, {0, 0}};
  platform::SetColour(15);
  for (auto _ : state) {
    platform::DrawPolygon(5, corners);
    platform::SetFillStyle(pattern, 4);
    platform::FillPolygon(5, corners);
    benchmark::DoNotOptimize(platform::PageData());
  }
  platform::CloseGraph();
}

void BM_SolidFullScreenBox(benchmark::State& state) {
  FullScreenBox(state, platform::kSolidFill);
}
void BM_PatternedFullScreenBox(benchmark::State& state) {
  FullScreenBox(state, 8);
}
BENCHMARK(BM_SolidFullScreenBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternedFullScreenBox)->Unit(benchmark::kMicrosecond);

// Goal: a line of text costs next to nothing beside a key's 1 ms: sixty characters of game
// text across the page, at most 20 us in every font and size the screens use. The arguments
// pick the font and its user size (multiplier, divisor): the bitmap font, triplex as the menus
// and grids draw it (11/23 across), triplex at two fifths and small at two thirds; each line
// fits on the 640-pixel page.
void BM_TextLine(benchmark::State& state) {
  OpenVga();
  const std::string line = "Harvest 1991: wheat 1234.5, maize 987.6, rice 55.0 (tonnes).";
  const int font = static_cast<int>(state.range(0));
  const int mult = static_cast<int>(state.range(1));
  const int divisor = static_cast<int>(state.range(2));
  platform::SetUserCharSize(mult, divisor, mult, divisor);
  platform::SetTextStyle(font, platform::kHorizontal, font == platform::kDefaultFont ? 1 : 0);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  const int width = platform::TextWidth(line);
  if (width > platform::MaxX() + 1 - 4) {
    state.SkipWithError("the line does not fit on the page");
    return;
  }
  for (auto _ : state) {
    platform::DrawText(4, 200, line);
    benchmark::DoNotOptimize(platform::PageData());
  }
  state.SetLabel("font " + std::to_string(font) + " user " + std::to_string(mult) + "/" +
                 std::to_string(divisor) + ", " + std::to_string(width) + " px wide");
  platform::CloseGraph();
}
BENCHMARK(BM_TextLine)
    ->Args({platform::kDefaultFont, 1, 1})
    ->Args({platform::kTriplexFont, 11, 23})
    ->Args({platform::kTriplexFont, 2, 5})
    ->Args({platform::kSmallFont, 2, 3})
    ->Unit(benchmark::kMicrosecond);

// Goal: a colour change costs nothing until a pattern is drawn, and then only its tile: the
// twelve bars of a bar chart, 40 x 300 pixels each, every one in another pattern and colour
// than the one before, at most 40 us for the twelve (a tenth of a 1 ms key).
void BM_PatternedBarsChangingColour(benchmark::State& state) {
  OpenVga();
  platform::SetColour(15);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int bar = 0; bar < 12; ++bar) {
      platform::SetFillStyle(2 + (bar + round) % 10, 1 + (bar * 5 + round) % 15);
      const int x = 20 + 50 * bar;
      platform::Bar3D(x, 100, x + 39, 399, 0, false);
    }
    benchmark::DoNotOptimize(platform::PageData());
  }
  platform::CloseGraph();
}
BENCHMARK(BM_PatternedBarsChangingColour)->Unit(benchmark::kMicrosecond);

}  // namespace
