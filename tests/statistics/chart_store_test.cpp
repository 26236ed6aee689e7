/*
 * Checks the stores behind the charts and the reader of the table headings. Publishing a table
 * copies true model values into its store: stores 0..8 hold series of ten positions that move left
 * with each publication, and stores 9..19 hold one snapshot each. The lag of a table's group
 * selects both the state slot that is read and the year of the label. The heading tests write
 * small files and check cutting, counts and error codes, and the last test covers copying and
 * releasing the allocated blocks.
 */
#include "statistics/chart_store.h"

#include <gtest/gtest.h>

#include <string>

#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "publication_fixture.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "tests/support/game_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using tablestest::PublicationTest;

// ---- Chart stores ----

TEST(ChartStoreNumbering, TablesMapToTheirStores) {
  // Indexed by store, with the table number as value. The order is not regular (table 19 is store
  // 6, table 17 is store 19), so both directions are checked. Of the 23 tables, 8, 9 and 11 have
  // no store and give -1.
  const int tableOfStore[20] = {16, 13, 22, 12, 14, 15, 19, 20, 21, 0,
                                1,  2,  3,  4,  5,  6,  7,  10, 18, 17};
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(statistics::TableOfChartStore(k), tableOfStore[k]);
    EXPECT_EQ(statistics::ChartStoreOfTable(tableOfStore[k]), k);
  }
  for (const int t : {8, 9, 11}) EXPECT_EQ(statistics::ChartStoreOfTable(t), -1);
}

TEST_F(PublicationTest, ThreePublicationsFillTheLastThreePositions) {
  // Lag 0 makes the publication read slot 0 and use the shown year unchanged.
  dynamics::st.coefficients.groupLag[8] = 0;  // table 19
  for (int year = 2001; year <= 2003; ++year) {
    model::st.yearLabelShown = std::to_string(year);
    // Opposite signs tell the two series apart: budgetBalance goes to series 1 and governmentCash
    // to series 2.
    model::st.state[0].budgetBalance = year;
    model::st.state[0].governmentCash = -year;
    statistics::UpdateChartStore(19);
  }
  const statistics::SeriesStore& store = statistics::st.chartData->series[6];
  const auto& labels = (*statistics::st.seriesLabels)[6];
  EXPECT_EQ(statistics::st.chartPointCount[19], 3);
  // New points enter at position 10 and push the older ones left, so after three publications
  // positions 1..7 still have the empty value 0 and a label of one blank.
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(store[1][j], 0.0);
    EXPECT_EQ(labels[j], " ");
  }
  // Position 8 holds the oldest of the three years, 1993 + 8 = 2001, and position 10 the newest,
  // 2003.
  for (int j = 8; j <= 10; ++j) {
    EXPECT_EQ(store[1][j], 1993 + j);
    EXPECT_EQ(store[2][j], -(1993 + j));
    EXPECT_EQ(labels[j], std::to_string(1993 + j));
  }
  for (int s = 3; s <= 10; ++s) EXPECT_EQ(store[s][10], 0.0);
}

TEST_F(PublicationTest, TwelfthPublicationKeepsTheLastTen) {
  dynamics::st.coefficients.groupLag[12] =
      1;  // table 13: the label and the values are those of slot -1
  // Twelve rounds are two more than the store holds, so the points of rounds 1 and 2 drop out at
  // the left and the count stops at 10.
  for (int i = 1; i <= 12; ++i) {
    model::st.yearLabelShown = std::to_string(2000 + i);
    model::st.state[-1].officialUnsold[0][0] = i;
    model::st.state[-1].officialUnsold[0][1] = 10 * i;
    model::st.state[-1].officialUnsold[0][2] = 100 * i;
    model::st.state[-1].officialSalesValue[0][0] = 6 * i;
    model::st.state[-1].officialSellingPrice[0][0] = 2;  // price 0 elsewhere: quotient 0
    model::st.state[-1].officialSalesValue[0][1] = 7;
    statistics::UpdateChartStore(13);
  }
  const statistics::SeriesStore& store = statistics::st.chartData->series[1];
  const auto& labels = (*statistics::st.seriesLabels)[1];
  EXPECT_EQ(statistics::st.chartPointCount[13], 10);
  // Round 3 shows the year 2003, and lag 1 makes the label 2002. The last round gives 2012 - 1 =
  // 2011.
  EXPECT_EQ(labels[1], "2002") << "position 1 holds the third publication";
  EXPECT_EQ(labels[10], "2011");
  // Sales value over price in round 3: 6 * 3 / 2 = 9. Series 2 has the value 7 but no price, and
  // its quotient is stored as 0 where a plain division would give infinity.
  EXPECT_EQ(store[1][1], 9.0);
  EXPECT_EQ(store[2][10], 0.0);
  // Unsold goods are split into the first region and the sum of the other two: 3 in round 3, and
  // 10 * 12 + 100 * 12 = 1320 in round 12.
  EXPECT_EQ(store[4][1], 3.0);
  EXPECT_EQ(store[5][10], 1320.0);
}

