// tabheads.txt: the table headings.
#include "model/chart_store.h"
#include "model/tables.h"
#include "platform/runtime_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterGameDirectory();
  if (model::tableHeads == nullptr) model::AllocateTableText();
  fuzz::PutFile("tabheads.txt", data, size);
  try {
    model::ReadTableHeads();
  } catch (const platform::RuntimeError&) {
  }
  return 0;
}
