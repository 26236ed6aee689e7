/*
 * Publishes statistical tables as rows of text taken from the model state. A pass selects the
 * tables of one stage whose group is marked available, then scrolls each table's text, computes
 * its cells, formats them into a row and updates its chart store. Cells are computed as numbers
 * before they are formatted, so the published values stay at hand in st. Tables run in rising
 * number within a pass, because tables 4 and 11 show again what tables 0, 2 and 10 have drawn.
 * AllocateTableText must come before a pass, and ResetTableSelection, which SelectTables calls,
 * sets the groups that TableLag needs.
 */
#include "statistics/tables.h"

#include <algorithm>
#include <charconv>

#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"

namespace statistics {

using namespace model;

State st;

void Reset() {
  st = State{};
}

namespace {

// Indexed by table; the values are group numbers 1..13. Tables of one group share their
// availability mark and their lag: tables 0..4 are group 1, tables 17 and 18 group 4.
constexpr int kGroupOfTable[kTables] = {1,  1,  1, 1, 1, 2, 2, 2, 8,  8,  7, 7,
                                        13, 13, 5, 6, 3, 4, 4, 9, 10, 11, 12};
// These tables are published in the stage 0 pass, the others in stage 1.
constexpr int kStageZeroTables[] = {8, 12, 14, 15, 22};

constexpr int kRecordAvailable = 41;
constexpr int kRecordNotAvailable = 42;

// The eight (good, group) cells of the production tables 0..4, and the eight groups of the
// household tables 5..7, in the order of their columns.
struct GoodGroup {
  int m;
  int k;
};
// Tables 0, 2 and 4 must share this order, because table 4 divides the values of the other two by
// position.
constexpr GoodGroup kProductionCells[8] = {{0, 1}, {0, 3}, {0, 2}, {1, 1},
                                           {1, 3}, {2, 1}, {2, 3}, {2, 2}};
constexpr int kHouseholdCells[8] = {1, 0, 3, 2, 4, 5, 6, 7};
// The group pairs of the nutrition tables 17 and 18: each region without groups 2 and 5.
constexpr int kNutritionPairs[3][2] = {{1, 0}, {3, 4}, {6, 7}};

// A shown cell appended to a row: the number as width:decimals, cut to nine characters; for a
// percent cell "%" after it, cut to nine again.
void AppendCell(std::string& row, double value, const CellFormat& format) {
  // The cuts below count from where this cell starts, not from the start of the row.
  const size_t start = row.size();
  platform::AppendReal(row, value, format.width, format.decimals);
  if (row.size() - start > 9) row.resize(start + 9);
  if (format.percent) {
    // At width 8 a value of 12.3 fills eight characters and the sign makes nine. If the number
    // alone already takes nine, the second cut removes the sign.
    row += '%';
    if (row.size() - start > 9) row.resize(start + 9);
  }
}

// The year label appended to a row: the year of the text moved by `offset`, cut to four
// characters.
void AppendYearLabel(std::string& row, std::string_view yearText, int offset) {
  // Text to integer as the platform converts it: leading blanks, an optional sign, digits and
  // nothing after them; anything else gives 0.
  size_t i = 0;
  while (i < yearText.size() && yearText[i] == ' ') ++i;
  bool negative = false;
  if (i < yearText.size() && (yearText[i] == '+' || yearText[i] == '-')) {
    negative = yearText[i] == '-';
    ++i;
  }
  long value = 0;
  bool digits = false;
  bool valid = true;
  for (; i < yearText.size(); ++i) {
    const char c = yearText[i];
    // The bound is tested before another digit is added, so the value never exceeds 10 * 100000000
    // + 9 = 1000000009, which fits a 32-bit long.
    if (c < '0' || c > '9' || value > 100000000L) {
      valid = false;
      break;
    }
    value = 10 * value + (c - '0');
    digits = true;
  }
  // One bad character voids the whole number: "19x0" counts as 0, not as 19.
  if (!valid || !digits) value = 0;
  if (negative) value = -value;
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value + offset);
  // The first four characters are kept: "1990" moved by -2 gives "1988", while 10000 would show as
  // "1000".
  row.append(text, std::min<size_t>(static_cast<size_t>(result.ptr - text), 4));
}

// A quotient whose divisor is 0 is shown (and stored) as 0.
double Quotient(double numerator, double divisor) {
  return divisor == 0.0 ? 0.0 : numerator / divisor;
}

// The cells of a row as they are computed: numbers with their formats. Published rows draw a
// measurement error for the cells the catalogue marks; the true twin of a row takes no draw.
}  // namespace