TEST_F(PublicationTest, SeriesFourOfTheCottonStoreStaysZero) {
  dynamics::st.coefficients.groupLag[11] = 0;
  model::st.state[0].officialPurchasesByRegion[2][0] = 3;
  model::st.state[0].officialPurchasesByRegion[2][1] = 4;
  // Published twice with the same state, so both positions 9 and 10 hold the sum 3 + 4 = 7 and
  // series 4 can be checked in each.
  statistics::UpdateChartStore(22);
  statistics::UpdateChartStore(22);
  const statistics::SeriesStore& store = statistics::st.chartData->series[2];
  EXPECT_EQ(store[3][10], 7.0);
  EXPECT_EQ(store[3][9], 7.0);
  EXPECT_EQ(store[4][9], 0.0);
  EXPECT_EQ(store[4][10], 0.0);
}

TEST_F(PublicationTest, SnapshotsHoldTrueValuesAndTheFamilyLabel) {
  // With lag 2 the values come from slot -2, and the label is the shown year 1990 less 2.
  dynamics::st.coefficients.groupLag[0] = 2;
  auto& s = model::st.state[-2];
  for (int m = 0; m < 3; ++m) {
    for (int k = 1; k <= 3; ++k) {
      s.soldOfficially[m][k] = 10 * m + k;
      s.soldToMarket[m][k] = 0.5;
    }
  }
  statistics::UpdateChartStore(3);
  const statistics::SnapshotStore& store = statistics::st.chartData->snapshot[12];
  // Each value is the sum of both sales, 10 * m + k + 0.5. Within a group of three the order of k
  // is 1, 3, 2, so m = 1 gives 11.5, 13.5, 12.5.
  const double expected[9] = {1.5, 3.5, 2.5, 11.5, 13.5, 12.5, 21.5, 23.5, 22.5};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(store[i], expected[i - 1]) << i;
  EXPECT_EQ(store[10], 0.0);
  EXPECT_EQ(statistics::st.snapshotLabel[0], "1988");
  // The four snapshot labels belong to families of tables, each with its own lag; publishing table
  // 3 must not touch the others.
  EXPECT_EQ(statistics::st.snapshotLabel[1], " ");

  // Table 17: population-weighted shortfalls of the three pairs, in percent; a pair without
  // people stores 0.
  dynamics::st.coefficients.groupLag[3] = 0;
  auto& now = model::st.state[0];
  // Groups 1 and 0 form the first pair: (3 * 0.2 + 1 * 0.6) / 4 = 0.3, stored as 30 percent. An
  // unweighted mean would give 40.
  now.population[1] = 3;
  now.population[0] = 1;
  now.nutritionShortfallA[1] = 0.2;
  now.nutritionShortfallA[0] = 0.6;
  now.nutritionShortfallA[6] = 0.9;  // groups 6 and 7 have no people
  statistics::UpdateChartStore(17);
  const statistics::SnapshotStore& nutrition = statistics::st.chartData->snapshot[19];
  EXPECT_DOUBLE_EQ(nutrition[1], 30.0);
  EXPECT_EQ(nutrition[2], 0.0);
  EXPECT_EQ(nutrition[3], 0.0);
  EXPECT_EQ(statistics::st.snapshotLabel[3], "1990");
}

