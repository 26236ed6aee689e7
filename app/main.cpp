// The game binary: the start-up sequence, then the main menu.
#include <new>

#include "platform/runtime_error.h"
#include "shell/game.h"
#include "shell/menu.h"
#include "shell/startup.h"

int main() {
  try {
    platform::InstallFloatingPointTraps();
    shell::InitGraphics();
    shell::StartGame();
    shell::MainMenu();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const platform::RuntimeError& error) {
    return platform::ReportRuntimeError(error);
  } catch (const std::bad_alloc&) {
    return platform::ReportRuntimeError({platform::kHeapOverflow, "heap allocation"});
  }
}
