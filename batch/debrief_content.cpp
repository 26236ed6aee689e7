// A cell's label is read off the table's heading lines by column position, so that it is the
// text a reader of the table sees over the cell; a cell's error is the figure as the table
// printed it against the true figure, so that every page and file gives the error a reader of
// the table would find.
#include "batch/debrief_content.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "batch/text.h"
#include "dynamics/decisions.h"
#include "model/state.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"

namespace batch {

namespace {

constexpr int kExactTables[] = {8, 9, 12, 13, 19, 20, 21, 22};

// The error of a published figure against the truth, in percent of the truth; false when the
// truth is 0.
bool ErrorPercent(double published, double truth, double& percent) {
  if (truth == 0.0) return false;
  percent = (published - truth) / std::fabs(truth) * 100.0;
  return true;
}

}  // namespace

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
  if (i < 0 || i >= static_cast<int>(widths.size())) return "cell " + std::to_string(i + 1);
  int start = 6;
  for (int c = 0; c < i; ++c) start += widths[c];
  const int end = start + widths[i];
  const int middle = (start + end) / 2;
  std::string label;
  for (int k = 3; k <= statistics::st.tableHeadCount[t]; ++k) {
    const std::string line = (*statistics::st.tableHeads)[t][k].str();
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
        if (token.find_first_not_of('-') == std::string::npos) {
          if (open < 0) {
            open = static_cast<int>(p);
            words.clear();
          } else {
            if (open <= middle && middle < static_cast<int>(q) && !words.empty()) {
              label += (label.empty() ? "" : " ") + words;
            }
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
      const std::string piece =
          Trimmed(line.substr(start, std::min<size_t>(widths[i], line.size() - start)));
      if (!piece.empty()) label += (label.empty() ? "" : " ") + piece;
    }
  }
  return label.empty() ? "cell " + std::to_string(i + 1) : label;
}

bool CellError(const PublishedRow& row, int i, double& percent) {
  double shown = 0;
  if (i < 0 || i >= static_cast<int>(row.cells.size()) || !ShownNumber(row.cells[i], shown)) {
    return false;
  }
  return ErrorPercent(shown, row.truth.value[i], percent);
}

int GridRows(int grid) {
  return grid == 1 ? dynamics::kFirstGridRows : dynamics::kSecondGridRows;
}

int StatisticsGroupOfTable(int t) {
  return statistics::st.tableGroup[t];
}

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

std::vector<TableSummary> Summaries(const RunLog& run) {
  std::vector<TableSummary> summaries(model::kTables);
  for (const PublishedRow& row : run.rows) {
    TableSummary& s = summaries[row.table];
    for (size_t i = 0; i < row.cells.size(); ++i) {
      ++s.cells;
      double percent = 0;
      if (!CellError(row, static_cast<int>(i), percent)) continue;
      ++s.withError;
      s.sumAbsError += std::fabs(percent);
      if (!s.any || std::fabs(percent) > std::fabs(s.largestError)) s.largestError = percent;
      s.any = true;
    }
  }
  return summaries;
}

std::string PlainWords(const RunLog& run, int i, std::string& verdict, double& change) {
  const double before = run.base[i];
  const double after = run.years.empty() ? before : run.years.back().indicators[i];
  const uint16_t lastYear = run.years.empty() ? run.baseYear : run.years.back().year;
  const IndicatorFamily& family = IndicatorFamilyAt(FamilyOfIndicator(i));
  change = after - before;
  const int sense = IndicatorSense(i);
  const int decimals = IndicatorDecimals(i);
  const bool same = std::fabs(change) < 0.5 * std::pow(10.0, -decimals);
  std::string text = IndicatorName(i) + ": " + IndicatorText(i, after) + " " + family.unit +
                     " in " + std::to_string(lastYear) + " against " + IndicatorText(i, before) +
                     " in " + std::to_string(run.baseYear) + ", " + run.baseWhat;
  if (same) {
    verdict = "unchanged";
    return text + " - unchanged.";
  }
  const bool up = change > 0;
  const std::string amount =
      i < 8 ? Fixed(std::fabs(change), decimals) + " points" : Fixed(std::fabs(change), decimals);
  std::string moved = std::string(up ? "up" : "down") + " by " + amount;
  // A price gets its change in percent too; a balance (budget, cash, reserves) only in its
  // units, since it crosses and sits near zero, where a percent of it says nothing.
  if (sense == 0 && before > 0.0) {
    moved += " (" + Fixed(std::fabs(change) / before * 100.0, 0) + " %)";
  }
  if (sense == 0) {
    verdict = up ? "higher" : "lower";
    return text + " - " + moved +
           (up ? ": dearer for buyers, better for sellers."
               : ": cheaper for buyers, worse for sellers.");
  }
  const bool better = (sense > 0) == up;
  verdict = better ? "better" : "worse";
  return text + " - " + verdict + ", " + moved + ".";
}

}  // namespace batch
