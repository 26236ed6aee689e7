/*
 * Runs file readers in one scratch directory per process, filled from the source tree's data
 * folder at the first use. PutFile and RestoreFile take relative names, so they need that
 * directory to be current, which a living GameDirectory ensures.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/scratch_dir.h"

namespace fuzz {

namespace {

const char* const kShipped[] = {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt",
                                "parmfile.txt", "destin.txt",   "histhis.bin"};
const std::string kShippedDir = std::string(KORANDEL_SOURCE_DIR) + "/data";

// Made at the first input with the shipped data files, removed when the process ends.
testing_support::ScratchDir& GameFolder() {
  static testing_support::ScratchDir folder;
  static bool filled = false;
  if (!filled) {
    filled = true;
    // RestoreFile copies to a relative name, so the folder must be entered before the loop.
    const testing_support::InsideDir inside(folder.path());
    for (const char* name : kShipped) RestoreFile(name);
  }
  return folder;
}

}  // namespace

GameDirectory::GameDirectory() : inside_(GameFolder().path()) {
  // Going on would write inputs into whatever directory is current.
  if (!inside_.entered()) std::abort();
}

void PutFile(const char* name, const uint8_t* data, size_t size) {
  platform::WriteBinaryFile(name, std::vector<uint8_t>(data, data + size));
}

void RestoreFile(const char* name) {
  const std::string shipped = platform::JoinPath(kShippedDir, name);
  if (platform::FileExists(shipped)) {
    platform::CopyFile(shipped, name);
  } else {
    // With no shipped copy, restoring means removing the input.
    platform::RemoveFile(name);
  }
}

}  // namespace fuzz