TEST_F(PublicationTest, PublishingFillsTheStoresOfTheTablesOnOnly) {
  model::st.state[0].population[0] = 55;
  model::st.state[0].inputAllocation[1] = 9;
  MakeAvailable(7);  // tables 10, 11
  MakeAvailable(8);  // tables 8, 9: no chart store
  statistics::PublishTables(1);
  EXPECT_EQ(statistics::st.chartData->snapshot[17][1], 55.0) << "true value, without the draw";
  EXPECT_EQ(statistics::st.snapshotLabel[2], "1990");
  // The first nine stores belong to tables that were not made available, so their point counts
  // must stay 0.
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(statistics::st.chartPointCount[statistics::TableOfChartStore(k)], 0);
}

TEST_F(PublicationTest, ResetEmptiesEveryStore) {
  MakeAllAvailable();
  // Gives all five year slots nonzero values from 1 to 5, so that the publications have something
  // to store whichever of these slots a lag selects.
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::st.state[l]);
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 1.0 + i % 5;
  }
  statistics::PublishTables(0);
  statistics::PublishTables(1);
  statistics::ResetChartStore();
  // Series and positions count from 1, while stores count from 0. Stores 0..8 are series with a
  // label for each position; stores 9..19 are snapshots.
  for (int k = 0; k < 9; ++k) {
    for (int s = 1; s <= 10; ++s) {
      for (int j = 1; j <= 10; ++j) EXPECT_EQ(statistics::st.chartData->series[k][s][j], 0.0);
    }
    for (int j = 1; j <= 10; ++j) EXPECT_EQ((*statistics::st.seriesLabels)[k][j], " ");
  }
  for (int k = 9; k < 20; ++k) {
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(statistics::st.chartData->snapshot[k][j], 0.0);
  }
  for (int f = 0; f < 4; ++f) EXPECT_EQ(statistics::st.snapshotLabel[f], " ");
  // The point counts are indexed by table number, not by store, hence 23 entries.
  for (int t = 0; t < 23; ++t) EXPECT_EQ(statistics::st.chartPointCount[t], 0);
}

// ---- tabheads.txt ----

class TableHeadsTest : public ::testing::Test {
 protected:
  // The table texts are a block that has to be allocated before headings can be read into it;
  // Reset comes first because it releases that block.
  void SetUp() override {
    statistics::Reset();
    statistics::AllocateTableText();
  }
  std::string Path() const { return directory_.File("tabheads.txt"); }
  // `first` as the block of table 0, then tables 1..22 with no heading lines.
  void Write(const std::string& first) {
    // A table's block is a line with the count and the title, a line with the unit, and then as
    // many heading lines as the count says. The reader expects 23 such blocks.
    std::string text = first;
    for (int t = 1; t < 23; ++t) text += "0 Table " + std::to_string(t) + "\r\nunit\r\n";
    platform::WriteTextFile(Path(), text);
  }
  // Returns 0 when the file is read without an error.
  int ErrorOfReading() {
    return testing_support::ErrorCodeOf([&] { statistics::ReadTableHeadsFrom(Path()); });
  }
  testing_support::ScratchDir directory_;
};

TEST_F(TableHeadsTest, ReadsCountTitleUnitAndLinesWithTheirCapacities) {
  const std::string longLine(95, 'x');
  Write(
      "3 Crops and more words than thirty characters\r\n"
      "a unit line that is longer than thirty characters\r\n"
      "  Year  first\r\n" +
      longLine + "\r\n\r\n");
  ASSERT_EQ(ErrorOfReading(), 0);
  EXPECT_EQ(statistics::st.tableHeadCount[0], 3);
  // The title starts right after the count, so its leading blank is kept and uses one of the 30
  // characters. The unit is cut at 30 too, and heading lines at 80.
  EXPECT_EQ(statistics::st.tableTitle[0], " Crops and more words than thi");
  EXPECT_EQ(statistics::st.tableUnit[0], "a unit line that is longer tha");
  EXPECT_EQ((*statistics::st.tableHeads)[0][1], "  Year  first");
  EXPECT_EQ((*statistics::st.tableHeads)[0][2], longLine.substr(0, 80));
  // An empty line still counts as a heading line. If it were skipped, the reader would take the
  // next table's count as the third heading.
  EXPECT_EQ((*statistics::st.tableHeads)[0][3], "");
  // The last table is still read correctly, so the cut ends of the long lines were passed over and
  // did not shift the later blocks.
  EXPECT_EQ(statistics::st.tableTitle[22], " Table 22");
  EXPECT_EQ(statistics::st.tableHeadCount[22], 0);
}

