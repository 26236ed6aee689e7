// The decisions file of korandel-sim: any text is read into years or refused with a message
// that names a line; nothing else may happen.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/sim_run.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<batch::YearDecisions> years;
  std::string error;
  const bool read = batch::ParseDecisions(text, years, error);
  // An answer either way: years, or no years and a message that says where.
  if (read && !error.empty()) std::abort();
  if (!read && (error.rfind("line ", 0) != 0 || !years.empty())) std::abort();
  return 0;
}
