// The heading and help-line resources: HEADFIL1.TXT (432 records of 35 bytes, texts of up to
// 34 characters) and HELPFIL1.TXT (432 records of 61 bytes, up to 60 characters).
#pragma once

#include <string_view>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace screen {

inline constexpr int kResourceRecords = 432;
using HeadingString = platform::FixedString<34>;
using HelpString = platform::FixedString<60>;
using HeadingTable = platform::Array<HeadingString, 1, kResourceRecords>;
using HelpTable = platform::Array<HelpString, 1, kResourceRecords>;

// The title screen's texts, read straight from the text files before the tables exist:
// heading record 13 and help records 13 and 15. A missing file is run-time error 2, a file too
// short for the record 100 (the file's name as the place).
struct TitleTexts {
  HeadingString line;
  HelpString help1;
  HelpString help2;
};
TitleTexts ReadTitleTexts();

void LoadTextResources();
void FreeTextResources();
bool TextResourcesLoaded();
// Record i in 1..432 (run-time error 201 outside).
const HeadingString& HeadingText(int i);
const HelpString& HelpText(int i);
// Menu path index of a position: a + 4b + 12c + 36d.
inline int MenuPathIndex(int a, int b, int c, int d) {
  return a + 4 * b + 12 * c + 36 * d;
}

}  // namespace screen
