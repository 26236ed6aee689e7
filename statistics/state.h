// The state of the statistics layer: the published tables (their texts, the selection of a
// publication pass and the pass's scratch values), the table headings and the chart stores.
// One instance, `st`; `Reset` puts all of it back as before start-up, the blocks that the game
// allocates at start-up (the table texts, the headings, the chart stores) released.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/checked.h"
#include "platform/fixed_string.h"
#include "statistics/chart_store.h"
#include "statistics/tables.h"

namespace statistics {

using TableTexts = platform::Array<platform::Array<TableLine, 1, 10>, 0, 22>;
using TableHeads = platform::Array<platform::Array<platform::FixedString<80>, 1, 11>, 0, 22>;
using SeriesLabels = platform::Array<platform::Array<ChartLabel, 1, 10>, 0, 8>;

struct State {
  // ---- Tables ----
  // tableLines[t][line], line 1 the oldest row; a line of one blank is free. Empty until
  // AllocateTableText.
  std::optional<TableTexts> tableLines;
  // Which tables get a row in the current publication pass; also stored in every year record.
  platform::Array<bool, 0, 22> tableOn{};
  platform::Array<uint8_t, 0, 22> tableStage{};
  platform::Array<int16_t, 0, 22> tableGroup{};
  platform::Array<platform::FixedString<255>, 1, 13> groupStatus{};
  int16_t lastRowLine = 1;
  // The cells of the row each table got in its latest publication, as numbers before they
  // were formatted (measurement errors included).
  platform::Array<RowCells, 0, 22> lastRowCells{};

  // Values drawn earlier in a publication pass and repeated by later tables of the same pass:
  // table 0's eight areas and table 2's eight productions (shown as yields by table 4), and
  // table 10's populations of the third region with their sum (shown by table 11).
  platform::Array<double, 1, 8> observedArea{};
  platform::Array<double, 1, 8> observedProduction{};
  platform::Array<double, 1, 4> observedRegion2{};
  // Work values of table 13: the quantities sold officially per region and the two totals.
  platform::Array<double, 0, 2> officialSoldQty{};
  double officialSoldTotal = 0.0;
  double officialUnsoldTotal = 0.0;

  // ---- Table headings (tabheads.txt) ----
  platform::Array<int16_t, 0, 22> tableHeadCount{};
  platform::Array<platform::FixedString<30>, 0, 22> tableTitle{};
  platform::Array<platform::FixedString<30>, 0, 22> tableUnit{};
  // Empty until AllocateTableText.
  std::optional<TableHeads> tableHeads;

  // ---- Chart stores ----
  // The stores (see ChartData); empty until AllocateChartStore.
  std::optional<ChartData> chartData;
  // seriesLabels[k][position]: the year label of each position of time-series store k (0..8);
  // empty until AllocateChartStore.
  std::optional<SeriesLabels> seriesLabels;
  // The year label of the snapshot families: 0 tables 0..4, 1 tables 5..7, 2 table 10, 3
  // tables 17 and 18.
  platform::Array<ChartLabel, 0, 3> snapshotLabel{};
  // Publications held by the time-series store of table t, at most 10.
  platform::Array<int16_t, 0, 22> chartPointCount{};
};

extern State st;

// Everything back to its value before start-up, the allocated blocks released.
void Reset();

}  // namespace statistics
