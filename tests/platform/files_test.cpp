#include "platform/files.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/runtime_error.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

class FilesTest : public testing_support::ScratchDirTest {
 protected:
  TextFile OpenWith(const std::string& content) {
    WriteTextFile("input.txt", content);
    TextFile file;
    OpenTextRead(file, "input.txt");
    return file;
  }
};

using testing_support::ErrorCodeOf;

TEST_F(FilesTest, DataLineWithLabelNumbersAndComment) {
  // label 24, three numbers separated by several blanks and a tab, a comment after them.
  TextFile file = OpenWith(
      "Group 1 prod scale      1.5   -2.25e1\t+3   comment here\r\n"
      "next line\n");
  EXPECT_EQ(ReadLabel(file, 24), "Group 1 prod scale      ");
  EXPECT_DOUBLE_EQ(ReadReal(file), 1.5);
  EXPECT_DOUBLE_EQ(ReadReal(file), -22.5);
  EXPECT_DOUBLE_EQ(ReadReal(file), 3.0);
  SkipLine(file);
  EXPECT_EQ(ReadLine(file), "next line");
  EXPECT_TRUE(TextEof(file));
}

TEST_F(FilesTest, NumberForms) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"2", 2.0},         {"2.0", 2.0}, {"2E0", 2.0},       {"2e+0", 2.0},
                        {"-0.125", -0.125}, {"+7", 7.0},  {"1.5E-3", 0.0015}, {"007", 7.0}};
  for (const Case& c : cases) {
    TextFile file = OpenWith(std::string(c.text) + "\n");
    EXPECT_DOUBLE_EQ(ReadReal(file), c.value) << c.text;
    EXPECT_TRUE(TextEoln(file)) << c.text;  // the read stops at the end of the number
  }
}

// Short decimals are converted without the C library; the result must be the library's to the
// bit, for cell texts as the grids hold them and for digits and points anywhere.
TEST(ConvertRealTest, ShortDecimalsGiveTheLibrarysBits) {
  std::vector<std::string> texts = {"0",        "-0",          "+0.0",          "   12345",
                                    "  -0.05",  "0.1",         "999999999999999", "1000000000000000",
                                    "0.000000000000001", "123456789.012345", "4.35", "-7.", ".5",
                                    "1 2",      " 1.2.3",      "1e5",           "00000000000000012"};
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text(static_cast<size_t>(random() % 3), ' ');
    if (random() % 4 == 0) text += random() % 2 ? '-' : '+';
    const int digits = 1 + static_cast<int>(random() % 17);
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double value = 12.5;
    const bool read = ConvertReal(text, value);
    const double expected = std::strtod(text.c_str(), nullptr);
    EXPECT_TRUE(read) << text;
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value;
  }
}

TEST_F(FilesTest, BadNumbersAreError106) {
  for (const char* text :
       {"abc", "2x", ".5", "2.", "1e", "1e+", "--1", "1,5", "", "   \n  \n", "1e999"}) {
    TextFile file = OpenWith(text);
    EXPECT_EQ(ErrorCodeOf([&] { ReadReal(file); }), kInvalidNumericFormat) << '"' << text << '"';
  }
  for (const char* text : {"1.5", "2E0", "x", "99999999999999999999"}) {
    TextFile file = OpenWith(text);
    EXPECT_EQ(ErrorCodeOf([&] { ReadInteger(file); }), kInvalidNumericFormat) << text;
  }
  // A 16-bit field: a number too large for it is one that cannot be read, whatever its size.
  for (const char* text : {"32768", "-32769", "99999999999", "99999999999999999999"}) {
    TextFile file = OpenWith(text);
    EXPECT_EQ(ErrorCodeOf([&] { ReadInteger16(file); }), kInvalidNumericFormat) << text;
  }
  TextFile edges = OpenWith("32767 -32768");
  EXPECT_EQ(ReadInteger16(edges), 32767);
  EXPECT_EQ(ReadInteger16(edges), -32768);
}

