/*
 * Turns a run into its debrief, as one HTML page or as a set of CSV texts. The figures first
 * gather in a RunLog, either while the run is played or afterwards from a saved run's year
 * records, and the page and the CSV writers then lay that log out. True figures are computed from
 * the global model and statistics state, so logging must happen while that state belongs to the
 * run. One indicator numbering, 0 to 16, links the families, names, seed bands and comparisons.
 */
#include "batch/debrief.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "batch/debrief_charts.h"
#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "model/cells.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "storage/history.h"
#include "storage/real48.h"
#include "storage/run_dump.h"
#include "storage/saved_runs.h"

namespace batch {

namespace {

// The last two numbers of a row are the family's first indicator and its count. The ranges must
// follow on without gap or overlap, since FamilyOfIndicator searches them and the tables take
// their columns from them. The order has to agree with IndicatorsOf.
constexpr IndicatorFamily kFamilies[kIndicatorFamilyCount] = {
    {"Nutrition shortfall (weight below 90 % of standard)", "Nutrition shortfall", "% of the group",
     0, 8},
    {"Budget balance", "Budget balance", "million kora", 8, 1},
    {"Government cash", "Government cash", "million kora", 9, 1},
    {"Foreign reserves", "Foreign reserves", "million dollars", 10, 1},
    {"Maize market prices", "Maize market prices", "kora per kilogram", 11, 3},
    {"Cassava market prices", "Cassava market prices", "kora per kilogram", 14, 3},
};

// Numbers of the tables that the page calls exact rather than measured; TableIsExact looks them
// up.
constexpr int kExactTables[] = {8, 9, 12, 13, 19, 20, 21, 22};

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Strips spaces only, at both ends; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text) {
  size_t a = 0;
  size_t b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  return text.substr(a, b - a);
}

// The error of a published figure against the truth, in percent of the truth; false when the
// truth is 0.
bool ErrorPercent(double published, double truth, double& percent) {
  if (truth == 0.0) return false;
  // Dividing by the absolute truth lets the sign tell the direction even below zero: -90 published
  // for a true -100 is 10 % too high, not too low.
  percent = (published - truth) / std::fabs(truth) * 100.0;
  return true;
}

// Works character by character into a new string, so the & of an entity it has just written is not
// escaped again. The quote is escaped because the result also goes into title and alt attributes.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Quotes a field only when it holds a comma, a quote or a line feed, and doubles the quotes
// inside: a "b", c becomes "a ""b"", c".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Spaces rather than commas, so that the list stays one CSV field, such as 1 5 12.
std::string GroupList(const std::vector<int>& groups) {
  std::string text;
  for (const int g : groups) text += (text.empty() ? "" : " ") + std::to_string(g);
  return text;
}

// The heading of a statistics group (1..13) as the information settings name it.
std::string StatisticsGroupName(int group) {
  // Groups 1 to 7 are on page 1 and the rest on page 2, and on both pages the groups begin at row
  // 2: group 7 is page 1 row 8, group 8 is page 2 row 2.
  const int page = group <= 7 ? 1 : 2;
  const int row = group <= 7 ? group + 1 : group - 6;
  return screen::HeadingText(screen::MenuPathIndex(2, 1, page, row)).str();
}

// The heading of a decision grid row.
std::string GridRowName(int grid, int row) {
  return screen::HeadingText(screen::MenuPathIndex(1, grid, 1, row + 1)).str();
}

int GridRows(int grid) {
  return grid == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
}

// A grid value as the grid's history columns show it.
std::string GridText(int grid, int row, double value) {
  const dynamics::DecisionCell& cell = dynamics::DecisionCellOf(grid, row);
  return Trimmed(platform::FormatReal(value, cell.width, cell.decimals));
}

int StatisticsGroupOfTable(int t) {
  return statistics::st.tableGroup[t];
}

int IndicatorDecimals(int i) {
  return i >= 11 ? 2 : 1;  // prices in kora a kilogram
}

std::string IndicatorText(int i, double value) {
  return Fixed(value, IndicatorDecimals(i));
}

// The years of a run's indicator table: the base year, then the played years.
struct IndicatorSeries {
  std::vector<uint16_t> years;
  std::vector<Indicators> values;
};

IndicatorSeries SeriesOf(const RunLog& run) {
  IndicatorSeries series;
  series.years.push_back(run.baseYear);
  series.values.push_back(run.base);
  for (const PlayedYear& year : run.years) {
    series.years.push_back(year.year);
    series.values.push_back(year.indicators);
  }
  return series;
}

// What one table's published cells add up to. cells counts all of them, withError only those whose
// truth is not 0. largestError keeps its sign and means something only when any is set.
struct TableSummary {
  int cells = 0;
  int withError = 0;
  double sumAbsError = 0;
  double largestError = 0;
  bool any = false;
};

// Returns one entry for each table, indexed by table number; a table that published nothing keeps
// its zeros.
std::vector<TableSummary> Summaries(const RunLog& run) {
  std::vector<TableSummary> summaries(model::kTables);
  for (const PublishedRow& row : run.rows) {
    TableSummary& s = summaries[row.table];
    for (size_t i = 0; i < row.cells.size(); ++i) {
      ++s.cells;
      double percent = 0;
      // A cell whose truth is 0 has no percentage. It stays in the cell count but out of the mean.
      if (!CellError(row, static_cast<int>(i), percent)) continue;
      ++s.withError;
      s.sumAbsError += std::fabs(percent);
      // Compared by size but stored with its sign: errors of 3, -5 and 4 % give a largest error of
      // -5 and a mean of 4.
      if (!s.any || std::fabs(percent) > std::fabs(s.largestError)) s.largestError = percent;
      s.any = true;
    }
  }
  return summaries;
}

// Plain words for indicator i: the last played year against the base history's last year.
std::string PlainWords(const RunLog& run, int i, std::string& verdict, double& change) {
  // Returns the sentence and fills verdict and change for the caller. Without played years the
  // base is compared with itself, so the verdict is unchanged.
  const double before = run.base[i];
  const double after = run.years.empty() ? before : run.years.back().indicators[i];
  const uint16_t lastYear = run.years.empty() ? run.baseYear : run.years.back().year;
  const IndicatorFamily& family = kFamilies[FamilyOfIndicator(i)];
  change = after - before;
  const int sense = IndicatorSense(i);
  const int decimals = IndicatorDecimals(i);
  // Half a unit of the last shown decimal: with one decimal, a change below 0.05 counts as none.
  const bool same = std::fabs(change) < 0.5 * std::pow(10.0, -decimals);
  std::string text = IndicatorName(i) + ": " + IndicatorText(i, after) + " " + family.unit +
                     " in " + std::to_string(lastYear) + " against " + IndicatorText(i, before) +
                     " in " + std::to_string(run.baseYear) + ", " + run.baseWhat;
  if (same) {
    verdict = "unchanged";
    return text + " - unchanged.";
  }
  const bool up = change > 0;
  // Indicators 0 to 7 are percentages already, so their change is given in points; the others may
  // get a relative change below.
  const std::string amount =
      i < 8 ? Fixed(std::fabs(change), decimals) + " points" : Fixed(std::fabs(change), decimals);
  std::string moved = std::string(up ? "up" : "down") + " by " + amount;
  // Needs a base other than zero to divide by. From 40 to 50 reads "up by 10.0 (25 %)".
  if (before != 0.0 && i >= 8) {
    moved += " (" + Fixed(std::fabs(change) / std::fabs(before) * 100.0, 0) + " %)";
  }
  // Prices have no good or bad direction, so the sentence names who gains instead. Their verdicts,
  // higher and lower, get no colour in WordsHtml.
  if (sense == 0) {
    verdict = up ? "higher" : "lower";
    return text + " - " + moved +
           (up ? ": dearer for buyers, better for sellers."
               : ": cheaper for buyers, worse for sellers.");
  }
  // True when the move goes the way the indicator should: a falling shortfall has a sense of -1
  // and up false, and the two sides agree.
  const bool better = (sense > 0) == up;
  verdict = better ? "better" : "worse";
  return text + " - " + verdict + ", " + moved + ".";
}

// ---- HTML pieces ----

const char* kStyle = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:24px auto;max-width:1100px;color:#111;
line-height:1.35}
h1{font-size:26px;margin-bottom:4px}h2{font-size:20px;border-bottom:2px solid #246;
padding-bottom:3px;margin-top:32px}h3{font-size:16px;margin:18px 0 6px}
table{border-collapse:collapse;margin:6px 0 12px;font-size:13px}
th,td{border:1px solid #bbb;padding:2px 6px;text-align:right;white-space:nowrap}
th{background:#e8eef5}td.l,th.l{text-align:left}
tr.true td{color:#246}tr.err td{color:#842;border-bottom:2px solid #888}
.fig{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}
.fig img{border:1px solid #999;width:520px;height:auto}
figure{margin:0}figcaption{font-size:12px;color:#555}
.note{color:#555;font-size:13px}.band{color:#666;font-size:11px}
.wide{overflow-x:auto;max-width:100%}.better{color:#063}.worse{color:#a10}
ul.words li{margin:3px 0}details{margin:4px 0}summary{cursor:pointer;font-weight:bold}
@media print{details{display:block}}
)";

// Opens the section and writes its heading; each caller closes the section itself.
void Section(std::string& html, const char* id, const std::string& title) {
  html += "<section id=\"";
  html += id;
  html += "\">\n<h2>" + HtmlEscaped(title) + "</h2>\n";
}

// Writes the run's key facts, then a grid with a row for each year and a column for each
// statistics group. Years and costs come from the log, group names and lags from the game's own
// settings.
void GlanceHtml(const RunLog& run, std::string& html) {
  Section(html, "glance", "The run at a glance");
  double spent = 0;
  for (const PlayedYear& y : run.years) spent += y.spent;
  const uint16_t first = run.years.empty() ? run.baseYear : run.years.front().year;
  const uint16_t last = run.years.empty() ? run.baseYear : run.years.back().year;
  html += "<table><tr><th class=l>Started from</th><td class=l>" + HtmlEscaped(run.startedFrom) +
          "</td></tr>\n<tr><th class=l>Years played</th><td class=l>" +
          std::to_string(run.years.size()) +
          (run.years.empty() ? std::string()
                             : " (" + std::to_string(first) + " to " + std::to_string(last) + ")") +
          "</td></tr>\n<tr><th class=l>Random disturbances</th><td class=l>" +
          HtmlEscaped(run.randomMode) +
          "</td></tr>\n<tr><th class=l>Spent on statistics</th><td class=l>" + Fixed(spent, 0) +
          " (a budget of " + Fixed(dynamics::commonParam, 0) + " for each five years)</td></tr>\n";
  if (!run.ending.empty()) {
    html +=
        "<tr><th class=l>Ended early</th><td class=l>" + HtmlEscaped(run.ending) + "</td></tr>\n";
  }
  html += "</table>\n<h3>Statistics bought</h3>\n<table><tr><th>Year</th>";
  for (int g = 1; g <= model::kStatisticsGroups; ++g) {
    html +=
        "<th title=\"" + HtmlEscaped(StatisticsGroupName(g)) + "\">" + std::to_string(g) + "</th>";
  }
  html += "<th>Cost</th><th>Budget left</th></tr>\n";
  for (const PlayedYear& y : run.years) {
    html += "<tr><th>" + std::to_string(y.year) + "</th>";
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      // Bought is tested before refused, so a group found in both lists shows the tick.
      const bool bought = std::find(y.bought.begin(), y.bought.end(), g) != y.bought.end();
      const bool refused = std::find(y.refused.begin(), y.refused.end(), g) != y.refused.end();
      html += bought ? "<td class=better>&#10003;</td>"
              : refused
                  ? "<td class=worse title=\"refused: the budget could not pay it\">&#10007;</td>"
                  : "<td></td>";
    }
    // A saved run does not hold the budget left, so the cell stays empty rather than showing a
    // false 0.
    html += "<td>" + Fixed(y.spent, 0) + "</td><td>" +
            (y.fromRecords ? std::string() : Fixed(y.budgetLeft, 0)) + "</td></tr>\n";
  }
  html +=
      "</table>\n<p class=note>&#10003; bought, &#10007; refused because the five-year "
      "budget could not pay it. ";
  if (!run.years.empty() && run.years.front().fromRecords) {
    html +=
        "The years read back from a saved run show the statistics that were published from "
        "them; what is left of the budget is not kept in a saved run. ";
  }
  html += "Groups: ";
  for (int g = 1; g <= model::kStatisticsGroups; ++g) {
    // Groups count from 1 but groupLag from 0, hence g - 1.
    html += std::to_string(g) + " " + HtmlEscaped(StatisticsGroupName(g)) + " (lag " +
            std::to_string(dynamics::groupLag[g - 1]) + ")" +
            (g < model::kStatisticsGroups ? "; " : ".");
  }
  html += "</p>\n</section>\n";
}

void DecisionsHtml(const RunLog& run, std::string& html) {
  Section(html, "decisions", "The decisions, year by year");
  // Ten years to a table, so that a long run stays on the page.
  constexpr size_t kYearsPerTable = 10;
  for (int grid = 1; grid <= 2; ++grid) {
    html += "<h3>Stage " + std::to_string(grid) + " decisions</h3>\n";
    // A run of 23 years gives tables of 10, 10 and 3 years; each repeats the row headings.
    for (size_t from = 0; from < run.years.size(); from += kYearsPerTable) {
      const size_t to = std::min(run.years.size(), from + kYearsPerTable);
      html += "<div class=wide><table class=grid><tr><th class=l></th>";
      for (size_t y = from; y < to; ++y)
        html += "<th>" + std::to_string(run.years[y].year) + "</th>";
      html += "</tr>\n";
      for (int row = 1; row <= GridRows(grid); ++row) {
        html += "<tr><th class=l>" + HtmlEscaped(GridRowName(grid, row)) + "</th>";
        for (size_t y = from; y < to; ++y) {
          // The grid values are indexed by row number from 1, as the loop counts.
          const dynamics::GridValues& values = grid == 1 ? run.years[y].first : run.years[y].second;
          html += "<td>" + GridText(grid, row, values[row]) + "</td>";
        }
        html += "</tr>\n";
      }
      html += "</table></div>\n";
    }
  }
  bool anyRefused = false;
  // Looks through the years first, so that the note appears only when there is a year to name in
  // it.
  for (const PlayedYear& y : run.years) anyRefused = anyRefused || y.refusedRows > 0;
  if (anyRefused) {
    html += "<p class=note>Years with sales or export rows refused for want of stock: ";
    for (const PlayedYear& y : run.years) {
      if (y.refusedRows > 0) {
        html += std::to_string(y.year) + " (" + std::to_string(y.refusedRows) + ") ";
      }
    }
    html += "</p>\n";
  }
  html += "</section>\n";
}

// Writes a summary line for every table, then a folded block with all cells of each table that
// published some.
void PublishedHtml(const RunLog& run, std::string& html) {
  Section(html, "published", "Published against true");
  html +=
      "<p>Every figure the statistical office published during the run, beside the true "
      "figure of the same cell: the same table computed from the economy as it really was, "
      "at the same publication lag, with no measurement error. The error is the published "
      "figure's distance from the truth in percent of the truth.</p>\n";
  const std::vector<TableSummary> summaries = Summaries(run);
  html +=
      "<table id=\"table-summary\"><tr><th>Table</th><th class=l>Title</th><th>Group</th>"
      "<th>Lag</th><th class=l>Error</th><th>Cells published</th><th>Mean abs. error</th>"
      "<th>Largest error</th></tr>\n";
  for (int t = 0; t < model::kTables; ++t) {
    const TableSummary& s = summaries[t];
    html += "<tr><td>" + std::to_string(t) + "</td><td class=l>" +
            HtmlEscaped(Trimmed(statistics::st.tableTitle[t].str())) + "</td><td>" +
            std::to_string(StatisticsGroupOfTable(t)) + "</td><td>" +
            std::to_string(statistics::TableLag(t)) + "</td><td class=l>" +
            (TableIsExact(t) ? "exact" : "measured") + "</td><td>" + std::to_string(s.cells) +
            "</td><td>" + (s.withError > 0 ? Fixed(s.sumAbsError / s.withError, 2) + " %" : "") +
            "</td><td>" + (s.any ? Fixed(s.largestError, 2) + " %" : "") + "</td></tr>\n";
  }
  html += "</table>\n";
  for (int t = 0; t < model::kTables; ++t) {
    if (summaries[t].cells == 0) continue;
    int rows = 0;
    // The comparison adds 1 for each row of this table.
    for (const PublishedRow& row : run.rows) rows += row.table == t;
    html += "<details id=\"cells-" + std::to_string(t) + "\"><summary>Table " + std::to_string(t) +
            ": " + HtmlEscaped(Trimmed(statistics::st.tableTitle[t].str())) + " (" +
            HtmlEscaped(Trimmed(statistics::st.tableUnit[t].str())) + "), " + std::to_string(rows) +
            " rows</summary>\n<table><tr><th>Year</th><th>Published in</th><th></th>";
    // The table's first row sets the number of columns. It is always found, because a table
    // without published cells was skipped above.
    const PublishedRow* first = nullptr;
    for (const PublishedRow& row : run.rows) {
      if (row.table == t) {
        first = &row;
        break;
      }
    }
    for (size_t i = 0; i < first->cells.size(); ++i) {
      html += "<th>" + HtmlEscaped(CellLabel(t, static_cast<int>(i))) + "</th>";
    }
    html += "</tr>\n";
    for (const PublishedRow& row : run.rows) {
      if (row.table != t) continue;
      // Year and publication year span the three lines that follow: published, true and error.
      // Another line for each row would need a larger rowspan.
      html += "<tr><th rowspan=3>" + HtmlEscaped(row.label) + "</th><td rowspan=3>" +
              std::to_string(row.publishedIn) + "</td><td class=l>published</td>";
      for (const std::string& cell : row.cells)
        html += "<td>" + HtmlEscaped(Trimmed(cell)) + "</td>";
      html += "</tr>\n<tr class=true><td class=l>true</td>";
      for (int i = 0; i < row.truth.count; ++i) {
        html +=
            "<td>" +
            HtmlEscaped(Trimmed(statistics::CellText(row.truth.value[i], row.truth.format[i]))) +
            "</td>";
      }
      html += "</tr>\n<tr class=err><td class=l>error</td>";
      for (size_t i = 0; i < row.cells.size(); ++i) {
        double percent = 0;
        // Shows a dash where the truth is 0 and a percentage has no meaning.
        const bool known = CellError(row, static_cast<int>(i), percent);
        html += "<td>" + (known ? Fixed(percent, 1) + " %" : std::string("-")) + "</td>";
      }
      html += "</tr>\n";
    }
    html += "</table></details>\n";
  }
  html += "</section>\n";
}

// The pictures of the charts of one indicator family (or of every chart, family -1).
void ChartImages(const std::vector<DebriefChart>& charts, int family, std::string& html) {
  for (const DebriefChart& chart : charts) {
    // A negative family lets every chart through.
    if (family >= 0 && chart.family != family) continue;
    // A chart without picture data is left out instead of giving a broken image.
    if (chart.png.empty()) continue;
    // The picture goes into the page itself as base64, so the page needs no image files beside it.
    html += "<figure><img src=\"data:image/png;base64," + Base64(chart.png) +
            "\" width=640 height=360 alt=\"Chart: " + HtmlEscaped(chart.caption) +
            "\"><figcaption>" + HtmlEscaped(chart.caption) + "</figcaption></figure>\n";
  }
}

// Shows a table and its charts for each family. input.run must be set, and input.seeds must be set
// whenever input.bands is, because the intro counts the seeds.
void IndicatorsHtml(const DebriefInput& input, const std::vector<DebriefChart>& charts,
                    std::string& html) {
  const RunLog& run = *input.run;
  Section(html, "indicators", "The main indicators");
  const IndicatorSeries series = SeriesOf(run);
  html += "<p>The true values after each year, from " + std::to_string(run.baseYear) + " (" +
          HtmlEscaped(run.baseWhat) + ") on.";
  if (input.bands != nullptr) {
    html +=
        " Under each figure of the run: the median and, in brackets, the 5 to 95 % band of "
        "the same decisions played under " +
        std::to_string(input.seeds->size()) + " seeds of the disturbances.";
  }
  html += "</p>\n";
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    const IndicatorFamily& family = kFamilies[f];
    html += "<div class=\"indicator\" id=\"indicator-" + std::to_string(f) + "\"><h3>" +
            HtmlEscaped(family.title) + " <span class=note>(" + HtmlEscaped(family.unit) +
            ")</span></h3>\n<div class=fig>\n<table><tr><th>Year</th>";
    for (int i = family.first; i < family.first + family.count; ++i) {
      html += "<th>" + HtmlEscaped(IndicatorShortName(i)) + "</th>";
    }
    html += "</tr>\n";
    for (size_t y = 0; y < series.years.size(); ++y) {
      html += "<tr><th>" + std::to_string(series.years[y]) + "</th>";
      for (int i = family.first; i < family.first + family.count; ++i) {
        html += "<td>" + IndicatorText(i, series.values[y][i]);
        if (input.bands != nullptr) {
          // The median and the 5 to 95 % band of the seeds, under the run's figure.
          const SeedBands& b = *input.bands;
          // Matched by year, not by position: the series begins with the base year, which the
          // bands need not hold.
          const auto at = std::find(b.years.begin(), b.years.end(), series.years[y]);
          // With no seed left in a year the quantiles are 0, which would pass for real figures, so
          // nothing is written.
          if (at != b.years.end() && b.played[at - b.years.begin()] > 0) {
            const size_t k = static_cast<size_t>(at - b.years.begin());
            html += "<br><span class=band>" + IndicatorText(i, b.p50[k][i]) + " (" +
                    IndicatorText(i, b.p05[k][i]) + " to " + IndicatorText(i, b.p95[k][i]) +
                    ")</span>";
          }
        }
        html += "</td>";
      }
      html += "</tr>\n";
    }
    html += "</table>\n";
    ChartImages(charts, f, html);
    html += "</div></div>\n";
  }
  html += "</section>\n";
}

void WordsHtml(const RunLog& run, std::string& html) {
  Section(html, "words", "In plain words");
  html += "<ul class=words>\n";
  for (int i = 0; i < kIndicatorCount; ++i) {
    std::string verdict;
    double change = 0;
    const std::string text = PlainWords(run, i, verdict, change);
    const char* cls = verdict == "better" ? "better" : verdict == "worse" ? "worse" : "";
    html += std::string("<li class=\"") + cls + "\">" + HtmlEscaped(text) + "</li>\n";
  }
  html += "</ul>\n</section>\n";
}

// Reads bands and seeds without a test, so DebriefHtml calls it only when there are bands.
void SeedsHtml(const DebriefInput& input, std::string& html) {
  const SeedBands& b = *input.bands;
  Section(html, "seeds", "Luck or policy: the same decisions under other weather");
  html += "<p>The same decisions and statistics were played under " +
          std::to_string(input.seeds->size()) +
          " seeds of the disturbances (world prices, rainfall, interest and exchange rates). "
          "Where the run's figure lies inside the 5 to 95 % band, luck explains it as well as "
          "policy does.</p>\n<table><tr><th>Year</th><th>Seeds played</th><th>Stopped "
          "(not solved)</th><th>With rows refused</th></tr>\n";
  for (size_t y = 0; y < b.years.size(); ++y) {
    html += "<tr><th>" + std::to_string(b.years[y]) + "</th><td>" + std::to_string(b.played[y]) +
            "</td><td>" + std::to_string(b.failed[y]) + "</td><td>" + std::to_string(b.refused[y]) +
            "</td></tr>\n";
  }
  html += "</table>\n";
  int failures = 0;
  for (const SeedRun& s : *input.seeds) failures += !s.failure.empty();
  html += "<p>" + std::to_string(failures) + " of " + std::to_string(input.seeds->size()) +
          " seeds stopped before the last year.</p>\n";
  if (failures > 0) {
    html += "<ul>\n";
    int listed = 0;
    for (const SeedRun& s : *input.seeds) {
      if (s.failure.empty()) continue;
      // Lists twenty failures and sums up the rest: with 25, the 21st adds "and 5 more" and ends
      // the list.
      if (++listed > 20) {
        html += "<li>and " + std::to_string(failures - 20) + " more</li>\n";
        break;
      }
      html += "<li>seed " + std::to_string(s.seed) + ": " + HtmlEscaped(s.failure) + "</li>\n";
    }
    html += "</ul>\n";
  }
  html += "</section>\n";
}

// Here the runs are the columns and the figures the rows, so each row goes through all the runs
// again in the same order.
void CompareHtml(const std::vector<ComparedRun>& runs, std::string& html) {
  const std::vector<DebriefChart> charts = CompareCharts(runs);
  Section(html, "compare", "The class's runs side by side");
  html +=
      "<p>Each saved run's last played year. The statistics spent are the prices of what "
      "was published during the run.</p>\n<div class=wide><table><tr><th class=l></th>";
  for (const ComparedRun& r : runs) html += "<th>" + HtmlEscaped(r.name) + "</th>";
  html += "</tr>\n<tr><th class=l>Years played</th>";
  for (const ComparedRun& r : runs) html += "<td>" + std::to_string(r.yearsPlayed) + "</td>";
  html += "</tr>\n<tr><th class=l>Last year</th>";
  for (const ComparedRun& r : runs) html += "<td>" + std::to_string(r.lastYear) + "</td>";
  html += "</tr>\n<tr><th class=l>Spent on statistics</th>";
  for (const ComparedRun& r : runs) html += "<td>" + Fixed(r.statisticsSpent, 0) + "</td>";
  html += "</tr>\n";
  for (int i = 0; i < kIndicatorCount; ++i) {
    html += "<tr><th class=l>" + HtmlEscaped(IndicatorName(i)) + " <span class=note>(" +
            HtmlEscaped(kFamilies[FamilyOfIndicator(i)].unit) + ")</span></th>";
    for (const ComparedRun& r : runs) html += "<td>" + IndicatorText(i, r.last[i]) + "</td>";
    html += "</tr>\n";
  }
  html += "</table></div>\n";
  if (!charts.empty()) {
    html +=
        "<p class=note>The charts follow the runs over the years they all played.</p>\n"
        "<div class=fig>\n";
    // -1 asks for the charts of all families.
    ChartImages(charts, -1, html);
    html += "</div>\n";
  }
  html += "</section>\n";
}

}  // namespace

const IndicatorFamily& IndicatorFamilyAt(int f) {
  return kFamilies[platform::CheckRange(f, 0, kIndicatorFamilyCount - 1, "indicator family")];
}

// An index outside all families raises a range error, so a caller always gets a usable family
// number.
int FamilyOfIndicator(int i) {
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    if (i >= kFamilies[f].first && i < kFamilies[f].first + kFamilies[f].count) return f;
  }
  platform::RaiseRangeError("indicator");
}

// Builds the indicator's column name for the CSV files. Prices count three regions for each good:
// indicator 15 gives good 1 and (15 - 11) % 3 = region 1.
std::string IndicatorKey(int i) {
  if (i < 8) return "nutritionShortfallA[" + std::to_string(i) + "]";
  if (i == 8) return "budgetBalance";
  if (i == 9) return "governmentCash";
  if (i == 10) return "foreignReserves";
  const int m = i < 14 ? 0 : 1;
  return "marketPrice[" + std::to_string(m) + "][" + std::to_string((i - 11) % 3) + "]";
}

// The name within its family: population group, region, or the indicator itself. IndicatorName
// adds what is needed to make it stand alone.
std::string IndicatorShortName(int i) {
  if (i < 8) return Trimmed(dynamics::groupNames[i].str());
  if (i == 8) return "Budget balance";
  if (i == 9) return "Government cash";
  if (i == 10) return "Foreign reserves";
  return Trimmed(dynamics::regionNames[(i - 11) % 3].str());
}

std::string IndicatorName(int i) {
  if (i < 8) return "Nutrition shortfall, " + IndicatorShortName(i);
  if (i <= 10) return IndicatorShortName(i);
  const int m = i < 14 ? 0 : 1;
  return Trimmed(dynamics::goodNames[m].str()) + " market price, " + IndicatorShortName(i);
}

// -1 when less is better, 1 when more is, 0 for prices, where neither is.
int IndicatorSense(int i) {
  if (i < 8) return -1;
  if (i <= 10) return 1;
  return 0;
}

// Sets the indicator numbering that the rest relies on: 0 to 7 the groups' shortfalls, 8 to 10 the
// money figures, 11 to 13 and 14 to 16 the prices of the two goods by region. Shortfalls are
// stored as fractions, so 0.12 becomes 12 %.
Indicators IndicatorsOf(const model::Slice& slice) {
  Indicators values{};
  for (int k = 0; k < model::kGroups; ++k) values[k] = 100.0 * slice.nutritionShortfallA[k];
  values[8] = slice.budgetBalance;
  values[9] = slice.governmentCash;
  values[10] = slice.foreignReserves;
  for (int g = 0; g < model::kRegions; ++g) {
    values[11 + g] = slice.marketPrice[0][g];
    values[14 + g] = slice.marketPrice[1][g];
  }
  return values;
}

// To be called before the first year is played, while slot 0 still holds the base: the year shown
// is then the one about to be played, and the base year is one less.
void BeginRunLog(RunLog& log) {
  log.baseYear = static_cast<uint16_t>(std::atoi(model::yearLabelShown.str().c_str()) - 1);
  log.base = IndicatorsOf(model::state[0]);
  // A mode the caller has already set is kept.
  if (log.randomMode.empty()) {
    const std::string mode = dynamics::randomMode.str();
    log.randomMode = mode == "repeatable" ? "repeatable (the same draws for a year in every run)"
                     : mode == "non-repeatable"
                         ? "non-repeatable (seeded from the clock)"
                         : "carried on from the base history (\"" + mode + "\")";
  }
}

// Adds one row for each table that is switched on. The truth is computed from the state as it
// stands now, so the call must come before that state moves on.
void LogPublication(RunLog& log, uint16_t year) {
  for (int t = 0; t < model::kTables; ++t) {
    if (!statistics::st.tableOn[t]) continue;
    PublishedRow row;
    row.table = t;
    row.lag = statistics::TableLag(t);
    row.publishedIn = year;
    // The label is the shown year less the lag: a table with lag 2 published in 1995 describes
    // 1993.
    row.label = statistics::YearLabel(model::yearLabelShown.view(), -row.lag);
    row.published = statistics::st.lastRowCells[t];
    for (int i = 0; i < row.published.count; ++i) {
      row.cells.push_back(statistics::CellText(row.published.value[i], row.published.format[i]));
    }
    // The same computation as the published row but with false passed, which leaves out the
    // measurement error; cell i of both rows is therefore the same figure.
    statistics::ComputeRowCells(t, false, row.truth);
    log.rows.push_back(std::move(row));
  }
}

// Takes the two amounts from the text of the menu's grid cells, so those must be up to date. A
// blank cell or one that does not start with a number counts as 0.
void ReadStatisticsMoney(PlayedYear& year) {
  const auto number = [](const model::CellText& cell) {
    double value = 0;
    const std::string text = Trimmed(cell.str());
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
  };
  const int summary = 9;  // the summary row of page 1
  year.spent = number(model::GridCell(2, 1, 3, summary));
  year.budgetLeft = number(model::GridCell(2, 1, 2, summary));
}

// Fills the slice through its flat view as an array of reals. Each stored real takes 6 bytes, so
// real i starts at byte 6 * i, and the record must keep the slice's order.
model::Slice SliceOfRecord(const storage::YearRecord& record) {
  model::Slice slice{};
  double* reals = model::Reals(slice);
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    reals[i] = storage::DecodeReal48(&record.items[6 * i]);
  }
  return slice;
}

// The year is stored low byte first: bytes 199 and 7 give 199 + 7 * 256 = 1991.
uint16_t YearOfRecord(const storage::YearRecord& record) {
  return static_cast<uint16_t>(record[storage::kYearOffset] |
                               (record[storage::kYearOffset + 1] << 8));
}

namespace {

// The rows table t holds now: year label and cells, oldest first.
struct HeldRow {
  int labelYear = 0;
  std::vector<std::string> cells;
};

// Cuts the text lines of a table back into cells. It reads the live tables, so they must be those
// of the run in question; at most ten rows come back.
std::vector<HeldRow> HeldRows(int t) {
  std::vector<HeldRow> rows;
  const auto& lines = (*statistics::st.tableLines)[t];
  statistics::RowCells truth;
  // The true values are of no use here: formats and cell count tell where one cell ends and the
  // next begins.
  statistics::ComputeRowCells(t, false, truth);  // only for the cell widths
  for (int line = 1; line <= 10; ++line) {
    const std::string text = lines[line].str();
    // Skips unused lines and any too short to hold the six characters of the year.
    if (text == " " || text.size() < 6) continue;
    HeldRow row;
    row.labelYear = std::atoi(text.substr(0, 6).c_str());
    size_t at = 6;
    for (int c = 0; c < truth.count && at < text.size(); ++c) {
      const int width = truth.format[c].width + (truth.format[c].percent ? 1 : 0);
      // A number wider than its cell takes the characters it needs, up to nine.
      size_t end = std::min(text.size(), at + static_cast<size_t>(width));
      while (end < text.size() && end < at + 9 && text[end] != ' ') ++end;
      row.cells.push_back(text.substr(at, end - at));
      // The next cell starts where this one really ended, so one wide number does not shift the
      // cut into the following cells.
      at = end;
    }
    rows.push_back(row);
  }
  return rows;
}

// The whole text must be a number, apart from one closing percent sign: "12.5%" gives 12.5, while
// "12x" is refused. value may have been changed even then, so use it only after true.
bool TextNumber(const std::string& cell, double& value) {
  std::string text = Trimmed(cell);
  if (!text.empty() && text.back() == '%') text.pop_back();
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

constexpr int kFirstStageOnlyGroups[][2] = {{5, 14}, {6, 15}, {12, 22}};  // group, its table

}  // namespace

// Finds, for each record, the groups with figures published in that year, in rising order. Most
// groups show in the record's table switches; three are also looked up in the rows the live tables
// hold, so the run's dump must be loaded first.
std::vector<std::vector<int>> GroupsPublished(const std::vector<storage::YearRecord>& records) {
  std::vector<std::vector<int>> groups(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    bool seen[model::kStatisticsGroups + 1] = {};
    for (int t = 0; t < model::kTables; ++t) {
      if (records[r][storage::kTableOnOffset + t] == 1) seen[statistics::st.tableGroup[t]] = true;
    }
    // For these groups a held row labelled with the record's own year counts as a publication in
    // that year, whatever the switch says.
    for (const auto& [group, table] : kFirstStageOnlyGroups) {
      for (const HeldRow& row : HeldRows(table)) {
        if (row.labelYear == YearOfRecord(records[r])) seen[group] = true;
      }
    }
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      if (seen[g]) groups[r].push_back(g);
    }
  }
  return groups;
}

// Rebuilds a log from a saved run's records in two passes: first the years with purchases,
// decisions and indicators, then the table rows with their true figures. The live statistics
// tables must be those of the same run.
void LogRecordedYears(RunLog& log, const std::vector<storage::YearRecord>& records) {
  if (records.empty()) return;
  std::vector<model::Slice> slices;
  std::vector<uint16_t> years;
  for (const storage::YearRecord& record : records) {
    slices.push_back(SliceOfRecord(record));
    years.push_back(YearOfRecord(record));
  }
  // The base history is not part of a saved run: its years are measured from the first.
  log.base = IndicatorsOf(slices.front());
  log.baseYear = years.front();
  log.baseWhat = "the run's first year";
  const std::vector<std::vector<int>> published = GroupsPublished(records);
  const auto indexOf = [&years](int year) {
    for (size_t i = 0; i < years.size(); ++i) {
      if (years[i] == year) return static_cast<int>(i);
    }
    return -1;
  };
  for (size_t r = 0; r < records.size(); ++r) {
    PlayedYear entry;
    entry.year = years[r];
    entry.fromRecords = true;
    // A group bought in year Y is published lag years later.
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      // A group with lag 1 counts as bought in 1990 when the 1991 record shows it published. If
      // that later year is not among the records, the purchase cannot be seen and is not counted.
      const int at = indexOf(years[r] + dynamics::groupLag[g - 1]);
      if (at < 0) continue;
      const std::vector<int>& in = published[static_cast<size_t>(at)];
      if (std::find(in.begin(), in.end(), g) != in.end()) {
        entry.bought.push_back(g);
        entry.spent += dynamics::groupParam[g - 1];
      }
    }
    // The decisions are taken from the year's own slice, grid 1 and grid 2 separately.
    entry.first = dynamics::DecisionsInSlice(1, slices[r]);
    entry.second = dynamics::DecisionsInSlice(2, slices[r]);
    entry.indicators = IndicatorsOf(slices[r]);
    log.years.push_back(entry);
  }
  // The rows the tables hold, with their twins computed on the state as it stood when each was
  // published: before the year's close for the first-stage tables, after it for the others.
  const auto live = model::state;
  for (int t = 0; t < model::kTables; ++t) {
    const int lag = statistics::TableLag(t);
    const bool firstStage = statistics::st.tableStage[t] == 0;
    for (const HeldRow& held : HeldRows(t)) {
      const int in = held.labelYear + lag;
      // Slot -l then held the year l before (first stage) or l - 1 before (after the close).
      const auto yearOfSlot = [firstStage, in](int l) {
        // For a row published in 1995, slots 0, -1, -2 hold 1995, 1994, 1993 in the first stage.
        // After the close, slot 0 and slot -1 both hold 1995 and slot -2 holds 1994.
        return firstStage || l == 0 ? in - l : in - l + 1;
      };
      // A row reads its lag slot and slot 0.
      if (indexOf(yearOfSlot(0)) < 0 || indexOf(yearOfSlot(lag)) < 0) continue;
      // Fills all five slots. A year outside the records becomes an empty slice, which does no
      // harm because the slots this row reads were checked above.
      for (int l = 0; l <= 4; ++l) {
        const int year = yearOfSlot(l);
        const int at = indexOf(year);
        model::state[-l] = at >= 0 ? slices[static_cast<size_t>(at)] : model::Slice{};
      }
      PublishedRow row;
      row.table = t;
      row.lag = lag;
      row.publishedIn = static_cast<uint16_t>(in);
      row.label = std::to_string(held.labelYear);
      row.cells = held.cells;
      // The shown year is part of the global state as well, so it is set to the row's year for the
      // computation and put back at once.
      const platform::FixedString<4> saved = model::yearLabelShown;
      model::yearLabelShown = model::YearText(static_cast<uint16_t>(in));
      statistics::ComputeRowCells(t, false, row.truth);
      model::yearLabelShown = saved;
      // Only the shown figures are kept: a cell shown as its true figure would be shown has no
      // error that the table lets a reader see.
      row.published = row.truth;
      for (int i = 0; i < row.truth.count; ++i) {
        // This held hides the outer one and says whether the row has a cell i at all.
        const bool held = i < static_cast<int>(row.cells.size());
        double shown = 0;
        // Equal text keeps the true value as the published one, which gives an error of 0. Parsing
        // the rounded text instead would report the rounding as an error.
        if (held && row.cells[i] == statistics::CellText(row.truth.value[i], row.truth.format[i])) {
          continue;
        }
        // A cell that is absent or cannot be read as a number counts as a published 0.
        row.published.value[i] = held && TextNumber(row.cells[i], shown) ? shown : 0;
      }
      // Brings the texts to the same count as the true values, because later code walks cells and
      // uses the same index in truth.
      row.cells.resize(static_cast<size_t>(row.truth.count));
      log.rows.push_back(row);
    }
  }
  model::state = live;
}

