/*
 * Checks how the model state is laid out, aged, copied and reset. The tests write the global
 * model::st through the flat array of doubles that Reals gives, or through named fields, and read
 * it back the other way. Because that state is shared, the tests that change it call Reset first.
 */
#include <gtest/gtest.h>

#include "model/cells.h"
#include "model/state.h"
#include "platform/runtime_error.h"
#include "tests/support/game_files.h"

namespace {

TEST(LaggedState, ShiftLagsAgesEveryElementByOneYear) {
  model::Reset();
  for (int l = -4; l <= 0; ++l) {
    double* reals = model::Reals(model::st.state[l]);
    // Each value tells its slot and element: slot -4 holds 1000 + i, slot 0 holds 5000 + i.
    for (int i = 0; i < model::kRealsPerSlice; ++i) reals[i] = 1000.0 * (l + 5) + i;
  }
  model::ShiftLags();
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    EXPECT_EQ(model::Reals(model::st.state[0])[i], 5000.0 + i);
    // Slot 0 is copied, not moved: after a shift it and slot -1 hold the same values until the new
    // year is computed.
    EXPECT_EQ(model::Reals(model::st.state[-1])[i], 5000.0 + i);
    EXPECT_EQ(model::Reals(model::st.state[-2])[i], 4000.0 + i);
    EXPECT_EQ(model::Reals(model::st.state[-4])[i], 2000.0 + i) << "slot -4 takes what -3 held";
  }
  model::ShiftLags();
  EXPECT_EQ(model::st.state[-2].marketPrice[2][2], model::st.state[0].marketPrice[2][2]);
  // After two shifts slot -3 holds what -1 held at first, the 4000s. The element lies 6 * 8 + 7 =
  // 55 doubles into the block that starts at landArea.
  EXPECT_EQ(model::st.state[-3].population[7], 4000.0 + model::kBlockStart[4] + 6 * 8 + 7);
}

TEST(LaggedState, ShiftLeavesTheUnlaggedValues) {
  model::Reset();
  model::st.currentYear = 2010;
  model::st.statusMessageNo = 4;
  model::ShiftLags();
  EXPECT_EQ(model::st.currentYear, 2010);
  EXPECT_EQ(model::st.statusMessageNo, 4);
}

TEST(LaggedState, BlocksLieInStorageOrder) {
  model::Slice s{};
  const double* base = model::Reals(s);
  // Pointer differences count doubles, so these are indexes into the flat array; moving a field in
  // Slice changes them.
  EXPECT_EQ(&s.inputWorldPrice - base, 18);
  EXPECT_EQ(&s.exportQty[0] - base, model::kBlockStart[1]);
  EXPECT_EQ(&s.cropArea[0][0] - base, model::kBlockStart[2]);
  EXPECT_EQ(&s.cropArea[1][0] - base, model::kBlockStart[2] + 8)
      << "the good index is the slow one";
  EXPECT_EQ(&s.consumerPrice[0][0] - base, model::kBlockStart[3]);
  EXPECT_EQ(&s.landArea[0] - base, model::kBlockStart[4]);
  EXPECT_EQ(&s.officialSalesQty[2] - base, 466);
}

TEST(LaggedState, RegionOfGroup) {
  const int expected[8] = {0, 0, 1, 1, 1, 2, 2, 2};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(model::RegionOfGroup(k), expected[k]) << k;
  for (int g = 0; g < 3; ++g) {
    // The entry after a region's own is its exclusive end, which is why the table has an entry for
    // region 3. Region 1 covers groups 2 to 4.
    for (int k = model::kFirstGroupOfRegion[g]; k < model::kFirstGroupOfRegion[g + 1]; ++k) {
      EXPECT_EQ(expected[k], g) << k;
    }
  }
  EXPECT_EQ(model::kFirstGroupOfRegion[0], 0);
  EXPECT_EQ(model::kFirstGroupOfRegion[3], 8);
}

TEST(LaggedState, BadIndexesAreRangeErrors) {
  const auto code = [](auto f) { return testing_support::ErrorCodeOf(f); };
  // Slots run from -4 to 0, so 1 and -5 are the nearest bad indexes on either side.
  EXPECT_EQ(code([] { return model::st.state[1].exchangeRate; }), platform::kRangeCheckError);
  EXPECT_EQ(code([] { return model::st.state[-5].exchangeRate; }), platform::kRangeCheckError);
  EXPECT_EQ(code([] { return model::st.state[0].population[8]; }), platform::kRangeCheckError);
  EXPECT_EQ(code([] { return model::st.state[0].marketPrice[3][0]; }), platform::kRangeCheckError);
  EXPECT_EQ(code([] { return model::RegionOfGroup(-1); }), platform::kRangeCheckError);
}

// A batch worker puts the state after start-up back from a copy: the copy must hold the grid
// cells themselves, not share them, and a reset must leave no grids behind.
TEST(ModelState, ACopyHoldsTheCellsWholeAndResetReleasesTheGrids) {
  const auto cellError = [] {
    return testing_support::ErrorCodeOf([] { model::GridCell(1, 1, 1, 1); });
  };
  model::Reset();
  EXPECT_EQ(cellError(), platform::kRangeCheckError) << "no grids before a run starts";
  model::st.gridText.emplace();
  model::GridCell(1, 2, model::kCurrentColumn, 3) = "12.5";
  model::st.state[-4].migrants[7] = 3.0;
  model::st.yearLabels[10] = "1990";
  const model::State saved = model::st;
  // The live values are changed after the copy; if the copy shared its cells, "99" would survive
  // the assignment back.
  model::GridCell(1, 2, model::kCurrentColumn, 3) = "99";
  model::st.state[-4].migrants[7] = 0.0;
  model::st.yearLabels[10] = "";
  model::st = saved;
  EXPECT_EQ(model::GridCell(1, 2, model::kCurrentColumn, 3).view(), "12.5");
  EXPECT_EQ(model::st.state[-4].migrants[7], 3.0);
  EXPECT_EQ(model::st.yearLabels[10].view(), "1990");

  model::Reset();
  EXPECT_EQ(cellError(), platform::kRangeCheckError) << "the grids released";
  EXPECT_EQ(model::st.state[-4].migrants[7], 0.0);
  EXPECT_EQ(model::st.blockYear, 1) << "the information period starts in its first year";
}

}  // namespace
