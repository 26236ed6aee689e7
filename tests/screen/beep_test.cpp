// The beep, and the visual bell that takes its place where no tone can be heard or where the
// player asks for it.
#include "screen/beep.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graph.h"
#include "platform/headless.h"
#include "screen/help_line.h"
#include "screen/screen.h"

namespace {

class BeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    screen::st.graphDriver = platform::kVga;
    screen::st.graphMode = platform::kVgaHigh;
    platform::OpenGraph(screen::st.graphDriver, screen::st.graphMode);
    ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
    screen::st.maxX = static_cast<int16_t>(platform::MaxX());
    screen::st.maxY = static_cast<int16_t>(platform::MaxY());
    // A status line with a little text: white on black at its left.
    band_ = screen::StatusLineBand();
    for (int x = 10; x < 40; ++x) platform::PutPixel(x, band_.y1 + 4, 7);
  }
  void TearDown() override {
    screen::st.visualBellAlways = false;
    platform::CloseGraph();
    platform::headless::Reset();
  }
  std::vector<uint8_t> Page() const {
    const uint8_t* page = platform::PageData();
    return std::vector<uint8_t>(page, page + platform::PageWidth() * platform::PageHeight());
  }
  static uint8_t At(const std::vector<uint8_t>& frame, int x, int y) {
    return frame[static_cast<size_t>(y) * platform::PageWidth() + x];
  }
  screen::Box band_{};
};

TEST_F(BeepTest, WithSoundATenthOfASecondAtOneKilohertz) {
  screen::Beep();
  EXPECT_EQ(platform::headless::TonesPlayed(), (std::vector<int>{1000, 0}));
  EXPECT_EQ(platform::headless::PausedMilliseconds(), 100);
}

TEST_F(BeepTest, WithoutSoundOrWhenAskedTheStatusLineFlashes) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked for" : "no sound");
    platform::headless::SetSoundAvailable(asked);
    screen::st.visualBellAlways = asked;
    platform::headless::RecordFrames(true);
    const std::vector<uint8_t> before = Page();
    const int paused = platform::headless::PausedMilliseconds();

    screen::Beep();
    EXPECT_TRUE(platform::headless::TonesPlayed().empty()) << "no tone";
    EXPECT_EQ(platform::headless::PausedMilliseconds() - paused, 100) << "as long as a beep";
    const auto& frames = platform::headless::Frames();
    ASSERT_GE(frames.size(), 2u);
    // The flash: the status line inverted in a presented frame, the rest of the page alone.
    const std::vector<uint8_t>& flash = frames.front();
    EXPECT_EQ(At(flash, 5, band_.y1 + 4), 15) << "black becomes white";
    EXPECT_EQ(At(flash, 20, band_.y1 + 4), 8) << "the text's grey becomes dark grey";
    EXPECT_EQ(At(flash, 20, band_.y1 - 2), 0) << "above the status line nothing changes";
    // Then the page as it was, presented.
    EXPECT_EQ(frames.back(), before);
    EXPECT_EQ(Page(), before);
  }
}

}  // namespace
