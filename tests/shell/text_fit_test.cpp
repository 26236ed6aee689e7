// Every shipped heading, help line and status message, measured in the font and size of each
// place where the screens draw it, on VGA, EGA and CGA: a text that leaves its box, its line
// or the screen fails, with its record, its place and its width in pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/table_charts.h"
#include "dynamics/state.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/screen_help.h"
#include "screen/text_resources.h"
#include "shell/game.h"
#include "shell/grids.h"
#include "shell/menu.h"
#include "shell/message_box.h"
#include "shell/results.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/title.h"
#include "shell/year_run.h"
#include "shell_fixture.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace {

using namespace shelltest;
using screen::Box;

class TextFitTest : public ShellTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    Start(GetParam());
    for (const char* name : {"HEADFIL1.TXT", "HELPFIL1.TXT"}) {
      platform::CopyFile(std::string(KORANDEL_SOURCE_DIR) + "/data/" + name, name);
    }
    screen::FreeTextResources();
    screen::LoadTextResources();
    shell::FitGridTextStyle();
  }

  // A text centred in a box must stay inside its outline.
  void Centred(const std::string& place, int record, std::string_view text, const Box& box) {
    const int w = platform::TextWidth(text);
    const int h = platform::TextHeight(text);
    EXPECT_LE(w, box.x2 - box.x1 - 2)
        << place << ", record " << record << " \"" << text << "\": " << w
        << " pixels wide in a box of " << box.x2 - box.x1;
    EXPECT_LE(h, box.y2 - box.y1 - 2)
        << place << ", record " << record << " \"" << text << "\": " << h
        << " pixels high in a box of " << box.y2 - box.y1;
  }

  // A bottom line starts at the band's left and top and must end inside the screen and above
  // `bottom`.
  void OnLine(const std::string& place, int record, std::string_view text, const Box& band,
              int bottom) {
    const int w = platform::TextWidth(text);
    EXPECT_LE(band.x1 + w, screen::st.maxX)
        << place << ", help record " << record << " \"" << text << "\": " << w << " pixels wide";
    EXPECT_LE(band.y1 + platform::TextHeight(text), bottom)
        << place << ", help record " << record << " \"" << text << "\"";
  }

  static std::string_view Heading(int r) { return screen::HeadingText(r).view(); }
  static std::string_view Help(int r) { return screen::HelpText(r).view(); }
};

TEST_P(TextFitTest, MenuItemsFitTheirBoxes) {
  for (int i = 1; i <= 4; ++i) {
    shell::ApplyMenuTextStyle();
    Centred("top menu", i, Heading(i), shell::TopMenuBox(i));
  }
  const int level2Items[] = {2, 3, 2};
  for (int l1 = 1; l1 <= 3; ++l1) {
    for (int j = 1; j <= level2Items[l1 - 1]; ++j) {
      shell::ApplyMenuTextStyle();
      Centred("level-2 menu", l1 + 4 * j, Heading(l1 + 4 * j), shell::SubMenuBox(l1, j));
    }
  }
  const int level3Menus[][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 3}};
  for (const auto& [l1, l2] : level3Menus) {
    for (int k = 1; k <= 2; ++k) {
      const int r = screen::MenuPathIndex(l1, l2, k, 0);
      shell::ApplyMenuTextStyle();
      Centred("level-3 menu", r, Heading(r), shell::Level3MenuBox(l1, k));
    }
  }
}

TEST_P(TextFitTest, MessagesFitTheMessageBox) {
  // The run messages of both stages, the refusal of a run, printing and the printer's state.
  for (int r : {65, 69, 99, 166, 202}) {
    shell::ApplyMenuTextStyle();
    Centred("message box", r, Heading(r), shell::MessageBoxArea());
  }
}

