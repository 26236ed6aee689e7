// Plain arithmetic over the seeds' values: nothing of the game's state is read here.
#include "batch/seed_bands.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace batch {

namespace {

// Whether values that compare equal have the same bits: no negative zero and no NaN among them.
bool EqualMeansSameBits(const std::vector<double>& values) {
  for (const double v : values) {
    if (std::isnan(v) || (v == 0.0 && std::signbit(v))) return false;
  }
  return true;
}

}  // namespace

double Quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0.0;
  const double h = (static_cast<double>(values.size()) - 1.0) * q;
  const size_t lo = static_cast<size_t>(std::floor(h));
  const size_t hi = std::min(lo + 1, values.size() - 1);
  if (EqualMeansSameBits(values)) {
    // Any order of such values puts the same bits at each rank: the two ranks are selected
    // instead of sorting them all.
    const auto at = values.begin() + static_cast<long>(lo);
    std::nth_element(values.begin(), at, values.end());
    const double low = *at;
    const double high = hi == lo ? low : *std::min_element(at + 1, values.end());
    return low + (h - static_cast<double>(lo)) * (high - low);
  }
  std::sort(values.begin(), values.end());
  return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

SeedBands BandsOf(const std::vector<SeedRun>& runs, uint16_t firstYear, int years) {
  SeedBands bands;
  std::array<std::vector<double>, kIndicatorCount> values;
  for (int y = 0; y < years; ++y) {
    bands.years.push_back(static_cast<uint16_t>(firstYear + y));
    int played = 0;
    int failed = 0;
    int refused = 0;
    Indicators p05{};
    Indicators p50{};
    Indicators p95{};
    // Each indicator's values in the order of the seeds, gathered in one pass over them.
    for (std::vector<double>& of : values) of.clear();
    for (const SeedRun& run : runs) {
      if (static_cast<int>(run.years.size()) <= y) continue;
      const Indicators& year = run.years[y];
      for (int i = 0; i < kIndicatorCount; ++i) values[i].push_back(year[i]);
    }
    for (int i = 0; i < kIndicatorCount; ++i) {
      p05[i] = Quantile(values[i], 0.05);
      p50[i] = Quantile(values[i], 0.50);
      p95[i] = Quantile(values[i], 0.95);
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
