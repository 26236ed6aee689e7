// Plain arithmetic over the seeds' values: nothing of the game's state is read here.
// The text table's columns are as wide as the longest name and figure in them.
#include "batch/seed_bands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "batch/text.h"

namespace batch {

namespace {

// Whether values that compare equal have the same bits: no negative zero and no NaN among them.
bool EqualMeansSameBits(const std::vector<double>& values) {
  for (const double v : values) {
    if (std::isnan(v) || (v == 0.0 && std::signbit(v))) return false;
  }
  return true;
}

// The place of quantile q among n sorted values: the rank below it, the rank above it and the
// fraction between them.
struct Place {
  double h;
  size_t lo;
  size_t hi;
};
Place PlaceOf(size_t n, double q) {
  const double h = (static_cast<double>(n) - 1.0) * q;
  const size_t lo = static_cast<size_t>(std::floor(h));
  return Place{h, lo, std::min(lo + 1, n - 1)};
}

double Between(const Place& at, double low, double high) {
  return low + (at.h - static_cast<double>(at.lo)) * (high - low);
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

void BandOf(std::vector<double>& values, double& p05, double& p50, double& p95) {
  if (values.empty() || !EqualMeansSameBits(values)) {
    p05 = Quantile(values, 0.05);
    p50 = Quantile(values, 0.50);
    p95 = Quantile(values, 0.95);
    return;
  }
  // The median's rank selected in the whole; the 5 % rank then among the values below it and
  // the 95 % rank among those above, each rank's neighbour above as the least value past it.
  const auto v = values.begin();
  const auto end = values.end();
  const size_t n = values.size();
  const Place mid = PlaceOf(n, 0.50);
  std::nth_element(v, v + static_cast<long>(mid.lo), end);
  const double median = v[static_cast<long>(mid.lo)];
  const double aboveMedian =
      mid.hi == mid.lo ? median : *std::min_element(v + static_cast<long>(mid.lo) + 1, end);
  p50 = Between(mid, median, aboveMedian);

  const Place low = PlaceOf(n, 0.05);
  if (low.lo == mid.lo) {
    p05 = Between(low, median, low.hi == low.lo ? median : aboveMedian);
  } else {
    const auto at = v + static_cast<long>(low.lo);
    std::nth_element(v, at, v + static_cast<long>(mid.lo));
    const double below = *at;
    const double above =
        low.hi == low.lo ? below : *std::min_element(at + 1, v + static_cast<long>(mid.lo) + 1);
    p05 = Between(low, below, above);
  }

  const Place high = PlaceOf(n, 0.95);
  if (high.lo == mid.lo) {
    p95 = Between(high, median, high.hi == high.lo ? median : aboveMedian);
  } else {
    const auto at = v + static_cast<long>(high.lo);
    std::nth_element(v + static_cast<long>(mid.lo) + 1, at, end);
    const double below = *at;
    const double above = high.hi == high.lo ? below : *std::min_element(at + 1, end);
    p95 = Between(high, below, above);
  }
}

SeedBands BandsOf(const std::vector<SeedRun>& runs, uint16_t firstYear, int years) {
  return BandsOfYears(runs, firstYear, 0, years);
}

SeedBands BandsOfYears(const std::vector<SeedRun>& runs, uint16_t firstYear, int from, int to) {
  SeedBands bands;
  std::array<std::vector<double>, kIndicatorCount> values;
  for (int y = from; y < to; ++y) {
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
      BandOf(values[i], p05[i], p50[i], p95[i]);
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

std::string LastYearBandsText(const SeedBands& bands, long seeds) {
  if (bands.years.empty())
    return "No year was played under the " + std::to_string(seeds) + " seeds.\n";
  const size_t y = bands.years.size() - 1;
  std::string text = std::to_string(bands.years[y]) + " under " + std::to_string(seeds) +
                     " seeds: " + std::to_string(bands.played[y]) + " played the year, " +
                     std::to_string(bands.failed[y]) + " stopped in it, " +
                     std::to_string(bands.refused[y]) + " with rows refused\n";
  std::array<std::array<std::string, 4>, kIndicatorCount + 1> cells;
  cells[0] = {"indicator", "p05", "p50", "p95"};
  for (int i = 0; i < kIndicatorCount; ++i) {
    std::array<std::string, 4>& line = cells[static_cast<size_t>(i) + 1];
    line[0] = IndicatorName(i) + " (" + IndicatorFamilyAt(FamilyOfIndicator(i)).unit + ")";
    if (bands.played[y] == 0) {
      line[1] = line[2] = line[3] = "-";
    } else {
      line[1] = IndicatorText(i, bands.p05[y][i]);
      line[2] = IndicatorText(i, bands.p50[y][i]);
      line[3] = IndicatorText(i, bands.p95[y][i]);
    }
  }
  std::array<size_t, 4> width{};
  for (const auto& line : cells) {
    for (size_t c = 0; c < 4; ++c) width[c] = std::max(width[c], line[c].size());
  }
  for (const auto& line : cells) {
    text += line[0] + std::string(width[0] - line[0].size(), ' ');
    for (size_t c = 1; c < 4; ++c)
      text += "  " + std::string(width[c] - line[c].size(), ' ') + line[c];
    text += "\n";
  }
  return text;
}

}  // namespace batch