TEST_P(TextFitTest, GridHeadingsFitTheirCells) {
  for (int page = 1; page <= 2; ++page) {
    const int summary = rules::SettingsSummaryRow(page);
    shell::ApplyMenuTextStyle();
    const int title = screen::MenuPathIndex(2, 1, page, 1);
    Centred("settings title", title, Heading(title), shell::SettingsHeadingBox(1));
    Centred("settings cost heading", 35, Heading(35), shell::SettingsCellBox(2, 1));
    screen::ApplyTextStyle(shell::st.gridTextStyle);
    for (int row = 2; row <= summary; ++row) {
      const int r = screen::MenuPathIndex(2, 1, page, row);
      Centred("settings row", r, Heading(r), shell::SettingsHeadingBox(row));
    }
    // The widest marker a cell shows: both markers.
    const std::string both =
        std::string(model::st.markA.view()) + std::string(model::st.markB.view());
    Centred("settings cell", 36, both, shell::SettingsCellBox(3, 2));
  }
  for (int page = 1; page <= 2; ++page) {
    const int rows = page == 1 ? 9 : 10;
    shell::ApplyMenuTextStyle();
    const int title = screen::MenuPathIndex(1, page, 1, 1);
    Centred("decision grid title", title, Heading(title), shell::DecisionHeadingBox(page, 1));
    screen::ApplyTextStyle(shell::st.gridTextStyle);
    for (int s = 2; s <= rows; ++s) {
      const int r = screen::MenuPathIndex(1, page, 1, s);
      Centred("decision grid row", r, Heading(r), shell::DecisionHeadingBox(page, s));
    }
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
    Centred("decision cell", 101, Heading(101), shell::DecisionCellBox(page, 1));
  }
}

TEST_P(TextFitTest, ResultsScreenTextsFitTheirBoxes) {
  statistics::AllocateTableText();
  statistics::ReadTableHeadsFrom(std::string(KORANDEL_SOURCE_DIR) + "/data/tabheads.txt");
  if (screen::IsColourAdapter()) {
    platform::SetUserCharSize(5, 11, 4, 10);
    platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontal, 0);
  } else {
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
  }
  Centred("group list title", 22, Heading(22), shell::GroupNameBox(0));
  screen::ApplyTextStyle(shell::st.gridTextStyle);
  for (int r = 1; r <= 13; ++r) {
    const int record = shell::GroupHeadingRecord(r);
    Centred("group list", record, Heading(record), shell::GroupNameBox(r));
    Centred("table list title", record, Heading(record), shell::TableTitleBox(0));
  }
  for (int record : {41, 42})
    Centred("group status", record, Heading(record), shell::GroupStatusBox(1));
  for (int t = 0; t <= 22; ++t) {
    Centred("table title of table " + std::to_string(t), 0, statistics::st.tableTitle[t],
            shell::TableTitleBox(1));
  }
  for (int i = 1; i <= 3; ++i) {
    const int record = screen::MenuPathIndex(2, 2, 1, i);
    Centred("table action", record, Heading(record), shell::TableActionBox(1, i));
  }
  // The boxes of a table without chart and of a pie without shares, in the grid text style the
  // table list leaves.
  for (int record : {43, 79}) {
    Centred("chart message box", record, Heading(record), charts::ChartMessageBox());
  }
}

TEST_P(TextFitTest, EveryHelpLineAndStatusMessageFitsItsLine) {
  // The help lines of the grids' rows are drawn in the grids' own size; every other help line
  // and every status message in the menus' size.
  std::vector<bool> inGrid(screen::kResourceRecords + 1, false);
  for (int row = 1; row <= 11; ++row) {
    for (int page = 1; page <= 2; ++page) {
      if (screen::MenuPathIndex(1, page, 1, row) <= screen::kResourceRecords) {
        inGrid[screen::MenuPathIndex(1, page, 1, row)] = true;
      }
      if (screen::MenuPathIndex(2, 1, page, row) <= screen::kResourceRecords) {
        inGrid[screen::MenuPathIndex(2, 1, page, row)] = true;
      }
    }
  }
  inGrid[386] = true;  // the decision grids' key line
  int checked = 0;
  for (int r = 1; r <= screen::kResourceRecords; ++r) {
    if (Help(r).empty() || Help(r) == " ") continue;
    ++checked;
    if (inGrid[r]) {
      screen::ApplyScreenHelpStyle();
    } else {
      shell::ApplyMenuTextStyle();
    }
    platform::SetTextStyle(
        screen::IsColourAdapter() ? platform::kTriplexFont : platform::kDefaultFont,
        platform::kHorizontal, screen::IsColourAdapter() ? 0 : 1);
    OnLine("help line", r, Help(r), screen::HelpLineBand(), screen::StatusLineBand().y1);
    OnLine("status line", r, Help(r), screen::StatusLineBand(), screen::st.maxY + 1);
  }
  EXPECT_GT(checked, 60) << "the shipped help file";
}

