/*
 * Opens the graphics page and holds the state the drawing code shares. Drivers and fonts are
 * registered before the page is opened, and the page limits are read after it; a failure at any
 * checked step prints one line and ends the program.
 */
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

State st;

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

  // The driver is passed as a request to detect and comes back as the one chosen, or as the error
  // code that the failure message below uses.
  st.graphDriver = platform::kDetect;
  st.graphMode = 0;
  platform::OpenGraph(st.graphDriver, st.graphMode);
  if (platform::GraphResult() != platform::kGrOk) {
    FailGraphics("graphics init error: ", st.graphDriver);
  }

  st.maxX = static_cast<int16_t>(platform::MaxX());
  st.maxY = static_cast<int16_t>(platform::MaxY());
  platform::SetColour(7);
}

void Reset() {
  // This also drops the driver and page limits stored by OpenScreen, which the band and box
  // measurements rely on.
  st = State{};
}

}  // namespace screen