// The game and the batch runner trap floating-point overflow: a number beyond a double must
// be refused by the reader (106 with the file's name), never end the program inside the
// conversion.
TEST_F(FilesTest, NumbersBeyondADoubleAre106WithTheTrapsOn) {
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  std::vector<int> codes;
  for (const char* text : {"1e400", "2e308", "-1e99999", "1e-400"}) {
    TextFile file = OpenWith(text);
    codes.push_back(ErrorCodeOf([&] { ReadReal(file); }));
  }
  double value = -1;
  const bool small = ConvertReal("1e-400", value);
  // Long numbers without an exponent, on both sides of the 300 characters that the quick
  // conversion takes: the largest and the smallest still read, a longer one is refused.
  const std::string nines(299, '9'), longer(400, '9');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  double large = 0, tinyValue = -1, tooLarge = -1;
  const bool largeRead = ConvertReal(nines, large);
  const bool tooLargeRead = ConvertReal(longer, tooLarge);
  const bool tinyRead = ConvertReal(tiny, tinyValue);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(largeRead);
  EXPECT_EQ(large, 1e299);
  EXPECT_FALSE(tooLargeRead);
  EXPECT_EQ(tooLarge, -1) << "a refused number leaves the value as it was";
  EXPECT_TRUE(tinyRead);
  EXPECT_EQ(tinyValue, 0.0);
  EXPECT_EQ(codes, (std::vector<int>{kInvalidNumericFormat, kInvalidNumericFormat,
                                     kInvalidNumericFormat, 0}));
  EXPECT_TRUE(small);
  EXPECT_EQ(value, 0.0) << "a number too small for a double is 0";
  TextFile file = OpenWith("1e400");
  try {
    ReadReal(file);
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.place, file.name);
  }
}

TEST_F(FilesTest, IntegerRead) {
  TextFile file = OpenWith("  -4\n\n  17 x\n");
  EXPECT_EQ(ReadInteger(file), -4);
  EXPECT_EQ(ReadInteger(file), 17);  // line ends and blank lines are skipped
}

TEST_F(FilesTest, LabelStopsAtLineEndAndSwallowsANarrowField) {
  TextFile file = OpenWith("short\n12345 6\n");
  EXPECT_EQ(ReadLabel(file, 24), "short");  // stops at the line end, which stays
  EXPECT_TRUE(TextEoln(file));
  SkipLine(file);
  // A label field narrower than its width takes the start of the number.
  EXPECT_EQ(ReadLabel(file, 3), "123");
  EXPECT_DOUBLE_EQ(ReadReal(file), 45.0);
  EXPECT_DOUBLE_EQ(ReadReal(file), 6.0);
}

TEST_F(FilesTest, LabelSkippedOrReadStopsAtTheSamePlace) {
  // A skipped label leaves the file where reading it would: at a CR, at Ctrl+Z, at the width.
  const struct {
    const char* text;
    const char* label;
    const char* rest;
  } cases[] = {{"ab\rcd\n", "ab", ""}, {"ab\x1a" "cd", "ab", ""}, {"abcdef\n", "abcd", "ef"},
               {"ab", "ab", ""}, {"\nx", "", ""}};
  for (const auto& c : cases) {
    TextFile read = OpenWith(c.text);
    TextFile skipped = OpenWith(c.text);
    EXPECT_EQ(ReadLabel(read, 4), c.label) << c.text;
    SkipLabel(skipped, 4);
    EXPECT_EQ(skipped.position, read.position) << c.text;
    EXPECT_EQ(ReadLine(skipped), c.rest) << c.text;
  }
}

TEST_F(FilesTest, LabelRightBehindANumber) {
  // A number, then a 13-character label that starts right behind it, then an integer.
  TextFile file = OpenWith("name   12.5  lag is     3\n");
  EXPECT_EQ(ReadLabel(file, 5), "name ");
  EXPECT_DOUBLE_EQ(ReadReal(file), 12.5);
  EXPECT_EQ(ReadLabel(file, 13), "  lag is     ");
  EXPECT_EQ(ReadInteger(file), 3);
}

TEST_F(FilesTest, SkipHandlesEveryLineEndAndTheEnd) {
  TextFile file = OpenWith(
      "a\r\nb\rc\nd\x1a"
      "ignored");
  for (const char* line : {"a", "b", "c", "d"}) EXPECT_EQ(ReadLine(file), line);
  EXPECT_TRUE(TextEof(file));  // Ctrl+Z ends the text
  SkipLine(file);              // a skip at the end stays there
  EXPECT_TRUE(TextEof(file));
  EXPECT_EQ(ReadLabel(file, 5), "");
}

