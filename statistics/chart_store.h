// Table headings (tabheads.txt) and the chart stores, which keep the true values of the last
// publications of twenty tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace statistics {

extern platform::Array<int16_t, 0, 22> tableHeadCount;
extern platform::Array<platform::FixedString<30>, 0, 22> tableTitle;
extern platform::Array<platform::FixedString<30>, 0, 22> tableUnit;
extern platform::Array<platform::Array<platform::FixedString<80>, 1, 11>, 0, 22>* tableHeads;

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
extern ChartData* chartData;

using ChartLabel = platform::FixedString<255>;
// seriesLabels[k][position]: the year label of each position of time-series store k (0..8).
extern platform::Array<platform::Array<ChartLabel, 1, 10>, 0, 8>* seriesLabels;
// The year label of the snapshot families: 0 tables 0..4, 1 tables 5..7, 2 table 10, 3 tables
// 17 and 18.
extern platform::Array<ChartLabel, 0, 3> snapshotLabel;
// Publications held by the time-series store of table t, at most 10.
extern platform::Array<int16_t, 0, 22> chartPointCount;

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
void AllocateChartStore();
void ResetChartStore();
void UpdateChartStore(int t);

// Headings back to empty (tests; tableHeads stays allocated).
void ResetTableHeads();

}  // namespace statistics
