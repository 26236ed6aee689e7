// Each file is one string, a header line and then a line per row; a text field is quoted only
// when it holds a comma, a quote or a line break.
#include "batch/debrief_csv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "batch/indicators.h"
#include "batch/run_log.h"
#include "batch/sim_run.h"
#include "batch/text.h"
#include "dynamics/decisions.h"
#include "model/state.h"
#include "statistics/chart_store.h"
#include "statistics/state.h"
#include "statistics/tables.h"
#include "storage/real48.h"

namespace batch {

namespace {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string GroupList(const std::vector<int>& groups) {
  std::string text;
  for (const int g : groups) text += (text.empty() ? "" : " ") + std::to_string(g);
  return text;
}

// A number in its shortest exact form, as the state file writes it.
std::string ExactNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Two numbers that a year's record keeps as the same six-byte real.
bool SameInRecord(double a, double b) {
  uint8_t x[6], y[6];
  storage::EncodeReal48(a, x);
  storage::EncodeReal48(b, y);
  return std::equal(x, x + 6, y);
}

// A decision as the player typed it: the fewest decimals that give the value back, or give
// the same six-byte real where the value was read from a saved run's records (1.05, not
// 1.0499999999992724); so that the file plays the same years again under --decisions.
std::string DecisionNumber(double value) {
  constexpr int kMostDecimals = 9;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    const double read = std::strtod(buffer, nullptr);
    if (read == value || SameInRecord(read, value)) return buffer;
  }
  return ExactNumber(value);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DebriefCsv(const DebriefInput& input) {
  // The class's runs alone: their table is the whole of it.
  if (input.classOnly) return {{"compare.csv", CompareCsv(*input.compared)}};
  const RunLog& run = *input.run;
  std::vector<std::pair<std::string, std::string>> files;

  std::string glance =
      "year,started_from,random_mode,groups_bought,groups_refused,"
      "statistics_cost,budget_left,rows_refused";
  // A run under a scenario has its column; a run without one keeps the columns it always had.
  glance += run.scenario.empty() ? "\n" : ",scenario\n";
  for (const PlayedYear& y : run.years) {
    glance += std::to_string(y.year) + "," + CsvField(run.startedFrom) + "," +
              CsvField(run.randomMode) + "," + GroupList(y.bought) + "," + GroupList(y.refused) +
              "," + ExactNumber(y.spent) + "," +
              (y.budgetKnown ? ExactNumber(y.budgetLeft) : std::string()) + "," +
              std::to_string(y.refusedRows) +
              (run.scenario.empty() ? std::string() : "," + CsvField(run.scenario)) + "\n";
  }
  files.emplace_back("glance.csv", glance);

  // The typed cells only, as a decisions file has them (the year column is read and passed
  // over): the grids' totals are computed again when the file is played.
  const std::vector<const dynamics::DecisionCell*> typed = DecisionColumns();
  std::string decisions = "year";
  for (const dynamics::DecisionCell* cell : typed) decisions += std::string(",") + cell->column;
  decisions += "\n";
  for (const PlayedYear& y : run.years) {
    decisions += std::to_string(y.year);
    for (const dynamics::DecisionCell* cell : typed) {
      decisions += "," + DecisionNumber((cell->grid == 1 ? y.first : y.second)[cell->row]);
    }
    decisions += "\n";
  }
  files.emplace_back("decisions.csv", decisions);

  std::string cells = "table,year,published_in,lag,cell,label,published,true,error_percent,exact\n";
  for (const PublishedRow& row : run.rows) {
    for (size_t i = 0; i < row.cells.size(); ++i) {
      double percent = 0;
      const bool known = CellError(row, static_cast<int>(i), percent);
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
        text += ",";
        if (static_cast<int>(run.years.size()) > y) text += ExactNumber(run.years[y][i]);
      }
      text += "\n";
    }
  }
  return text;
}

std::string CompareCsv(const std::vector<ComparedRun>& runs) {
  // The class key and scenario columns when a run was played under either.
  bool options = false;
  for (const ComparedRun& r : runs) options = options || r.classKey != 0 || !r.scenario.empty();
  std::string text = "run,years_played,last_year,statistics_spent";
  for (int i = 0; i < kIndicatorCount; ++i) text += "," + IndicatorKey(i);
  text += options ? ",class_key,scenario\n" : "\n";
  for (const ComparedRun& r : runs) {
    text += CsvField(r.name) + "," + std::to_string(r.yearsPlayed) + "," +
            std::to_string(r.lastYear) + "," + ExactNumber(r.statisticsSpent);
    for (int i = 0; i < kIndicatorCount; ++i) text += "," + ExactNumber(r.last[i]);
    if (options) {
      text += "," + (r.classKey != 0 ? std::to_string(r.classKey) : std::string()) + "," +
              CsvField(r.scenario);
    }
    text += "\n";
  }
  return text;
}

std::vector<std::string> DebriefCsvNames(bool seeds, bool compared, bool classOnly) {
  if (classOnly) return {"compare.csv"};
  std::vector<std::string> names = {"glance.csv", "decisions.csv",  "cells.csv",
                                    "tables.csv", "indicators.csv", "words.csv"};
  if (seeds) names.push_back("seeds.csv");
  if (compared) names.push_back("compare.csv");
  return names;
}

}  // namespace batch
