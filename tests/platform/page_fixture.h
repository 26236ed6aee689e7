// A freshly opened page for the rasterizer tests, and the ink of a drawing on it.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/graph.h"
#include "platform/headless.h"

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(platform::kVga, platform::kVgaHigh); }
  void TearDown() override {
    platform::CloseGraph();
    platform::headless::Reset();
  }

  static void Open(int16_t driver, int16_t mode) {
    // ASSERT_EQ leaves only this function, but a fatal failure during SetUp makes gtest skip the
    // test body, so no test draws on a page that failed to open.
    platform::headless::Reset();
    platform::OpenGraph(driver, mode);
    ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
  }

  // Copies the page, one byte a pixel and row by row: pixel (x, y) is at y * PageWidth() + x, and
  // the copy outlives a later ClearPage.
  static std::vector<uint8_t> Snapshot() {
    const uint8_t* page = platform::PageData();
    return std::vector<uint8_t>(page, page + platform::PageWidth() * platform::PageHeight());
  }

  // The bounding box of every non-zero pixel (empty: left > right).
  struct Ink {
    // Inverted limits let the first lit pixel set all four sides. Check count before Width() or
    // Height(): on an empty box the subtraction overflows int.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    long count = 0;
    // Both edges belong to the box: ink from 3 to 10 is 8 wide.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
  };
  static Ink InkOf() {
    Ink ink;
    for (int y = 0; y < platform::PageHeight(); ++y) {
      for (int x = 0; x < platform::PageWidth(); ++x) {
        if (platform::GetPixel(x, y) == 0) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
    }
    return ink;
  }
};
