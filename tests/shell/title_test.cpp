/*
 * Checks the title screen by reading back the pixels that shell::ShowTitle, ClearBelowTitle and
 * ShowCredits leave. The fixture opens the VGA mode before each test, and a test that needs
 * another mode or a fresh picture closes it and opens its own. Two tests count pixels in
 * rectangles, one damages the text files and expects a runtime error, and the last redraws the
 * title with one record changed and compares whole pictures. ShowTitle reads the files while it
 * draws, so they must be written before it is called.
 */
#include "shell/title.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/screen.h"
#include "shell_fixture.h"
#include "tests/support/game_files.h"

namespace {

using namespace shelltest;

class TitleTest : public ShellTest {
 protected:
  void SetUp() override { Start(kVgaMode); }
  // Pixels of `colour` (any non-zero colour when -1) in the rectangle.
  static int Count(int x1, int y1, int x2, int y2, int colour = -1) {
    // Both corners belong to the rectangle, so neighbouring areas must not share a row or column:
    // 0..158 and 159..maxX split the screen without overlap.
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const int p = platform::GetPixel(x, y);
        n += colour < 0 ? p != 0 : p == colour;
      }
    }
    return n;
  }
};

TEST_F(TitleTest, NameTitleLineAndWhatStaysAfterLoading) {
  shell::ShowTitle();
  // The limits are read after the mode is open because they depend on it. With maxY = 479 the
  // fixed rows below follow from it: 479 / 4 = 119 for the text under the name and 3 * 479 / 4 =
  // 359 for the title line.
  const int maxX = screen::st.maxX;
  const int maxY = screen::st.maxY;
  EXPECT_EQ(Count(0, 0, 158, 50), 0) << "the name starts at x = 159";
  EXPECT_GT(Count(159, 0, maxX, 50), 100) << "the name at double size";
  EXPECT_EQ(Count(0, 0, maxX, 358, 4), 0) << "nothing red above the title line";
  EXPECT_GT(Count(0, 359, maxX, 400, 4), 20) << "the title line in red from y = 359";
  EXPECT_GT(Count(0, maxY / 4, maxX, maxY / 4 + 30, 7), 20) << "help record 13 below the name";

  // Clearing starts at row 119, so it removes the help text and the red title line but must not
  // reach the name, which is counted again with the same rectangle as before.
  shell::ClearBelowTitle();
  EXPECT_EQ(Count(0, 119, maxX, maxY), 0) << "cleared from y = 119 down";
  EXPECT_GT(Count(159, 0, maxX, 50), 100) << "the name stays";
  // The first check found rows 0 to 50 of these columns blank, so the credits fill space beside
  // the name.
  shell::ShowCredits();
  EXPECT_GT(Count(0, 0, 158, maxY / 8), 20) << "the credits in the top-left corner";
}

TEST_F(TitleTest, TheTwoColourScreenUsesTheBitmapFont) {
  // SetUp has already opened the VGA mode, so it is closed before the two-colour mode is opened.
  // The limits in screen::st are then those of the new mode.
  platform::CloseGraph();
  OpenMode(platform::kCga, platform::kCgaHigh);
  shell::ShowTitle();
  // A bitmap font of 8 by 8 pixels at size 4 is 32 rows high, hence rows 0..31. The name starts at
  // a third of the width: with maxX = 639 that is x = 213, and columns 0..212 stay blank.
  EXPECT_EQ(Count(0, 0, screen::st.maxX / 3 - 1, 31), 0);
  EXPECT_GT(Count(screen::st.maxX / 3, 0, screen::st.maxX, 31), 100) << "the name at size 4";
}

