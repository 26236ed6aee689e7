// The checks the browser page makes with the game's own rules, before it hands a file to the
// game (built into the browser version only; platform/web/korandel.js calls them): a class key
// of the page address, a scenario file the player imports, and the files of an imported saved
// run. Each reads the bytes it is given and keeps nothing.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dynamics/parameters.h"
#include "dynamics/scenario.h"
#include "storage/saved_runs.h"

namespace {

std::string_view TextOf(const char* bytes, int length) {
  return std::string_view(bytes, static_cast<size_t>(std::max(0, length)));
}

// `fault` into `out` (at most capacity - 1 bytes and a 0); its length, 0 when there is none.
int Report(const std::string& fault, char* out, int capacity) {
  if (capacity <= 0) return static_cast<int>(fault.size());
  const size_t n = std::min(fault.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(out, fault.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

// The key of "class VALUE" as line 2 of destin.txt gives it; 0 when the value is not a key.
EMSCRIPTEN_KEEPALIVE uint32_t korandel_class_key(const char* value, int length) {
  return dynamics::ClassKeyOfLine("class " + std::string(TextOf(value, length)));
}

// What is wrong with a scenario's text ("line N: what"), as the start-up refuses it.
EMSCRIPTEN_KEEPALIVE int korandel_scenario_fault(const char* text, int length, char* out,
                                                 int capacity) {
  dynamics::Scenario scenario;
  return Report(dynamics::ParseScenario(TextOf(text, length), scenario), out, capacity);
}

// Why a saved run's NAME.dmp and NAME.bin would not load, as a load refuses them.
EMSCRIPTEN_KEEPALIVE int korandel_saved_run_fault(const char* name, int nameLength,
                                                  const uint8_t* dump, int dumpLength,
                                                  const uint8_t* records, int recordsLength,
                                                  char* out, int capacity) {
  return Report(storage::SavedRunBytesFault(TextOf(name, nameLength), dump,
                                            static_cast<size_t>(std::max(0, dumpLength)), records,
                                            static_cast<size_t>(std::max(0, recordsLength))),
                out, capacity);
}

// How many saved runs the game's Load list shows (the first in name order).
EMSCRIPTEN_KEEPALIVE int korandel_saved_run_list_size() {
  return storage::kSavedRunListSize;
}

// What is wrong with a saved run's NAME.opt ("line N: what"), as a load refuses it.
EMSCRIPTEN_KEEPALIVE int korandel_run_options_fault(const char* text, int length, char* out,
                                                    int capacity) {
  uint32_t key = 0;
  dynamics::Scenario scenario;
  return Report(storage::ReadRunOptionsText(TextOf(text, length), key, scenario), out, capacity);
}

}  // extern "C"
