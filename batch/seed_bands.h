// The same decisions played under several seeds of the disturbances: each seed's indicators
// year by year and where it stopped, and the 5, 50 and 95 % quantiles over the seeds. The
// quantiles interpolate between the closest ranks, so that they do not depend on the order in
// which the seeds finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/indicators.h"

namespace batch {

// The indicators of one run per seed, year by year, and where it stopped.
struct SeedRun {
  long seed = 0;
  std::vector<Indicators> years;  // the years it played
  std::vector<int> refusedRows;   // per played year
  std::string failure;            // empty, or why it stopped before the last year
  uint16_t failedYear = 0;
};

struct SeedBands {
  std::vector<uint16_t> years;
  std::vector<int> played;   // seeds that played the year
  std::vector<int> failed;   // seeds that stopped at the year
  std::vector<int> refused;  // seeds with stock-refused rows in the year
  std::vector<Indicators> p05, p50, p95;
};

// The q-quantile (0..1) of values, interpolated between the closest ranks; the values are
// put in another order in place. 0 when there are none.
double Quantile(std::vector<double>& values, double q);
// The 5, 50 and 95 % quantiles of the values at once, each the same as Quantile gives it; the
// values are reordered.
void BandOf(std::vector<double>& values, double& p05, double& p50, double& p95);
// The 5, 50 and 95 % quantiles over the seeds, year by year, for `years` played years after
// `firstYear`.
SeedBands BandsOf(const std::vector<SeedRun>& runs, uint16_t firstYear, int years);
// The same for the played years from..to - 1 (0 the first) alone.
SeedBands BandsOfYears(const std::vector<SeedRun>& runs, uint16_t firstYear, int from, int to);
// The quantiles of the last year as a plain text table: a line saying the year and how many
// seeds played it, then a line per indicator with its unit and its 5, 50 and 95 % quantiles,
// shown with the indicator's decimals.
std::string LastYearBandsText(const SeedBands& bands, long seeds);

}  // namespace batch