// Fills cells from scratch for table t. With measured set it also stores the values that later
// tables of the pass repeat; without it st is left unchanged, so true values can be computed at
// any time without disturbing a pass. The table groups must be set, as the lag depends on them.
void ComputeRowCells(int t, bool measured, RowCells& cells) {
  platform::CheckRange(t, 0, kTables - 1, "ComputeRowCells");
  const int lag = TableLag(t);
  // Slices are indexed backwards from the current one at 0, so a lag of 2 reads slot -2. Columns
  // taken from `now` ignore the lag.
  const Slice& s = model::st.state[-lag];
  const Slice& now = model::st.state[0];
  cells.count = 0;
  const auto add = [&cells](double value, int width, int decimals, bool percent = false) {
    cells.value[cells.count] = value;
    cells.format[cells.count] = {static_cast<int8_t>(width), static_cast<int8_t>(decimals),
                                 percent};
    ++cells.count;
  };
  // The error is a factor, so a value of 0 stays 0. Each measured call takes a draw, so changing
  // the order or number of calls changes the errors of the cells after it.
  const auto drawn = [measured](double value, double sd) {
    return measured ? value * dynamics::NoiseFactor(sd) : value;
  };
  // The eight production cells of one series, in column order; a published row keeps them in
  // `kept` when a later table of the pass repeats them.
  const auto productionCells = [&](const GoodByGroup& series, platform::Array<double, 1, 8>* kept) {
    for (int i = 0; i < 8; ++i) {
      const GoodGroup c = kProductionCells[i];
      const double value = drawn(series[c.m][c.k], 0.025);
      // The kept arrays start at 1, the cell list at 0.
      if (measured && kept != nullptr) (*kept)[i + 1] = value;
      add(value, 9, 1);
    }
  };
  switch (t) {
    case 0:
      productionCells(s.cropArea, &st.observedArea);
      break;
    case 1:
      productionCells(s.inputUse, nullptr);
      break;
    case 2:
      productionCells(s.production, &st.observedProduction);
      break;
    case 3:
      productionCells(now.soldOfficially, nullptr);
      break;
    case 4:
      // Yields of the areas and productions drawn earlier in the pass (true: of the state).
      for (int i = 1; i <= 8; ++i) {
        const GoodGroup c = kProductionCells[i - 1];
        // The published yield divides two values that already carry their errors and takes no draw
        // of its own, so it agrees with tables 0 and 2. Those share this table's group and stage,
        // so they are selected with it and run first. A production of 50 on an area of 20 gives
        // 2.5.
        add(measured ? Quotient(st.observedProduction[i], st.observedArea[i])
                     : Quotient(s.production[c.m][c.k], s.cropArea[c.m][c.k]),
            9, 1);
      }
      break;
    case 5:
    case 6:
      for (const int k : kHouseholdCells) {
        // Table 5 reads index 0 and table 6 index 1. The factor 1000 turns 1.25 into 1250, shown
        // without decimals.
        add(drawn(1000.0 * s.consumerSpending[t - 5][k], 0.025), 9, 0);
      }
      break;
    case 7:
      for (const int k : kHouseholdCells) add(drawn(1000.0 * s.householdIncome[k], 0.025), 9, 0);
      break;
    case 8: {
      // Read in the order 1, 3, 2, which is the order of the columns; the fourth column is their
      // sum. This table has no measurement error.
      const double a1 = s.inputAllocation[1];
      const double a3 = s.inputAllocation[3];
      const double a2 = s.inputAllocation[2];
      add(a1, 9, 1);
      add(a3, 9, 1);
      add(a2, 9, 1);
      add(a1 + a3 + a2, 9, 1);
      add(now.inputPrice, 9, 2);
      add(s.officialBuyingPrice[0], 9, 2);
      add(s.officialBuyingPrice[2], 9, 2);
      add(s.importQty[0], 9, 0);
      break;
    }
    case 9:
      // Columns of 8 keep the row short: with three regions there are nine of them, and 6 + 72 =
      // 78 characters, where a width of 9 would need 87.
      for (int g = 0; g < kRegions; ++g) add(s.officialSalesQty[g], 8, 0);
      add(s.stockRelease[0], 8, 0);
      add(s.exportQty[0], 8, 0);
      for (int g = 0; g < kRegions; ++g) add(s.officialSellingPrice[0][g], 8, 2);
      add(now.transferLevel, 8, 0);
      break;
    case 10: {
      // Each population is drawn once, in the order of the columns that show it.
      constexpr int kDrawOrder[8] = {1, 0, 3, 2, 4, 5, 6, 7};
      double p[8];
      for (const int k : kDrawOrder) p[k] = drawn(s.population[k], 0.015);
      // The sum is kept along with its parts, so table 11 shows the same total as the eighth
      // column of table 10.
      if (measured) {
        st.observedRegion2[1] = p[5];
        st.observedRegion2[2] = p[6];
        st.observedRegion2[3] = p[7];
        st.observedRegion2[4] = p[5] + p[6] + p[7];
      }
      add(p[1], 8, 0);
      add(p[0], 8, 0);
      // Totals are sums of the drawn populations rather than draws of their own, so the columns
      // add up apart from rounding.
      add(p[1] + p[0], 8, 0);
      add(p[3], 8, 0);
      add(p[2], 8, 0);
      add(p[4], 8, 0);
      add(p[3] + p[2] + p[4], 8, 0);
      add(p[5] + p[6] + p[7], 8, 0);
      add(p[1] + p[0] + p[3] + p[2] + p[4] + p[5] + p[6] + p[7], 8, 0);
      break;
    }
    case 11:
      // The region-2 populations drawn by table 10 in the pass (true: of the state).
      if (measured) {
        // Table 10 has the same group and stage and a lower number, so its draws of this pass are
        // already in place.
        for (int i = 1; i <= 4; ++i) add(st.observedRegion2[i], 9, 0);
      } else {
        for (int k = 5; k <= 7; ++k) add(s.population[k], 9, 0);
        add(s.population[5] + s.population[6] + s.population[7], 9, 0);
      }
      break;
    case 12:
      add(s.officialPurchasesByRegion[0][0], 9, 0);
      add(s.officialPurchasesByRegion[0][1], 9, 0);
      add(s.officialPurchasesByRegion[0][0] + s.officialPurchasesByRegion[0][1], 9, 0);
      for (int g = 0; g < kRegions; ++g) add(s.officialStock[0][g], 9, 0);
      add(s.officialStock[0][0] + s.officialStock[0][1] + s.officialStock[0][2], 9, 0);
      break;
    case 13: {
      double sold[kRegions];
      double soldTotal = 0.0;
      double unsoldTotal = 0.0;
      for (int g = 0; g < kRegions; ++g) {
        // The quantity is recovered from value and price: a value of 500 at a price of 2.5 gives
        // 200, and a price of 0 gives 0.
        sold[g] = Quotient(s.officialSalesValue[0][g], s.officialSellingPrice[0][g]);
        soldTotal += sold[g];
        add(sold[g], 9, 0);
      }
      add(soldTotal, 9, 0);
      for (int g = 0; g < kRegions; ++g) {
        unsoldTotal += s.officialUnsold[0][g];
        add(s.officialUnsold[0][g], 9, 0);
      }
      add(unsoldTotal, 9, 0);
      // Only a published row updates these work values, so computing true values leaves them
      // alone.
      if (measured) {
        for (int g = 0; g < kRegions; ++g) st.officialSoldQty[g] = sold[g];
        st.officialSoldTotal = soldTotal;
        st.officialUnsoldTotal = unsoldTotal;
      }
      break;
    }
    case 14:
      add(drawn(s.naturalInput[1], 0.01), 9, 0);
      add(drawn(s.naturalInput[3], 0.01), 9, 0);
      break;
    case 15:
      for (int m = 0; m < kGoods; ++m) {
        add(drawn(s.production[m][1], 0.2), 9, 0);
        // Groups 3 and 2 are added first and share one draw. The deviations of 0.2 and 0.15 are
        // far above the 0.025 of table 2, so the same productions can look quite different here.
        add(drawn(s.production[m][3] + s.production[m][2], 0.15), 9, 0);
      }
      break;
    case 16:
      // Goods 0 and 1 only, each with one column per region.
      for (int m = 0; m < 2; ++m) {
        for (int g = 0; g < kRegions; ++g) add(drawn(s.marketPrice[m][g], 0.015), 9, 2);
      }
      break;
    case 17:
    case 18: {
      // Tables 17 and 18 have the same layout and differ only in the series they read: three
      // means, then three shortfalls, one for each group pair.
      const PerGroup& mean = t == 17 ? s.nutritionMeanA : s.nutritionMeanB;
      const PerGroup& shortfall = t == 17 ? s.nutritionShortfallA : s.nutritionShortfallB;
      for (const auto& pair : kNutritionPairs) {
        // The helper expects a slot, not a lag, so the sign is turned; the population weights then
        // come from the same slice as the values.
        const double value = PopulationWeightedMean(mean, pair[0], pair[1], -lag);
        add(drawn(value, 0.015), 8, 1, true);
      }
      for (const auto& pair : kNutritionPairs) {
        // The shortfall is held as a fraction: 0.125 is shown as 12.5%.
        const double value = 100.0 * PopulationWeightedMean(shortfall, pair[0], pair[1], -lag);
        add(drawn(value, 0.015), 8, 1, true);
      }
      break;
    }
    case 19:
      // The widths 8, 7, 8, 8, 7, 7, 9, 9, 9 add up to 72, so with the year field the row has 78
      // characters. All columns come from the current slice.
      add(now.officialTradeBalance[0], 8, 1);
      add(now.officialTradeBalance[2], 7, 1);
      add(now.inputAccount, 8, 1);
      add(now.otherRevenue, 8, 1);
      add(now.taxRevenue, 7, 0);
      // Shown with its sign turned: a cost of 40 appears as -40.
      add(-now.transferCost, 7, 0);
      add(now.cashInterest, 9, 1);
      add(now.budgetBalance, 9, 1);
      add(now.governmentCash, 9, 1);
      break;
    case 20:
      add(now.netExportValue[0], 9, 1);
      add(now.netExportValue[2], 9, 1);
      add(now.inputImportCost, 9, 1);
      add(now.otherForeignFlow, 9, 1);
      add(now.reserveInterest, 9, 1);
      add(now.externalBalance, 9, 1);
      add(now.foreignReserves, 9, 1);
      break;
    case 21:
      for (int m = 0; m < kGoods; ++m) add(now.worldPrice[m], 9, 2);
      add(now.inputWorldPrice, 9, 2);
      add(now.exchangeRate, 9, 2);
      // A rate of 0.05 is shown as 5.0%.
      add(100.0 * now.interestRate, 8, 1, true);
      add(now.handlingCost, 9, 2);
      break;
    case 22:
      add(s.officialPurchasesByRegion[2][0], 9, 0);
      add(s.officialPurchasesByRegion[2][1], 9, 0);
      add(s.officialPurchasesByRegion[2][0] + s.officialPurchasesByRegion[2][1], 9, 0);
      break;
    default:
      platform::RaiseRangeError("WriteTableRow");
  }
}

