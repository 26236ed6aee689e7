#include "shell/title.h"

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/fixed_string.h"
#include "platform/graph.h"
#include "platform/runtime_error.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "shell/state.h"

namespace shell {

namespace {

constexpr const char* kProductName = "KORANDEL";
constexpr const char* kTitleCredits[2] = {
    "Design and programming: the KORANDEL team",
    "Version 0.1, played from the keyboard",
};
constexpr const char* kCornerCredits[3] = {
    "KORANDEL 0.1",
    "by the team",
    "of KORANDEL",
};

// Record `record` (1-based) of a file of fixed-size records, read straight from the file
// before the text tables exist. A missing file is error 2, a short one error 100.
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

void UserSize(int mult, int div) {
  platform::SetUserCharSize(mult, div, mult, div);
  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
}

}  // namespace

void ShowTitle() {
  const platform::FixedString<34> titleLine = ReadRecordText<34>("HEADFIL1.TXT", 13);
  const platform::FixedString<60> titleHelp1 = ReadRecordText<60>("HELPFIL1.TXT", 13);
  const platform::FixedString<60> titleHelp2 = ReadRecordText<60>("HELPFIL1.TXT", 15);

  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  if (!screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 4);
    platform::DrawText(screen::maxX / 3, 0, kProductName);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 2);
    platform::SetTextJustify(platform::kCentreText, platform::kTopText);
    platform::DrawText(screen::maxX / 2, 3 * screen::maxY / 4, titleLine);
    platform::DrawText(screen::maxX / 2, screen::maxY / 4, titleHelp1);
  } else {
    // Double height; the width is one and a half times, so that the eight letters end before
    // the year label at the top right and the corner credits keep their room on the left.
    platform::SetUserCharSize(3, 2, 2, 1);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
    platform::DrawText(screen::maxX / 4, 0, kProductName);
    UserSize(1, 1);
    platform::SetTextJustify(platform::kCentreText, platform::kTopText);
    if (screen::IsEgaVga()) platform::SetColour(4);
    platform::DrawText(screen::maxX / 2, 3 * screen::maxY / 4, titleLine);
    if (screen::IsEgaVga()) platform::SetColour(7);
    platform::DrawText(screen::maxX / 2, 2 * screen::maxY / 8, titleHelp1);
    platform::SetUserCharSize(1, 2, 1, 2);
  }

  if (screen::IsColourAdapter()) {
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  platform::DrawText(screen::maxX / 2, 6 * screen::maxY / 16, titleHelp2);
  platform::DrawText(screen::maxX / 2, 7 * screen::maxY / 16, kTitleCredits[0]);
  platform::DrawText(screen::maxX / 2, 8 * screen::maxY / 16, kTitleCredits[1]);
}

void ClearBelowTitle() {
  screen::ClearArea(0, screen::maxX, screen::maxY / 4, screen::maxY);
}

void ShowCredits() {
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(2, 5, 1, 3);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  for (int i = 0; i < 3; ++i) {
    platform::DrawText(screen::maxX / 30, (2 * i + 1) * (screen::maxY / 40), kCornerCredits[i]);
  }
}

}  // namespace shell
