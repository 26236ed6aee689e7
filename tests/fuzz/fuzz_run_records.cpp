// A saved run's record file (NAME.bin): whole year records with table switches of 0 or 1,
// loaded into the state and histout.bin, or refused with a reason and nothing changed.
#include "tests/fuzz/saved_run_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  fuzz::PrepareSavedRun();
  const std::vector<uint8_t>& dump = fuzz::SoundDump();
  fuzz::LoadWith(reinterpret_cast<const char*>(dump.data()), dump.size(),
                 reinterpret_cast<const char*>(data), size);
  return 0;
}