// Uses the same formatting and cutting as a published row, so a cell shown alone reads exactly as
// it does in the table.
std::string CellText(double value, const CellFormat& format) {
  std::string text;
  AppendCell(text, value, format);
  return text;
}

namespace {

// Whether an information-settings cell marks its group as available this year.
bool MarksAvailable(std::string_view text) {
  return model::HoldsBothMarks(text) || text == model::st.markB.view();
}

}  // namespace

// Values 80 and 100 with populations 1 and 3 give (80 + 300) / 4 = 95. Two empty groups give 0
// instead of a division by zero.
double PopulationWeightedMean(const PerGroup& value, int a, int b, int slot) {
  const PerGroup& population = model::st.state[slot].population;
  return Quotient(value[a] * population[a] + value[b] * population[b],
                  population[a] + population[b]);
}

int TableLag(int t) {
  platform::CheckRange(t, 0, kTables - 1, "TableLag");
  // Groups count from 1 and the lag coefficients from 0. A table whose group is still 0 gives -1
  // and fails the range check.
  const int s = platform::CheckRange(st.tableGroup[t] - 1, 0, kStatisticsGroups - 1, "TableLag");
  // The lag picks the state slice, so it must stay within 0..4.
  return platform::CheckRange(dynamics::st.coefficients.groupLag[s], 0, 4, "publication lag");
}

