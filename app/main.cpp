// The game binary: the command line, the start-up sequence, then the main menu.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/folders.h"
#include "platform/graph.h"
#include "platform/present_sdl.h"
#include "platform/runtime_error.h"
#include "platform/version.h"
#include "shell/game.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/startup.h"

// The browser build (platform/web/) has no command line: the page is its window.
#if !defined(__EMSCRIPTEN__)
namespace {

// Exit code for every refused command line. Usage prints the same 64 as text, so the two change
// together.
constexpr int kBadArguments = 64;

// The size limits repeat those in ParseSize and the adapter names those in kAdapters; a change
// there needs one here too.
void Usage() {
  std::printf(
      "usage: korandel [--fullscreen] [--window WxH] [--adapter vga|ega|cga|hercules]\n"
      "       korandel --help | --version\n"
      "\n"
      "KORANDEL, a simulation game of an agricultural economy: you are the government.\n"
      "Started in a game folder (one that holds HEADFIL1.TXT or histhis.bin, as ./play.sh\n"
      "prepares it) the game reads and writes there. An installed copy started anywhere\n"
      "else reads the shipped data files and keeps the player's files (histout.bin,\n"
      "lpt1.txt, captures/, saved runs) in $XDG_DATA_HOME/korandel (~/.local/share/korandel);\n"
      "a destin.txt or parmfile.txt of your own in $XDG_CONFIG_HOME/korandel\n"
      "(~/.config/korandel) is read in place of the shipped one.\n"
      "\n"
      "  --fullscreen      start full screen (Alt+Enter switches)\n"
      "  --window WxH      open a window of W by H pixels (each 160 to 16384)\n"
      "  --adapter A       play on the page of an older display adapter: vga (640x480,\n"
      "                    16 colours, the default), ega (640x350, 16 colours), cga\n"
      "                    (640x200, 2 colours) or hercules (720x348, 2 colours)\n"
      "  --help            this text\n"
      "  --version         the game's version\n"
      "\n"
      "Exit codes: 0 the game ended; 1 the graphics screen could not be opened; 9 the\n"
      "markets of a year could not be solved; 64 a bad command line; any other code is\n"
      "the game's run-time error of that number (\"Runtime error N at PLACE\").\n");
}

// Prints to stderr and hands back the exit code, so that a caller can report and leave in one
// return statement.
int BadArguments(const std::string& message) {
  std::fprintf(stderr, "korandel: %s\nTry 'korandel --help'.\n", message.c_str());
  return kBadArguments;
}

// "WxH", each from 160 to 16384; false on anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The first x is the divider. In "1280x960" it stands at 4; a second x fails the digit test
  // below, as does a sign or a space.
  const size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != x && (text[i] < '0' || text[i] > '9')) return false;
  }
  // At most five digits a side, so atoi cannot overflow an int; "99999" gets through here and is
  // refused by the range test.
  if (x > 5 || text.size() - x - 1 > 5) return false;
  width = std::atoi(text.substr(0, x).c_str());
  height = std::atoi(text.substr(x + 1).c_str());
  // Both outputs are already written when the range test fails, so a caller may use them only
  // after true.
  return width >= 160 && width <= 16384 && height >= 160 && height <= 16384;
}

// Returns -1 when the game is to start, else the exit code.
int ParseArguments(int argc, char** argv) {
  // Options take effect as they are read, from left to right, so those before a bad one have
  // already been applied when it is refused. Help and version end the loop at once, and later
  // arguments are not looked at.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (arg == "--version") {
      std::printf("korandel %s\n", platform::kVersion);
      return 0;
    }
    if (arg == "--fullscreen") {
      platform::presenter::window::SetStartFullScreen(true);
      continue;
    }
    // Past this test arg is one of the two options that take a value, so the plain else further
    // down means --adapter.
    if (arg != "--window" && arg != "--adapter") {
      return BadArguments("unknown option \"" + std::string(arg) + "\"");
    }
    if (i + 1 >= argc) return BadArguments(std::string(arg) + " needs a value");
    // Steps over the value, so that the loop's own ++i lands on the next option.
    const std::string value = argv[++i];
    if (arg == "--window") {
      int width = 0;
      int height = 0;
      if (!ParseSize(value, width, height)) {
        return BadArguments("--window wants WxH, each from 160 to 16384, such as 1280x960, not \"" +
                            value + "\"");
      }
      platform::presenter::window::SetStartSize(width, height);
    } else {
      struct Adapter {
        const char* name;
        int16_t driver;
        int16_t mode;
      };
      static constexpr Adapter kAdapters[] = {
          {"vga", platform::kVga, platform::kVgaHigh},
          {"ega", platform::kEga, platform::kEgaHigh},
          {"cga", platform::kCga, platform::kCgaHigh},
          {"hercules", platform::kHercules, platform::kHerculesMono},
      };
      // Stays false when the name is not in the table and also when SetDetectedAdapter returns
      // false; both end in the same message.
      bool known = false;
      for (const Adapter& adapter : kAdapters) {
        if (value == adapter.name) {
          known = platform::SetDetectedAdapter(adapter.driver, adapter.mode);
        }
      }
      if (!known) {
        return BadArguments("--adapter wants vga, ega, cga or hercules, not \"" + value + "\"");
      }
    }
  }
  return -1;
}

}  // namespace
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#if !defined(__EMSCRIPTEN__)
  const int code = ParseArguments(argc, argv);
  // Zero counts as an answer too: after --help or --version the program leaves before a screen is
  // opened.
  if (code >= 0) return code;
#endif
  try {
    platform::InstallFloatingPointTraps();
    shell::InitGraphics();
    // Where the files are, once the screen is open (without one, nothing is made).
    platform::FindFolders();
    platform::EnterWorkFolder();
    shell::StartGame();
    shell::MainMenu();
  } catch (...) {
    // Takes no argument, so it has to be called here, while the exception is still being handled.
    // A normal end of MainMenu falls off the end of main, which returns 0.
    return platform::ExitCodeOfCurrentException();
  }
}
