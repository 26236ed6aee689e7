// The debrief's charts: the game's own line-chart drawer on the page that korandel-sim never
// shows, each chart's area taken as a PNG picture for the page.
#include "batch/debrief_charts.h"

#include <algorithm>

#include "charts/chart_kinds.h"
#include "platform/graph.h"

namespace batch {

namespace {

constexpr int kMaxPoints = 10;
constexpr int kMaxSeries = 10;
constexpr int kMarkedSeries = 6;  // the series the line chart gives a marker

// At most ten of `count` positions, evenly spread, the first and the last among them.
std::vector<size_t> Sampled(size_t count) {
  std::vector<size_t> picks;
  if (count <= kMaxPoints) {
    for (size_t i = 0; i < count; ++i) picks.push_back(i);
    return picks;
  }
  for (int j = 0; j < kMaxPoints; ++j) {
    picks.push_back(static_cast<size_t>(j) * (count - 1) / (kMaxPoints - 1));
  }
  return picks;
}

// Draws one line chart on the page and returns the picture of its area.
std::vector<uint8_t> DrawnChart(const std::vector<std::string>& seriesNames,
                                const std::vector<std::vector<double>>& series,
                                const std::vector<std::string>& pointLabels,
                                const std::string& axisTitle, const std::string& title) {
  charts::SeriesValues data{};
  charts::ChartTexts names{};
  charts::ChartTexts points{};
  const int m = static_cast<int>(std::min<size_t>(series.size(), kMaxSeries));
  const int p = static_cast<int>(std::min<size_t>(pointLabels.size(), kMaxPoints));
  for (int s = 1; s <= m; ++s) {
    names[s] = seriesNames[s - 1];
    for (int j = 1; j <= p; ++j) data[s][j] = series[s - 1][j - 1];
  }
  for (int j = 1; j <= p; ++j) points[j] = pointLabels[j - 1];
  // The batch runner's page is unseen while it plays; a chart is drawn on it in full.
  const bool unseen = platform::PageUnseen();
  platform::SetPageUnseen(false);
  platform::ClearPage();
  charts::DrawLineChart(m, p, data, points, names, axisTitle, title);
  const int top = platform::MaxY() / 4 + 1;
  std::vector<uint8_t> png =
      platform::PageAreaPng(0, top, platform::MaxX() + 1, platform::MaxY() + 1 - top);
  platform::SetPageUnseen(unseen);
  return png;
}

}  // namespace

bool ChartsCanBeDrawn() {
  return platform::GraphIsOpen() && platform::MaxX() > 0;
}

std::vector<DebriefChart> IndicatorCharts(const DebriefInput& input) {
  std::vector<DebriefChart> out;
  if (!ChartsCanBeDrawn() || input.run->years.empty()) return out;
  const RunLog& run = *input.run;
  std::vector<uint16_t> years{run.baseYear};
  std::vector<Indicators> values{run.base};
  for (const PlayedYear& y : run.years) {
    years.push_back(y.year);
    values.push_back(y.indicators);
  }
  const std::vector<size_t> picks = Sampled(years.size());
  std::vector<std::string> labels;
  for (const size_t k : picks) labels.push_back(std::to_string(years[k]));
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    const IndicatorFamily& family = IndicatorFamilyAt(f);
    if (input.bands == nullptr) {
      // The drawer tells six series apart by their markers: a larger family is split evenly
      // into charts of six or fewer (the eight nutrition groups into two of four).
      const int parts = (family.count + kMarkedSeries - 1) / kMarkedSeries;
      for (int part = 0; part < parts; ++part) {
        const int from = family.first + family.count * part / parts;
        const int to = family.first + family.count * (part + 1) / parts;
        DebriefChart chart;
        chart.family = f;
        std::vector<std::string> names;
        std::vector<std::vector<double>> series;
        for (int i = from; i < to; ++i) {
          names.push_back(IndicatorShortName(i));
          series.emplace_back();
          for (const size_t k : picks) series.back().push_back(values[k][i]);
        }
        // The legend names the groups; the caption says which part of the family it is.
        chart.caption = family.title;
        if (parts > 1) chart.caption += ": " + names.front() + " to " + names.back();
        chart.png = DrawnChart(names, series, labels, family.unit, family.chartTitle);
        out.push_back(std::move(chart));
      }
      continue;
    }
    // With seeds: one chart an indicator, the run beside the median and the band.
    const SeedBands& b = *input.bands;
    for (int i = family.first; i < family.first + family.count; ++i) {
      std::vector<std::vector<double>> series(4);
      for (const size_t k : picks) {
        series[0].push_back(values[k][i]);
        const auto at = std::find(b.years.begin(), b.years.end(), years[k]);
        const bool banded = at != b.years.end() && b.played[at - b.years.begin()] > 0;
        const size_t q = banded ? static_cast<size_t>(at - b.years.begin()) : 0;
        series[1].push_back(banded ? b.p50[q][i] : values[k][i]);
        series[2].push_back(banded ? b.p05[q][i] : values[k][i]);
        series[3].push_back(banded ? b.p95[q][i] : values[k][i]);
      }
      DebriefChart chart;
      chart.family = f;
      chart.png = DrawnChart({"this run", "median", "5 %", "95 %"}, series, labels, family.unit,
                             IndicatorShortName(i));
      chart.caption = IndicatorName(i);
      out.push_back(std::move(chart));
    }
  }
  return out;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t a = bytes[i];
    const uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const uint32_t n = (a << 16) | (b << 8) | c;
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return text;
}

}  // namespace batch
