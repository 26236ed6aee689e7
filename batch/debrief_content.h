// What the debrief says about a run, the same in its page and in its CSV files: what it is
// written from, the cells of a published row (their labels, their errors against the truth),
// the indicator table, each table's summary of errors and each indicator's change in plain
// words. The page and the CSV files only lay these out, each in its own form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/indicators.h"
#include "batch/run_log.h"
#include "batch/saved_run_log.h"
#include "batch/seed_bands.h"

namespace batch {

struct DebriefInput {
  const RunLog* run = nullptr;       // always
  const SeedBands* bands = nullptr;  // with --seeds
  const std::vector<SeedRun>* seeds = nullptr;
  const std::vector<ComparedRun>* compared = nullptr;  // with --compare
  bool classOnly = false;  // no run played or loaded: the page is the compared runs alone
};

// ---- The cells of a published row ----
// Tables whose figures are published exactly (no measurement error).
bool TableIsExact(int t);
// The label of cell i of table t, from its heading lines (for example "Maize N.farm").
std::string CellLabel(int t, int i);
// The error of cell i of a row: the published figure as the row shows it against the true one,
// (published - true) / |true| in percent; false when the true figure is 0 or the cell shows no
// number.
bool CellError(const PublishedRow& row, int i, double& percent);
// The statistics group that buys table t.
int StatisticsGroupOfTable(int t);
// The rows of decision grid 1 or 2.
int GridRows(int grid);

// ---- Summaries of a run ----
// The years of a run's indicator table: the base year, then the played years.
struct IndicatorSeries {
  std::vector<uint16_t> years;
  std::vector<Indicators> values;
};
IndicatorSeries SeriesOf(const RunLog& run);

// The cells a table published during the run and their errors.
struct TableSummary {
  int cells = 0;
  int withError = 0;
  double sumAbsError = 0;
  double largestError = 0;
  bool any = false;
};
// One summary per table, every table.
std::vector<TableSummary> Summaries(const RunLog& run);

// Plain words for indicator i: the last played year against the run's base year. `verdict` is
// "better", "worse" or "unchanged" ("higher" or "lower" for a price), `change` the difference.
std::string PlainWords(const RunLog& run, int i, std::string& verdict, double& change);

}  // namespace batch
