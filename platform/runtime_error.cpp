/*
 * Turns failures into a message on standard output and an exit code. Errors found by the program
 * travel as thrown RuntimeError or ProgramExit values until a catch block calls
 * ExitCodeOfCurrentException; floating-point faults instead arrive as SIGFPE, and their handler
 * prints and ends the process itself without unwinding.
 */
#include "platform/runtime_error.h"

#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__EMSCRIPTEN__)
// The browser build tells its page how the program ended (platform/web/korandel.js).
// clang-format off
EM_JS(void, korandel_web_ended, (int code), { if (Module.korandel) Module.korandel.ended(code); });
// clang-format on
#endif

namespace platform {

void RaiseRuntimeError(int code, std::string_view place) {
  throw RuntimeError{code, std::string(place)};
}

void RaiseRangeError(std::string_view place) {
  RaiseRuntimeError(kRangeCheckError, place);
}

void EndProgram(int code) {
  throw ProgramExit{code};
}

// The direction counts only for errno values not listed: ENOSPC gives kDiskWriteError when
// writing, while EACCES gives kFileAccessDenied either way.
int IoErrorCode(int errnoValue, bool writing) {
  switch (errnoValue) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kFileAccessDenied;
    default:
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

int ReportRuntimeError(const RuntimeError& error) {
  std::printf("Runtime error %d at %s\n", error.code, error.place.c_str());
  std::fflush(stdout);
  return error.code;
}

namespace {

// Rethrows the exception being handled to sort it by type, so it must run inside a catch block;
// without a current exception, throw ends in std::terminate. Types not listed here pass on to the
// caller.
int ExitCodeOfException() {
  try {
    throw;
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const RuntimeError& error) {
    return ReportRuntimeError(error);
  } catch (const std::bad_alloc&) {
    return ReportRuntimeError({kHeapOverflow, "heap allocation"});
  }
}

}  // namespace

int ExitCodeOfCurrentException() {
  const int code = ExitCodeOfException();
#if defined(__EMSCRIPTEN__)
  // In the browser the program's end is shown on the page, which stays open.
  korandel_web_ended(code);
#endif
  return code;
}

#if defined(__EMSCRIPTEN__)

// WebAssembly has no floating-point traps: the browser build checks every division instead
// (platform/web/division_check.cpp) and the stores check their values.
void InstallFloatingPointTraps() {}

#else

namespace {

// Uses write because printf is not async-signal-safe; the loop continues after a partial write and
// gives up on an error.
void WriteAll(const char* text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}

// Must not return, since the faulting instruction would run again. Causes without a case, such as
// FPE_FLTINV, keep 207.
void FloatingPointTrap(int, siginfo_t* info, void*) {
  int code = kInvalidFloatingPointOperation;
  const char* line = "Runtime error 207 at floating-point operation\n";
  switch (info->si_code) {
    case FPE_INTDIV:
    case FPE_FLTDIV:
      code = kDivisionByZero;
      line = "Runtime error 200 at floating-point operation\n";
      break;
    case FPE_FLTOVF:
      code = kFloatingPointOverflow;
      line = "Runtime error 205 at floating-point operation\n";
      break;
    default:
      break;
  }
  WriteAll(line);
  ::_exit(code);
}

}  // namespace

void InstallFloatingPointTraps() {
  struct sigaction action {};
  action.sa_sigaction = FloatingPointTrap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  // The handler's _exit does not flush stdio, so text buffered so far is written out before traps
  // are enabled.
  std::fflush(stdout);
  // Underflow and inexact results stay untrapped, so ordinary rounding goes on.
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
}

#endif

}  // namespace platform
