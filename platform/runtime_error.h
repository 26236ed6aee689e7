// Run-time errors and the orderly end of the program.
//
// Raising a run-time error carries its number and place up to main(), which alone prints
// "Runtime error N at PLACE" on standard output and exits with code N. Readers and checks can
// therefore be tested without ending the test process.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The error numbers in use.
enum RuntimeErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kInvalidNumericFormat = 106,
  kDivisionByZero = 200,
  kRangeCheckError = 201,
  kHeapOverflow = 203,
  kFloatingPointOverflow = 205,
  kInvalidFloatingPointOperation = 207,
};

struct RuntimeError {
  int code;
  std::string place;
};

// The program ends normally with this exit code (the last menu item, a closed window).
struct ProgramExit {
  int code;
};

[[noreturn]] void RaiseRuntimeError(int code, std::string_view place);
[[noreturn]] void RaiseRangeError(std::string_view place);
[[noreturn]] void EndProgram(int code);

// Maps an errno value of a failed file operation to the run-time error number.
int IoErrorCode(int errnoValue, bool writing);

// The one report: "Runtime error N at PLACE" on standard output; returns N.
int ReportRuntimeError(const RuntimeError& error);

// Inside a catch (...) of a program's main: the exit code of the exception being handled. The
// orderly end gives its code, a run-time error its report and number, an exhausted heap run-time
// error 203; anything else is thrown on.
int ExitCodeOfCurrentException();

// Traps division by zero, overflow and invalid operations of floating-point arithmetic in
// this process: the handler writes the run-time error line (200, 205, 207) and ends the process
// with that code. Only the game binary and the batch runner install it. WebAssembly has no
// such traps: the browser build checks every division instead (platform/web/division_check.cpp)
// and does nothing here.
void InstallFloatingPointTraps();

// Checks that lo <= value <= hi, else run-time error 201.
inline int CheckRange(long value, long lo, long hi, std::string_view place) {
  if (value < lo || value > hi) RaiseRangeError(place);
  return static_cast<int>(value);
}

}  // namespace platform