void ResetTableSelection() {
  for (int n = 1; n <= kStatisticsGroups; ++n)
    st.groupStatus[n] = screen::HeadingText(kRecordNotAvailable).view();
  for (int t = 0; t < kTables; ++t) {
    st.tableStage[t] = 1;
    st.tableOn[t] = false;
  }
  // Has to follow the loop above, which puts every table in stage 1.
  for (const int t : kStageZeroTables) st.tableStage[t] = 0;
  for (int t = 0; t < kTables; ++t) st.tableGroup[t] = static_cast<int16_t>(kGroupOfTable[t]);
}

// Starts from everything off, so tables of the other stage stay unselected and a group with no
// table in this stage keeps its "not available" text.
void SelectTables(int stage) {
  ResetTableSelection();
  for (int t = 0; t < kTables; ++t) {
    if (st.tableStage[t] != stage) continue;
    const int n = st.tableGroup[t];
    // Groups 1..7 are marked on page 1 in rows 2..8, and groups 8..13 on page 2 in rows 2..7:
    // group 7 is row 8, group 8 row 2.
    const int page = n < 8 ? 1 : 2;
    const int row = n < 8 ? n + 1 : n - 6;
    if (MarksAvailable(model::GridCell(2, page, 3, row).view())) {
      st.tableOn[t] = true;
      // Tables of one group read the same mark, so a later one writes the same status again.
      st.groupStatus[n] = screen::HeadingText(kRecordAvailable).view();
    } else {
      st.tableOn[t] = false;
      st.groupStatus[n] = screen::HeadingText(kRecordNotAvailable).view();
    }
  }
}

