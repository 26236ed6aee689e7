// The chart of each table: what is gathered from the stores and the name lists, and what the
// player sees and presses (scripted keys on the headless presenter).
#include "charts/table_charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamics/parameters.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "screen/help_line.h"
#include "screen/screen.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using charts::ChartKind;
using charts::ChartState;
using charts::TableChart;

// Every test runs in a scratch directory on an open headless VGA screen, with each name list
// holding its own index. A label such as "K3 G1" therefore tells exactly which group and which
// good the chart code put together, and a wrong pairing shows up as a wrong digit.
class TableChartTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // The text resources have to be written before LoadTextResources below can read them, and the
    // base SetUp has to come first because it provides the directory they go into.
    shelltest::WriteTextResources();
    Open(shelltest::kVgaMode);
    screen::LoadTextResources();
    statistics::AllocateChartStore();
    statistics::ResetChartStore();
    for (int t = 0; t <= 22; ++t) {
      // The title starts with a blank on purpose: the expected chart titles below keep it, so
      // trimming would be noticed.
      statistics::st.tableTitle[t] = " Table " + std::to_string(t);
      statistics::st.tableUnit[t] = "unit " + std::to_string(t);
    }
    for (int i = 0; i <= 7; ++i) dynamics::st.groupNames[i] = "K" + std::to_string(i);
    for (int i = 0; i <= 2; ++i) dynamics::st.regionNames[i] = "R" + std::to_string(i);
    for (int i = 0; i <= 2; ++i) dynamics::st.goodNames[i] = "G" + std::to_string(i);
    for (int i = 0; i <= 9; ++i) dynamics::st.indicatorNames[i] = "I" + std::to_string(i);
  }
  // The screen, statistics, dynamics and keyboard states are globals that outlive a test, so each
  // is reset here. A key left over from one test would otherwise be read by the next one.
  void TearDown() override {
    platform::CloseGraph();
    screen::Reset();
    statistics::Reset();
    dynamics::Reset();
    platform::headless::Reset();
    platform::ResetKeyboard();
    ScratchDirTest::TearDown();
  }
  static void Open(const shelltest::Mode& mode) {
    shelltest::OpenMode(mode.driver, mode.mode);
    // With both indices at 0, a later 24, 43 or 79 can only come from the chart that the test has
    // shown.
    screen::st.lastHelpIndex = screen::st.lastStatusIndex = 0;
  }

  // The table number goes through ChartStoreOfTable, so what is returned is the store and not a
  // copy per table. Table 11 is drawn from table 10's store, which is why tests fill Snapshot(10)
  // to feed it.
  static statistics::SnapshotStore& Snapshot(int t) {
    return statistics::st.chartData->snapshot[statistics::ChartStoreOfTable(t)];
  }
  // Publications of time-series table t: `count` of them, the newest in slot 10.
  static void Publish(int t, int count) {
    const int k = statistics::ChartStoreOfTable(t);
    statistics::st.chartPointCount[t] = static_cast<int16_t>(count);
    // A count of 3 fills slots 8, 9 and 10, labelled 1988 to 1990, and series 2 in slot 9 gets
    // 209. Slots below the first one are not cleared, so a smaller count after a larger one leaves
    // old values standing.
    for (int slot = 11 - count; slot <= 10; ++slot) {
      (*statistics::st.seriesLabels)[k][slot] = std::to_string(1980 + slot);
      for (int s = 1; s <= 10; ++s) statistics::st.chartData->series[k][s][slot] = 100 * s + slot;
    }
  }
  // Runs the chart of table t until the scripted keys run out; true when it waited for more.
  static bool Show(int t) {
    // A call that runs out of keys is abandoned, and the next Show starts the chart again from its
    // beginning. The keys for a second call must therefore cover the whole sequence, not just the
    // rest of it.
    return shelltest::RunUntilKeysRunOut([t] { charts::ShowTableChart(t); });
  }
  static int Pixel(int x, int y) { return platform::GetPixel(x, y); }
  static bool StatusLineHasInk() {
    // The status line is taken as the last twenty-fourth of the screen: with maxY at 479 the scan
    // starts at row 459.
    for (int y = 23 * screen::st.maxY / 24; y <= screen::st.maxY; ++y) {
      for (int x = 0; x <= screen::st.maxX; ++x) {
        if (Pixel(x, y) != 0) return true;
      }
    }
    return false;
  }
  // Looks at every third pixel in both directions, from just below the top quarter down to the
  // bottom edge, so the status line is included. It is a quick test for leftover drawing and can
  // miss a single stray pixel.
  static bool ChartAreaIsBlack() {
    for (int y = screen::st.maxY / 4 + 1; y <= screen::st.maxY; y += 3) {
      for (int x = 0; x <= screen::st.maxX; x += 3) {
        if (Pixel(x, y) != 0) return false;
      }
    }
    return true;
  }
};

