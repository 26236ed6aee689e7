// The state of the simulated economy: sixty lagged variables in six blocks, each holding the
// current year (slot 0) and the four years before it (slots -1..-4).
//
// One lag slot of the whole state is a `Slice`: its members are declared in storage order,
// block by block, so the 467 reals of a slice lie in memory in the order the year records hold
// them. `state[l]` is the slice of lag slot l, so `state[0].marketPrice[m][g]` is this year's
// market price of good m in region g and `state[-1]` last year's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace model {

inline constexpr int kGoods = 3;
inline constexpr int kGroups = 8;
inline constexpr int kRegions = 3;
inline constexpr int kStatisticsGroups = 13;
inline constexpr int kTables = 23;
inline constexpr int kOldestSlot = -4;

using PerGood = platform::Array<double, 0, 2>;
using PerGroup = platform::Array<double, 0, 7>;
using PerRegion = platform::Array<double, 0, 2>;
using GoodByGroup = platform::Array<PerGroup, 0, 2>;    // [good m][group k]
using GoodByRegion = platform::Array<PerRegion, 0, 2>;  // [good m][region g]

struct Slice {
  // Block A, scalar series.
  double externalBalance;   // A0
  double foreignReserves;   // A1
  double governmentCash;    // A2
  double exchangeRate;      // A3
  double inputImportCost;   // A4
  double reserveInterest;   // A5
  double inputPrice;        // A6
  double budgetBalance;     // A7
  double transferLevel;     // A8
  double taxRevenue;        // A9
  double interestRate;      // A10
  double inputAccount;      // A11
  double cashInterest;      // A12
  double handlingCost;      // A13
  double otherForeignFlow;  // A14
  double otherRevenue;      // A15
  double tradeMargin;       // A16
  double transferCost;      // A17
  double inputWorldPrice;   // A18

  // Block B, per-good series [good m].
  PerGood exportQty;             // B0
  PerGood netExportValue;        // B1
  PerGood officialPurchases;     // B2
  PerGood officialBuyingPrice;   // B3
  PerGood importQty;             // B4
  PerGood officialTradeBalance;  // B5
  PerGood nationalProduction;    // B6
  PerGood stockRelease;          // B7
  PerGood worldPrice;            // B8

  // Block C, good-by-group series [good m][group k].
  GoodByGroup cropArea;          // C0
  GoodByGroup consumerSpending;  // C1
  GoodByGroup inputUse;          // C2
  GoodByGroup producerPrice;     // C3
  GoodByGroup cropIncome;        // C4
  GoodByGroup production;        // C5
  GoodByGroup soldOfficially;    // C6
  GoodByGroup soldToMarket;      // C7
  GoodByGroup productionValue;   // C8
  GoodByGroup cropYield;         // C9

  // Block D, good-by-region series [good m][region g].
  GoodByRegion consumerPrice;              // D0
  GoodByRegion officialUnsold;             // D1
  GoodByRegion officialSellingPrice;       // D2
  GoodByRegion officialSalesValue;         // D3
  GoodByRegion officialStock;              // D4
  GoodByRegion officialPurchasesByRegion;  // D5
  GoodByRegion marketPrice;                // D6
  GoodByRegion marketDemandValue;          // D7
  GoodByRegion expectedPrice;              // D8
  GoodByRegion marketSupply;               // D9

  // Block E, per-group series [group k].
  PerGroup landArea;             // E0
  PerGroup inputAllocation;      // E1
  PerGroup nutritionMeanA;       // E2
  PerGroup householdIncome;      // E3
  PerGroup migrants;             // E4
  PerGroup households;           // E5
  PerGroup population;           // E6
  PerGroup naturalInput;         // E7
  PerGroup nutritionShortfallA;  // E8
  PerGroup nutritionShortfallB;  // E9
  PerGroup nutritionMeanB;       // E10

  // Block F, per-region series [region g].
  PerRegion officialSalesQty;  // F0
};

inline constexpr int kRealsPerSlice = 467;
static_assert(sizeof(Slice) == kRealsPerSlice * sizeof(double),
              "a slice must be its 467 reals in storage order, without padding");

// The first real of each block within a slice (block A starts at 0).
inline constexpr int kBlockStart[7] = {0, 19, 46, 286, 376, 464, 467};

// The reals of a slice in storage order.
inline double* Reals(Slice& slice) {
  return reinterpret_cast<double*>(&slice);
}
inline const double* Reals(const Slice& slice) {
  return reinterpret_cast<const double*>(&slice);
}

// The player's cells, gridText[branch][page][column][row], 15 characters each: branch 1 the
// decision grids, branch 2 the information-settings pages (their rules are in model/cells.h).
using CellText = platform::FixedString<15>;
using GridColumn = platform::Array<CellText, 1, 10>;
using GridPage = platform::Array<GridColumn, 1, 11>;
using GridBranch = platform::Array<GridPage, 1, 2>;
using GridTexts = platform::Array<GridBranch, 1, 2>;

// The state of the model layer: the economy's lagged variables with the year, and the player's
// cells. One instance, `st`; `Reset` puts it back as before start-up.
struct State {
  // The lagged state, slots -4..0.
  platform::Array<Slice, -4, 0> state{};

  // The calendar year of lag slot 0.
  uint16_t currentYear = 0;
  // The calendar year of the run's first year, the one after the base history: year 1 of the
  // run (YearOfRun).
  uint16_t firstYearOfRun = 0;
  // The four-character text of the year shown to the player.
  platform::FixedString<4> yearLabelShown;
  // The number (1..11) of the status message last requested; travels with every year record.
  uint16_t statusMessageNo = 0;

  // The texts of the two decision grids and the two information-settings pages; empty until a
  // run starts (GridCell is then run-time error 201).
  std::optional<GridTexts> gridText;
  // The settings marks.
  platform::FixedString<5> markA;
  platform::FixedString<5> markB;
  // The first stage of the current year has run; a saved run keeps it as the text "YES" or
  // "NO".
  bool firstRunDone = false;
  // The first year of the information period.
  int16_t blockYear = 1;
  // The year labels of the grids' columns.
  platform::Array<platform::FixedString<4>, 1, 10> yearLabels{};
};

extern State st;

// Every slot zero, year 0, the labels and marks empty, the cells released.
void Reset();

// Groups 0-1 live in region 0, 2-4 in region 1, 5-7 in region 2. Inline, so that a loop over
// the groups needs no call and no check of the region it indexes with.
inline int RegionOfGroup(int group) {
  platform::CheckRange(group, 0, kGroups - 1, "RegionOfGroup");
  if (group <= 1) return 0;
  if (group <= 4) return 1;
  return 2;
}

// The groups of region g, in order: kFirstGroupOfRegion[g] .. kFirstGroupOfRegion[g + 1] - 1.
inline constexpr int kFirstGroupOfRegion[kRegions + 1] = {0, 2, 5, kGroups};

// Every lagged variable, every element: V[-4] := V[-3], ..., V[-1] := V[0].
void ShiftLags();

// The number of the current year in the run: 1 for the first year after the base history.
inline int YearOfRun() {
  return static_cast<int>(st.currentYear) - static_cast<int>(st.firstYearOfRun) + 1;
}

// currentYear as a right-aligned decimal of width 4.
std::string YearText(uint16_t year);

}  // namespace model
