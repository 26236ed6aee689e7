/*
 * Checks how the two decision grids are tied to the model's state: which cell sets which value,
 * how grids are written into a slice and read back, and when a grid is complete. Grid rows count
 * from 1, while the values behind them are found by a flat index into the slice or by name, so the
 * tests compare these routes with each other. The stock remainder is tested last, since it depends
 * on SetStockAvailable having first put the total stock into the current slice.
 */
#include "dynamics/decisions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/state.h"

namespace dynamics {
namespace {

class DecisionsTest : public ::testing::Test {
 protected:
  void SetUp() override { model::Reset(); }
  void TearDown() override { model::Reset(); }
};

TEST_F(DecisionsTest, EveryCellNamesTheValueItSets) {
  std::set<std::string> names;
  for (const DecisionCell& cell : decisionCells) {
    EXPECT_TRUE(names.insert(cell.column).second) << cell.column;
    // Addresses are compared, so both lookups must return the entry of decisionCells itself and
    // not an equal copy.
    EXPECT_EQ(&DecisionCellOf(cell.grid, cell.row), &cell);
    EXPECT_EQ(FindDecisionCell(cell.column), &cell);
    // A negative stateIndex marks a cell with no single state value behind it, so there is no name
    // to compare.
    if (cell.stateIndex >= 0) {
      EXPECT_EQ(StateValueName(cell.stateIndex), cell.column);
    }
  }
  EXPECT_EQ(FindDecisionCell("inputAllocation[0]"), nullptr);
  EXPECT_THROW(DecisionCellOf(1, 9), platform::RuntimeError);
}

TEST_F(DecisionsTest, StateValuesAreNamedInStorageOrder) {
  const struct {
    int index;
    const char* name;
  } cases[] = {
      {0, "externalBalance"},
      {18, "inputWorldPrice"},
      {19, "exportQty[0]"},
      {46, "cropArea[0][0]"},
      {46 + 8 + 1, "cropArea[1][1]"},
      {286 + 6 * 9 + 1, "marketPrice[0][1]"},
      {376 + 6 * 8 + 3, "population[3]"},
      {466, "officialSalesQty[2]"},
  };
  for (const auto& c : cases) EXPECT_EQ(StateValueName(c.index), c.name) << c.index;
  // The name's place agrees with the slice's own layout.
  model::st.state[0].marketPrice[0][1] = 42;
  // Writing through the field and reading through the flat index 341 ties the names to the real
  // memory layout. Adding or moving a field in the slice breaks this.
  EXPECT_EQ(model::Reals(model::st.state[0])[286 + 6 * 9 + 1], 42);
  EXPECT_THROW(StateValueName(467), platform::RuntimeError);
}

TEST_F(DecisionsTest, GridsGoIntoSlotZeroAndComeBackAsTheStatusQuo) {
  GridValues first{}, second{};
  // The tens digit tells the grid and the units digit the row, so 24 can only be row 4 of the
  // second grid.
  for (int row = 1; row <= 9; ++row) {
    first[row] = 10 + row;
    second[row] = 20 + row;
  }
  ApplyFirstStageDecisions(first);
  ApplySecondStageDecisions(second);
  const model::Slice& now = model::st.state[0];
  EXPECT_EQ(now.inputAllocation[1], 11);
  EXPECT_EQ(now.inputAllocation[3], 13);
  EXPECT_EQ(now.officialBuyingPrice[0], 14);
  // No row sets this price, so it keeps the 0 from the reset while rows 4 and 5 go to its
  // neighbours.
  EXPECT_EQ(now.officialBuyingPrice[1], 0);
  EXPECT_EQ(now.officialBuyingPrice[2], 15);
  EXPECT_EQ(now.inputPrice, 16);
  EXPECT_EQ(now.importQty[0], 17);
  EXPECT_EQ(now.transferLevel, 21);
  EXPECT_EQ(now.officialSalesQty[2], 24);
  EXPECT_EQ(now.officialSellingPrice[0][0], 25);
  EXPECT_EQ(now.officialSellingPrice[0][2], 27);
  EXPECT_EQ(now.exportQty[0], 28);
  EXPECT_EQ(now.stockRelease[0], 29);

  model::ShiftLags();
  // Changed after the shift, so that reading slot -1 must still give the old 16 while slot 0 gives
  // 99.
  model::st.state[0].inputPrice = 99;
  const GridValues back = DecisionsInState(1, -1);
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(back[row], first[row]) << row;
  // Row 8 does not return the 18 that was entered: it is the sum of rows 1 to 3, which is 36.
  EXPECT_EQ(back[8], 11 + 12 + 13);
  EXPECT_EQ(DecisionsInState(1, 0)[6], 99);
  EXPECT_EQ(DecisionsInState(2, -1)[9], 29);
}

TEST_F(DecisionsTest, RunsNeedRowsOneToSix) {
  GridValues v{};
  v.Fill(1);
  EXPECT_EQ(FirstMissingRow(v), 0);
  v[7] = v[8] = 0;
  EXPECT_EQ(FirstMissingRow(v), 0);
  v[6] = 0;
  EXPECT_EQ(FirstMissingRow(v), 6);
  // Rows 2 and 6 are both empty now, and the lowest one is reported.
  v[2] = 0;
  EXPECT_EQ(FirstMissingRow(v), 2);
}

TEST_F(DecisionsTest, StockRemainderRefusesRowsThatOverdrawTheStock) {
  model::st.state[0].officialStock[0][0] = 300.4;
  model::st.state[0].officialStock[0][1] = 400;
  model::st.state[0].officialStock[0][2] = 300;
  SetStockAvailable();
  EXPECT_DOUBLE_EQ(model::st.state[0].stockRelease[0], 1000.4);
  const struct {
    double q0, q1, q2, exported;
    int refused;
    double remainder;
  } cases[] = {
      {100, 200, 300, 50, 0, 350},    // whole part of the stock less the allocations
      {100, 200, 300, 400, 0, 0},     // exactly used up
      {100, 950, 300, 50, 1, 550},    // region 1 overdraws: refused, the rest stands
      {1200, 200, 300, 600, 2, 500},  // the first row and the export are refused
      {100.4, 0, 0, 0, 0, 900},       // shown rounded, as the grid cell does
  };
  for (const auto& c : cases) {
    GridValues v{};
    v.Fill(1);
    // Rows 2 to 4 are the allocations and row 8 the export, and they draw on the stock of 1000 in
    // that order. In the fourth case 1200 is refused, 200 and 300 leave 500, and the export of 600
    // no longer fits, which makes two refusals.
    v[2] = c.q0, v[3] = c.q1, v[4] = c.q2, v[8] = c.exported;
    EXPECT_EQ(SettleStockRemainder(v), c.refused) << c.q0 << " " << c.q1;
    EXPECT_EQ(v[9], c.remainder) << c.q0 << " " << c.q1;
  }
  // Fitted to the stock: an overdrawn row is lowered to what is left, and each is reported.
  GridValues v{};
  v.Fill(1);
  v[2] = 1200, v[3] = 200, v[4] = 300, v[8] = 600;
  std::vector<StockOverdraw> overdrawn;
  // The lowered first row uses up the whole 1000, so the three later rows are overdrawn as well
  // and all four are counted.
  EXPECT_EQ(SettleStockRemainder(v, true, &overdrawn), 4);
  EXPECT_EQ(v[2], 1000);
  EXPECT_EQ(v[3], 0) << "nothing left after the first row";
  EXPECT_EQ(v[9], 0);
  ASSERT_EQ(overdrawn.size(), 4u);
  EXPECT_EQ(overdrawn[0].row, 2);
  EXPECT_EQ(overdrawn[0].asked, 1200);
  EXPECT_EQ(overdrawn[0].left, 1000);
  EXPECT_EQ(overdrawn[1].row, 3);
  EXPECT_EQ(overdrawn[3].row, 8);
  EXPECT_EQ(overdrawn[3].left, 0);
}

}  // namespace
}  // namespace dynamics
