// tabheads.txt: the table headings.
#include "platform/runtime_error.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  // The table text is global and outlives one input, so it is allocated only when absent.
  if (!statistics::st.tableHeads) statistics::AllocateTableText();
  // Not restored afterwards: the next input overwrites it before reading.
  fuzz::PutFile("tabheads.txt", data, size);
  try {
    statistics::ReadTableHeads();
  } catch (const platform::RuntimeError&) {
  }
  return 0;
}
