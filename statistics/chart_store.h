// Table headings (tabheads.txt) and the chart stores, which keep the true values of the last
// publications of twenty tables; their data live in statistics::st (statistics/state.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace statistics {

// ---- Chart stores ----
// chartData 0..8 are the time-series stores of tables 16, 13, 22, 12, 14, 15, 19, 20, 21, each
// [series 1..10][position 1..10], position 10 the newest publication; chartData 9..19 are the
// snapshot stores of tables 0, 1, 2, 3, 4, 5, 6, 7, 10, 18, 17, each [position 1..10].
inline constexpr int kSeriesStores = 9;
inline constexpr int kChartStores = 20;
using SeriesStore = platform::Array<platform::Array<double, 1, 10>, 1, 10>;
using SnapshotStore = platform::Array<double, 1, 10>;
struct ChartData {
  platform::Array<SeriesStore, 0, 8> series;       // chartData[0..8]
  platform::Array<SnapshotStore, 9, 19> snapshot;  // chartData[9..19]
};

using ChartLabel = platform::FixedString<255>;

// The chartData number of table t's store, or -1 for tables 8, 9 and 11, which have none.
int ChartStoreOfTable(int t);
// The table whose store is chartData[k] (k in 0..19).
int TableOfChartStore(int k);
// The snapshotLabel family of a snapshot table, or -1 for the others.
int SnapshotFamilyOfTable(int t);
// The number of series a time-series table writes (0 for the other tables).
int SeriesCountOfTable(int t);

// Reads the headings from tabheads.txt in the current directory.
void ReadTableHeads();
// Reads the headings from the named file (same rules).
void ReadTableHeadsFrom(std::string_view path);
// The chart stores and their series labels made where they do not exist yet (all zero).
void AllocateChartStore();
// Every store 0, every label one blank, no publications held (run-time error 201 before
// AllocateChartStore).
void ResetChartStore();
void UpdateChartStore(int t);

}  // namespace statistics
