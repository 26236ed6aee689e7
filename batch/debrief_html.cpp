// The page is one string built section by section in the order a reader goes through a run;
// every text from the game or the player is escaped on its way in. A section's charts are drawn
// as the section is built (on the page the batch runner never shows) and placed beside the
// tables they picture.
#include "batch/debrief_html.h"

#include <algorithm>
#include <vector>

#include "batch/class_overview.h"
#include "batch/debrief_charts.h"
#include "batch/text.h"
#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "model/state.h"
#include "platform/format.h"
#include "screen/text_resources.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace batch {

namespace {

// The heading of a statistics group (1..13) as the information settings name it.
std::string StatisticsGroupName(int group) {
  // The group's heading sits in a two-page menu where groups 1 to 7 fall on page 1 and the rest on
  // page 2, both starting at row 2. Group 7 gives page 1 row 8, group 8 gives page 2 row 2 and
  // group 13 gives page 2 row 7.
  const int page = group <= 7 ? 1 : 2;
  const int row = group <= 7 ? group + 1 : group - 6;
  return screen::HeadingText(screen::MenuPathIndex(2, 1, page, row)).str();
}

// The heading of a decision grid row.
std::string GridRowName(int grid, int row) {
  // Menu rows run one ahead of grid rows, so grid row 1 is looked up as menu row 2.
  return screen::HeadingText(screen::MenuPathIndex(1, grid, 1, row + 1)).str();
}

// A grid value as the grid's history columns show it.
std::string GridText(int grid, int row, double value) {
  // Width and decimals come from the cell's own definition, so a figure here has the same number
  // of decimals as in the game; the padding that fills the width is trimmed off.
  const dynamics::DecisionCell& cell = dynamics::DecisionCellOf(grid, row);
  return Trimmed(platform::FormatReal(value, cell.width, cell.decimals));
}

// The rules stop short of the closing style tag on purpose: DebriefHtml opens the style element,
// may append further rules after these and then closes it. The class names here (l, true, err,
// fig, note, band, wide, better, worse, words) are the ones the section builders write into their
// tags, so a renamed class has to change in both places.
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

// Opens a section and leaves it open: the caller appends the content and must write the closing
// section tag itself. The title is escaped, but the id goes in as it stands, so pass a plain
// literal.
void Section(std::string& html, const char* id, const std::string& title) {
  html += "<section id=\"";
  html += id;
  html += "\">\n<h2>" + HtmlEscaped(title) + "</h2>\n";
}

// Appends two tables, the facts of the run and the statistics bought per year, then a legend of
// the groups. A run without played years still gives valid tables, with a count of 0 and no year
// rows.
void GlanceHtml(const RunLog& run, std::string& html) {
  Section(html, "glance", "The run at a glance");
  double spent = 0;
  for (const PlayedYear& y : run.years) spent += y.spent;
  // front and back may not be called on an empty vector, so a run with no years falls back to its
  // base year; the span in brackets is then left out below anyway.
  const uint16_t first = run.years.empty() ? run.baseYear : run.years.front().year;
  const uint16_t last = run.years.empty() ? run.baseYear : run.years.back().year;
  html += "<table><tr><th class=l>Started from</th><td class=l>" + HtmlEscaped(run.startedFrom) +
          "</td></tr>\n<tr><th class=l>Years played</th><td class=l>" +
          std::to_string(run.years.size()) +
          (run.years.empty() ? std::string()
                             : " (" + std::to_string(first) + " to " + std::to_string(last) + ")") +
          "</td></tr>\n<tr><th class=l>Random disturbances</th><td class=l>" +
          HtmlEscaped(run.randomMode) + "</td></tr>\n" +
          (run.scenario.empty() ? std::string()
                                : "<tr><th class=l>Scenario</th><td class=l>" +
                                      HtmlEscaped(run.scenario) + "</td></tr>\n") +
          "<tr><th class=l>Spent on statistics</th><td class=l>" + Fixed(spent, 0) +
          " (a budget of " + Fixed(dynamics::st.coefficients.commonParam, 0) +
          " for each five years)</td></tr>\n";
  // The row appears just for a run that has an ending text; an empty text means there is nothing
  // to tell, as with the scenario above.
  if (!run.ending.empty()) {
    html +=
        "<tr><th class=l>Ended early</th><td class=l>" + HtmlEscaped(run.ending) + "</td></tr>\n";
  }
  html += "</table>\n<h3>Statistics bought</h3>\n<table><tr><th>Year</th>";
  // The columns carry the group's number alone to keep the table narrow. The name is in the
  // tooltip and again in the legend under the table, which is what a printed page has to rely on.
  for (int g = 1; g <= model::kStatisticsGroups; ++g) {
    html +=
        "<th title=\"" + HtmlEscaped(StatisticsGroupName(g)) + "\">" + std::to_string(g) + "</th>";
  }
  html += "<th>Cost</th><th>Budget left</th></tr>\n";
  for (const PlayedYear& y : run.years) {
    html += "<tr><th>" + std::to_string(y.year) + "</th>";
    for (int g = 1; g <= model::kStatisticsGroups; ++g) {
      // A group is looked up in both lists of the year. Bought is tested first, so it would win
      // over refused if a group stood in both; a group in neither list gets an empty cell.
      const bool bought = std::find(y.bought.begin(), y.bought.end(), g) != y.bought.end();
      const bool refused = std::find(y.refused.begin(), y.refused.end(), g) != y.refused.end();
      html += bought ? "<td class=better>&#10003;</td>"
              : refused
                  ? "<td class=worse title=\"refused: the budget could not pay it\">&#10007;</td>"
                  : "<td></td>";
    }
    // An unknown budget is left blank rather than printed as a number, since a 0 would read as a
    // budget fully spent. The note under the table explains the blanks.
    html += "<td>" + Fixed(y.spent, 0) + "</td><td>" +
            (y.budgetKnown ? Fixed(y.budgetLeft, 0) : std::string()) + "</td></tr>\n";
  }
  html +=
      "</table>\n<p class=note>&#10003; bought, &#10007; refused because the five-year "
      "budget could not pay it. ";
  // A saved run read back keeps what its budget paid; what was left is known from the start of
  // a five-year period on.
  if (std::any_of(run.years.begin(), run.years.end(),
                  [](const PlayedYear& y) { return !y.budgetKnown; })) {
    html +=
        "What was left of the budget is not known for the years of a five-year period that "
        "began before the saved run's records. ";
  }
  html += "Groups: ";
  // Groups count from 1 but groupLag from 0, hence the g - 1. The last group ends the list with a
  // full stop instead of a semicolon.
  for (int g = 1; g <= model::kStatisticsGroups; ++g) {
    html += std::to_string(g) + " " + HtmlEscaped(StatisticsGroupName(g)) + " (lag " +
            std::to_string(dynamics::st.coefficients.groupLag[g - 1]) + ")" +
            (g < model::kStatisticsGroups ? "; " : ".");
  }
  html += "</p>\n</section>\n";
}

// Lays out both decision grids with a row per decision and a column per year, cut into blocks of
// years, and closes with a note on refused rows if there were any.
void DecisionsHtml(const RunLog& run, std::string& html) {
  Section(html, "decisions", "The decisions, year by year");
  // Ten years to a table, so that a long run stays on the page.
  constexpr size_t kYearsPerTable = 10;
  for (int grid = 1; grid <= 2; ++grid) {
    html += "<h3>Stage " + std::to_string(grid) + " decisions</h3>\n";
    // Each block repeats the row names. A run of 23 years gives blocks starting at 0, 10 and 20,
    // the last ending at 23 through the min. An empty run writes the stage headings and no table.
    for (size_t from = 0; from < run.years.size(); from += kYearsPerTable) {
      const size_t to = std::min(run.years.size(), from + kYearsPerTable);
      html += "<div class=wide><table class=grid><tr><th class=l></th>";
      for (size_t y = from; y < to; ++y)
        html += "<th>" + std::to_string(run.years[y].year) + "</th>";
      html += "</tr>\n";
      // Rows count from 1, and the same number indexes the year's values, so slot 0 of the grid
      // values is not read here.
      for (int row = 1; row <= GridRows(grid); ++row) {
        html += "<tr><th class=l>" + HtmlEscaped(GridRowName(grid, row)) + "</th>";
        for (size_t y = from; y < to; ++y) {
          const dynamics::GridValues& values = grid == 1 ? run.years[y].first : run.years[y].second;
          html += "<td>" + GridText(grid, row, values[row]) + "</td>";
        }
        html += "</tr>\n";
      }
      html += "</table></div>\n";
    }
  }
  // A first pass finds out whether the note is needed at all, so that no introduction is written
  // without years after it. The number in brackets after a year is its count of refused rows.
  bool anyRefused = false;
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

// Works in two passes over the tables: a summary line for every table, published or not, then a
// folded block of cells for the tables that have some. Rows of all tables are mixed in run.rows,
// so each block picks out its own by table number.
void PublishedHtml(const RunLog& run, std::string& html) {
  Section(html, "published", "Published against true");
  html +=
      "<p>Every figure the statistical office published during the run, beside the true "
      "figure of the same cell: the same table computed from the economy as it really was, "
      "at the same publication lag, with no measurement error. The error is the figure as the "
      "table printed it against the truth, (published - true) / |true| in percent: in an "
      "exact table it is only the rounding of the printed figure.</p>\n";
  // The summaries are indexed by table number, so the list must hold an entry for each of the
  // model's tables.
  const std::vector<TableSummary> summaries = Summaries(run);
  html +=
      "<table id=\"table-summary\"><tr><th>Table</th><th class=l>Title</th><th>Group</th>"
      "<th>Lag</th><th class=l>Error</th><th>Cells published</th><th>Mean abs. error</th>"
      "<th>Largest error</th></tr>\n";
  for (int t = 0; t < model::kTables; ++t) {
    const TableSummary& s = summaries[t];
    // The mean is taken over the cells that have an error, not over all published cells, and is
    // left blank when there are none, which also avoids a division by zero. The largest error is
    // blank in the same spirit when none was recorded. Errors summing to 12 over 8 cells show as
    // 1.50 %.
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
    // Besides leaving out empty blocks, this guards the column headings below: they read the
    // table's first row without a null check, which relies on a table with counted cells having at
    // least one row in run.rows.
    if (summaries[t].cells == 0) continue;
    int rows = 0;
    // The comparison counts as 1 or 0, so the sum is the number of this table's rows.
    for (const PublishedRow& row : run.rows) rows += row.table == t;
    html += "<details id=\"cells-" + std::to_string(t) + "\"><summary>Table " + std::to_string(t) +
            ": " + HtmlEscaped(Trimmed(statistics::st.tableTitle[t].str())) + " (" +
            HtmlEscaped(Trimmed(statistics::st.tableUnit[t].str())) + "), " + std::to_string(rows) +
            (rows == 1 ? " row" : " rows") + "</summary>\n";
    // A lagged table of the second stage is published after the year has closed and the
    // state has moved on a year: its rows are labelled a year earlier than their figures.
    if (statistics::st.tableStage[t] == 1 && statistics::TableLag(t) > 0) {
      html +=
          "<p class=note>Published in the second stage, after the year has closed: the row "
          "labelled Y holds the figures of year Y+1 (the true row is computed the same "
          "way).</p>\n";
    }
    html += "<table><tr><th>Year</th><th>Published in</th><th></th>";
    // The first row of the table sets the column headings. Later rows are laid under them by
    // position, so the rows of one table are expected to have the same number of cells.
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
      // One published row becomes three lines of the HTML table. Label and publication year span
      // all three, so the true and error lines start directly with their own caption; adding a
      // cell in front of it would shift their figures by a column.
      html += "<tr><th rowspan=3>" + HtmlEscaped(row.label) + "</th><td rowspan=3>" +
              std::to_string(row.publishedIn) + "</td><td class=l>published</td>";
      for (const std::string& cell : row.cells)
        html += "<td>" + HtmlEscaped(Trimmed(cell)) + "</td>";
      html += "</tr>\n<tr class=true><td class=l>true</td>";
      // The true figures come from their own count and each with its own format, while the lines
      // above and below go by the published cells. The columns line up as long as both counts
      // agree.
      for (int i = 0; i < row.truth.count; ++i) {
        html +=
            "<td>" +
            HtmlEscaped(Trimmed(statistics::CellText(row.truth.value[i], row.truth.format[i]))) +
            "</td>";
      }
      html += "</tr>\n<tr class=err><td class=l>error</td>";
      for (size_t i = 0; i < row.cells.size(); ++i) {
        double percent = 0;
        // CellError hands the percentage back through its last argument and returns whether there
        // is one; a dash marks a cell without. By the formula in the introduction, 105 published
        // against a truth of 100 is 5.0 %, and -40 against -50 is 20.0 %, because the divisor is
        // the absolute value.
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
  // A chart is skipped if it belongs to another family or has no picture data, so a missing
  // picture leaves a gap in the page and not a broken image.
  for (const DebriefChart& chart : charts) {
    if (family >= 0 && chart.family != family) continue;
    if (chart.png.empty()) continue;
    // The picture travels inside the page as Base64 text. The style sheet's width of 520 pixels
    // with automatic height overrides the width and height given here when the picture stands in a
    // fig box.
    html += "<figure><img src=\"data:image/png;base64," + Base64(chart.png) +
            "\" width=640 height=360 alt=\"Chart: " + HtmlEscaped(chart.caption) +
            "\"><figcaption>" + HtmlEscaped(chart.caption) + "</figcaption></figure>\n";
  }
}

// Writes one block per indicator family, its table and its charts side by side. The charts arrive
// already drawn and are picked by family number, which must be the same number the loop below
// uses.
void IndicatorsHtml(const DebriefInput& input, const std::vector<DebriefChart>& charts,
                    std::string& html) {
  const RunLog& run = *input.run;
  Section(html, "indicators", "The main indicators");
  const IndicatorSeries series = SeriesOf(run);
  html += "<p>The true values after each year, from " + std::to_string(run.baseYear) + " (" +
          HtmlEscaped(run.baseWhat) + ") on.";
  // Bands and seeds belong together: when bands is set, seeds is read without a check of its own.
  if (input.bands != nullptr) {
    html +=
        " Under each figure of the run: the median and, in brackets, the 5 to 95 % band of "
        "the same decisions played under " +
        std::to_string(input.seeds->size()) + " seeds of the disturbances.";
  }
  html += "</p>\n";
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    const IndicatorFamily& family = IndicatorFamilyAt(f);
    html += "<div class=\"indicator\" id=\"indicator-" + std::to_string(f) + "\"><h3>" +
            HtmlEscaped(family.title) + " <span class=note>(" + HtmlEscaped(family.unit) +
            ")</span></h3>\n<div class=fig>\n<table><tr><th>Year</th>";
    // A family is the range from first up to but not including first + count. The family that
    // starts at 14 with 3 members gives columns 14, 15 and 16.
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
          // The band is found by calendar year and not by position, because the two lists of years
          // need not start together. A year the bands do not have shows the run's figure alone.
          const auto at = std::find(b.years.begin(), b.years.end(), series.years[y]);
          // The search result is tested before it is used as an index, and a year that no seed
          // played is passed over, since it has no quantiles worth showing.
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
    // Called before the fig box is closed, so the charts become neighbours of the table in the
    // same flex row and wrap below it in a narrow window.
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
    // PlainWords fills in the verdict along with the sentence. It is mapped to fixed class names,
    // so a verdict other than better or worse gives an uncoloured line and its text does not reach
    // the page.
    const char* cls = verdict == "better" ? "better" : verdict == "worse" ? "worse" : "";
    html += std::string("<li class=\"") + cls + "\">" + HtmlEscaped(text) + "</li>\n";
  }
  html += "</ul>\n</section>\n";
}

// Reads bands and seeds without checking them, so it may be called just when both are set;
// DebriefHtml tests bands first.
void SeedsHtml(const DebriefInput& input, std::string& html) {
  const SeedBands& b = *input.bands;
  Section(html, "seeds", "Luck or policy: the same decisions under other weather");
  html += "<p>The same decisions and statistics were played under " +
          std::to_string(input.seeds->size()) +
          " seeds of the disturbances (world prices, rainfall, interest and exchange rates). "
          "Where the run's figure lies inside the 5 to 95 % band, luck explains it as well as "
          "policy does.</p>\n<table><tr><th>Year</th><th>Seeds played</th><th>Stopped "
          "that year</th><th>With rows refused</th></tr>\n";
  // The counts of seeds played, stopped and with rows refused are parallel lists, one entry per
  // year in the order of b.years.
  for (size_t y = 0; y < b.years.size(); ++y) {
    html += "<tr><th>" + std::to_string(b.years[y]) + "</th><td>" + std::to_string(b.played[y]) +
            "</td><td>" + std::to_string(b.failed[y]) + "</td><td>" + std::to_string(b.refused[y]) +
            "</td></tr>\n";
  }
  html += "</table>\n";
  int failures = 0;
  // A seed counts as stopped when it has a failure text; the same test picks the seeds listed
  // below, so the total and the list agree.
  for (const SeedRun& s : *input.seeds) failures += !s.failure.empty();
  html += "<p>" + std::to_string(failures) + " of " + std::to_string(input.seeds->size()) +
          " seeds stopped before the last year" +
          (failures > 0 ? ", each for the reason below: a year the game would refuse (a sale over "
                          "the stock, unless --fit-stock), a year not solved, or a value too large "
                          "for a year's record."
                        : ".") +
          "</p>\n";
  if (failures > 0) {
    html += "<ul>\n";
    int listed = 0;
    for (const SeedRun& s : *input.seeds) {
      if (s.failure.empty()) continue;
      // The counter goes up before the test, so twenty failures are listed and the twenty-first
      // writes the remainder and ends the list. With 23 failures the last line says 3 more; with
      // exactly 20 there is no such line.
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

}  // namespace

// The builders append to one string in the order of the calls, each closing what it opened. Seeds
// and compared runs are optional and appear when their pointers are set; a class-only page returns
// early with the compared runs alone.
std::string DebriefHtml(const DebriefInput& input) {
  const RunLog& run = *input.run;
  std::string html;
  // Room for about a million characters up front saves repeated copying while the sections are
  // appended. It is no limit: embedded charts can take the string past it.
  html.reserve(1 << 20);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>KORANDEL "
      "debrief</title>\n<style>";
  html += kStyle;
  // This branch reads input.compared without a check, so classOnly requires the compared runs to
  // be set.
  if (input.classOnly) {
    // No run of its own: the page is the class's runs.
    // The table of a class is wide: the page takes what the window gives it.
    html += kClassOverviewStyle;
    // Has to come after kStyle: of two body rules of equal weight the later one wins, so 1560
    // pixels replace the 1100 of the ordinary page.
    html += "body{max-width:1560px;margin:24px}";
    html += "</style></head><body>\n<h1>KORANDEL: the class's runs</h1>\n<p class=note>" +
            std::to_string(input.compared->size()) + " saved runs. Written by korandel-sim.</p>\n" +
            ClassOverviewSection(*input.compared) + "</body></html>\n";
    return html;
  }
  // The overview's rules must go in before the style element is closed on the next line, which is
  // why compared is tested here and again where its section is appended.
  if (input.compared != nullptr) html += kClassOverviewStyle;
  html += "</style></head><body>\n<h1>KORANDEL: debrief of a run</h1>\n<p class=note>";
  html += std::to_string(run.years.size()) + " years played from " + HtmlEscaped(run.startedFrom) +
          ". Written by korandel-sim.</p>\n";
  GlanceHtml(run, html);
  DecisionsHtml(run, html);
  PublishedHtml(run, html);
  // The charts are drawn at this point, in the argument, and are needed no longer than this one
  // call.
  IndicatorsHtml(input, IndicatorCharts(input), html);
  WordsHtml(run, html);
  if (input.bands != nullptr) SeedsHtml(input, html);
  if (input.compared != nullptr) html += ClassOverviewSection(*input.compared);
  html += "</body></html>\n";
  return html;
}

}  // namespace batch
