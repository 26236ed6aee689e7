// HEADFIL1.TXT and HELPFIL1.TXT: the same input as either file.
#include "platform/runtime_error.h"
#include "shell/text_resources.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterGameDirectory();
  for (const char* name : {"HEADFIL1.TXT", "HELPFIL1.TXT"}) {
    fuzz::PutFile(name, data, size);
    try {
      shell::LoadTextResources();
      for (int i = 1; i <= shell::kResourceRecords; ++i) {
        (void)shell::HeadingText(i).view();
        (void)shell::HelpText(i).view();
      }
    } catch (const platform::RuntimeError&) {
    }
    fuzz::RestoreFile(name);
  }
  return 0;
}