TEST_F(TableHeadsTest, BadFilesEndWithTheirRuntimeErrors) {
  // Must come before the first Write, which creates the file at this path.
  EXPECT_EQ(ErrorOfReading(), 2) << "missing file";
  Write("x Title\r\nunit\r\n");
  EXPECT_EQ(ErrorOfReading(), 106);
  std::string twelve = "12 Title\r\nunit\r\n";
  // All twelve lines are really there, so the error comes from the count and not from a file that
  // is too short.
  for (int k = 1; k <= 12; ++k) twelve += "line\r\n";
  Write(twelve);
  EXPECT_EQ(ErrorOfReading(), 201);
  platform::WriteTextFile(Path(), "0 Only one table\r\nunit\r\n");
  EXPECT_EQ(ErrorOfReading(), 106) << "the file ends before table 22";
}

// A count beyond the 11 heading lines a table has room for (or below 0) is refused at the
// count, naming the file, before any line is read into the table.
TEST_F(TableHeadsTest, ACountOutOfRangeNamesTheFile) {
  // 12 is the first count above the room for 11 lines, -1 the first below 0, and 32767 the largest
  // signed 16-bit value.
  for (const char* count : {"12", "-1", "32767"}) {
    std::string text = std::string(count) + " Title\r\nunit\r\n";
    for (int k = 1; k <= 12; ++k) text += "line\r\n";
    Write(text);
    // A marker value: it survives if the count is refused before it is stored.
    statistics::st.tableHeadCount[0] = 5;
    try {
      statistics::ReadTableHeadsFrom(Path());
      ADD_FAILURE() << count << " was taken";
    } catch (const platform::RuntimeError& error) {
      EXPECT_EQ(error.code, platform::kRangeCheckError) << count;
      EXPECT_EQ(error.place, Path()) << count;
    }
    EXPECT_EQ(statistics::st.tableHeadCount[0], 5) << count;
  }
}

// The table texts and the chart stores are blocks of the state: a copy holds them whole, and
// a reset releases them (a write then is a range error until they are allocated again).
TEST(StatisticsState, ACopyHoldsTheBlocksWholeAndResetReleasesThem) {
  statistics::Reset();
  statistics::AllocateTableText();
  statistics::AllocateChartStore();
  statistics::ClearTableLines();
  statistics::ResetChartStore();
  (*statistics::st.tableLines)[3][2] = "  1990    12.5";
  statistics::st.chartData->series[0][1][10] = 7.5;
  (*statistics::st.seriesLabels)[0][10] = "1990";
  // The state is copied by value. The originals are then cleared, so a copy that shared its blocks
  // with them would be empty when it is put back.
  const statistics::State saved = statistics::st;
  statistics::ClearTableLines();
  statistics::ResetChartStore();
  statistics::st = saved;
  EXPECT_EQ((*statistics::st.tableLines)[3][2].view(), "  1990    12.5");
  EXPECT_EQ(statistics::st.chartData->series[0][1][10], 7.5);
  EXPECT_EQ((*statistics::st.seriesLabels)[0][10].view(), "1990");

  // After the release the two clearing calls have no block to write to and must raise a range
  // check error.
  statistics::Reset();
  EXPECT_FALSE(statistics::st.tableHeads.has_value());
  EXPECT_EQ(testing_support::ErrorCodeOf([] { statistics::ClearTableLines(); }),
            platform::kRangeCheckError);
  EXPECT_EQ(testing_support::ErrorCodeOf([] { statistics::ResetChartStore(); }),
            platform::kRangeCheckError);
  EXPECT_EQ(statistics::st.lastRowLine, 1);
}

}  // namespace
