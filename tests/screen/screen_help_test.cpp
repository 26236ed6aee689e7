// The pages of the F1 help box as SCRNHELP.TXT gives them, and the lines of a box.
#include "screen/screen_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "screen/screen.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace screen {
namespace {

using testing_support::ErrorCodeOf;

// LoadScreenHelp leaves its pages in the shared st, so Reset after each test keeps them from the
// next one.
class ScreenHelpTest : public ::testing::Test {
 protected:
  void TearDown() override { Reset(); }
  testing_support::ScratchWorkDir dir_;
};

TEST_F(ScreenHelpTest, ABoxShowsItsPagesInTurnWithTheClosingPageLast) {
  // Each page opens with its line count and its name. The name is the rest of that line, digits
  // and spaces included, so "1 grid 1 row 4" is one line for the page "grid 1 row 4".
  platform::WriteTextFile(kScreenHelpFile,
                          "2 grid 1\r\nGrid one\r\nits keys\r\n"
                          "1 grid 1 row 4\r\nRow four\r\n"
                          "1 closing\r\nEsc closes\r\n");
  LoadScreenHelp();
  // The closing page comes without being asked for, and an empty line parts each page from the
  // next: 2 + 1 lines of text, 1 of closing and 2 separators make 6.
  const std::vector<std::string> expected = {"Grid one", "its keys", "",
                                             "Row four", "",         "Esc closes"};
  EXPECT_EQ(HelpBoxLines({"grid 1", "grid 1 row 4"}), expected);
  // A page the file lacks is left out; with none there, the box says that help is missing.
  EXPECT_EQ(HelpBoxLines({"grid 1 row 4", "grid 1 row 5"}),
            (std::vector<std::string>{"Row four", "", "Esc closes"}));
  // The closing page is in the file here, yet it does not count as help found.
  EXPECT_EQ(HelpBoxLines({"chart"}).front(), "There is no help here: SCRNHELP.TXT is missing.");
}

TEST_F(ScreenHelpTest, WhatTheGeneratorWritesIsReadBack) {
  // The pages carry no counts, so the writer has to derive the ones that the reader relies on.
  const std::vector<HelpPage> pages = {{"menus", {"Menus", "keys"}}, {"closing", {"Esc"}}};
  platform::WriteTextFile(kScreenHelpFile, ScreenHelpFileText(pages));
  LoadScreenHelp();
  ASSERT_TRUE(st.screenHelp.has_value());
  ASSERT_EQ(st.screenHelp->pages.size(), 2u);
  EXPECT_EQ(st.screenHelp->pages[0].name, "menus");
  EXPECT_EQ(st.screenHelp->pages[0].lines, (std::vector<std::string>{"Menus", "keys"}));
  EXPECT_EQ(st.screenHelp->pages[1].lines, (std::vector<std::string>{"Esc"}));
}

TEST_F(ScreenHelpTest, AMissingFileLeavesNoHelpAndABadOneIsAReadError) {
  LoadScreenHelp();
  EXPECT_FALSE(st.screenHelp.has_value());
  const struct {
    const char* what;
    const char* text;
  } bad[] = {
      {"no count", "menus\r\nMenus\r\n"},
      {"a count that is no number", "x menus\r\nMenus\r\n"},
      {"fewer lines than counted", "3 menus\r\nMenus\r\nkeys\r\n"},
      {"a count without a name", "1 \r\nMenus\r\n"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    platform::WriteTextFile(kScreenHelpFile, c.text);
    EXPECT_EQ(ErrorCodeOf([] { LoadScreenHelp(); }), platform::kDiskReadError);
  }
}

}  // namespace
}  // namespace screen
