/*
 * Moves player decisions between numbered grid rows and the flat run of doubles in a state slice,
 * and turns positions in that run into readable names. One table pairs rows with positions, and
 * both the reading and the writing side loop over it, so a new decision needs only a new entry
 * there. For the second grid the order matters: the available stock is set first, then the
 * remainder is settled from it, and only then are the decisions applied, because applying
 * overwrites the stock figure with the remainder.
 */
#include "dynamics/decisions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/state.h"
#include "platform/runtime_error.h"

namespace dynamics {

namespace {

using model::Slice;

// Turns a byte offset into an index among the doubles of a slice, which holds only while the slice
// is laid out as consecutive doubles. As the seventh scalar, inputPrice gets 6; `element` then
// steps through an array, row by row when it has two dimensions.
constexpr int Real(size_t memberOffset, int element = 0) {
  return static_cast<int>(memberOffset / sizeof(double)) + element;
}

}  // namespace

// The entry count must match kDecisionCellCount: a missing entry would leave a zeroed cell whose
// null column breaks the name search. A stateIndex of -1 keeps a row out of both reading and
// writing.
const DecisionCell decisionCells[kDecisionCellCount] = {
    {1, 1, "inputAllocation[1]", Real(offsetof(Slice, inputAllocation), 1), DecisionKind::kTyped, 5,
     0},
    {1, 2, "inputAllocation[2]", Real(offsetof(Slice, inputAllocation), 2), DecisionKind::kTyped, 5,
     0},
    {1, 3, "inputAllocation[3]", Real(offsetof(Slice, inputAllocation), 3), DecisionKind::kTyped, 5,
     0},
    {1, 4, "officialBuyingPrice[0]", Real(offsetof(Slice, officialBuyingPrice), 0),
     DecisionKind::kTyped, 5, 2},
    {1, 5, "officialBuyingPrice[2]", Real(offsetof(Slice, officialBuyingPrice), 2),
     DecisionKind::kTyped, 5, 2},
    {1, 6, "inputPrice", Real(offsetof(Slice, inputPrice)), DecisionKind::kTyped, 5, 2},
    {1, 7, "importQty[0]", Real(offsetof(Slice, importQty), 0), DecisionKind::kTyped, 5, 0},
    {1, 8, "inputAllocationTotal", -1, DecisionKind::kTotal, 5, 0},
    {2, 1, "transferLevel", Real(offsetof(Slice, transferLevel)), DecisionKind::kTyped, 5, 1},
    {2, 2, "officialSalesQty[0]", Real(offsetof(Slice, officialSalesQty), 0), DecisionKind::kTyped,
     5, 0},
    {2, 3, "officialSalesQty[1]", Real(offsetof(Slice, officialSalesQty), 1), DecisionKind::kTyped,
     5, 0},
    {2, 4, "officialSalesQty[2]", Real(offsetof(Slice, officialSalesQty), 2), DecisionKind::kTyped,
     5, 0},
    {2, 5, "officialSellingPrice[0][0]", Real(offsetof(Slice, officialSellingPrice), 0),
     DecisionKind::kTyped, 5, 2},
    {2, 6, "officialSellingPrice[0][1]", Real(offsetof(Slice, officialSellingPrice), 1),
     DecisionKind::kTyped, 5, 2},
    {2, 7, "officialSellingPrice[0][2]", Real(offsetof(Slice, officialSellingPrice), 2),
     DecisionKind::kTyped, 5, 2},
    {2, 8, "exportQty[0]", Real(offsetof(Slice, exportQty), 0), DecisionKind::kTyped, 5, 0},
    {2, 9, "stockRelease[0]", Real(offsetof(Slice, stockRelease), 0), DecisionKind::kRemainder, 5,
     0},
};

const DecisionCell& DecisionCellOf(int grid, int row) {
  for (const DecisionCell& cell : decisionCells) {
    if (cell.grid == grid && cell.row == row) return cell;
  }
  // Nothing is returned after this call, so it must not come back.
  platform::RaiseRangeError("decision cell");
}

// The match is exact, including case and brackets. The total's cell can be found too, so check
// stateIndex for -1 before indexing with it.
const DecisionCell* FindDecisionCell(std::string_view column) {
  for (const DecisionCell& cell : decisionCells) {
    if (column == cell.column) return &cell;
  }
  return nullptr;
}

GridValues DecisionsInState(int grid, int lag) {
  return DecisionsInSlice(grid, model::st.state[lag]);
}

GridValues DecisionsInSlice(int grid, const model::Slice& slice) {
  platform::CheckRange(grid, 1, 2, "decision grid");
  const double* reals = model::Reals(slice);
  GridValues values{};
  values.Fill(0);
  for (const DecisionCell& cell : decisionCells) {
    // Rows without a cell in this grid, such as row 9 of grid 1, stay 0.
    if (cell.grid == grid && cell.stateIndex >= 0) values[cell.row] = reals[cell.stateIndex];
  }
  // The total has no place in the state, so it is rebuilt from the rows just read.
  if (grid == 1) values[8] = values[1] + values[2] + values[3];
  return values;
}

// Only an exact 0 counts as missing, so a negative value passes. Later rows, such as imports or
// exports, may be 0.
int FirstMissingRow(const GridValues& values) {
  for (int row = 1; row <= kRequiredRows; ++row) {
    if (values[row] == 0) return row;
  }
  return 0;
}

namespace {

// The kind of a cell is not consulted: the remainder in row 9 is written like a typed row. An
// unknown grid number copies nothing.
void ApplyGrid(int grid, const GridValues& values) {
  double* reals = model::Reals(model::st.state[0]);
  for (const DecisionCell& cell : decisionCells) {
    if (cell.grid == grid && cell.stateIndex >= 0) reals[cell.stateIndex] = values[cell.row];
  }
}

}  // namespace

void ApplyFirstStageDecisions(const GridValues& values) {
  ApplyGrid(1, values);
}
void ApplySecondStageDecisions(const GridValues& values) {
  ApplyGrid(2, values);
}

void SetStockAvailable() {
  model::Slice& now = model::st.state[0];
  // Overwrites any remainder that an earlier apply left in stockRelease[0].
  now.stockRelease[0] = now.officialStock[0][0] + now.officialStock[0][1] + now.officialStock[0][2];
}

// With 100 in stock and rows 2, 3, 4 and 8 asking 60, 50, 30 and 0, row 3 finds 40 left. Refused,
// it becomes 0, row 4 still fits and row 9 is 10. Fitted, it becomes 40, row 4 drops to 0, row 9
// is 0 and the result is 2.
int SettleStockRemainder(GridValues& values, bool fitToStock,
                         std::vector<StockOverdraw>* overdrawn) {
  const double available = std::trunc(model::st.state[0].stockRelease[0]);
  double allocated = 0;
  int refused = 0;
  for (int row : {2, 3, 4, 8}) {
    if (available - (allocated + values[row]) < 0) {
      // The floor at 0 matters when the stock itself is negative; a fitted row must not turn
      // negative.
      const double left = std::max(0.0, available - allocated);
      if (overdrawn != nullptr) overdrawn->push_back({row, values[row], left});
      values[row] = fitToStock ? left : 0;
      ++refused;
    }
    // Adds the corrected value, so a refused row takes nothing from the rows after it.
    allocated += values[row];
  }
  values[9] = std::round(available - allocated);
  return refused;
}

namespace {

enum class Shape { kScalar, kGood, kGoodByGroup, kGoodByRegion, kGroup, kRegion };

struct Variable {
  const char* name;
  Shape shape;
};

// The sixty lagged variables in storage order.
constexpr Variable kVariables[] = {
    {"externalBalance", Shape::kScalar},
    {"foreignReserves", Shape::kScalar},
    {"governmentCash", Shape::kScalar},
    {"exchangeRate", Shape::kScalar},
    {"inputImportCost", Shape::kScalar},
    {"reserveInterest", Shape::kScalar},
    {"inputPrice", Shape::kScalar},
    {"budgetBalance", Shape::kScalar},
    {"transferLevel", Shape::kScalar},
    {"taxRevenue", Shape::kScalar},
    {"interestRate", Shape::kScalar},
    {"inputAccount", Shape::kScalar},
    {"cashInterest", Shape::kScalar},
    {"handlingCost", Shape::kScalar},
    {"otherForeignFlow", Shape::kScalar},
    {"otherRevenue", Shape::kScalar},
    {"tradeMargin", Shape::kScalar},
    {"transferCost", Shape::kScalar},
    {"inputWorldPrice", Shape::kScalar},
    {"exportQty", Shape::kGood},
    {"netExportValue", Shape::kGood},
    {"officialPurchases", Shape::kGood},
    {"officialBuyingPrice", Shape::kGood},
    {"importQty", Shape::kGood},
    {"officialTradeBalance", Shape::kGood},
    {"nationalProduction", Shape::kGood},
    {"stockRelease", Shape::kGood},
    {"worldPrice", Shape::kGood},
    {"cropArea", Shape::kGoodByGroup},
    {"consumerSpending", Shape::kGoodByGroup},
    {"inputUse", Shape::kGoodByGroup},
    {"producerPrice", Shape::kGoodByGroup},
    {"cropIncome", Shape::kGoodByGroup},
    {"production", Shape::kGoodByGroup},
    {"soldOfficially", Shape::kGoodByGroup},
    {"soldToMarket", Shape::kGoodByGroup},
    {"productionValue", Shape::kGoodByGroup},
    {"cropYield", Shape::kGoodByGroup},
    {"consumerPrice", Shape::kGoodByRegion},
    {"officialUnsold", Shape::kGoodByRegion},
    {"officialSellingPrice", Shape::kGoodByRegion},
    {"officialSalesValue", Shape::kGoodByRegion},
    {"officialStock", Shape::kGoodByRegion},
    {"officialPurchasesByRegion", Shape::kGoodByRegion},
    {"marketPrice", Shape::kGoodByRegion},
    {"marketDemandValue", Shape::kGoodByRegion},
    {"expectedPrice", Shape::kGoodByRegion},
    {"marketSupply", Shape::kGoodByRegion},
    {"landArea", Shape::kGroup},
    {"inputAllocation", Shape::kGroup},
    {"nutritionMeanA", Shape::kGroup},
    {"householdIncome", Shape::kGroup},
    {"migrants", Shape::kGroup},
    {"households", Shape::kGroup},
    {"population", Shape::kGroup},
    {"naturalInput", Shape::kGroup},
    {"nutritionShortfallA", Shape::kGroup},
    {"nutritionShortfallB", Shape::kGroup},
    {"nutritionMeanB", Shape::kGroup},
    {"officialSalesQty", Shape::kRegion},
};

// Number of doubles a variable of this shape occupies; StateValueName steps through the slice by
// these sizes.
constexpr int Size(Shape shape) {
  switch (shape) {
    case Shape::kScalar:
      return 1;
    case Shape::kGood:
    case Shape::kRegion:
      return 3;
    case Shape::kGoodByGroup:
      return 3 * 8;
    case Shape::kGoodByRegion:
      return 3 * 3;
    case Shape::kGroup:
      return 8;
  }
  return 0;
}

constexpr int TotalSize() {
  int total = 0;
  for (const Variable& v : kVariables) total += Size(v.shape);
  return total;
}
// Catches a variable added or dropped on one side only. It compares totals, so two names swapped
// in the list would still compile.
static_assert(TotalSize() == model::kRealsPerSlice);

std::string Index(int i) {
  return "[" + std::to_string(i) + "]";
}

}  // namespace

// Walks the variables, subtracting each size until the index falls inside one. Index 59 passes 19
// scalars and 27 values by good, leaving 13 within cropArea: 13 / 8 and 13 % 8 give
// cropArea[1][5].
std::string StateValueName(int index) {
  platform::CheckRange(index, 0, model::kRealsPerSlice - 1, "state value");
  for (const Variable& v : kVariables) {
    const int size = Size(v.shape);
    if (index < size) {
      switch (v.shape) {
        case Shape::kScalar:
          return v.name;
        case Shape::kGood:
        case Shape::kRegion:
        case Shape::kGroup:
          return v.name + Index(index);
        case Shape::kGoodByGroup:
          return v.name + Index(index / 8) + Index(index % 8);
        case Shape::kGoodByRegion:
          return v.name + Index(index / 3) + Index(index % 3);
      }
    }
    // From here the index is relative to the start of the next variable.
    index -= size;
  }
  platform::RaiseRangeError("state value");
}

}  // namespace dynamics
