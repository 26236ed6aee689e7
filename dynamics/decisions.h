// The decision cells of the two decision grids, in one table shared by the grids of the shell
// and the batch runner: which grid row sets which value of this year's state, under which
// stable name, and how its history column is formatted.
//
//   grid row  column                       sets (slot 0)                 format
//   1    1    inputAllocation[1]           inputAllocation of group 1    5:0
//   1    2    inputAllocation[2]           inputAllocation of group 2    5:0
//   1    3    inputAllocation[3]           inputAllocation of group 3    5:0
//   1    4    officialBuyingPrice[0]       officialBuyingPrice, good 0   5:2
//   1    5    officialBuyingPrice[2]       officialBuyingPrice, good 2   5:2
//   1    6    inputPrice                   inputPrice                    5:2
//   1    7    importQty[0]                 importQty, good 0             5:0
//   1    8    inputAllocationTotal         (total of rows 1-3, shown)    5:0
//   2    1    transferLevel                transferLevel                 5:1
//   2    2-4  officialSalesQty[g]          officialSalesQty, region g    5:0
//   2    5-7  officialSellingPrice[0][g]   officialSellingPrice, good 0  5:2
//   2    8    exportQty[0]                 exportQty, good 0             5:0
//   2    9    stockRelease[0]              stockRelease, good 0          5:0
//
// Rows 1-7 of grid 1 and 1-8 of grid 2 are typed by the player; row 8 of grid 1 is their
// total and sets nothing; row 9 of grid 2 is the stock left after rows 2-4 and 8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "platform/checked.h"

namespace dynamics {

enum class DecisionKind { kTyped, kTotal, kRemainder };

struct DecisionCell {
  int grid;            // 1 = first stage, 2 = second stage
  int row;             // grid row, 1..9
  const char* column;  // stable name: the batch runner's CSV column, the state's value name
  int stateIndex;      // index among the reals of a slice (model::Reals), -1 when none
  DecisionKind kind;
  int width;  // format of the history columns, width:decimals
  int decimals;
};

inline constexpr int kDecisionCellCount = 17;
extern const DecisionCell decisionCells[kDecisionCellCount];

inline constexpr int kFirstGridRows = 8;
inline constexpr int kSecondGridRows = 9;
// The rows typed by the player.
inline constexpr int kFirstGridTypedRows = 7;
inline constexpr int kSecondGridTypedRows = 8;
// The rows 1..6 of each grid that a run refuses when they are 0.
inline constexpr int kRequiredRows = 6;

// One column of a grid as numbers, rows 1..9 (grid 1 uses 1..8).
using GridValues = platform::Array<double, 1, 9>;

// The cell of a grid row (run-time error 201 when there is none).
const DecisionCell& DecisionCellOf(int grid, int row);
// The cell with this column name, or nullptr.
const DecisionCell* FindDecisionCell(std::string_view column);

// The decisions held by lag slot `lag` of the state, as a grid column would show them (row 8
// of grid 1 the total of rows 1-3). At the start of a year slot 0 still holds last year's
// values, so DecisionsInState(g, 0) is the status quo.
GridValues DecisionsInState(int grid, int lag);
// The same from one slice of the state (for example a year record's).
GridValues DecisionsInSlice(int grid, const model::Slice& slice);

// The first of rows 1..6 whose value is 0, or 0 when every one is set.
int FirstMissingRow(const GridValues& values);

// Copies rows 1-7 of grid 1 into slot 0 (as the first-stage run does).
void ApplyFirstStageDecisions(const GridValues& values);
// Copies rows 1-9 of grid 2 into slot 0 (as the second-stage run does).
void ApplySecondStageDecisions(const GridValues& values);

// The official stock of good 0 this year (summed over the regions) becomes stockRelease of
// good 0, the figure the second grid starts from.
void SetStockAvailable();
// A row of grid 2 that would overdraw the stock: what was asked and the stock it had left.
struct StockOverdraw {
  int row;
  double asked;
  double left;
};

// Row 9 of grid 2: the whole part of this year's stockRelease of good 0 less rows 2, 3, 4 and
// 8, rounded as the grid shows it. Taken in the order a player types them, a row that would
// make the remainder negative is refused (set to 0) as the grid refuses it, or with `fitToStock`
// lowered to the stock it has left, as a player would lower it. Returns the number of rows
// refused or lowered; each is added to `overdrawn` when it is given.
int SettleStockRemainder(GridValues& values, bool fitToStock = false,
                         std::vector<StockOverdraw>* overdrawn = nullptr);

// The names of the reals of a slice in storage order, as in `population[3]` or
// `marketPrice[0][1]`.
std::string StateValueName(int index);

}  // namespace dynamics