// Chart labels count from 1, while the returned vector counts from 0 so that it can be compared
// with a plain list.
std::vector<std::string> Texts(const charts::ChartTexts& texts, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(texts[i].str());
  return out;
}

TEST_F(TableChartTest, SeriesNamesOfTheTimeSeriesTables) {
  // The order of the names matters as much as the names, since label s belongs to data series s.
  // In tables 15 and 16 the region changes fastest and the good slowest.
  const struct {
    int table;
    std::vector<std::string> names;
  } cases[] = {
      {12, {"I2 R0", "I2 R1", "I3 R0", "I3 R1"}},
      {13, {"I1 R0", "I1 R1", "I1 R2", "I3 R0", "I3 R1"}},
      {14, {"R0", "R1"}},
      {15, {"R0 G0", "R1 G0", "R0 G1", "R1 G1", "R0 G2", "R1 G2"}},
      {16, {"R0 G0", "R1 G0", "R2 G0", "R0 G1", "R1 G1", "R2 G1"}},
      {19, {"I4", "I5"}},
      {20, {"I6", "I7"}},
      {21, {"I8 G0", "I8 G1", "I8 G2", "I8 I9"}},
      {22, {"I0 R0", "I0 R1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Two publications are enough for a line. With a single one table 19 reports kNoData, as the
    // next test shows.
    Publish(c.table, 2);
    TableChart chart;
    ASSERT_EQ(charts::ChartOfTable(c.table, false, chart), ChartState::kReady);
    EXPECT_EQ(chart.kind, ChartKind::kLine);
    // Publish fills ten series for whichever table it is given, so this count has to come from the
    // table's own definition and not from the data found.
    EXPECT_EQ(chart.count, static_cast<int>(c.names.size()));
    EXPECT_EQ(Texts(chart.labels, chart.count), c.names);
    EXPECT_EQ(chart.axisTitle, "unit " + std::to_string(c.table));
    EXPECT_EQ(chart.title, " Table " + std::to_string(c.table));
  }
}

TEST_F(TableChartTest, ThreePublicationsAreSlotsEightToTen) {
  Publish(19, 3);
  TableChart chart;
  ASSERT_EQ(charts::ChartOfTable(19, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.points, 3);
  EXPECT_EQ(Texts(chart.pointLabels, 3), (std::vector<std::string>{"1988", "1989", "1990"}));
  for (int s = 1; s <= 2; ++s) {
    // Point j is read from slot j + 7, so series 2 at point 3 is 200 + 10 = 210.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(chart.data[s][j], 100 * s + 7 + j) << s << "," << j;
  }
  // Slots 8 and 9 still hold the values of the first call, so the refusal has to follow
  // chartPointCount and not the contents of the slots.
  Publish(19, 1);
  EXPECT_EQ(charts::ChartOfTable(19, false, chart), ChartState::kNoData);
}

TEST_F(TableChartTest, SnapshotValuesLabelsAndTitles) {
  for (int t : {0, 4, 5, 10, 17}) {
    // The value names its origin: 45 is value 5 of table 4, and 106 is value 6 of table 10. Value
    // 1 is nonzero in each of these stores, which marks them as published.
    for (int i = 1; i <= 10; ++i) Snapshot(t)[i] = 10 * t + i;
  }
  // Four different years show which label a title picks up: table 0 uses label 0, table 5 label 1,
  // tables 10 and 11 label 2, and table 17 label 3.
  statistics::st.snapshotLabel[0] = "1996";
  statistics::st.snapshotLabel[1] = "1995";
  statistics::st.snapshotLabel[2] = "1994";
  statistics::st.snapshotLabel[3] = "1993";

  TableChart chart;
  ASSERT_EQ(charts::ChartOfTable(0, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.kind, ChartKind::kBar);
  EXPECT_EQ(chart.count, 9);
  // Within each good the groups come in the order 1, 3, 2, so the bars do not follow the numbering
  // of the names.
  EXPECT_EQ(Texts(chart.labels, 9),
            (std::vector<std::string>{"K1 G0", "K3 G0", "K2 G0", "K1 G1", "K3 G1", "K2 G1", "K1 G2",
                                      "K3 G2", "K2 G2"}));
  EXPECT_EQ(chart.title, " Table 0 1996");
  EXPECT_EQ(chart.axisTitle, "unit 0");

  ASSERT_EQ(charts::ChartOfTable(4, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.values[5], 45);
  // The store holds 46 here, so the 0 is put in by the chart code and is not merely an unset
  // value.
  EXPECT_EQ(chart.values[6], 0) << "table 4's sixth bar is always 0";
  EXPECT_EQ(chart.values[7], 47);

  ASSERT_EQ(charts::ChartOfTable(5, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.count, 8);
  // Label i belongs to group i - 1, as labels count from 1 and groups from 0.
  EXPECT_EQ(chart.labels[8], "K7");
  EXPECT_EQ(chart.title, " Table 5 1995");

  ASSERT_EQ(charts::ChartOfTable(10, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.kind, ChartKind::kBar);
  EXPECT_EQ(chart.count, 8);
  // The second argument asks for the pie. For table 10 it also narrows the chart from all eight
  // groups to the first five.
  ASSERT_EQ(charts::ChartOfTable(10, true, chart), ChartState::kReady);
  EXPECT_EQ(chart.kind, ChartKind::kPie);
  EXPECT_EQ(chart.count, 5);
  EXPECT_EQ(Texts(chart.labels, 5), (std::vector<std::string>{"K0", "K1", "K2", "K3", "K4"}));
  // The pie shares out the five rural groups only, and says so (heading 370), not the table.
  EXPECT_EQ(chart.title, "H370 1994");

  // Table 11 is a pie even though the argument is false, so the argument makes no difference to
  // the kind here.
  ASSERT_EQ(charts::ChartOfTable(11, false, chart), ChartState::kReady);
  EXPECT_EQ(chart.kind, ChartKind::kPie);
  EXPECT_EQ(chart.count, 3);
  EXPECT_EQ(chart.values[1], 106) << "values 6 to 8 of table 10's store";
  EXPECT_EQ(Texts(chart.labels, 3), (std::vector<std::string>{"K5", "K6", "K7"}));
  EXPECT_EQ(chart.title, " Table 11 1994");

  ASSERT_EQ(charts::ChartOfTable(17, false, chart), ChartState::kReady);
  EXPECT_EQ(Texts(chart.labels, 3), (std::vector<std::string>{"R0", "R1", "R2"}));
  EXPECT_EQ(chart.title, " Table 17 1993");
}

TEST_F(TableChartTest, WhatCannotBeDrawn) {
  TableChart chart;
  EXPECT_EQ(charts::ChartOfTable(8, false, chart), ChartState::kNoChart);
  EXPECT_EQ(charts::ChartOfTable(9, false, chart), ChartState::kNoChart);
  // Only value 1 of a snapshot tells whether it was published.
  Snapshot(3)[2] = 5;
  EXPECT_EQ(charts::ChartOfTable(3, false, chart), ChartState::kNoData);
  // The three shares of table 11 are all there, yet value 1 is still 0, so the store counts as
  // unpublished.
  Snapshot(10)[6] = Snapshot(10)[7] = Snapshot(10)[8] = 50;
  EXPECT_EQ(charts::ChartOfTable(11, false, chart), ChartState::kNoData)
      << "table 11 follows value 1 of table 10's store";
  // Now the store counts as published, but the three slices add up to 0 and a pie has no whole to
  // divide.
  Snapshot(10)[1] = 3;
  Snapshot(10)[6] = Snapshot(10)[7] = Snapshot(10)[8] = 0;
  EXPECT_EQ(charts::ChartOfTable(11, false, chart), ChartState::kNoShares);
  // The first five values are 3, -3, 0, 0 and 0. Their sum is 0 although two of them are not, and
  // that is enough to refuse the pie.
  Snapshot(10)[2] = -3;
  EXPECT_EQ(charts::ChartOfTable(10, true, chart), ChartState::kNoShares);
  EXPECT_EQ(charts::ChartOfTable(10, false, chart), ChartState::kReady) << "its bars can be drawn";
}

TEST_F(TableChartTest, TitlesAreCutAtFortyCharacters) {
  statistics::st.tableTitle[7] = "Incomes of the households, by";  // 29 characters
  statistics::st.snapshotLabel[1] = "group and region in the year 1996";
  Snapshot(7)[1] = 1;
  TableChart chart;
  ASSERT_EQ(charts::ChartOfTable(7, false, chart), ChartState::kReady);
  // 29 characters of title, one joining blank and the first 10 characters of the label make 40.
  // The last one kept is the blank after "and", so the cut does not trim.
  EXPECT_EQ(chart.title, "Incomes of the households, by group and ");
}

TEST_F(TableChartTest, APictureOfTheChartAreaOnlyWhenThereIsAChart) {
  // Starts as true so that the check for false proves that the call sets it even when there is no
  // chart.
  bool written = true;
  EXPECT_EQ(charts::WriteTableChartPng(21, false, "chart.png", written), ChartState::kNoData);
  EXPECT_FALSE(written);
  EXPECT_FALSE(platform::FileExists("chart.png"));
  EXPECT_TRUE(ChartAreaIsBlack()) << "nothing drawn";
  Publish(21, 5);
  EXPECT_EQ(charts::WriteTableChartPng(21, false, "chart.png", written), ChartState::kReady);
  EXPECT_TRUE(written);
  EXPECT_TRUE(platform::FileExists("chart.png"));
  EXPECT_EQ(platform::headless::PendingKeys(), 0);
  platform::RemoveFile("chart.png");
}

// ---- On the screen ----

TEST_F(TableChartTest, OnePublicationShowsTheEmptyAreaAndWaits) {
  Publish(14, 1);
  ASSERT_TRUE(Show(14)) << "it waits for a key";
  EXPECT_EQ(screen::st.lastStatusIndex, 24);
  EXPECT_TRUE(StatusLineHasInk());
  platform::headless::PushKeys("x");
  // The first call was abandoned while waiting. This one draws the empty area anew and returns
  // because the x answers it.
  EXPECT_FALSE(Show(14));
  EXPECT_EQ(platform::headless::PendingKeys(), 0);
  EXPECT_TRUE(ChartAreaIsBlack());
}

TEST_F(TableChartTest, UnpublishedSnapshotReturnsWithoutDrawingOrWaiting) {
  // Value 5 is set but value 1 stays 0, so the table still counts as unpublished.
  Snapshot(0)[5] = 7;
  platform::headless::PushKeys("x");
  // An unchanged count of presented frames shows that nothing reached the screen, not even
  // something that was wiped again before the return.
  const int frames = platform::headless::PresentCount();
  EXPECT_FALSE(Show(0));
  EXPECT_EQ(platform::headless::PendingKeys(), 1);
  EXPECT_EQ(platform::headless::PresentCount(), frames);
  EXPECT_TRUE(ChartAreaIsBlack());
}

TEST_F(TableChartTest, ALineChartWaitsForAKeyAndClearsTheArea) {
  Publish(16, 4);
  ASSERT_TRUE(Show(16));
  EXPECT_EQ(Pixel(5, screen::st.maxY / 2), 7) << "the grey chart background";
  EXPECT_EQ(screen::st.lastStatusIndex, 24);
  platform::headless::PushExtended(platform::kScanDown);
  EXPECT_FALSE(Show(16));
  EXPECT_EQ(platform::headless::PendingKeys(), 0) << "an extended key is one key";
  EXPECT_TRUE(ChartAreaIsBlack());
  EXPECT_EQ(screen::st.lastStatusIndex, 0) << "the cleared status line is drawn again next time";
}

TEST_F(TableChartTest, TableTenEscAfterTheBarsShowsNoPie) {
  for (int i = 1; i <= 8; ++i) Snapshot(10)[i] = i;
  // The hex escape ends at the x, which is no hex digit, so the string holds two keys: Esc and x.
  platform::headless::PushKeys("\x1bx");
  EXPECT_FALSE(Show(10));
  EXPECT_EQ(platform::headless::PendingKeys(), 1) << "Esc alone ends it";
  EXPECT_TRUE(ChartAreaIsBlack());
}

TEST_F(TableChartTest, TableTenAnotherKeyBringsThePieAndOneMoreKeyClearsIt) {
  for (int i = 1; i <= 8; ++i) Snapshot(10)[i] = i;
  const int cx = screen::st.maxX / 2;
  const int cy = 2 * screen::st.maxY / 3;
  platform::headless::PushKeys("a");
  ASSERT_TRUE(Show(10)) << "the pie waits";
  // The pie shares out the values 1 to 5, so slice 1 gets 1/15 of the circle, or 24 degrees,
  // starting at east and turning upwards. A point 3 rows above the centre line lies well inside
  // it.
  EXPECT_EQ(Pixel(cx + screen::st.maxX / 16, cy - 3), 1) << "slice 1, solid blue, above east";
  // The chart starts over with its bars, so the a is needed again to reach the pie before the b
  // can clear it.
  platform::headless::PushKeys("ab");
  EXPECT_FALSE(Show(10));
  EXPECT_EQ(platform::headless::PendingKeys(), 0);
  EXPECT_TRUE(ChartAreaIsBlack());
}

// Repeats the box tests on each adapter. The inherited SetUp has already opened VGA mode, so each
// test closes it and opens the mode of its parameter, which also zeroes the help and status
// indices again.
class ChartBoxTest : public TableChartTest,
                     public ::testing::WithParamInterface<shelltest::Mode> {};

TEST_P(ChartBoxTest, NoChartBoxOfTablesEightAndNine) {
  platform::CloseGraph();
  Open(GetParam());
  const bool egaVga = screen::IsEgaVga();
  const int x = screen::st.maxX / 2;
  const int y = 2 * screen::st.maxY / 3 - screen::st.maxY / 15;
  ASSERT_TRUE(Show(9));
  // The sample lies two pixels inside the box's corner. Colour 4 does not exist in the CGA
  // palette, so colour 1 is expected there.
  EXPECT_EQ(Pixel(x + 2, y + 2), egaVga ? 4 : 1) << "the box";
  EXPECT_EQ(screen::st.lastHelpIndex, 43);
  EXPECT_EQ(screen::st.lastStatusIndex, 24);
  platform::headless::PushKeys("q");
  // Unlike the box of a pie without shares, which is wiped after the key, this one is left on the
  // screen.
  EXPECT_FALSE(Show(8));
  EXPECT_EQ(platform::headless::PendingKeys(), 0);
  EXPECT_EQ(Pixel(x + 2, y + 2), egaVga ? 4 : 1) << "the box stays";
}

TEST_P(ChartBoxTest, PieWithoutSharesShowsItsBoxAndClearsTheArea) {
  platform::CloseGraph();
  Open(GetParam());
  Snapshot(10)[1] = 12;  // table 10 was published; its groups 5 to 7 are all 0
  const int x = screen::st.maxX / 2;
  const int y = 2 * screen::st.maxY / 3 - screen::st.maxY / 15;
  ASSERT_TRUE(Show(11));
  EXPECT_EQ(Pixel(x + 2, y + 2), screen::IsEgaVga() ? 4 : 1);
  EXPECT_EQ(screen::st.lastHelpIndex, 79);
  platform::headless::PushKeys("q");
  EXPECT_FALSE(Show(11));
  EXPECT_TRUE(ChartAreaIsBlack());
}

INSTANTIATE_TEST_SUITE_P(Adapters, ChartBoxTest,
                         ::testing::Values(shelltest::kVgaMode, shelltest::kEgaMode,
                                           shelltest::kCgaMode),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
