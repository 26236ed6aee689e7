// parmfile.txt: the model coefficients.
#include "dynamics/parameters.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  // Skipped for later inputs once the resources are loaded.
  if (!screen::TextResourcesLoaded()) screen::LoadTextResources();
  fuzz::PutFile("parmfile.txt", data, size);
  // A RuntimeError is an accepted refusal of the input; any other exception escapes and ends the
  // fuzzing run.
  try {
    dynamics::LoadParameters();
  } catch (const platform::RuntimeError&) {
  }
  return 0;
}
