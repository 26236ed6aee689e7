// Arrays with index ranges of their own, checked on every access.
//
// Array<T, Lo, Hi> holds Hi - Lo + 1 elements indexed Lo..Hi (for example lag slots -4..0).
// A bad index is run-time error 201, never undefined behaviour. The type is an aggregate and
// trivially copyable when T is, so a block of them keeps its memory layout.
#pragma once

#include <cstddef>

#include "platform/runtime_error.h"

namespace platform {

template <class T, int Lo, int Hi>
struct Array {
  static_assert(Hi >= Lo);
  static constexpr int kLow = Lo;
  static constexpr int kHigh = Hi;
  static constexpr int kSize = Hi - Lo + 1;

  T items[kSize];

  T& operator[](long i) {
    if (i < Lo || i > Hi) RaiseRangeError("index check");
    return items[i - Lo];
  }
  const T& operator[](long i) const {
    if (i < Lo || i > Hi) RaiseRangeError("index check");
    return items[i - Lo];
  }

  static constexpr int size() { return kSize; }
  T* begin() { return items; }
  T* end() { return items + kSize; }
  const T* begin() const { return items; }
  const T* end() const { return items + kSize; }
  void Fill(const T& value) {
    for (T& item : items) item = value;
  }
  bool operator==(const Array&) const = default;
};

}  // namespace platform
