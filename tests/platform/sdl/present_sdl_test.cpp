// The SDL presenter in a real window (the offscreen video driver, or a display): what a frame
// that shows only the changed bands leaves in the window is what a whole picture shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/present_sdl.h"
#include "platform/presenter.h"

namespace platform {
namespace {

namespace window = presenter::window;

class PresentSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int16_t driver = kVga, mode = kVgaHigh;
    OpenGraph(driver, mode);
    if (!GraphIsOpen()) GTEST_SKIP() << "no video driver for a window";
  }
  void TearDown() override {
    window::UsePortableRows(false);
    CloseGraph();
  }

  static std::vector<uint32_t> Picture() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(window::ReadPicture(pixels, w, h));
    return pixels;
  }

  // The picture as its definition gives it: each window pixel inside the 4:3 picture shows
  // the page pixel at its scaled-down position, everything else is black.
  static std::vector<uint32_t> Expected(int w, int h, int px, int py, int pw, int ph) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    const uint8_t* page = PageData();
    for (int y = 0; y < ph; ++y) {
      for (int x = 0; x < pw; ++x) {
        const int sx = static_cast<int>(static_cast<long long>(x) * PageWidth() / pw);
        const int sy = static_cast<int>(static_cast<long long>(y) * PageHeight() / ph);
        pixels[static_cast<size_t>(py + y) * w + px + x] =
            PaletteRgb(page[static_cast<size_t>(sy) * PageWidth() + sx]);
      }
    }
    return pixels;
  }
};

// Window sizes of the picture's place: exactly 4:3, wider (bars left and right), taller (bars
// above and below), the full-screen size of a wide display, odd sizes, a picture narrower than
// the page, and one with more than four window columns a page column; the rows made by the
// processor's vector instructions and by the loop every processor has.
TEST_F(PresentSdlTest, ChangedBandsAtTheTopAndBottomShowWhatAWholePictureShows) {
  const struct {
    int w, h;                 // the window
    int px, py, pw, ph;       // the picture's place in it
  } sizes[] = {{1024, 768, 0, 0, 1024, 768},   {1000, 600, 100, 0, 800, 600},
               {700, 700, 0, 87, 700, 525},    {1920, 1080, 240, 0, 1440, 1080},
               {1023, 767, 0, 0, 1023, 767},   {500, 375, 0, 0, 500, 375},
               {2700, 2025, 0, 0, 2700, 2025}};
  for (const auto& size : sizes) {
    for (const bool portable : {false, true}) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) +
                   (portable ? " portable rows" : ""));
      window::UsePortableRows(portable);
      if (!window::ResizeWindow(size.w, size.h, 2000)) GTEST_SKIP() << "the window keeps its size";
      SetFillStyle(9, 3);
      Bar(0, 0, MaxX(), MaxY());
      presenter::PresentPage();
      ASSERT_EQ(Picture(), Expected(size.w, size.h, size.px, size.py, size.pw, size.ph));

      // A box near the top and the help line at the bottom change; nothing between them.
      SetFillStyle(kSolidFill, 4);
      Bar(101, 3, 203, 9);
      SetColour(14);
      DrawLine(7, 473, 631, 473);
      PutPixel(639, 479, 12);
      presenter::PresentPage();
      const std::vector<window::Area> bands = window::LastUpdate();
      ASSERT_EQ(bands.size(), 2u);
      EXPECT_LE(bands[0].y + bands[0].h, size.py + 10 * size.ph / 480 + 2) << "the top band";
      EXPECT_GE(bands[1].y, size.py + 473 * size.ph / 480 - 1) << "the bottom band";
      EXPECT_GE(bands[0].x, size.px + 101 * size.pw / 640 - 1) << "only the box's columns";
      EXPECT_LE(bands[0].x + bands[0].w, size.px + 204 * size.pw / 640 + 1);
      const std::vector<uint32_t> partial = Picture();
      EXPECT_EQ(partial, Expected(size.w, size.h, size.px, size.py, size.pw, size.ph));
      window::Repaint();
      EXPECT_EQ(window::LastUpdate().size(), 1u);
      EXPECT_EQ(Picture(), partial) << "the whole picture drawn again is the same";

      presenter::PresentPage();
      EXPECT_TRUE(window::LastUpdate().empty()) << "nothing changed, nothing given to the window";

      // Single pixels and short stretches in rows far apart, each its own band, at columns all
      // along the row: bands that begin and end anywhere in the picture's row.
      for (int i = 0; i < 7; ++i) {
        PutPixel(1 + 97 * i, 60 * i + 20, static_cast<uint8_t>(i + 1));
        SetColour(static_cast<uint8_t>(15 - i));
        DrawLine(13 * i + 40, 60 * i + 40, 13 * i + 40 + 5 * i, 60 * i + 40);
      }
      presenter::PresentPage();
      EXPECT_GE(window::LastUpdate().size(), 7u);
      EXPECT_EQ(Picture(), Expected(size.w, size.h, size.px, size.py, size.pw, size.ph));
    }
  }
}

// Many changes far apart are joined into a few bands, and the picture stays right.
TEST_F(PresentSdlTest, ManyChangesAreJoinedIntoAFewBands) {
  ASSERT_TRUE(window::ResizeWindow(1024, 768, 2000));
  presenter::PresentPage();
  SetColour(15);
  for (int y = 10; y < 480; y += 30) DrawLine(5 * y / 8, y, 5 * y / 8 + 20, y);
  presenter::PresentPage();
  const std::vector<window::Area> bands = window::LastUpdate();
  EXPECT_GE(bands.size(), 2u);
  EXPECT_LE(bands.size(), 8u);
  EXPECT_EQ(Picture(), Expected(1024, 768, 0, 0, 1024, 768));
}

// Scripted keys arrive as the keyboard's keys, one each time the program waits, each timed.
TEST_F(PresentSdlTest, ScriptedKeysArriveOneAtATime) {
  ResetKeyboard();
  window::ScriptKeys({'7', 13, 27, presenter::kExtendedKey + kScanUp});
  std::vector<int> read;
  try {
    for (;;) read.push_back(static_cast<unsigned char>(ReadKey()));
  } catch (const window::ScriptEnded&) {
  }
  EXPECT_EQ(read, (std::vector<int>{'7', 13, 27, 0, kScanUp}));
  const std::vector<window::KeyTime> times = window::KeyTimes();
  ASSERT_EQ(times.size(), 4u);
  for (const window::KeyTime& t : times) {
    EXPECT_GE(t.wallMicroseconds, 0.0);
    EXPECT_GE(t.cpuMicroseconds, 0.0);
  }
  ResetKeyboard();
}

TEST_F(PresentSdlTest, EachCloseOfTheWindowIsOneEventAmongTheKeysForTheGameToAnswer) {
  ResetKeyboard();
  for (const Uint32 type : {static_cast<Uint32>(SDL_QUIT), static_cast<Uint32>(SDL_WINDOWEVENT)}) {
    SCOPED_TRACE(type == SDL_QUIT ? "quit" : "window close");
    SDL_Event close{};
    close.type = type;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    int key = 0;
    ASSERT_TRUE(presenter::PollKey(key)) << "the close ends nothing by itself";
    EXPECT_EQ(key, presenter::kCloseEvent);
    EXPECT_FALSE(presenter::PollKey(key)) << "one close, one event";
  }
  ResetKeyboard();
}

}  // namespace
}  // namespace platform
