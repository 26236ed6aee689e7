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

// Sixty characters of game text in one font; the range argument picks font and size.
void BM_TextLine(benchmark::State& state) {
  OpenVga();
  const std::string line = "Harvest 1991: wheat 1234.5, maize 987.6, rice 55.0 (tonnes).";
  const int font = static_cast<int>(state.range(0));
  const int divisor = static_cast<int>(state.range(1));
  platform::SetUserCharSize(1, divisor, 1, divisor);
  platform::SetTextStyle(font, platform::kHorizontal, font == platform::kDefaultFont ? 1 : 0);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  for (auto _ : state) {
    platform::DrawText(4, 200, line);
    benchmark::DoNotOptimize(platform::PageData());
  }
  state.SetLabel("font " + std::to_string(font) + " user 1/" + std::to_string(divisor) + ", " +
                 std::to_string(platform::TextWidth(line)) + " px wide");
  platform::CloseGraph();
}
BENCHMARK(BM_TextLine)
    ->Args({platform::kDefaultFont, 1})
    ->Args({platform::kTriplexFont, 2})
    ->Args({platform::kTriplexFont, 1})
    ->Args({platform::kSmallFont, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
