/*
 * Keeps the numbers behind the charts, one store per charted table, and reads the tables' headings
 * from a text file. UpdateChartStore looks up a table's store and takes one of two paths: a time
 * series moves its ten columns one to the left and gains a new last column, while a snapshot is
 * overwritten with one year's values. AllocateChartStore must come before ResetChartStore and
 * UpdateChartStore, which raise a range error without the stores.
 */
#include "statistics/chart_store.h"

#include <string>

#include "model/state.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace statistics {

using namespace model;

namespace {

constexpr int kMaxTableHeadLines = 11;  // the lines of TableHeads

// The position is the store number, the value its table: store 0 belongs to table 16, store 17 to
// table 10. Order matters, because stores below kSeriesStores are handled as time series and the
// rest as snapshots.
constexpr int kTableOfStore[kChartStores] = {16, 13, 22, 12, 14, 15, 19, 20, 21, 0,
                                             1,  2,  3,  4,  5,  6,  7,  10, 18, 17};

// The nine (good, group) cells of the snapshot stores of tables 0..4.
struct GoodGroup {
  int m;
  int k;
};
// Groups run 1, 3, 2 within each good, and entry i fills store position i + 1, so position 5 holds
// good 1, group 3.
constexpr GoodGroup kSnapshotCells[9] = {{0, 1}, {0, 3}, {0, 2}, {1, 1}, {1, 3},
                                         {1, 2}, {2, 1}, {2, 3}, {2, 2}};
constexpr int kNutritionPairs[3][2] = {{1, 0}, {3, 4}, {6, 7}};

// A zero divisor gives 0, which keeps infinities and NaN out of the stores.
double Quotient(double numerator, double divisor) {
  return divisor == 0.0 ? 0.0 : numerator / divisor;
}

void RequireStores() {
  if (!st.chartData || !st.seriesLabels) {
    platform::RaiseRangeError("chart stores not allocated");
  }
}

// The slot is 0 for the current year and negative for earlier ones. Values start at store position
// 1.
void WriteSnapshot(int t, int slot, SnapshotStore& store) {
  const Slice& s = model::st.state[slot];
  switch (t) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      for (int i = 0; i < 9; ++i) {
        const GoodGroup c = kSnapshotCells[i];
        double value = 0.0;
        if (t == 0) value = s.cropArea[c.m][c.k];
        if (t == 1) value = s.inputUse[c.m][c.k];
        if (t == 2) value = s.production[c.m][c.k];
        if (t == 3) value = s.soldOfficially[c.m][c.k] + s.soldToMarket[c.m][c.k];
        if (t == 4) value = s.cropYield[c.m][c.k];
        store[i + 1] = value;
      }
      break;
    case 5:
    case 6:
      for (int k = 0; k < kGroups; ++k) store[k + 1] = s.consumerSpending[t - 5][k];
      break;
    case 7:
      for (int k = 0; k < kGroups; ++k) store[k + 1] = s.householdIncome[k];
      break;
    case 10:
      for (int k = 0; k < kGroups; ++k) store[k + 1] = s.population[k];
      break;
    case 17:
    case 18: {
      const PerGroup& shortfall = t == 17 ? s.nutritionShortfallA : s.nutritionShortfallB;
      for (int i = 0; i < 3; ++i) {
        // Stored as a percentage: a mean of 0.25 becomes 25.
        store[i + 1] = 100.0 * PopulationWeightedMean(shortfall, kNutritionPairs[i][0],
                                                      kNutritionPairs[i][1], slot);
      }
      break;
    }
    default:
      break;
  }
}

// The values of the new position of a time-series table, series 1..n.
int SeriesValues(int t, const Slice& s, double* v) {
  switch (t) {
    case 12:
      v[0] = s.officialPurchasesByRegion[0][0];
      v[1] = s.officialPurchasesByRegion[0][1];
      v[2] = s.officialStock[0][0];
      v[3] = s.officialStock[0][1];
      return 4;
    case 13:
      for (int g = 0; g < kRegions; ++g) {
        // Value divided by price gives back the quantity sold: 600 at a price of 3 is 200.
        v[g] = Quotient(s.officialSalesValue[0][g], s.officialSellingPrice[0][g]);
      }
      v[3] = s.officialUnsold[0][0];
      v[4] = s.officialUnsold[0][1] + s.officialUnsold[0][2];
      return 5;
    case 14:
      v[0] = s.naturalInput[1];
      v[1] = s.naturalInput[3];
      return 2;
    case 15:
      for (int m = 0; m < kGoods; ++m) {
        // Two series per good, group 1 and then groups 3 and 2 together: good 1 fills v[2] and
        // v[3], which are series 3 and 4.
        v[2 * m] = s.production[m][1];
        v[2 * m + 1] = s.production[m][3] + s.production[m][2];
      }
      return 6;
    case 16:
      for (int m = 0; m < 2; ++m) {
        for (int g = 0; g < kRegions; ++g) v[3 * m + g] = s.marketPrice[m][g];
      }
      return 6;
    case 19:
      v[0] = s.budgetBalance;
      v[1] = s.governmentCash;
      return 2;
    case 20:
      v[0] = s.externalBalance;
      v[1] = s.foreignReserves;
      return 2;
    case 21:
      for (int m = 0; m < kGoods; ++m) v[m] = s.worldPrice[m];
      v[3] = s.inputWorldPrice;
      return 4;
    case 22:
      v[0] = s.officialPurchasesByRegion[2][0];
      v[1] = s.officialPurchasesByRegion[2][1];
      v[2] = v[0] + v[1];
      return 3;  // series 4 is shifted with the others but never written
    default:
      return 0;
  }
}

}  // namespace