TEST_P(TextFitTest, QuestionsAndReasonsFitTheirBoxes) {
  // Each box's lines as the screens put them together, the figures of a budget refusal at the
  // seven digits of the settings' cells.
  const std::string most = " 9999999";
  const std::vector<std::vector<std::string>> boxes = {
      {std::string(Help(371)), std::string(Help(372))},
      {std::string(Help(373)), std::string(Help(374))},
      {std::string(Help(375)), std::string(Help(384))},
      {std::string(Help(376)), std::string(Help(384))},
      {std::string(Help(377)), std::string(Help(384))},
      {std::string(Help(378)), std::string(Help(384))},
      {std::string(Help(379)), std::string(Help(380)), std::string(Help(384))},
      {std::string(Help(381)), std::string(Help(382)) + most, std::string(Help(383)) + most,
       std::string(Help(384))},
      {std::string(Help(19)), std::string(Help(384))},  // a name of one character
  };
  const int width = shell::LinesBoxTextWidth();
  for (const std::vector<std::string>& lines : boxes) {
    const Box box = shell::LinesBoxArea(static_cast<int>(lines.size()));
    EXPECT_GE(box.y1, screen::st.maxY / 4) << lines.front() << ": the box reaches the top menu";
    EXPECT_LT(box.y2 + screen::st.maxY / 96, screen::HelpLineBand().y1)
        << lines.front() << ": the box reaches the help line";
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontal, 1);
    for (const std::string& line : lines) {
      EXPECT_LE(platform::TextWidth(line), width)
          << "\"" << line << "\": " << platform::TextWidth(line) << " pixels in a box of " << width;
      EXPECT_FALSE(line.empty() || line.front() == ' ') << "a record of the box is empty";
    }
  }
  // After a save, the status line with the longest name.
  shell::ApplyMenuTextStyle();
  platform::SetTextStyle(
      screen::IsColourAdapter() ? platform::kTriplexFont : platform::kDefaultFont,
      platform::kHorizontal, screen::IsColourAdapter() ? 0 : 1);
  OnLine("saved", 385, std::string(Help(385)) + " WWWWWWWW.", screen::StatusLineBand(),
         screen::st.maxY + 1);
}

TEST_P(TextFitTest, TitleScreenStaysClearOfTheMenuAndTheYear) {
  const std::vector<shell::PlacedText> title = shell::TitleScreenTexts();
  ASSERT_FALSE(title.empty());
  for (const shell::PlacedText& text : title) {
    EXPECT_GE(text.box.x1, 0) << "\"" << text.text << "\"";
    EXPECT_LE(text.box.x2, screen::st.maxX) << "\"" << text.text << "\"";
  }
  // The name stays on the screen with the menu: above the top menu boxes, right of the corner
  // credits and left of the year label.
  const Box name = title.front().box;
  EXPECT_LT(name.y2, shell::TopMenuBox(1).y1) << "the name reaches the top menu";
  for (const shell::PlacedText& credit : shell::CornerCreditTexts()) {
    EXPECT_LT(credit.box.x2, name.x1) << "\"" << credit.text << "\"";
    EXPECT_LT(credit.box.y2, shell::TopMenuBox(1).y1) << "\"" << credit.text << "\"";
  }
  rules::SetYearLabels(static_cast<uint16_t>(platform::GetDate().year));
  shell::ShowYearLabel(5);
  const Box year = shell::YearLabelBox();
  EXPECT_LT(name.x2, year.x1) << "the name reaches the year label";
  EXPECT_LT(year.y2, shell::TopMenuBox(4).y1) << "the year label reaches the top menu";
}

