/*
 * Checks the shipped text resources against their sources, the record numbers in use and the
 * widths they must fit, then checks that faulty sources are turned down. The sets of used records
 * are computed from menu positions by one formula, and RecordText cuts single records out of the
 * raw file bytes. The heading test takes a freshly written table row as its ruler. The refusal
 * tests run MakeTextFiles on an edited scratch copy, so the shipped files are read but not
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/files.h"
#include "publication_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/table_texts.h"
#include "statistics/tables.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kData = KORANDEL_SOURCE_DIR "/data";
const std::string kSources = KORANDEL_SOURCE_DIR "/data/texts";

using testing_support::ScratchDir;

// Packs a menu position into one record number, with 0 for a level not reached: Menu(1, 2, 1, 3)
// is 1 + 8 + 12 + 108 = 129. A b of 3 weighs as much as a c of 1, so Menu(2, 3, 0, 0) and Menu(2,
// 0, 1, 0) are both 14; numbers stay distinct as long as such pairs are not both in use.
int Menu(int a, int b, int c, int d) {
  return a + 4 * b + 12 * c + 36 * d;
}

// The menu items: top, level 2 and level 3.
std::set<int> MenuRecords() {
  std::set<int> records = {1, 2, 3, 4};
  const int level2[4] = {2, 3, 2, 0};
  for (int a = 1; a <= 4; ++a) {
    for (int b = 1; b <= level2[a - 1]; ++b) records.insert(Menu(a, b, 0, 0));
  }
  // The level-2 items that open a third level, two entries apiece: {2, 3} gives 26 and 38.
  for (const auto& [a, b] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 3}}) {
    for (int c = 1; c <= 2; ++c) records.insert(Menu(a, b, c, 0));
  }
  return records;
}

// Every heading record the screens use.
std::set<int> UsedHeadings() {
  std::set<int> used = MenuRecords();
  for (const int r : {13, 35, 36, 37, 41, 42, 43, 79, 19, 55, 22, 23, 59, 95, 65, 69, 99, 101}) {
    used.insert(r);
  }
  for (int i = 1; i <= 5; ++i) used.insert(Menu(2, 2, 1, i));   // table actions, printing
  for (int s = 1; s <= 9; ++s) used.insert(Menu(1, 1, 1, s));   // decision grid 1
  // Row 10 is Menu(1, 2, 1, 10) = 381, a number UsedHelp needs for something else; the two files
  // are numbered separately.
  for (int s = 1; s <= 10; ++s) used.insert(Menu(1, 2, 1, s));  // decision grid 2
  for (int r = 1; r <= 9; ++r) used.insert(Menu(2, 1, 1, r));   // settings page 1
  for (int r = 1; r <= 8; ++r) used.insert(Menu(2, 1, 2, r));   // settings page 2
  for (int r = 346; r <= 369; ++r) used.insert(r);              // name lists
  used.insert(370);                                             // table 10's pie
  for (int r = 386; r <= 390; ++r) used.insert(r);              // the saved-run list
  return used;
}

// The set has to follow the screens in both directions: a missing number fails when its text is
// present, a surplus one when its text is blank.
std::set<int> UsedHelp() {
  std::set<int> used = MenuRecords();
  for (const int r : {13, 15, 24, 8, 12, 19, 22, 23, 59, 43, 79, 202, 65, 69, 99, 105, 386}) {
    used.insert(r);
  }
  // k is split into quotient and remainder by 4: k = 1 gives 40, k = 4 gives 16 and k = 11 gives 4
  // + 24 + 108 = 136.
  for (int k = 1; k <= 11; ++k) used.insert(4 + 12 * (k / 4) + 36 * (k % 4));  // status
  for (int i = 1; i <= 3; ++i) used.insert(Menu(2, 2, 1, i));
  // The index runs one ahead of the cursor row, so row 1 of grid 1 is Menu(1, 1, 1, 2) = 89.
  for (int s = 2; s <= 8; ++s) used.insert(Menu(1, 1, 1, s));  // cursor rows 1..7 of grid 1
  for (int s = 2; s <= 9; ++s) used.insert(Menu(1, 2, 1, s));  // cursor rows 1..8 of grid 2
  for (int r = 2; r <= 8; ++r) used.insert(Menu(2, 1, 1, r));  // groups 1..7
  for (int r = 2; r <= 7; ++r) used.insert(Menu(2, 1, 2, r));  // groups 8..13
  for (int r = 371; r <= 385; ++r) used.insert(r);  // questions, refusals' reasons, saved as
  return used;
}

// Record i of a shipped resource file: its length byte and text.
std::string RecordText(const std::vector<uint8_t>& bytes, int size, int i, int& lengthByte) {
  // Records are numbered from 1, so with size 35 record 2 starts at byte 35.
  const uint8_t* slot = bytes.data() + static_cast<size_t>(size) * (i - 1);
  lengthByte = slot[0];
  // Clamped so that a length byte of 200 in a 35-byte slot yields 34 characters and does not run
  // into the next record. The caller still gets the raw byte and can report it.
  const int length = lengthByte > size - 1 ? size - 1 : lengthByte;
  return std::string(reinterpret_cast<const char*>(slot + 1), length);
}

TEST(ShippedTexts, EqualWhatTheGeneratorMakes) {
  ScratchDir out;
  std::vector<std::string> errors;
  ASSERT_TRUE(statistics::MakeTextFiles(kSources, out.path(), errors)) << errors.front();
  for (const char* name : {"HEADFIL1.TXT", "HELPFIL1.TXT", "tabheads.txt", "SCRNHELP.TXT"}) {
    EXPECT_TRUE(platform::ReadBinaryFile(out.File(name)) ==
                platform::ReadBinaryFile(platform::JoinPath(kData, name)))
        << name << " differs from its sources: run make-texts data/texts data";
  }
}

TEST(ShippedTexts, EveryUsedRecordHasATextThatFitsAndNoOtherRecordHasOne) {
  struct File {
    const char* name;
    int size;
    std::set<int> used;
  };
  const File files[] = {{"HEADFIL1.TXT", 35, UsedHeadings()}, {"HELPFIL1.TXT", 61, UsedHelp()}};
  for (const File& file : files) {
    const std::vector<uint8_t> bytes =
        platform::ReadBinaryFile(platform::JoinPath(kData, file.name));
    // This has to stop the test, because with a shorter file RecordText would read past the end of
    // the bytes.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(file.size) * 432) << file.name;
    for (int i = 1; i <= 432; ++i) {
      int lengthByte = 0;
      const std::string text = RecordText(bytes, file.size, i, lengthByte);
      EXPECT_LE(lengthByte, file.size - 1) << file.name << " record " << i;
      if (file.used.count(i) != 0) {
        // A single blank counts as no text for a used record, while an unused one fails even with
        // one blank.
        EXPECT_FALSE(text.empty() || text == " ") << file.name << " record " << i << " is used";
      } else {
        EXPECT_TRUE(text.empty()) << file.name << " record " << i << " is not used: " << text;
      }
    }
  }
}

TEST(ShippedTexts, ShortTextsFitTheirBoxesAndLists) {
  const std::vector<uint8_t> bytes = platform::ReadBinaryFile(kData + "/HEADFIL1.TXT");
  auto heading = [&](int i) {
    int lengthByte = 0;
    return RecordText(bytes, 35, i, lengthByte);
  };
  // Top and level-2 boxes are a quarter of the width less 20 pixels, level-3 boxes a quarter.
  for (const int r : MenuRecords()) {
    // Level-2 numbers end at Menu(2, 3, 0, 0) = 14 and level-3 numbers begin at Menu(1, 1, 1, 0) =
    // 17, so the number alone tells the kind of box.
    EXPECT_LE(heading(r).size(), r <= 14 ? 13u : 14u) << "menu box " << r;
  }
  EXPECT_LE(heading(54).size(), 18u) << "title cell of a settings page";
  EXPECT_LE(heading(66).size(), 18u);
  EXPECT_LE(heading(35).size(), 15u) << "a grid cell";
  EXPECT_LE(heading(36).size(), 3u) << "markA is a blank, the record and a blank in 5";
  EXPECT_LE(heading(37).size(), 3u);
  EXPECT_NE(heading(36), heading(37));
  // These four ranges, 8, 3, 3 and 10 records long, make up the block 346 to 369 in UsedHeadings
  // and have to change together with it.
  for (int r = 346; r <= 353; ++r) EXPECT_LE(heading(r).size(), 24u) << "groupNames";
  for (int r = 354; r <= 356; ++r) EXPECT_LE(heading(r).size(), 5u) << "regionNames";
  for (int r = 357; r <= 359; ++r) EXPECT_LE(heading(r).size(), 10u) << "goodNames";
  for (int r = 360; r <= 369; ++r) EXPECT_LE(heading(r).size(), 24u) << "indicatorNames";
}

// Each column heading line is as long as the table's rows, and its labels end where the row's
// cells end, so that both line up when centred on the screen and when printed.
using TableHeadings = tablestest::PublicationTest;

TEST_F(TableHeadings, LinesLineUpWithTheRows) {
  statistics::ReadTableHeadsFrom(kData + "/tabheads.txt");
  for (int t = 0; t < 23; ++t) {
    const int n = statistics::st.tableHeadCount[t];
    ASSERT_GE(n, 3) << "table " << t;
    ASSERT_LE(n, 11);
    EXPECT_EQ(statistics::st.tableTitle[t][0], ' ');
    EXPECT_GT(statistics::st.tableTitle[t].length(), 1);
    EXPECT_FALSE(statistics::st.tableUnit[t].empty());
    statistics::WriteTableRow(t);
    const std::string row = Line(t, 1);
    std::vector<size_t> cellEnds;  // the last character of the year label and of each cell
    for (size_t i = 0; i < row.size(); ++i) {
      // A cell ends at a non-blank followed by a blank or by the end of the row: in "  2014   1.5"
      // the ends are 5 and 11.
      if (row[i] != ' ' && (i + 1 == row.size() || row[i + 1] == ' ')) cellEnds.push_back(i);
    }
    // Collected over all label lines of the table; a cell labelled on two of them counts once.
    std::set<size_t> labelled;
    for (int k = 3; k <= n; ++k) {
      const std::string line((*statistics::st.tableHeads)[t][k].view());
      ASSERT_EQ(line.size(), row.size()) << "table " << t << " line " << k;
      // One dash makes the whole line a group line, so a label line must not contain a hyphen.
      if (line.find('-') != std::string::npos) {
        // A group line: a label sits in dashes that start one blank after the end of a cell
        // and stop at the end of a later one.
        auto isEnd = [&](long i) { return std::count(cellEnds.begin(), cellEnds.end(), i) == 1; };
        bool left = true;  // dash runs come in pairs around their label
        for (size_t i = 0; i < line.size(); ++i) {
          if (line[i] != '-' || (i > 0 && line[i - 1] == '-')) continue;
          size_t e = i;
          while (e + 1 < line.size() && line[e + 1] == '-') ++e;
          // With cell ends 5, 11 and 17, a group over the last two has its left run start at 7,
          // since 7 - 2 is 5, and its right run stop at 17. The cast comes before the subtraction,
          // so a run at column 0 or 1 gives a negative number that matches no end.
          EXPECT_TRUE(left ? isEnd(static_cast<long>(i) - 2) : isEnd(static_cast<long>(e)))
              << "table " << t << " line " << k << " column " << i;
          left = !left;
        }
        continue;
      }
      // A label line: each label starts after a blank and ends with its cell.
      size_t start = 0;
      // Cuts the line at the cell ends: ends 5 and 11 give columns 0 to 5 and 6 to 11. A blank
      // stretch is passed over, since its label may stand on another line.
      for (const size_t end : cellEnds) {
        const std::string cell = line.substr(start, end + 1 - start);
        if (cell.find_first_not_of(' ') != std::string::npos) {
          EXPECT_NE(line[end], ' ') << "table " << t << " line " << k << ": '" << cell << "'";
          EXPECT_EQ(line[start], ' ') << "table " << t << " line " << k << ": '" << cell << "'";
          labelled.insert(end);
        }
        start = end + 1;
      }
    }
    EXPECT_EQ(labelled.size(), cellEnds.size()) << "table " << t << ": a cell without a label";
  }
}

// ---- The generator refuses sources that would not fit ----

class BrokenSources : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"headings.txt", "help.txt", "tables.txt", "screens.txt"}) {
      platform::WriteBinaryFile(sources_.File(name),
                                platform::ReadBinaryFile(platform::JoinPath(kSources, name)));
    }
  }
  void Append(const char* name, const std::string& text) {
    std::vector<uint8_t> bytes = platform::ReadBinaryFile(sources_.File(name));
    bytes.insert(bytes.end(), text.begin(), text.end());
    platform::WriteBinaryFile(sources_.File(name), bytes);
  }
  // Changes the first match alone. If the sources are reworded and the match is gone, the
  // assertion leaves this helper but not the calling test, which goes on to ExpectRefused.
  void Replace(const char* name, const std::string& from, const std::string& to) {
    const std::vector<uint8_t> bytes = platform::ReadBinaryFile(sources_.File(name));
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), to);
    platform::WriteTextFile(sources_.File(name), text);
  }
  // Looks at the first error, so where one edit causes several faults the expected one has to be
  // reported first.
  void ExpectRefused(const std::string& why) {
    std::vector<std::string> errors;
    EXPECT_FALSE(statistics::MakeTextFiles(sources_.path(), out_.path(), errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(why), std::string::npos) << errors.front();
    EXPECT_FALSE(platform::FileExists(out_.File("HEADFIL1.TXT"))) << "nothing is written";
  }
  ScratchDir sources_;
  ScratchDir out_;
};

TEST_F(BrokenSources, TextLongerThanItsRecord) {
  // A help record is 61 bytes with its length byte, so 61 characters are one too many. Record 400
  // is unused and the last field is filled in, which leaves the length as the fault.
  Append("help.txt", "400|" + std::string(61, 'x') + "|nowhere\n");
  ExpectRefused("more than 60");
}

TEST_F(BrokenSources, RecordGivenTwice) {
  Append("headings.txt", "1|Again|top menu item 1 once more\n");
  ExpectRefused("given twice");
}

TEST_F(BrokenSources, RecordWithoutItsUse) {
  Append("headings.txt", "400|Stray|\n");
  ExpectRefused("does not say where");
}

TEST_F(BrokenSources, LabelWiderThanItsCell) {
  // The line end in the search text keeps it from matching the labels line that goes on with
  // Total.
  Replace("tables.txt", "labels North|Delta\n", "labels Northern hills|Delta\n");
  ExpectRefused("wider than its column");
}

TEST_F(BrokenSources, ColumnsThatDoNotCoverTheRow) {
  Replace("tables.txt", "labels North|Delta|Total\n", "labels North|Delta\n");
  ExpectRefused("do not cover");
}

TEST_F(BrokenSources, HelpPagesTheScreensDoNotShowOrLack) {
  const struct {
    const char* name;
    std::string from;
    std::string to;
    const char* why;
  } cases[] = {
      {"an unknown page", "== table\n", "== tables\n", "no screen shows a help page \"tables\""},
      {"a page twice", "== chart\n", "== table\n", "\"table\" given twice"},
      {"a page missing", "== save run\n", "# == save run\n", "no help page \"save run\""},
      {"a line too long", "Esc or F1: back to the screen\n", std::string(71, 'x') + "\n",
       "71 characters, more than 70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture object serves all the cases, so the sources are copied afresh; otherwise the
    // edits would add up.
    SetUp();
    Replace("screens.txt", c.from, c.to);
    ExpectRefused(c.why);
  }
}

}  // namespace
