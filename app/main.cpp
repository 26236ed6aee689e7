// The game binary: the start-up sequence, then the main menu.
#include "platform/runtime_error.h"
#include "shell/game.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/startup.h"

int main() {
  try {
    platform::InstallFloatingPointTraps();
    shell::InitGraphics();
    shell::StartGame();
    shell::MainMenu();
  } catch (...) {
    return platform::ExitCodeOfCurrentException();
  }
}
