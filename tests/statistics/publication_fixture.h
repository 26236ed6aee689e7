// A clean publication pass for the table and chart tests: the shipped heading texts, empty
// tables and chart stores, zero state and lags, the markers of the information settings as
// start-up builds them, and a fixed generator state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/scratch_dir.h"

namespace tablestest {

// Loads HEADFIL1.TXT and HELPFIL1.TXT as shipped in data/.
inline void LoadShippedTexts() {
  const testing_support::InsideDir data(KORANDEL_SOURCE_DIR "/data");
  ASSERT_TRUE(data.entered());
  screen::LoadTextResources();
}

// The cells of a row line after its six-character year label, by their widths.
inline std::vector<std::string> Cells(std::string_view line, const std::vector<int>& widths) {
  std::vector<std::string> cells;
  size_t at = 6;
  for (const int w : widths) {
    cells.emplace_back(at < line.size() ? line.substr(at, w) : std::string_view());
    at += w;
  }
  return cells;
}

inline std::string Cell(double value, int width, int decimals) {
  std::string text = platform::FormatReal(value, width, decimals);
  return text.substr(0, 9);
}

// `count` measurement factors of spread `sd` as the generator gives them from `seed`; the
// generator is left at `seed` again.
inline std::vector<double> Factors(uint32_t seed, const std::vector<double>& sds) {
  dynamics::st.randomSeed = seed;
  std::vector<double> factors;
  for (const double sd : sds) factors.push_back(dynamics::NoiseFactor(sd));
  dynamics::st.randomSeed = seed;
  return factors;
}

inline std::vector<double> Repeat(double sd, int count) {
  return std::vector<double>(count, sd);
}

class PublicationTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kSeed = 20240601u;

  void SetUp() override {
    LoadShippedTexts();
    model::Reset();
    dynamics::Reset();
    model::st.gridText.emplace();
    model::st.markA = " " + std::string(screen::HeadingText(36).view()) + " ";
    model::st.markB = " " + std::string(screen::HeadingText(37).view()) + " ";
    statistics::Reset();
    statistics::AllocateChartStore();
    statistics::AllocateTableText();
    statistics::ResetChartStore();
    statistics::ClearTableLines();
    statistics::ResetTableSelection();
    model::st.yearLabelShown = "1990";
    dynamics::st.randomSeed = kSeed;
  }
  void TearDown() override { model::Reset(); }

  // The current-year cell of statistics group n (1..13) in the information settings.
  static model::CellText& GroupCell(int n) {
    return n < 8 ? model::GridCell(2, 1, 3, n + 1) : model::GridCell(2, 2, 3, n - 6);
  }
  static void MakeAvailable(int n) { GroupCell(n) = model::st.markB.view(); }
  static void MakeAllAvailable() {
    for (int n = 1; n <= model::kStatisticsGroups; ++n) MakeAvailable(n);
  }
  static std::string Line(int t, int line) { return (*statistics::st.tableLines)[t][line].str(); }
  static std::string Label(int t, int line) { return Line(t, line).substr(2, 4); }
};

}  // namespace tablestest
