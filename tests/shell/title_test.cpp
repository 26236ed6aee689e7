#include "shell/title.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "shell_fixture.h"

namespace {

using namespace shelltest;

class TitleTest : public ShellTest {
 protected:
  void SetUp() override { Start(kVgaMode); }
  // Pixels of `colour` (any non-zero colour when -1) in the rectangle.
  static int Count(int x1, int y1, int x2, int y2, int colour = -1) {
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
  const int maxX = screen::maxX;
  const int maxY = screen::maxY;
  EXPECT_EQ(Count(0, 0, 158, 50), 0) << "the name starts at x = 159";
  EXPECT_GT(Count(159, 0, maxX, 50), 100) << "the name at double size";
  EXPECT_EQ(Count(0, 0, maxX, 358, 4), 0) << "nothing red above the title line";
  EXPECT_GT(Count(0, 359, maxX, 400, 4), 20) << "the title line in red from y = 359";
  EXPECT_GT(Count(0, maxY / 4, maxX, maxY / 4 + 30, 7), 20) << "help record 13 below the name";

  shell::ClearBelowTitle();
  EXPECT_EQ(Count(0, 119, maxX, maxY), 0) << "cleared from y = 119 down";
  EXPECT_GT(Count(159, 0, maxX, 50), 100) << "the name stays";
  shell::ShowCredits();
  EXPECT_GT(Count(0, 0, 158, maxY / 8), 20) << "the credits in the top-left corner";
}

TEST_F(TitleTest, TheTwoColourScreenUsesTheBitmapFont) {
  platform::CloseGraph();
  OpenMode(platform::kCga, platform::kCgaHigh);
  shell::ShowTitle();
  EXPECT_EQ(Count(0, 0, screen::maxX / 3 - 1, 31), 0);
  EXPECT_GT(Count(screen::maxX / 3, 0, screen::maxX, 31), 100) << "the name at size 4";
}

TEST_F(TitleTest, MissingOrShortTextFilesAreInputOutputErrors) {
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
    WriteTextResources();
    if (c.size == 0) {
      platform::RemoveFile(c.file);
    } else {
      std::vector<uint8_t> bytes = platform::ReadBinaryFile(c.file);
      bytes.resize(c.size);
      platform::WriteBinaryFile(c.file, bytes);
    }
    int code = 0;
    try {
      shell::ShowTitle();
    } catch (const platform::RuntimeError& error) {
      code = error.code;
    }
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
