#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace fuzz {

namespace {

const char* const kShipped[] = {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt",
                                "parmfile.txt", "destin.txt",   "histhis.bin"};
std::string shippedDir;

}  // namespace

void EnterGameDirectory() {
  if (!shippedDir.empty()) return;
  shippedDir = std::string(KORANDEL_SOURCE_DIR) + "/data";
  char pattern[] = "/tmp/korandel-fuzz-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr || chdir(dir) != 0) std::abort();
  for (const char* name : kShipped) RestoreFile(name);
}

void PutFile(const char* name, const uint8_t* data, size_t size) {
  platform::WriteBinaryFile(name, std::vector<uint8_t>(data, data + size));
}

void RestoreFile(const char* name) {
  const std::string shipped = platform::JoinPath(shippedDir, name);
  if (platform::FileExists(shipped)) {
    platform::CopyFile(shipped, name);
  } else {
    platform::RemoveFile(name);
  }
}

}  // namespace fuzz
