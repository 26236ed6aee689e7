// destin.txt and histhis.bin: the run options and the base history, read and replayed as at
// start-up. The first byte chooses the file the rest of the input becomes.
#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/history.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz::GameDirectory here;
  if (!screen::TextResourcesLoaded()) screen::LoadTextResources();
  if (!statistics::st.tableLines) {
    statistics::AllocateChartStore();
    statistics::AllocateTableText();
  }
  statistics::ResetChartStore();
  statistics::ClearTableLines();
  model::Reset();
  const char* name = (data[0] & 1) ? "histhis.bin" : "destin.txt";
  fuzz::PutFile(name, data + 1, size - 1);
  try {
    storage::LoadRunOptions(false);
  } catch (const platform::RuntimeError&) {
  }
  storage::CloseHistoryFiles();
  fuzz::RestoreFile(name);
  return 0;
}
