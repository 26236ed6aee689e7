#include "screen/text_resources.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/checked.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "screen/help_line.h"

namespace screen {

namespace {

constexpr const char* kHeadingFile = "HEADFIL1.TXT";
constexpr const char* kHelpFile = "HELPFIL1.TXT";

using HeadingTable = platform::Array<HeadingString, 1, kResourceRecords>;
using HelpTable = platform::Array<HelpString, 1, kResourceRecords>;

std::unique_ptr<HeadingTable> headingTable;
std::unique_ptr<HelpTable> helpTable;

// Reads the first 432 records of a file of length-byte strings; a shorter file is a disk read
// error. A length byte above the capacity is cut to it.
template <class Table>
std::unique_ptr<Table> ReadRecords(const char* name) {
  using Text = std::remove_reference_t<decltype(std::declval<Table&>()[1])>;
  constexpr size_t kRecordSize = Text::kSlotSize;
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(name);
  if (bytes.size() < kRecordSize * kResourceRecords) {
    platform::RaiseRuntimeError(platform::kDiskReadError,
                                std::string(name) + ": fewer than 432 records");
  }
  auto table = std::make_unique<Table>();
  for (int i = 1; i <= kResourceRecords; ++i) {
    (*table)[i].ReadSlot(bytes.data() + (i - 1) * kRecordSize);
  }
  return table;
}

// Record `record` (1-based) of a file of length-byte strings of the capacity.
template <int Capacity>
platform::FixedString<Capacity> ReadRecordText(std::string_view path, int record) {
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(path);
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
  texts.line = ReadRecordText<34>(kHeadingFile, 13);
  texts.help1 = ReadRecordText<60>(kHelpFile, 13);
  texts.help2 = ReadRecordText<60>(kHelpFile, 15);
  return texts;
}

void LoadTextResources() {
  // Both files are read before either table is replaced.
  auto headings = ReadRecords<HeadingTable>(kHeadingFile);
  auto help = ReadRecords<HelpTable>(kHelpFile);
  headingTable = std::move(headings);
  helpTable = std::move(help);
  lastHelpIndex = 0;
  lastStatusIndex = 0;
}

void FreeTextResources() {
  headingTable.reset();
  helpTable.reset();
}

bool TextResourcesLoaded() {
  return headingTable != nullptr && helpTable != nullptr;
}

const HeadingString& HeadingText(int i) {
  platform::CheckRange(i, 1, kResourceRecords, "HeadingText");
  if (!headingTable) platform::RaiseRangeError("HeadingText before the headings were loaded");
  return (*headingTable)[i];
}

const HelpString& HelpText(int i) {
  platform::CheckRange(i, 1, kResourceRecords, "HelpText");
  if (!helpTable) platform::RaiseRangeError("HelpText before the help lines were loaded");
  return (*helpTable)[i];
}

}  // namespace screen
