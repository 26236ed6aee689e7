// The helpers the tests share for the files of a game folder: the run-time error an action
// raises, resource files of length-byte records, our own heading and help texts, and the copy of
// the shipped data files. Files are written through the platform layer into the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/runtime_error.h"

namespace testing_support {

// The run-time error number the action raises, or 0 when it raises none.
template <class F>
int ErrorCodeOf(F action) {
  try {
    action();
  } catch (const platform::RuntimeError& e) {
    return e.code;
  }
  return 0;
}

// A file of `count` length-byte records of `slot` bytes; record i (1-based) holds `text(i)`.
template <class TextOf>
void WriteResourceFile(const std::string& name, int slot, int count, TextOf text) {
  std::vector<uint8_t> bytes(static_cast<size_t>(slot) * count, 0);
  for (int i = 1; i <= count; ++i) {
    const std::string t = text(i);
    uint8_t* record = bytes.data() + static_cast<size_t>(i - 1) * slot;
    record[0] = static_cast<uint8_t>(t.size());
    for (size_t c = 0; c < t.size() && static_cast<int>(c) + 1 < slot; ++c) record[c + 1] = t[c];
  }
  platform::WriteBinaryFile(name, bytes);
}

// Heading record i reads "H<i>", help record i "help <i>", except the ones the loaders use by
// number: 41 and 42 (group status words) and 346..369 (category names).
inline std::string HeadingFixture(int i) {
  if (i == 41) return "available";
  if (i == 42) return "not available";
  if (i >= 346 && i <= 353) return "Group name number " + std::to_string(i - 346) + " long";
  if (i >= 354 && i <= 356) return "Region" + std::to_string(i - 354);
  if (i >= 357 && i <= 359) return "Good " + std::to_string(i - 357);
  if (i >= 360 && i <= 369) return "Indicator " + std::to_string(i - 360);
  return "H" + std::to_string(i);
}

// The data files the game ships in data/, which a game directory holds.
inline constexpr const char* kShippedFiles[] = {"HEADFIL1.TXT", "HELPFIL1.TXT", "SCRNHELP.TXT",
                                                "tabheads.txt", "parmfile.txt", "destin.txt",
                                                "histhis.bin"};

// Copies the shipped data files into the current directory; false, with nothing copied, when
// one of them is not in data/.
inline bool CopyShippedData() {
  const std::string source = std::string(KORANDEL_SOURCE_DIR) + "/data";
  for (const char* name : kShippedFiles) {
    if (!platform::FileExists(platform::JoinPath(source, name))) return false;
  }
  for (const char* name : kShippedFiles) platform::CopyFile(platform::JoinPath(source, name), name);
  return true;
}

inline void WriteTextResources() {
  WriteResourceFile("HEADFIL1.TXT", 35, 432, HeadingFixture);
  WriteResourceFile("HELPFIL1.TXT", 61, 432, [](int i) { return "help " + std::to_string(i); });
}

}  // namespace testing_support