// Sums up one run for the class tables. It goes through LogRecordedYears, so the run's tables must
// be live. Without records the spending stays at its start value and no last year is set.
ComparedRun CompareOfRecords(const std::string& name,
                             const std::vector<storage::YearRecord>& records) {
  ComparedRun run;
  run.name = name;
  run.yearsPlayed = static_cast<int>(records.size());
  RunLog log;
  LogRecordedYears(log, records);
  for (const PlayedYear& year : log.years) {
    run.statisticsSpent += year.spent;
    run.yearOf.push_back(year.year);
    run.history.push_back(year.indicators);
  }
  if (!log.years.empty()) {
    run.lastYear = log.years.back().year;
    run.last = log.years.back().indicators;
  }
  return run;
}

// Loads both files of a saved run and checks that they are there, readable and of the right size.
// On false, error holds the message and files may be partly filled.
bool ReadSavedRunFiles(const std::string& name, SavedRunFiles& files, std::string& error) {
  files.name = name;
  const std::string dumpPath = storage::SavedRunPath(name, ".dmp");
  const std::string recordsPath = storage::SavedRunPath(name, ".bin");
  if (!platform::FileExists(dumpPath) || !platform::FileExists(recordsPath)) {
    // Names the dump when it is the missing one, otherwise the records file.
    error = "there is no saved run " + name + " in " + storage::RunDirectory() + " (" +
            (platform::FileExists(dumpPath) ? recordsPath : dumpPath) + " is missing)";
    return false;
  }
  try {
    files.dump = platform::ReadBinaryFile(dumpPath);
    files.records = storage::ReadHistoryFile(recordsPath);
  } catch (const platform::RuntimeError& fault) {
    // The fault codes are turned into words a player can use; the place of the fault follows in
    // brackets.
    error = "the saved run " + name + " is damaged: " +
            (fault.code == platform::kRangeCheckError ? "a table switch is not 0 or 1"
             : fault.code == platform::kDiskReadError ? "its records are not whole years"
                                                      : "it cannot be read") +
            " (" + fault.place + ")";
    return false;
  }
  // UnpackRunDump is given only a pointer and cannot check the length itself, so a short file has
  // to be stopped here.
  if (files.dump.size() != static_cast<size_t>(storage::kRunDumpSize)) {
    error = "the saved run " + name + " is damaged: " + dumpPath + " is " +
            std::to_string(files.dump.size()) + " bytes, not " +
            std::to_string(storage::kRunDumpSize);
    return false;
  }
  if (files.records.empty()) {
    error = "the saved run " + name + " is damaged: " + recordsPath + " holds no year";
    return false;
  }
  return true;
}

