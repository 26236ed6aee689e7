// Support for the fuzz targets of the files the game reads: each target writes its input under
// the file's name into a scratch game directory (made once per process, holding the shipped
// data files, removed when the process ends) and runs the reader there. A numbered run-time
// error is a proper answer to a bad file; anything else (a crash, a sanitizer report, another
// exception) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace fuzz {

// The scratch game directory is the current directory while this object lives, so that the
// fuzzer's own paths (a relative corpus folder) keep meaning what they meant between inputs.
class GameDirectory {
 public:
  GameDirectory();

 private:
  testing_support::InsideDir inside_;
};

// Writes the input as the named file of the game directory.
void PutFile(const char* name, const uint8_t* data, size_t size);
// Puts the shipped copy of the named file back.
void RestoreFile(const char* name);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
