#include "screen/screen.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/graph.h"
#include "platform/runtime_error.h"

namespace screen {

namespace {

// A failure to open the page: its line on standard output, then exit code 1.
[[noreturn]] void FailGraphics(std::string_view prefix, int code) {
  std::string line(prefix);
  line += platform::GraphErrorMessage(code);
  std::puts(line.c_str());
  std::fflush(stdout);
  platform::EndProgram(1);
}

}  // namespace

int16_t graphDriver = 0;
int16_t graphMode = 0;
int16_t maxX = 0;
int16_t maxY = 0;

void OpenScreen() {
  static constexpr const char* kDrivers[] = {"cga", "ega/vga", "herc", "at&t", "pc 3270"};
  static constexpr const char* kFonts[] = {"triplex", "small"};
  for (const char* name : kDrivers) {
    if (platform::RegisterDriver(name) < 0) {
      FailGraphics(std::string(name) + ": ", platform::GraphResult());
    }
  }
  for (const char* name : kFonts) {
    if (platform::RegisterFont(name) < 0) {
      FailGraphics(std::string(name) + ": ", platform::GraphResult());
    }
  }

  graphDriver = platform::kDetect;
  graphMode = 0;
  platform::OpenGraph(graphDriver, graphMode);
  if (platform::GraphResult() != platform::kGrOk) {
    FailGraphics("graphics init error: ", graphDriver);
  }

  maxX = static_cast<int16_t>(platform::MaxX());
  maxY = static_cast<int16_t>(platform::MaxY());
  platform::SetColour(7);
}

void ResetScreenState() {
  graphDriver = graphMode = maxX = maxY = 0;
}

}  // namespace screen