// Looks at the content of the dump, where ReadSavedRunFiles checks only its size. An empty answer
// from CheckRunDump means that nothing was found.
bool CheckSavedRunDump(const SavedRunFiles& files, std::string& error) {
  const std::string damage = storage::CheckRunDump(files.dump.data(), files.dump.size());
  if (damage.empty()) return true;
  error = "the saved run " + files.name +
          " is damaged: " + storage::SavedRunPath(files.name, ".dmp") + " " + damage;
  return false;
}

std::vector<storage::YearRecord> PlayedRecords(const std::vector<storage::YearRecord>& records) {
  std::vector<storage::YearRecord> played;
  // The last record is left out. Written as r + 1 < size so that an empty list ends at once
  // instead of wrapping below zero.
  for (size_t r = 0; r + 1 < records.size(); ++r) {
    if (!played.empty() && YearOfRecord(played.back()) == YearOfRecord(records[r])) {
      // Of neighbouring records with the same year the later one stays: 1991, 1991, 1992, 1993
      // give the second 1991 and 1992.
      played.back() = records[r];
    } else {
      played.push_back(records[r]);
    }
  }
  return played;
}

ComparedRun CompareOfSavedRun(const SavedRunFiles& files) {
  // Packs the live state aside, loads the saved run over it, compares and loads the live state
  // back. The dump must already have passed the size check of ReadSavedRunFiles, since unpacking
  // works on the bare bytes.
  std::vector<uint8_t> live(storage::kRunDumpSize);
  storage::PackRunDump(live.data());
  storage::UnpackRunDump(files.dump.data());
  ComparedRun run = CompareOfRecords(files.name, PlayedRecords(files.records));
  storage::UnpackRunDump(live.data());
  return run;
}

