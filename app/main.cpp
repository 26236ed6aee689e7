// The game binary: the start-up sequence, then the main menu.
#include <new>

#include "platform/runtime_error.h"

int main() {
  try {
    return 0;
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const platform::RuntimeError& error) {
    return platform::ReportRuntimeError(error);
  } catch (const std::bad_alloc&) {
    return platform::ReportRuntimeError({platform::kHeapOverflow, "heap allocation"});
  }
}
