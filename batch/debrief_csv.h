// The debrief as CSV files, for a spreadsheet or a script: the same content as the page, one
// file per section, the run's numbers in their shortest exact form so that a script reads back
// the values the run computed (the errors in percent to three decimals). The quantile file of
// --seeds, the file of every seed's values and the file of --compare are written alone as well.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "batch/debrief_content.h"
#include "batch/saved_run_log.h"
#include "batch/seed_bands.h"

namespace batch {

// The files of the debrief: name and text of each; of compared runs alone, compare.csv only.
std::vector<std::pair<std::string, std::string>> DebriefCsv(const DebriefInput& input);
// The names of those files, for a run with or without seeds and runs compared, or for the
// compared runs alone.
std::vector<std::string> DebriefCsvNames(bool seeds, bool compared, bool classOnly = false);
// The quantile file of --seeds and the file of every seed's values.
std::string SeedBandsCsv(const SeedBands& bands);
std::string SeedValuesCsv(const std::vector<SeedRun>& runs, uint16_t firstYear, int years);
// The file of --compare: each saved run's last played year.
std::string CompareCsv(const std::vector<ComparedRun>& runs);

}  // namespace batch