bool TableIsExact(int t) {
  return std::find(std::begin(kExactTables), std::end(kExactTables), t) != std::end(kExactTables);
}

std::string CellLabel(int t, int i) {
  // The heading lines below the title and the unit are laid over the cells: a group line of
  // "--- Name ---" runs, then label lines with one text per cell, all after the six characters
  // of the year column.
  // A cell takes its format's width, and one more for the "%" of a percent cell.
  statistics::RowCells truth;
  statistics::ComputeRowCells(t, false, truth);
  std::vector<int> widths;
  for (int c = 0; c < truth.count; ++c) {
    widths.push_back(truth.format[c].width + (truth.format[c].percent ? 1 : 0));
  }
  // An index beyond the table's cells gets a plain number, counted from 1.
  if (i < 0 || i >= static_cast<int>(widths.size())) return "cell " + std::to_string(i + 1);
  // Finds the characters the cell covers. With widths 7, 7 and 8, cell 2 starts at 6 + 14 = 20,
  // ends before 28 and has its middle at 24.
  int start = 6;
  for (int c = 0; c < i; ++c) start += widths[c];
  const int end = start + widths[i];
  const int middle = (start + end) / 2;
  std::string label;
  for (int k = 3; k <= statistics::st.tableHeadCount[t]; ++k) {
    const std::string line = (*statistics::st.tableHeads)[t][k].str();
    // One dash anywhere makes this a group line, read word by word; other lines are cut at the
    // cell's own columns.
    if (line.find('-') != std::string::npos) {
      // The group whose dashes span the middle of the cell.
      int open = -1;
      std::string words;
      size_t p = 0;
      while (p < line.size()) {
        while (p < line.size() && line[p] == ' ') ++p;
        const size_t q = std::min(line.find(' ', p), line.size());
        if (p >= q) break;
        const std::string token = line.substr(p, q - p);
        // The first run of dashes opens a group and the next one closes it; the words between are
        // its name. With "--- Urban ---" at columns 8 to 20, a cell whose middle is 15 gets the
        // label Urban.
        if (token.find_first_not_of('-') == std::string::npos) {
          if (open < 0) {
            open = static_cast<int>(p);
            words.clear();
          } else {
            if (open <= middle && middle < static_cast<int>(q) && !words.empty()) {
              label += (label.empty() ? "" : " ") + words;
            }
            // Closed again, so the next dashes start a new group and do not end this one twice.
            open = -1;
          }
        } else if (open >= 0) {
          words += (words.empty() ? "" : " ") + token;
        } else if (static_cast<int>(p) < end && static_cast<int>(q) > start) {
          label += (label.empty() ? "" : " ") + token;  // a one-cell group without dashes
        }
        p = q;
      }
    } else if (static_cast<int>(line.size()) >= start) {
      // The piece is cut short at the end of the line, since a heading may stop before the last
      // cell does.
      const std::string piece =
          Trimmed(line.substr(start, std::min<size_t>(widths[i], line.size() - start)));
      if (!piece.empty()) label += (label.empty() ? "" : " ") + piece;
    }
  }
  return label.empty() ? "cell " + std::to_string(i + 1) : label;
}

