// The log reads what the game has just done from the game's own state: the year label shown,
// the slice of the year, the tables switched on and their last rows, the information-settings
// grids. It changes nothing of the game.
#include "batch/run_log.h"

#include <charconv>
#include <utility>

#include "batch/text.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "statistics/state.h"

namespace batch {

std::string ScenarioText(const dynamics::Scenario& scenario) {
  if (scenario.Empty()) return "";
  if (!scenario.title.empty()) return scenario.title;
  const size_t n = scenario.changes.size();
  return "untitled, " + std::to_string(n) + (n == 1 ? " change" : " changes");
}

void BeginRunLog(RunLog& log) {
  log.scenario = ScenarioText(dynamics::st.scenario);
  log.baseYear = static_cast<uint16_t>(model::YearOfLabel(model::st.yearLabelShown.view()) - 1);
  log.base = IndicatorsOf(model::st.state[0]);
  if (log.randomMode.empty()) {
    const std::string mode = dynamics::st.randomMode.str();
    log.randomMode = dynamics::st.classKey != 0 ? dynamics::ClassKeyText(dynamics::st.classKey)
                     : mode == "repeatable" ? "repeatable (the same draws for a year in every run)"
                     : mode == "non-repeatable"
                         ? "non-repeatable (seeded from the clock)"
                         : "carried on from the base history (\"" + mode + "\")";
  }
}

void LogPublication(RunLog& log, uint16_t year) {
  for (int t = 0; t < model::kTables; ++t) {
    if (!statistics::st.tableOn[t]) continue;
    PublishedRow row;
    row.table = t;
    row.lag = statistics::TableLag(t);
    row.publishedIn = year;
    row.label = statistics::YearLabel(model::st.yearLabelShown.view(), -row.lag);
    row.published = statistics::st.lastRowCells[t];
    for (int i = 0; i < row.published.count; ++i) {
      row.cells.push_back(statistics::CellText(row.published.value[i], row.published.format[i]));
    }
    statistics::ComputeRowCells(t, false, row.truth);
    log.rows.push_back(std::move(row));
  }
}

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
  year.budgetKnown = true;
}

}  // namespace batch