// Tables 8, 9 and 11 have no store and give -1, which UpdateChartStore takes as nothing to do.
int ChartStoreOfTable(int t) {
  platform::CheckRange(t, 0, kTables - 1, "ChartStoreOfTable");
  for (int k = 0; k < kChartStores; ++k) {
    if (kTableOfStore[k] == t) return k;
  }
  return -1;
}

int TableOfChartStore(int k) {
  return kTableOfStore[platform::CheckRange(k, 0, kChartStores - 1, "TableOfChartStore")];
}

// The tables of a family share one year label, so updating any of them relabels the whole family.
int SnapshotFamilyOfTable(int t) {
  platform::CheckRange(t, 0, kTables - 1, "SnapshotFamilyOfTable");
  if (t <= 4) return 0;
  if (t <= 7) return 1;
  if (t == 10) return 2;
  if (t == 17 || t == 18) return 3;
  return -1;
}

int SeriesCountOfTable(int t) {
  switch (platform::CheckRange(t, 0, kTables - 1, "SeriesCountOfTable")) {
    case 12:
    case 21:
    case 22:
      return 4;
    case 13:
      return 5;
    case 14:
    case 19:
    case 20:
      return 2;
    case 15:
    case 16:
      return 6;
    default:
      return 0;
  }
}

void ReadTableHeads() {
  ReadTableHeadsFrom(platform::ShippedFile("tabheads.txt"));
}

// Each table takes a line with its heading count and title, a line with its unit, then that many
// heading lines. SkipLine drops whatever follows a label, so the next read starts on a fresh line.
void ReadTableHeadsFrom(std::string_view path) {
  if (!st.tableHeads) platform::RaiseRangeError("table headings not allocated");
  platform::TextFile file;
  platform::OpenTextRead(file, path);
  for (int t = 0; t < kTables; ++t) {
    const int16_t n = platform::ReadInteger16(file);
    // A table has room for 11 heading lines.
    if (n < 0 || n > kMaxTableHeadLines) platform::RaiseRangeError(file.name);
    st.tableHeadCount[t] = n;
    st.tableTitle[t] = platform::ReadLabel(file, 30);
    platform::SkipLine(file);
    st.tableUnit[t] = platform::ReadLabel(file, 30);
    platform::SkipLine(file);
    for (long k = 1; k <= n; ++k) {
      (*st.tableHeads)[t][k] = platform::ReadLabel(file, 80);
      platform::SkipLine(file);
    }
  }
  platform::CloseText(file);
}

// Stores that already exist are kept with their contents.
void AllocateChartStore() {
  if (!st.chartData) st.chartData.emplace();
  if (!st.seriesLabels) st.seriesLabels.emplace();
}

void ResetChartStore() {
  RequireStores();
  st.chartPointCount.Fill(0);
  for (SeriesStore& store : st.chartData->series) {
    for (auto& series : store) series.Fill(0.0);
  }
  for (SnapshotStore& store : st.chartData->snapshot) store.Fill(0.0);
  for (auto& labels : *st.seriesLabels) labels.Fill(ChartLabel(" "));
  st.snapshotLabel.Fill(ChartLabel(" "));
}

// Every call for a series table adds a column, even within the same year, whereas repeating a
// snapshot merely overwrites it.
void UpdateChartStore(int t) {
  const int k = ChartStoreOfTable(t);
  if (k < 0) return;
  RequireStores();
  const int lag = TableLag(t);
  // Values and label go back by the same lag: with a lag of 1, last year's slice is stored under
  // last year's label.
  const Slice& s = model::st.state[-lag];
  const std::string label = YearLabel(model::st.yearLabelShown.view(), -lag);
  if (k >= kSeriesStores) {
    WriteSnapshot(t, -lag, st.chartData->snapshot[k]);
    st.snapshotLabel[SnapshotFamilyOfTable(t)] = label;
    return;
  }
  SeriesStore& store = st.chartData->series[k];
  auto& labels = (*st.seriesLabels)[k];
  const int seriesCount = SeriesCountOfTable(t);
  // Ascending order is needed: column 1 is dropped and each column is read before it is
  // overwritten. Descending, column 10 would be copied into all the others.
  for (int i = 1; i <= 9; ++i) {
    labels[i].Assign(labels[i + 1].view());  // only the characters in use
    for (int series = 1; series <= seriesCount; ++series) store[series][i] = store[series][i + 1];
  }
  double values[10] = {};
  const int written = SeriesValues(t, s, values);
  for (int series = 1; series <= written; ++series) store[series][10] = values[series - 1];
  labels[10] = label;
  // Points enter at column 10 and move left, so a count of 3 means that columns 8 to 10 are
  // filled. The count stops at 10, when the oldest year starts to drop out.
  if (st.chartPointCount[t] < 10) ++st.chartPointCount[t];
}

}  // namespace statistics
