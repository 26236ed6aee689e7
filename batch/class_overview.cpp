// The overview's charts are SVG written here rather than the game's line charts: those hold at
// most ten series and six markers, and a run over years would collapse to a point for a class
// that played one year. A bar a run in rank order needs neither.
#include "batch/class_overview.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "batch/indicators.h"
#include "batch/text.h"

namespace batch {

namespace {

// The value as the page shows it, as a whole number of its last decimal.
long long ShownUnits(int i, double value) {
  // Ranks compare these whole numbers, so values that look equal on the page are equal here. With
  // one decimal 12.31 and 12.34 both become 123.
  return std::llround(value * std::pow(10.0, IndicatorDecimals(i)));
}

// The runs' positions in rank order; runs of one rank in the order given.
std::vector<size_t> RankOrder(const std::vector<int>& ranks) {
  std::vector<size_t> order(ranks.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The sort must be stable to keep tied runs in the order given: ranks 2, 1, 2 give positions 1,
  // 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&ranks](size_t a, size_t b) { return ranks[a] < ranks[b]; });
  return order;
}

// A class key of 0 means that the run has none.
std::string RunKey(const ComparedRun& r) {
  return r.classKey != 0 ? std::to_string(r.classKey) : std::string("none");
}

std::string RunScenario(const ComparedRun& r) {
  return r.scenario.empty() ? std::string("none") : r.scenario;
}

std::string Px(double v) {
  return Fixed(v, 1);
}

}  // namespace

// The selectors match class names written by ClassOverviewSection and RankChartSvg, so renaming
// one means changing both. The run column sticks to the left edge while the wide table scrolls.
const char* const kClassOverviewStyle = R"(
table.class th{white-space:normal;min-width:4em}table.class{font-size:12px}
table.class td.l{max-width:14em;overflow:hidden;text-overflow:ellipsis}
table.class th.run{position:sticky;left:0;z-index:1}
table.class tr:nth-child(even) td{background:#f6f8fb}tr.median td,tr.median th{font-style:italic;
border-top:2px solid #888}.rank{color:#666;font-size:10px;margin-left:3px}
.rank.top{color:#063;font-weight:bold}.rank.bottom{color:#a10}
.charts{display:flex;flex-wrap:wrap;gap:12px 20px;align-items:flex-start}
.charts figure{border:1px solid #ccc;padding:4px}svg text{font-family:"DejaVu Sans",Arial,sans-serif}
)";

// A run's rank is 1 plus the number of runs strictly better than it, which gives shared and
// skipped ranks without a sort. Where more is better, the values 5, 3, 3, 1 rank 1, 2, 2, 4.
std::vector<int> IndicatorRanks(const std::vector<ComparedRun>& runs, int i) {
  // The sense of "better": -1 when less is better, and for prices the lowest first.
  const int sense = IndicatorSense(i) > 0 ? 1 : -1;
  std::vector<int> ranks(runs.size(), 1);
  for (size_t a = 0; a < runs.size(); ++a) {
    // The sign makes larger mean better for every indicator: shortfalls of 10.0 and 12.0 become
    // -100 and -120, so 10.0 ranks first.
    const long long mine = ShownUnits(i, runs[a].last[i]) * sense;
    for (size_t b = 0; b < runs.size(); ++b) {
      // The comparison adds 0 or 1. It must stay strict, or a run would count itself and its
      // equals.
      ranks[a] += ShownUnits(i, runs[b].last[i]) * sense > mine;
    }
  }
  return ranks;
}

double ClassMedian(const std::vector<ComparedRun>& runs, int i) {
  if (runs.empty()) return 0;
  std::vector<double> values;
  for (const ComparedRun& r : runs) values.push_back(r.last[i]);
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // After sorting, five values give the one at index 2, and four give the mean of those at 1 and
  // 2.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Three columns make up the width: names, bars, values. The height grows by one row for each run,
// so 40 runs take 34 + 600 + 6 = 640 units.
std::string RankChartSvg(const std::vector<ComparedRun>& runs, int i) {
  constexpr double kNameWidth = 64, kPlotWidth = 196, kValueWidth = 64;
  constexpr double kTop = 34, kRow = 15, kBar = 11;
  const double width = kNameWidth + kPlotWidth + kValueWidth;
  const double height = kTop + kRow * static_cast<double>(runs.size()) + 6;
  const std::vector<int> ranks = IndicatorRanks(runs, i);
  double lo = 0, hi = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    // The first run sets both limits, so the starting zeros do not count as values.
    lo = r == 0 ? runs[r].last[i] : std::min(lo, runs[r].last[i]);
    hi = r == 0 ? runs[r].last[i] : std::max(hi, runs[r].last[i]);
  }
  // Every bar starts at zero, so that its length is the value; the values are written beside.
  const double a = std::min(0.0, lo);
  // When every value is zero, or there are no runs, a and b would both be 0 and x would divide by
  // zero; a + 1 gives the scale a width.
  const double b = std::max(0.0, hi) > a ? std::max(0.0, hi) : a + 1;
  // Maps a to the left edge of the plot (64) and b to its right edge (260). For values from -50 to
  // 150 the zero line falls at 64 + 50 / 200 * 196 = 113.
  const auto x = [&](double v) { return kNameWidth + (v - a) / (b - a) * kPlotWidth; };
  const double base = x(0);
  const std::string name = IndicatorName(i);
  std::string svg = "<svg width=\"" + Px(width) + "\" height=\"" + Px(height) +
                    "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
                    "\" role=\"img\" aria-label=\"" + HtmlEscaped(name) +
                    ", the runs in rank order\">";
  svg += "<title>" + HtmlEscaped(name) + "</title>";
  svg += "<text x=\"2\" y=\"13\" font-size=\"12\" font-weight=\"bold\">" + HtmlEscaped(name) +
         "</text><text x=\"2\" y=\"26\" font-size=\"10\" fill=\"#555\">" +
         HtmlEscaped(IndicatorFamilyAt(FamilyOfIndicator(i)).unit) + "</text>";
  const std::vector<size_t> order = RankOrder(ranks);
  for (size_t k = 0; k < order.size(); ++k) {
    const ComparedRun& r = runs[order[k]];
    const double y = kTop + kRow * static_cast<double>(k);
    const double v = x(r.last[i]);
    const bool top = ranks[order[k]] == 1;
    // The last run in rank order holds the worst rank, and all that share it are marked. When all
    // runs tie at rank 1, top wins and none is marked as bottom.
    const bool bottom = ranks[order[k]] == ranks[order.back()] && !top;
    const char* fill = top ? "#2a7d4f" : bottom ? "#b8452b" : "#4a6f99";
    // The rectangle starts at the smaller of the zero line and the value's end, because an SVG
    // width may not be negative; a negative value's bar thus runs left from zero. A width of at
    // least 1 keeps a zero value visible.
    svg += "<g class=\"run\" data-run=\"" + HtmlEscaped(r.name) + "\"><text x=\"" +
           Px(kNameWidth - 4) + "\" y=\"" + Px(y + kBar - 1) +
           "\" font-size=\"11\" text-anchor=\"end\">" + HtmlEscaped(r.name) + "</text><rect x=\"" +
           Px(std::min(base, v)) + "\" y=\"" + Px(y) + "\" width=\"" +
           Px(std::max(std::fabs(v - base), 1.0)) + "\" height=\"" + Px(kBar) + "\" fill=\"" +
           fill + "\"/><text x=\"" + Px(kNameWidth + kPlotWidth + 4) + "\" y=\"" +
           Px(y + kBar - 1) + "\" font-size=\"11\">" + IndicatorText(i, r.last[i]) + "</text></g>";
  }
  // The median lies between the lowest and the highest value, so its line stays inside the plot.
  const double m = x(ClassMedian(runs, i));
  svg += "<line x1=\"" + Px(base) + "\" y1=\"" + Px(kTop - 3) + "\" x2=\"" + Px(base) + "\" y2=\"" +
         Px(height - 3) + "\" stroke=\"#333\"/>";
  svg += "<line class=\"median\" x1=\"" + Px(m) + "\" y1=\"" + Px(kTop - 3) + "\" x2=\"" + Px(m) +
         "\" y2=\"" + Px(height - 3) + "\" stroke=\"#000\" stroke-dasharray=\"3 2\"/>";
  svg += "</svg>";
  return svg;
}

// The heading takes two rows: six fixed columns and the one-indicator families span both, while
// larger families have their title above and their indicators below. The body, median row and
// charts all follow indicator order.
std::string ClassOverviewSection(const std::vector<ComparedRun>& runs) {
  std::string html =
      "<section id=\"compare\">\n<h2>The class's runs</h2>\n<p>Each saved run's last played "
      "year, a row a run. Beside each figure its rank in the class: 1 is the best (the least "
      "hunger, the largest balance, cash and reserves; for a price, where neither is better, "
      "1 is the lowest); runs with equal figures share a rank. The statistics spent are what "
      "the run's budget paid, for figures published after the save too. The last row is the "
      "class's median.</p>\n"
      "<div class=wide><table class=class><tr><th class=\"l run\" rowspan=2>Run</th>"
      "<th class=l rowspan=2>Class key</th><th class=l rowspan=2>Scenario</th>"
      "<th rowspan=2>Years played</th><th rowspan=2>Last year</th>"
      "<th rowspan=2>Spent on statistics</th>";
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    const IndicatorFamily& family = IndicatorFamilyAt(f);
    // A family of one indicator is named once, over both heading rows.
    html += (family.count == 1 ? std::string("<th rowspan=2>")
                               : "<th colspan=" + std::to_string(family.count) + ">") +
            HtmlEscaped(family.title) + " <span class=note>(" + HtmlEscaped(family.unit) +
            ")</span></th>";
  }
  html += "</tr>\n<tr>";
  for (int i = 0; i < kIndicatorCount; ++i) {
    // The family's cell above already fills this place; another cell here would push the later
    // headings one column to the right.
    if (IndicatorFamilyAt(FamilyOfIndicator(i)).count == 1) continue;
    html += "<th title=\"" + HtmlEscaped(IndicatorName(i)) + "\">" +
            HtmlEscaped(IndicatorShortName(i)) + "</th>";
  }
  html += "</tr>\n";
  // Indexed by indicator first, then by run, and worked out once before the rows are written.
  std::vector<std::vector<int>> ranks;
  for (int i = 0; i < kIndicatorCount; ++i) ranks.push_back(IndicatorRanks(runs, i));
  for (size_t r = 0; r < runs.size(); ++r) {
    const ComparedRun& run = runs[r];
    html += "<tr><th class=\"l run\">" + HtmlEscaped(run.name) + "</th><td class=l>" +
            HtmlEscaped(RunKey(run)) + "</td><td class=l title=\"" + HtmlEscaped(RunScenario(run)) +
            "\">" + HtmlEscaped(RunScenario(run)) + "</td><td>" + std::to_string(run.yearsPlayed) +
            "</td><td>" + std::to_string(run.lastYear) + "</td><td>" +
            Fixed(run.statisticsSpent, 0) + "</td>";
    for (int i = 0; i < kIndicatorCount; ++i) {
      const int rank = ranks[static_cast<size_t>(i)][r];
      const int worst = *std::max_element(ranks[static_cast<size_t>(i)].begin(),
                                          ranks[static_cast<size_t>(i)].end());
      // A single run is both best and worst, so it gets no colour. Otherwise rank 1 is tested
      // before the worst rank, so a class with equal figures shows as top throughout.
      const char* cls = runs.size() < 2 ? "rank"
                        : rank == 1     ? "rank top"
                        : rank == worst ? "rank bottom"
                                        : "rank";
      html += "<td>" + IndicatorText(i, run.last[i]) + "<span class=\"" + cls + "\">#" +
              std::to_string(rank) + "</span></td>";
    }
    html += "</tr>\n";
  }
  // The six columns spanned are the run, class key, scenario, years played, last year and
  // statistics spent; a new fixed column must be added here as well.
  html += "<tr class=median><th class=l colspan=6>Class median</th>";
  for (int i = 0; i < kIndicatorCount; ++i) {
    html += "<td>" + IndicatorText(i, ClassMedian(runs, i)) + "</td>";
  }
  html +=
      "</tr>\n</table></div>\n<p class=note>Each chart puts the runs in rank order for one "
      "indicator, the best at the top; the dashed line is the class's median, the solid one "
      "zero.</p>\n"
      "<div class=charts>\n";
  for (int i = 0; i < kIndicatorCount; ++i) {
    html += "<figure id=\"class-" + IndicatorKey(i) + "\">" + RankChartSvg(runs, i) + "</figure>\n";
  }
  html += "</div>\n</section>\n";
  return html;
}

}  // namespace batch
