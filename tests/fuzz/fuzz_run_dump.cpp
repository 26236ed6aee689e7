// A saved run's dump file (NAME.dmp): checked whole and then applied, or refused with a
// reason and nothing changed.
#include "tests/fuzz/saved_run_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  fuzz::PrepareSavedRun();
  const std::vector<uint8_t>& records = fuzz::SoundRecords();
  fuzz::LoadWith(reinterpret_cast<const char*>(data), size,
                 reinterpret_cast<const char*>(records.data()), records.size());
  return 0;
}
