/*
 * Tests the drawing helpers, the adapter queries, the fitting of text, the year label and the
 * opening of graphics. Drawing tests open a mode from a clean state, paint the page in a known
 * background and then read single pixels or compare whole pages, so that both missing and stray
 * pixels show. The last two tests call InitGraphics themselves, once with no display and once with
 * one. Screen, shell, date and page are shared by the whole program, which is why the fixture puts
 * them back after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/runtime_error.h"
#include "rules/run.h"
#include "rules/year.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A clean shell state and the page of the given mode.
void OpenCleanMode(int16_t driver, int16_t mode) {
  // Both resets come before the mode is opened, so that the page limits in screen::st, which the
  // tests read afterwards, are those of the new page.
  screen::Reset();
  shell::ResetShellState();
  shelltest::OpenMode(driver, mode);
}

// The clean-up sits in TearDown because a failed ASSERT leaves the test body early, and an open
// page or an overridden date would then reach the next test.
class PrimitivesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::CloseGraph();
    screen::Reset();
    shell::ResetShellState();
    platform::OverrideDate(std::nullopt);
  }
};

// MaxX and MaxY are the last column and row, not the sizes, so the bar covers the page to its
// edges. Tests pass a colour that their box does not use.
void PaintPage(int colour) {
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
}

TEST_F(PrimitivesTest, BoxWithShadowOnVga) {
  OpenCleanMode(platform::kVga, platform::kVgaHigh);
  PaintPage(2);
  platform::SetColour(7);
  // The arguments are both x values and then both y values, so the box spans columns 100 to 200
  // and rows 50 to 80.
  screen::DrawBox(100, 200, 50, 80, 4, true);
  // Shadow offset: maxX div 160 = 3 across, maxY div 96 = 4 down.
  const struct {
    // The first row of facts lies on the box: outline 7, fill 4. The second lies on the shadow,
    // which spans 103 to 203 and 54 to 84 with its own outline in 7 and fill 0. The third lies
    // just outside both and must still be background, such as (102, 82), one column left of the
    // shadow.
    int x, y, colour;
  } facts[] = {
      {100, 50, 7}, {200, 80, 7}, {150, 50, 7}, {150, 65, 4}, {101, 79, 4},
      {203, 84, 7}, {203, 60, 7}, {120, 84, 7}, {202, 82, 0}, {150, 83, 0},
      {204, 85, 2}, {99, 50, 2},  {102, 82, 2}, {150, 49, 2},
  };
  for (const auto& f : facts) {
    EXPECT_EQ(platform::GetPixel(f.x, f.y), f.colour) << f.x << "," << f.y;
  }
  // Drawing the box also leaves its centre as the text position: (100 + 200) / 2 = 150 and (50 +
  // 80) / 2 = 65.
  EXPECT_EQ(screen::st.textX, 150);
  EXPECT_EQ(screen::st.textY, 65);
  EXPECT_EQ(platform::GetColour(), 7) << "the drawing colour is left as it was";
}

TEST_F(PrimitivesTest, BoxAtTheEdgesIsClippedNotShifted) {
  OpenCleanMode(platform::kVga, platform::kVgaHigh);
  PaintPage(2);
  platform::SetColour(7);
  // The shadow would reach column 642 and row 483, off the page, yet the box itself must keep its
  // place. Its centre stays (600 + 639) / 2 = 619 after truncation.
  screen::DrawBox(600, 639, 440, 479, 1, true);
  EXPECT_EQ(platform::GetPixel(639, 460), 7);
  EXPECT_EQ(platform::GetPixel(620, 479), 7);
  EXPECT_EQ(platform::GetPixel(620, 460), 1);
  EXPECT_EQ(platform::GetPixel(599, 460), 2);
  EXPECT_EQ(screen::st.textX, 619);
}

// A box is its shadow outlined and filled with colour 0, then the box outlined and filled,
// each as a five-point polygon; the box draws exactly those pixels, in every mode, for boxes
// of any size and corner order, clipped at the page edges.
TEST_F(PrimitivesTest, BoxDrawsWhatItsOutlinedAndFilledPolygonsDraw) {
  // Five points are needed for four corners, because the first is repeated to close the outline.
  const auto outlineAndFill = [](int x1, int x2, int y1, int y2, int colour) {
    const platform::Point corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    platform::DrawPolygon(5, corners);
    platform::SetFillStyle(platform::kSolidFill, colour);
    platform::FillPolygon(5, corners);
  };
  const struct {
    // The list covers an ordinary box, the same box with its corners swapped, a single pixel,
    // one-pixel lines, boxes with little or no interior, boxes that overhang the page and one that
    // fills a VGA page.
    int x1, x2, y1, y2;
  } boxes[] = {{100, 200, 50, 80},   {200, 100, 80, 50}, {10, 10, 10, 10}, {10, 40, 10, 10},
               {10, 10, 10, 40},     {10, 11, 10, 11},   {10, 13, 10, 12}, {-30, 20, -10, 15},
               {600, 700, 180, 520}, {0, 639, 0, 479}};
  const struct {
    int16_t driver, mode;
  } modes[] = {{platform::kVga, platform::kVgaHigh}, {platform::kCga, platform::kCgaHigh}};
  for (const auto& m : modes) {
    OpenCleanMode(m.driver, m.mode);
    for (const auto& b : boxes) {
      for (const bool shadow : {true, false}) {
        platform::SetFillStyle(9, 2);
        platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
        platform::SetColour(7);
        if (shadow)
          outlineAndFill(b.x1 + screen::st.maxX / 160, b.x2 + screen::st.maxX / 160,
                         b.y1 + screen::st.maxY / 96, b.y2 + screen::st.maxY / 96, 0);
        outlineAndFill(b.x1, b.x2, b.y1, b.y2, 4);
        const uint8_t* page = platform::PageData();
        // The reference must be copied out, since page points at the live page, which is repainted
        // below and read again through the same pointer.
        const std::vector<uint8_t> expected(page,
                                            page + platform::PageWidth() * platform::PageHeight());

        // The background is laid down anew exactly as before, so a difference between the two
        // copies can come only from the way the box was drawn.
        platform::SetFillStyle(9, 2);
        platform::Bar(0, 0, platform::MaxX(), platform::MaxY());
        platform::SetColour(7);
        const int drawingColour = platform::GetColour();
        screen::DrawBox(b.x1, b.x2, b.y1, b.y2, 4, shadow);
        const std::vector<uint8_t> drawn(page,
                                         page + platform::PageWidth() * platform::PageHeight());
        EXPECT_TRUE(drawn == expected) << "driver " << m.driver << " box " << b.x1 << "," << b.x2
                                       << "," << b.y1 << "," << b.y2 << " shadow " << shadow;
        platform::SetFillStyle(platform::kSolidFill, 4);
        EXPECT_EQ(platform::GraphResult(), platform::kGrOk);
        EXPECT_EQ(platform::GetColour(), drawingColour);
      }
    }
  }
}

TEST_F(PrimitivesTest, ClearAreaBlanksTheShadowToo) {
  OpenCleanMode(platform::kEga, platform::kEgaHigh);
  PaintPage(5);
  platform::SetColour(3);
  screen::ClearArea(10, 110, 20, 60);
  // EGA: maxX div 160 = 3, maxY div 96 = 3.
  for (int x = 13; x <= 113; x += 4) EXPECT_EQ(platform::GetPixel(x, 63), 0) << x;
  EXPECT_EQ(platform::GetPixel(10, 20), 0);
  // Column 114 is the first one past the shadow, whose right edge is 110 + 3 = 113.
  EXPECT_EQ(platform::GetPixel(114, 40), 5);
  // Unlike DrawBox, ClearArea does not keep the caller's colour 3 but leaves 7 set.
  EXPECT_EQ(platform::GetColour(), 7);
}

// Of the adapters listed only CGA fails the colour test, so Hercules counts as colour; callers
// that need EGA or VGA must ask IsEgaVga instead.
TEST_F(PrimitivesTest, AdapterTests) {
  const struct {
    int16_t driver, mode;
    bool colour, egaVga;
  } cases[] = {
      {platform::kCga, platform::kCgaHigh, false, false},
      {platform::kEga, platform::kEgaHigh, true, true},
      {platform::kVga, platform::kVgaHigh, true, true},
      {platform::kHercules, platform::kHerculesMono, true, false},
      {platform::kAtt400, platform::kAtt400High, true, false},
      {platform::kPc3270, platform::kPc3270High, true, false},
  };
  for (const auto& c : cases) {
    OpenCleanMode(c.driver, c.mode);
    EXPECT_EQ(screen::IsColourAdapter(), c.colour) << c.driver;
    EXPECT_EQ(screen::IsEgaVga(), c.egaVga) << c.driver;
    platform::CloseGraph();
  }
}

TEST_F(PrimitivesTest, FitTextStyleOfATextThatAlreadyFits) {
  OpenCleanMode(platform::kVga, platform::kVgaHigh);
  screen::TextStyle style{};
  screen::FitTextStyle("Hi", 0, 30000, 0, 30000, style);
  // A box this large needs no shrinking, so both divisors stay at 1 and the result shows the
  // starting font and size for the adapter.
  EXPECT_EQ(style, (screen::TextStyle{platform::kTriplexFont, 11, 1, 1}));

  OpenCleanMode(platform::kCga, platform::kCgaHigh);
  screen::FitTextStyle("Hi", 0, 30000, 0, 30000, style);
  EXPECT_EQ(style, (screen::TextStyle{platform::kSmallFont, 5, 1, 1}));
}

TEST_F(PrimitivesTest, FitTextStyleGrowsDivisorsUntilTheTextFits) {
  OpenCleanMode(platform::kVga, platform::kVgaHigh);
  const std::string text = "Transfers";
  // The width at which the divisor 3 leaves exactly 8 pixels to spare.
  screen::ApplyTextStyle({platform::kTriplexFont, 11, 3, 1});
  const int width3 = platform::TextWidth(text) + 8;
  screen::ApplyTextStyle({platform::kTriplexFont, 11, 4, 1});
  // Guards the expectation below: divisor 4 is the right answer only if the text at that divisor
  // really is narrower than at 3.
  ASSERT_LT(platform::TextWidth(text) + 8, width3);
  screen::TextStyle style{};
  screen::FitTextStyle(text, 0, width3, 0, 30000, style);
  EXPECT_EQ(style.divX, 4) << "width + 8 equal to the box grows the divisor once more";
  EXPECT_EQ(style.divY, 1);

  // A shallow box grows the vertical divisor until three text heights fit.
  screen::FitTextStyle(text, 0, 30000, 0, 40, style);
  screen::ApplyTextStyle(style);
  EXPECT_GT(40, platform::TextHeight(text) * 3);
  // One divisor less must fail the same test, which shows that the search stopped at the first
  // value that fits.
  screen::ApplyTextStyle({platform::kTriplexFont, 11, 1, static_cast<int16_t>(style.divY - 1)});
  EXPECT_LE(40, platform::TextHeight(text) * 3);
}

TEST_F(PrimitivesTest, YearLabelsAroundTheYear2000) {
  OpenCleanMode(platform::kVga, platform::kVgaHigh);
  platform::OverrideDate(platform::Date{2000, 6, 1, 4});
  // Label 5 is the current year, so label k reads 1995 + k: 1996 for the first and 2004 for the
  // ninth.
  rules::SetYearLabels(static_cast<uint16_t>(platform::GetDate().year));
  shell::ShowYearLabel(5);
  const char* expected[] = {"",     "1996", "1997", "1998", "1999",
                            "2000", "2001", "2002", "2003", "2004"};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(model::st.yearLabels[k], expected[k]) << k;
  EXPECT_TRUE(model::st.yearLabels[10].empty());
  EXPECT_EQ(model::st.yearLabelShown, "2000");
  // The label is drawn in light grey around (5 maxX div 6, maxY div 15).
  int lit = 0;
  // The window surrounds the label's centre, which is 5 * 639 / 6 = 532 across and 479 / 15 = 31
  // down. Counting lit pixels avoids depending on the exact shapes of the digits.
  for (int y = 16; y <= 48; ++y)
    for (int x = 480; x <= 590; ++x) lit += platform::GetPixel(x, y) == 7;
  EXPECT_GT(lit, 30);

  // Showing the next label erases the previous one by drawing it in black first.
  shell::ShowYearLabel(6);
  EXPECT_EQ(model::st.yearLabelShown, "2001");
}

TEST_F(PrimitivesTest, NoDisplayEndsWithTheErrorLineAndExitCode1) {
  screen::Reset();
  shell::ResetShellState();
  platform::headless::Reset();
  platform::headless::SetDisplayAvailable(false);
  testing::internal::CaptureStdout();
  // InitGraphics is expected to end by throwing ProgramExit; -1 stays if it returns instead.
  int code = -1;
  try {
    shell::InitGraphics();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out.rfind("graphics init error: ", 0), 0u) << out;
  // The output must be longer than the bare prefix and newline, so an error line without a reason
  // fails.
  EXPECT_GT(out.size(), std::string("graphics init error: \n").size());
  // The headless state outlives the test, so the missing display is undone for the tests that
  // follow.
  platform::headless::Reset();
}

TEST_F(PrimitivesTest, InitGraphicsCreatesTheShellState) {
  screen::Reset();
  shell::ResetShellState();
  platform::headless::Reset();
  shell::InitGraphics();
  EXPECT_EQ(screen::st.graphDriver, platform::kVga);
  EXPECT_EQ(screen::st.maxX, 639);
  EXPECT_EQ(screen::st.maxY, 479);
  EXPECT_EQ(platform::GetColour(), 7);
  // ASSERT ends the test here if the grid text was not created, before a cell of it is asked for.
  ASSERT_NE(model::st.gridText, std::nullopt);
  EXPECT_TRUE(model::GridCell(2, 2, 11, 10).empty());
  EXPECT_EQ(model::FirstRunDoneText(), "NO");
  EXPECT_EQ(shell::st.level2ItemCount[2], 3);
  EXPECT_EQ(model::st.blockYear, 1);
}

}  // namespace
