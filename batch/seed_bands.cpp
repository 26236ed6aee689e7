// Plain arithmetic over the seeds' values: nothing of the game's state is read here.
#include "batch/seed_bands.h"

#include <algorithm>
#include <cmath>

namespace batch {

double Quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double h = (static_cast<double>(values.size()) - 1.0) * q;
  const size_t lo = static_cast<size_t>(std::floor(h));
  const size_t hi = std::min(lo + 1, values.size() - 1);
  return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

SeedBands BandsOf(const std::vector<SeedRun>& runs, uint16_t firstYear, int years) {
  SeedBands bands;
  for (int y = 0; y < years; ++y) {
    bands.years.push_back(static_cast<uint16_t>(firstYear + y));
    int played = 0;
    int failed = 0;
    int refused = 0;
    Indicators p05{};
    Indicators p50{};
    Indicators p95{};
    std::vector<double> values;
    for (int i = 0; i < kIndicatorCount; ++i) {
      values.clear();
      for (const SeedRun& run : runs) {
        if (static_cast<int>(run.years.size()) > y) values.push_back(run.years[y][i]);
      }
      p05[i] = Quantile(values, 0.05);
      p50[i] = Quantile(values, 0.50);
      p95[i] = Quantile(values, 0.95);
    }
    for (const SeedRun& run : runs) {
      played += static_cast<int>(run.years.size()) > y;
      failed += !run.failure.empty() && static_cast<int>(run.years.size()) == y;
      refused += static_cast<int>(run.refusedRows.size()) > y && run.refusedRows[y] > 0;
    }
    bands.played.push_back(played);
    bands.failed.push_back(failed);
    bands.refused.push_back(refused);
    bands.p05.push_back(p05);
    bands.p50.push_back(p50);
    bands.p95.push_back(p95);
  }
  return bands;
}

}  // namespace batch
