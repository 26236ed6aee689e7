// The class overview: a class's saved runs side by side, readable for two runs as for forty.
// One table holds a row a run (its class key, scenario, years, statistics spent and last
// year's indicators, each with the run's rank in the class) and the class's median; then one
// chart an indicator with a labelled bar a run in rank order, drawn in the page as SVG, so that
// every run keeps its own name and place however many there are.
#pragma once

#include <string>
#include <vector>

#include "batch/saved_run_log.h"

namespace batch {

// The rank of each run (in the order given) for indicator i: 1 the best, that is the highest
// value where more is better and the lowest where less is better; for a price, where neither
// is better, 1 the lowest. Runs whose values are equal as the page shows them share a rank and
// the next rank skips as many (1, 2, 2, 4).
std::vector<int> IndicatorRanks(const std::vector<ComparedRun>& runs, int i);

// The median of the runs' last-year values of indicator i (the mean of the middle two for an
// even count); 0 without runs.
double ClassMedian(const std::vector<ComparedRun>& runs, int i);

// The chart of indicator i: one bar a run from the zero line, in rank order, the run's name at
// its left and its value at its right, the class median as a dashed line.
std::string RankChartSvg(const std::vector<ComparedRun>& runs, int i);

// The page's section of the class's runs (id "compare"), and the style its pieces need.
std::string ClassOverviewSection(const std::vector<ComparedRun>& runs);
extern const char* const kClassOverviewStyle;

}  // namespace batch