bool CellError(const PublishedRow& row, int i, double& percent) {
  return ErrorPercent(row.published.value[i], row.truth.value[i], percent);
}

// Sorts the caller's vector in place and interpolates between neighbours. For 10, 20, 30, 40 and q
// = 0.95, h is 2.85, so the result is 30 + 0.85 * 10 = 38.5.
double Quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double h = (static_cast<double>(values.size()) - 1.0) * q;
  const size_t lo = static_cast<size_t>(std::floor(h));
  // Keeps the upper neighbour inside the vector when h falls on the last value.
  const size_t hi = std::min(lo + 1, values.size() - 1);
  return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

// Gathers the seeds year by year. Each entry of the result's vectors belongs to the year at the
// same index, and the quantiles cover only the seeds that played that year.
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
      // A seed that failed after two years has two entries, so it counts as played at y = 0 and 1,
      // as failed at y = 2, and not at all later.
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

// Writes the shortest text that reads back as the same double, with a point whatever the locale.
// The longest such text is 24 characters, so 32 are enough.
std::string ExactNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Puts the sections together in reading order. input.run must be set; the seeds and the class
// comparison appear only when their pointers are.
std::string DebriefHtml(const DebriefInput& input) {
  const RunLog& run = *input.run;
  std::string html;
  // A full page runs long, so space is set aside at the start to spare repeated copying.
  html.reserve(1 << 20);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>KORANDEL "
      "debrief</title>\n<style>";
  html += kStyle;
  html += "</style></head><body>\n<h1>KORANDEL: debrief of a run</h1>\n<p class=note>";
  html += std::to_string(run.years.size()) + " years played from " + HtmlEscaped(run.startedFrom) +
          ". Written by korandel-sim.</p>\n";
  GlanceHtml(run, html);
  DecisionsHtml(run, html);
  PublishedHtml(run, html);
  IndicatorsHtml(input, IndicatorCharts(input), html);
  WordsHtml(run, html);
  if (input.bands != nullptr) SeedsHtml(input, html);
  if (input.compared != nullptr) CompareHtml(*input.compared, html);
  html += "</body></html>\n";
  return html;
}

