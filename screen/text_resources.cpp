/*
 * Copies length-prefixed text records of fixed size from two files into tables held in st, and
 * hands out single records by 1-based number. LoadTextResources must run before HeadingText or
 * HelpText, which raise an error otherwise, and FreeTextResources ends their use. ReadTitleTexts
 * goes to the files directly and leaves st alone, so it works without the tables.
 */
#include "screen/text_resources.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/checked.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "screen/screen.h"

namespace screen {

namespace {

constexpr const char* kHeadingFile = "HEADFIL1.TXT";
constexpr const char* kHelpFile = "HELPFIL1.TXT";

// Reads the first 432 records of a file of length-byte strings; a shorter file is a disk read
// error. A length byte above the capacity is cut to it.
template <class Table>
void ReadRecords(const std::string& name, Table& table) {
  using Text = std::remove_reference_t<decltype(std::declval<Table&>()[1])>;
  constexpr size_t kRecordSize = Text::kSlotSize;
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(name);
  if (bytes.size() < kRecordSize * kResourceRecords) {
    platform::RaiseRuntimeError(platform::kDiskReadError,
                                std::string(name) + ": fewer than 432 records");
  }
  for (int i = 1; i <= kResourceRecords; ++i) {
    table[i].ReadSlot(bytes.data() + (i - 1) * kRecordSize);
  }
}

// Record `record` (1-based) of a file of length-byte strings of the capacity.
template <int Capacity>
platform::FixedString<Capacity> ReadRecordText(std::string_view path, int record) {
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(path);
  // One byte more than the capacity, for the length. Heading record 13 starts at 12 * 35 = 420, so
  // the file must hold at least 455 bytes.
  const size_t size = Capacity + 1;
  const size_t offset = static_cast<size_t>(record - 1) * size;
  if (bytes.size() < offset + size) platform::RaiseRuntimeError(platform::kDiskReadError, path);
  platform::FixedString<Capacity> text;
  text.ReadSlot(bytes.data() + offset);
  return text;
}

}  // namespace

TitleTexts ReadTitleTexts() {
  TitleTexts texts;
  texts.line = ReadRecordText<34>(platform::ShippedFile(kHeadingFile), 13);
  texts.help1 = ReadRecordText<60>(platform::ShippedFile(kHelpFile), 13);
  texts.help2 = ReadRecordText<60>(platform::ShippedFile(kHelpFile), 15);
  return texts;
}

void LoadTextResources() {
  // Both files are read before either table is replaced.
  HeadingTable headings{};
  HelpTable help{};
  ReadRecords(platform::ShippedFile(kHeadingFile), headings);
  ReadRecords(platform::ShippedFile(kHelpFile), help);
  st.headingTable = headings;
  st.helpTable = help;
  // Records are numbered from 1, so 0 matches none of them: neither bottom line counts as showing
  // a record of the new tables.
  st.lastHelpIndex = 0;
  st.lastStatusIndex = 0;
}

void FreeTextResources() {
  st.headingTable.reset();
  st.helpTable.reset();
}

bool TextResourcesLoaded() {
  return st.headingTable.has_value() && st.helpTable.has_value();
}

// Returns a reference into the table in st, so it must not be kept across FreeTextResources. The
// number is checked first, even when no table is loaded.
const HeadingString& HeadingText(int i) {
  platform::CheckRange(i, 1, kResourceRecords, "HeadingText");
  if (!st.headingTable) platform::RaiseRangeError("HeadingText before the headings were loaded");
  return (*st.headingTable)[i];
}

const HelpString& HelpText(int i) {
  platform::CheckRange(i, 1, kResourceRecords, "HelpText");
  if (!st.helpTable) platform::RaiseRangeError("HelpText before the help lines were loaded");
  return (*st.helpTable)[i];
}

}  // namespace screen
