// A fuzzed parmfile.txt in a game directory with the shipped data, then the game's start and one
// status-quo year played as korandel-sim plays it, with the floating-point traps on. Each input
// runs in a child process: a trap ends it with its run-time error (200, 205, 207) as it ends the
// game. The defined ends are a normal one and the numbered run-time errors; a signal or any other
// exit code is a finding, and the target aborts.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "batch/sim_run.h"
#include "dynamics/parameters.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool DefinedExit(int code) {
  switch (code) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 200:
    case 201:
    case 203:
    case 205:
    case 207:
      return true;
    default:
      return code >= 100 && code <= 106;
  }
}

[[noreturn]] void PlayAYear() {
  int code = 0;
  try {
    platform::InstallFloatingPointTraps();
    batch::StartGame();
    batch::PlayYear(nullptr);  // played, refused or unsolved: each a proper end
  } catch (...) {
    code = platform::ExitCodeOfCurrentException();
  }
  std::_Exit(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  fuzz::PutFile("parmfile.txt", data, size);
  // The reader first, in this process, so that a longer fuzzing run sees what it covers; a file
  // it refuses ends the game at start-up with that error and is not played.
  if (!screen::TextResourcesLoaded()) screen::LoadTextResources();
  try {
    dynamics::LoadParameters();
  } catch (const platform::RuntimeError&) {
    return 0;
  }
  // The year in a child process (its coverage stays there).
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) PlayAYear();
  int status = 0;
  if (waitpid(child, &status, 0) != child) std::abort();
  if (!WIFEXITED(status) || !DefinedExit(WEXITSTATUS(status))) std::abort();
  return 0;
}