TEST_F(FilesTest, MissingFileIsError2) {
  TextFile file;
  EXPECT_EQ(ErrorCodeOf([&] { OpenTextRead(file, "nowhere.txt"); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { ReadBinaryFile("nowhere.bin"); }), kFileNotFound);
  RecordFile records;
  EXPECT_EQ(ErrorCodeOf([&] { OpenRecordFile(records, "nowhere.bin", 4); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { ReadReal(file); }), kFileNotOpen);
}

TEST_F(FilesTest, RecordFileRoundTripWrittenThrough) {
  RecordFile file;
  CreateRecordFile(file, "records.bin", 3);
  const uint8_t a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
  WriteRecord(file, a);
  WriteRecord(file, b);
  WriteRecord(file, c);
  // Every record is on disk as soon as it is written.
  EXPECT_EQ(ReadBinaryFile("records.bin"), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(RecordCount(file), 3);
  EXPECT_TRUE(RecordEof(file));

  SeekRecord(file, 1);
  EXPECT_FALSE(RecordEof(file));
  uint8_t read[3];
  ReadRecord(file, read);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(b, b + 3));
  WriteRecord(file, a);  // a write right after a read lands on record 2
  WriteRecord(file, c);  // and the next one after it
  CloseRecordFile(file);
  EXPECT_FALSE(RecordFileIsOpen(file));
  EXPECT_EQ(ReadBinaryFile("records.bin"),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 7, 8, 9}));

  OpenRecordFile(file, "records.bin", 3);
  SeekRecord(file, 3);
  ReadRecord(file, read);
  EXPECT_EQ(read[0], 7);
  EXPECT_EQ(ErrorCodeOf([&] { ReadRecord(file, read); }), kDiskReadError);
  CloseRecordFile(file);
}

TEST_F(FilesTest, PartialRecordIsNotCounted) {
  WriteBinaryFile("odd.bin", {1, 2, 3, 4, 5});
  RecordFile file;
  OpenRecordFile(file, "odd.bin", 2);
  EXPECT_EQ(RecordCount(file), 2);
  SeekRecord(file, 2);
  EXPECT_TRUE(RecordEof(file));
  uint8_t read[2];
  EXPECT_EQ(ErrorCodeOf([&] { ReadRecord(file, read); }), kDiskReadError);
  CloseRecordFile(file);
}

TEST_F(FilesTest, FindFilesMatchesLikeDos) {
  for (const char* name : {"RUN1.DMP", "run2.dmp", "run10.dmp", "other.bin", "noext"}) {
    WriteTextFile(name, "x");
  }
  MakeDirectory("folder.dmp");
  MakeDirectory("folder.dmp");  // again: no error
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.dmp", {"RUN1.DMP", "run10.dmp", "run2.dmp"}},
      {"RUN?.DMP", {"RUN1.DMP", "run2.dmp"}},
      {"*.*", {"RUN1.DMP", "noext", "other.bin", "run10.dmp", "run2.dmp"}},
      {"noext.*", {"noext"}},
      {"*", {"RUN1.DMP", "noext", "other.bin", "run10.dmp", "run2.dmp"}},
      {"*.txt", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFiles(".", c.pattern), c.names) << c.pattern;
  EXPECT_EQ(FindFiles("", "*.bin"), std::vector<std::string>{"other.bin"});
  EXPECT_TRUE(FindFiles("no_such_folder", "*.*").empty());
}

TEST_F(FilesTest, WholeFiles) {
  WriteBinaryFile("a.bin", {0, 255, 10, 13});
  CopyFile("a.bin", "b.bin");
  EXPECT_EQ(ReadBinaryFile("b.bin"), (std::vector<uint8_t>{0, 255, 10, 13}));
  EXPECT_TRUE(FileExists("b.bin"));
  RemoveFile("b.bin");
  RemoveFile("b.bin");  // missing: no error
  EXPECT_FALSE(FileExists("b.bin"));
  MakeDirectory("dir");
  EXPECT_FALSE(FileExists("dir"));
  EXPECT_EQ(ErrorCodeOf([&] { RequireFile("dir"); }), kFileAccessDenied) << "a directory";
  EXPECT_EQ(ErrorCodeOf([&] { RequireFile("nothing.bin"); }), kFileNotFound);
  EXPECT_EQ(JoinPath("dir", "x.bin"), "dir/x.bin");
  EXPECT_EQ(JoinPath("dir/", "x.bin"), "dir/x.bin");
  EXPECT_EQ(JoinPath("", "x.bin"), "x.bin");
  EXPECT_NE(ErrorCodeOf([&] { WriteTextFile("dir", "x"); }), 0);
  EXPECT_NE(ErrorCodeOf([&] { WriteTextFile("missing/x.txt", "x"); }), 0);
}

}  // namespace
}  // namespace platform