std::vector<std::pair<std::string, std::string>> DebriefCsv(const DebriefInput& input) {
  const RunLog& run = *input.run;
  std::vector<std::pair<std::string, std::string>> files;

  std::string glance =
      "year,started_from,random_mode,groups_bought,groups_refused,"
      "statistics_cost,budget_left,rows_refused\n";
  for (const PlayedYear& y : run.years) {
    glance += std::to_string(y.year) + "," + CsvField(run.startedFrom) + "," +
              CsvField(run.randomMode) + "," + GroupList(y.bought) + "," + GroupList(y.refused) +
              "," + ExactNumber(y.spent) + "," +
              (y.fromRecords ? std::string() : ExactNumber(y.budgetLeft)) + "," +
              std::to_string(y.refusedRows) + "\n";
  }
  files.emplace_back("glance.csv", glance);

  std::string decisions = "year";
  for (int grid = 1; grid <= 2; ++grid) {
    for (int row = 1; row <= GridRows(grid); ++row) {
      // Header and rows go through grids and rows in the same order; the columns match only as
      // long as both loops stay alike.
      decisions += std::string(",") + dynamics::DecisionCellOf(grid, row).column;
    }
  }
  decisions += "\n";
  for (const PlayedYear& y : run.years) {
    decisions += std::to_string(y.year);
    for (int grid = 1; grid <= 2; ++grid) {
      for (int row = 1; row <= GridRows(grid); ++row) {
        decisions += "," + ExactNumber((grid == 1 ? y.first : y.second)[row]);
      }
    }
    decisions += "\n";
  }
  files.emplace_back("decisions.csv", decisions);

  std::string cells = "table,year,published_in,lag,cell,label,published,true,error_percent,exact\n";
  for (const PublishedRow& row : run.rows) {
    for (size_t i = 0; i < row.cells.size(); ++i) {
      double percent = 0;
      const bool known = CellError(row, static_cast<int>(i), percent);
      // One line for each cell, its number counted from 1. The published figure is the text as
      // shown, the truth the full number; the error is left empty where the truth is 0.
      cells += std::to_string(row.table) + "," + row.label + "," + std::to_string(row.publishedIn) +
               "," + std::to_string(row.lag) + "," + std::to_string(i + 1) + "," +
               CsvField(CellLabel(row.table, static_cast<int>(i))) + "," + Trimmed(row.cells[i]) +
               "," + ExactNumber(row.truth.value[i]) + "," + (known ? Fixed(percent, 3) : "") +
               "," + (TableIsExact(row.table) ? "1" : "0") + "\n";
    }
  }
  files.emplace_back("cells.csv", cells);

  const std::vector<TableSummary> summaries = Summaries(run);
  std::string tables =
      "table,title,statistics_group,lag,exact,cells_published,"
      "mean_abs_error_percent,largest_error_percent\n";
  for (int t = 0; t < model::kTables; ++t) {
    const TableSummary& s = summaries[t];
    tables += std::to_string(t) + "," + CsvField(Trimmed(statistics::st.tableTitle[t].str())) +
              "," + std::to_string(StatisticsGroupOfTable(t)) + "," +
              std::to_string(statistics::TableLag(t)) + "," + (TableIsExact(t) ? "1" : "0") + "," +
              std::to_string(s.cells) + "," +
              (s.withError > 0 ? Fixed(s.sumAbsError / s.withError, 3) : "") + "," +
              (s.any ? Fixed(s.largestError, 3) : "") + "\n";
  }
  files.emplace_back("tables.csv", tables);

  const IndicatorSeries series = SeriesOf(run);
  std::string indicators = "year";
  for (int i = 0; i < kIndicatorCount; ++i) indicators += "," + IndicatorKey(i);
  indicators += "\n";
  for (size_t y = 0; y < series.years.size(); ++y) {
    indicators += std::to_string(series.years[y]);
    for (int i = 0; i < kIndicatorCount; ++i) indicators += "," + ExactNumber(series.values[y][i]);
    indicators += "\n";
  }
  files.emplace_back("indicators.csv", indicators);

  std::string words =
      "indicator,name,base_year,base_value,last_year,last_value,change,verdict,"
      "sentence\n";
  for (int i = 0; i < kIndicatorCount; ++i) {
    std::string verdict;
    double change = 0;
    const std::string sentence = PlainWords(run, i, verdict, change);
    // The same fallback to the base as in PlainWords, so that these columns agree with the
    // sentence.
    const uint16_t lastYear = run.years.empty() ? run.baseYear : run.years.back().year;
    const double last = run.years.empty() ? run.base[i] : run.years.back().indicators[i];
    words += IndicatorKey(i) + "," + CsvField(IndicatorName(i)) + "," +
             std::to_string(run.baseYear) + "," + ExactNumber(run.base[i]) + "," +
             std::to_string(lastYear) + "," + ExactNumber(last) + "," + ExactNumber(change) + "," +
             verdict + "," + CsvField(sentence) + "\n";
  }
  files.emplace_back("words.csv", words);

  if (input.bands != nullptr) files.emplace_back("seeds.csv", SeedBandsCsv(*input.bands));
  if (input.compared != nullptr) files.emplace_back("compare.csv", CompareCsv(*input.compared));
  return files;
}

