// HEADFIL1.TXT and HELPFIL1.TXT: the same input as either file.
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::GameDirectory here;
  for (const char* name : {"HEADFIL1.TXT", "HELPFIL1.TXT"}) {
    fuzz::PutFile(name, data, size);
    try {
      screen::LoadTextResources();
      // Records count from 1 to kResourceRecords inclusive; viewing them runs the accessors on the
      // input too.
      for (int i = 1; i <= screen::kResourceRecords; ++i) {
        (void)screen::HeadingText(i).view();
        (void)screen::HelpText(i).view();
      }
    } catch (const platform::RuntimeError&) {
    }
    // Restored even after a refusal, so the second pass replaces only its own file.
    fuzz::RestoreFile(name);
  }
  return 0;
}