// For each table the scroll comes first, since it makes room for the new row, and the chart store
// is updated once the row's cells have been computed.
void PublishTables(int stage) {
  SelectTables(stage);
  for (int t = 0; t < kTables; ++t) {
    if (!st.tableOn[t]) continue;
    ScrollTable(t);
    WriteTableRow(t);
    UpdateChartStore(t);
  }
}

void ScrollTable(int t) {
  auto& lines = (*st.tableLines)[t];
  // A free last line means there is still room, and nothing moves.
  if (lines[10] == std::string_view(" ")) return;
  for (int i = 1; i <= 9; ++i) lines[i] = lines[i + 1];
}

int FirstFreeLine(int t) {
  const auto& lines = (*st.tableLines)[t];
  for (int i = 1; i <= 10; ++i) {
    if (lines[i] == std::string_view(" ")) return i;
  }
  return 10;
}

// Adds one row without scrolling: called on a full table by itself, it replaces the newest row.
void WriteTableRow(int t) {
  platform::CheckRange(t, 0, kTables - 1, "WriteTableRow");
  if (!st.tableLines) platform::RaiseRangeError("table lines not allocated");
  const int lag = TableLag(t);
  st.lastRowLine = static_cast<int16_t>(FirstFreeLine(t));
  // One row text for every row written: after the first, a row costs no allocation.
  static std::string row;
  row.assign("  ");
  // The row carries the year its data belong to: with "1990" shown and a lag of 1 the label is
  // 1989.
  AppendYearLabel(row, model::st.yearLabelShown.view(), -lag);
  // Filled in place, so the unrounded numbers behind this row remain available until the table's
  // next publication.
  RowCells& cells = st.lastRowCells[t];
  ComputeRowCells(t, true, cells);
  for (int i = 0; i < cells.count; ++i) AppendCell(row, cells.value[i], cells.format[i]);
  (*st.tableLines)[t][st.lastRowLine] = row;
}

// A text that is not a number counts as 0, so the label is then the offset itself, such as "-1".
std::string YearLabel(std::string_view yearText, int offset) {
  std::string text;
  AppendYearLabel(text, yearText, offset);
  return text;
}

void ClearTableLines() {
  if (!st.tableLines) platform::RaiseRangeError("table lines not allocated");
  for (auto& table : *st.tableLines) {
    for (TableLine& line : table) line = " ";
  }
}

// Only what is absent is created, so a repeated call keeps the rows and headings already there.
void AllocateTableText() {
  if (!st.tableLines) st.tableLines.emplace();
  if (!st.tableHeads) st.tableHeads.emplace();
}

}  // namespace statistics