// The longest class key and a scenario title of the longest length in wide letters: on the
// screen, the title cut with "..." and clear of the lines above and below.
TEST_P(TextFitTest, TheClassKeyAndALongScenarioTitleFitTheTitleScreen) {
  dynamics::st.classKey = 4294967295u;
  dynamics::st.scenario.title = std::string(76, 'W');
  const std::vector<shell::PlacedText> title = shell::TitleScreenTexts();
  dynamics::Reset();
  ASSERT_GE(title.size(), 3u);
  const shell::PlacedText& key = title[title.size() - 2];
  const shell::PlacedText& scenario = title.back();
  EXPECT_EQ(key.text, "Class key 4294967295");
  EXPECT_EQ(scenario.text.substr(0, 13), "Scenario: WWW");
  EXPECT_EQ(scenario.text.substr(scenario.text.size() - 3), "...");
  for (const shell::PlacedText& text : title) {
    EXPECT_GE(text.box.x1, 0) << "\"" << text.text << "\"";
    EXPECT_LE(text.box.x2, screen::st.maxX) << "\"" << text.text << "\"";
    for (const shell::PlacedText& other : title) {
      if (&other == &text || (&text != &key && &text != &scenario)) continue;
      EXPECT_TRUE(text.box.y2 < other.box.y1 || other.box.y2 < text.box.y1)
          << "\"" << text.text << "\" overlaps \"" << other.text << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, TextFitTest, ::testing::Values(kVgaMode, kEgaMode, kCgaMode),
                         [](const auto& info) { return std::string(info.param.name); });

// Every box of F1 help the screens open, from the shipped SCRNHELP.TXT, on every adapter the
// game draws on: all its lines on the page at once, each line inside the box, the box and its
// shadow on the page.
class HelpFitTest : public ShellTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    Start(GetParam());
    platform::CopyFile(std::string(KORANDEL_SOURCE_DIR) + "/data/" + screen::kScreenHelpFile,
                       screen::kScreenHelpFile);
    screen::LoadScreenHelp();
  }
};

TEST_P(HelpFitTest, EveryHelpBoxFitsThePage) {
  // The pages each screen shows: a menu item with the menus' keys, a grid with the row of its
  // cursor, the settings with the group of the cursor's row, and the screens of one page.
  std::vector<std::vector<std::string>> boxes;
  for (const char* item :
       {"1", "2", "3", "4", "1.1", "1.2", "2.1", "2.2", "2.3", "3.1", "3.2", "1.1.1", "1.1.2",
        "1.2.1", "1.2.2", "2.1.1", "2.1.2", "2.3.1", "2.3.2"}) {
    boxes.push_back({std::string("menu ") + item, "menus"});
  }
  for (int row = 1; row <= 7; ++row)
    boxes.push_back({"grid 1", "grid 1 row " + std::to_string(row)});
  for (int row = 1; row <= 8; ++row)
    boxes.push_back({"grid 2", "grid 2 row " + std::to_string(row)});
  for (int group = 1; group <= 13; ++group) {
    boxes.push_back({"settings", "group " + std::to_string(group)});
  }
  for (const char* page :
       {"results", "group tables", "table", "chart", "printer", "save run", "load run"}) {
    boxes.push_back({page});
  }
  const Box page{0, screen::st.maxX, 0, screen::st.maxY};
  for (const std::vector<std::string>& pages : boxes) {
    const std::vector<std::string> lines = screen::HelpBoxLines(pages);
    const std::string name = pages.back();
    // Every page there, the closing one last: a missing page would leave its lines out.
    EXPECT_GE(lines.size(), 2 * pages.size() + 1) << name;
    const screen::HelpBoxLayout layout = screen::HelpBoxArea(static_cast<int>(lines.size()));
    EXPECT_LE(static_cast<int>(lines.size()), layout.mostLines)
        << name << ": " << lines.size() << " lines in a box of " << layout.mostLines;
    const Box& box = layout.box;
    EXPECT_GE(box.x1, page.x1);
    EXPECT_GE(box.y1, page.y1);
    EXPECT_LE(box.x2 + screen::st.maxX / 160, page.x2) << "the shadow leaves the page";
    EXPECT_LE(box.y2 + screen::st.maxY / 96, page.y2) << "the shadow leaves the page";
    screen::ApplyHelpTextStyle();
    const int lastTop = layout.textY + (static_cast<int>(lines.size()) - 1) * layout.lineStep;
    EXPECT_LT(lastTop + platform::TextHeight("M"), box.y2) << name << ": the last line";
    for (const std::string& line : lines) {
      const int w = platform::TextWidth(line);
      EXPECT_LE(layout.textX + w, box.x2 - 2)
          << name << ": \"" << line << "\" is " << w << " pixels wide";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, HelpFitTest,
    ::testing::Values(kVgaMode, kEgaMode, kCgaMode,
                      Mode{"Hercules", platform::kHercules, platform::kHerculesMono},
                      Mode{"ATT400", platform::kAtt400, platform::kAtt400High},
                      Mode{"PC3270", platform::kPc3270, platform::kPc3270High}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