TEST_F(TitleTest, MissingOrShortTextFilesAreInputOutputErrors) {
  // The sizes cut a file just before the record that is needed. 12 * 35 + 34 = 454 bytes is one
  // byte short of 13 records of 35, so a partly present record must fail too; 14 * 61 = 854 bytes
  // is exactly 14 records of 61.
  const struct {
    const char* name;
    const char* file;
    size_t size;  // 0: removed
    int code;
  } cases[] = {
      {"no help file", "HELPFIL1.TXT", 0, platform::kFileNotFound},
      {"heading file without record 13", "HEADFIL1.TXT", 12 * 35 + 34, platform::kDiskReadError},
      {"help file without record 15", "HELPFIL1.TXT", 14 * 61, platform::kDiskReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores both files in each round; otherwise the help file removed by the first case would
    // still be gone in the later ones, and the third could not shorten it.
    WriteTextResources();
    if (c.size == 0) {
      platform::RemoveFile(c.file);
    } else {
      std::vector<uint8_t> bytes = platform::ReadBinaryFile(c.file);
      bytes.resize(c.size);
      platform::WriteBinaryFile(c.file, bytes);
    }
    EXPECT_EQ(testing_support::ErrorCodeOf([] { shell::ShowTitle(); }), c.code);
  }
}

// The title screen drawn with our text files, one record of one file replaced by `text`.
std::vector<uint8_t> TitleWith(const char* file, int record, const std::string& text) {
  // A file name that matches neither file, such as "", leaves the default texts in place and so
  // gives the picture to compare with. Record 13 is then "H13" in one file and "help 13" in the
  // other.
  const auto heading = [&](int i) {
    return std::string(file) == "HEADFIL1.TXT" && i == record ? text : "H" + std::to_string(i);
  };
  const auto help = [&](int i) {
    return std::string(file) == "HELPFIL1.TXT" && i == record ? text : "help " + std::to_string(i);
  };
  testing_support::WriteResourceFile("HEADFIL1.TXT", 35, 432, heading);
  testing_support::WriteResourceFile("HELPFIL1.TXT", 61, 432, help);
  // The mode is opened anew so that no pixels of the preceding picture get into this one.
  platform::CloseGraph();
  OpenMode(platform::kVga, platform::kVgaHigh);
  shell::ShowTitle();
  std::vector<uint8_t> pixels;
  // Pixels are stored row by row, maxX + 1 to a row. Differ relies on this order to find the row
  // of an index.
  for (int y = 0; y <= screen::st.maxY; ++y) {
    for (int x = 0; x <= screen::st.maxX; ++x) pixels.push_back(platform::GetPixel(x, y));
  }
  return pixels;
}

// Whether two pictures differ inside the rows y1..y2, and outside them.
std::pair<bool, bool> Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int y1,
                             int y2) {
  const size_t w = screen::st.maxX + 1;
  bool inside = false, outside = false;
  for (size_t i = 0; i < a.size(); ++i) {
    // With 640 pixels to a row, index 76800 is the first pixel of row 120. Both pictures must come
    // from the same mode, since the loop takes its length from the first alone.
    const int y = static_cast<int>(i / w);
    (y >= y1 && y <= y2 ? inside : outside) |= a[i] != b[i];
  }
  return {inside, outside};
}

TEST_F(TitleTest, EachTitleTextIsItsOwnRecordAtItsOwnPlace) {
  const int maxY = screen::st.maxY;
  // With maxY = 479 the row ranges are 359..479, 119..178 and 179..208. The two help lines meet
  // without sharing a row, so a text drawn in the other's place counts as outside.
  const struct {
    const char* file;
    int record;
    int y1, y2;  // the rows the text is drawn in (VGA)
  } cases[] = {
      {"HEADFIL1.TXT", 13, 3 * maxY / 4, maxY},                // the title line
      {"HELPFIL1.TXT", 13, 2 * maxY / 8, 6 * maxY / 16 - 1},   // the first line below the name
      {"HELPFIL1.TXT", 15, 6 * maxY / 16, 7 * maxY / 16 - 1},  // the second, in the small size
  };
  const std::string other = "WWW MMM WWW MMM WWW";
  const std::vector<uint8_t> base = TitleWith("", 0, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " record " << c.record);
    const auto [inside, outside] = Differ(base, TitleWith(c.file, c.record, other), c.y1, c.y2);
    EXPECT_TRUE(inside) << "the record is drawn in its rows";
    EXPECT_FALSE(outside) << "and nowhere else";
    // Changing the record just before or after must leave the picture as it was, which catches a
    // record number that is off by one.
    for (const int neighbour : {c.record - 1, c.record + 1}) {
      if (neighbour == 13 || neighbour == 15) continue;
      const auto [in, out] = Differ(base, TitleWith(c.file, neighbour, other), c.y1, c.y2);
      EXPECT_FALSE(in || out) << "record " << neighbour << " is not on the title screen";
    }
  }
}

}  // namespace
