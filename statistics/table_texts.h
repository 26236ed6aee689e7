// The text files of the game (HEADFIL1.TXT, HELPFIL1.TXT, tabheads.txt,
// SCRNHELP.TXT), built from their
// readable sources in data/texts/ by the make-texts tool and checked by the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_help.h"

namespace statistics {

inline constexpr int kTextRecords = 432;
inline constexpr int kHeadingCapacity = 34;
inline constexpr int kHelpCapacity = 60;

// One record of a source file: "number|text|where it is used".
struct TextRecord {
  int number = 0;
  std::string text;
  std::string use;
};

// The headings of one table as its source describes them.
struct TableSource {
  int table = -1;
  std::string title;
  std::string unit;
  std::vector<int> widths;             // the cells of a row, left to right
  std::vector<std::string> headLines;  // the composed heading lines
};

struct TextSources {
  std::vector<TextRecord> headings;
  std::vector<TextRecord> help;
  std::vector<TableSource> tables;           // 0..22 in order
  std::vector<screen::HelpPage> screenHelp;  // the pages of the F1 help box, in source order
};

// Reads headings.txt, help.txt, tables.txt and screens.txt of `directory`. Problems (a bad number,
// a text over its capacity, a record given twice, a heading line that does not fit) are collected
// in `errors`; the sources are usable only when it stays empty.
TextSources ReadTextSources(std::string_view directory, std::vector<std::string>& errors);

// The bytes of a record file: 432 records of capacity + 1 bytes, length byte first.
std::vector<uint8_t> RecordFileBytes(const std::vector<TextRecord>& records, int capacity);
// The text of tabheads.txt.
std::string TableHeadsText(const std::vector<TableSource>& tables);

// Reads the sources of `sourceDirectory` and writes the four files into `outputDirectory`
// (SCRNHELP.TXT the fourth).
// Returns false (with `errors` filled) and writes nothing when the sources are not sound.
bool MakeTextFiles(std::string_view sourceDirectory, std::string_view outputDirectory,
                   std::vector<std::string>& errors);

}  // namespace statistics
