// Runs a fuzz target over every file of the folders (or files) named on the command line: the
// seed corpus and every past crasher. The test command runs this; a longer fuzzing run builds
// the same target with libFuzzer instead.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/fuzz/fuzz_support.h"

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::string> paths;
    const std::vector<std::string> names = platform::FindFiles(argv[i], "*");
    if (names.empty()) paths.push_back(argv[i]);
    for (const std::string& name : names) paths.push_back(platform::JoinPath(argv[i], name));
    for (const std::string& path : paths) {
      if (!platform::FileExists(path)) continue;
      const std::vector<uint8_t> bytes = platform::ReadBinaryFile(path);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++inputs;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  return inputs > 0 ? 0 : 1;
}
