// The division check of the browser build. WebAssembly has no floating-point traps: a division
// by zero quietly gives an infinity or a NaN. The browser build is therefore compiled with the
// compiler's check of every floating-point division (-fsanitize=float-divide-by-zero), and this
// file is the check's handler: it ends the program with run-time error 200 (207 for 0/0 and a
// NaN divided by zero, as the hardware reports them) at the place of the division, as the
// desktop game's trap does. No sanitizer run-time library is linked; only this handler.
//
// Overflow and invalid operations that do not divide are caught where their values are stored
// (a Real48 that cannot hold them is run-time error 205 or 207).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"

namespace {

// The compiler's description of the place and the operand type of a check.
struct SourceLocation {
  const char* file;
  uint32_t line;
  uint32_t column;
};
struct TypeDescriptor {
  uint16_t kind;  // 1: floating point
  uint16_t info;  // its width in bits
  char name[1];
};
struct DivisionData {
  SourceLocation location;
  const TypeDescriptor* type;
};

// An operand of a check: a float held in the handle itself, a double through a pointer.
double Operand(const TypeDescriptor* type, uintptr_t handle) {
  if (type == nullptr || type->kind != 1) return 1.0;
  if (type->info == 32) {
    float value;
    const uint32_t bits = static_cast<uint32_t>(handle);
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  if (type->info == 64) return *reinterpret_cast<const double*>(handle);
  return 1.0;
}

// "dynamics/solver.cpp:138": the file's folder and name, and the line.
std::string Place(const SourceLocation& location) {
  std::string file = location.file != nullptr ? location.file : "division";
  size_t cut = file.rfind('/');
  if (cut != std::string::npos && cut > 0) cut = file.rfind('/', cut - 1);
  if (cut != std::string::npos) file.erase(0, cut + 1);
  return file + ":" + std::to_string(location.line);
}

[[noreturn]] void DivisionByZero(const DivisionData* data, uintptr_t dividend) {
  const double value = data != nullptr ? Operand(data->type, dividend) : 1.0;
  const int code = value == 0.0 || std::isnan(value) ? platform::kInvalidFloatingPointOperation
                                                     : platform::kDivisionByZero;
  platform::RaiseRuntimeError(code, data != nullptr ? Place(data->location) : "division");
}

}  // namespace

extern "C" {

void __ubsan_handle_divrem_overflow(const DivisionData* data, uintptr_t dividend, uintptr_t) {
  DivisionByZero(data, dividend);
}

void __ubsan_handle_divrem_overflow_abort(const DivisionData* data, uintptr_t dividend, uintptr_t) {
  DivisionByZero(data, dividend);
}

}  // extern "C"