// One line for each pair of year and indicator; the three seed counts belong to the year and
// repeat on each of its lines.
std::string SeedBandsCsv(const SeedBands& bands) {
  std::string text =
      "year,indicator,seeds_played,seeds_stopped,seeds_with_rows_refused,p05,p50,p95\n";
  for (size_t y = 0; y < bands.years.size(); ++y) {
    for (int i = 0; i < kIndicatorCount; ++i) {
      text += std::to_string(bands.years[y]) + "," + IndicatorKey(i) + "," +
              std::to_string(bands.played[y]) + "," + std::to_string(bands.failed[y]) + "," +
              std::to_string(bands.refused[y]) + ",";
      if (bands.played[y] > 0) {
        text += ExactNumber(bands.p05[y][i]) + "," + ExactNumber(bands.p50[y][i]) + "," +
                ExactNumber(bands.p95[y][i]);
      } else {
        // Two commas leave three empty fields, so the line keeps its eight columns when no seed
        // played the year.
        text += ",,";
      }
      text += "\n";
    }
  }
  return text;
}

std::string SeedValuesCsv(const std::vector<SeedRun>& runs, uint16_t firstYear, int years) {
  std::string text = "year,indicator";
  for (const SeedRun& run : runs) text += ",seed" + std::to_string(run.seed);
  text += "\n";
  for (int y = 0; y < years; ++y) {
    for (int i = 0; i < kIndicatorCount; ++i) {
      text += std::to_string(firstYear + y) + "," + IndicatorKey(i);
      for (const SeedRun& run : runs) {
        // The comma comes before the test, so a seed that stopped early leaves an empty field and
        // the later seeds stay in their columns.
        text += ",";
        if (static_cast<int>(run.years.size()) > y) text += ExactNumber(run.years[y][i]);
      }
      text += "\n";
    }
  }
  return text;
}

// One line for each run with full numbers, where the page shows rounded ones. The indicator
// columns bear the same keys as in indicators.csv.
std::string CompareCsv(const std::vector<ComparedRun>& runs) {
  std::string text = "run,years_played,last_year,statistics_spent";
  for (int i = 0; i < kIndicatorCount; ++i) text += "," + IndicatorKey(i);
  text += "\n";
  for (const ComparedRun& r : runs) {
    text += CsvField(r.name) + "," + std::to_string(r.yearsPlayed) + "," +
            std::to_string(r.lastYear) + "," + ExactNumber(r.statisticsSpent);
    for (int i = 0; i < kIndicatorCount; ++i) text += "," + ExactNumber(r.last[i]);
    text += "\n";
  }
  return text;
}

}  // namespace batch
