#include "batch/play.h"

#include <cmath>
#include <cstdio>

#include "dynamics/decisions.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/text_resources.h"
#include "storage/real48.h"

namespace batch {

namespace {

// A year's warnings go to standard error together, in one write where the system allows it
// (a year can have a dozen): gathered in st.pendingWarnings, and written before the year's
// stages run and again once they have, so that nothing waits while the program could stop.

void Warn(const Play& play, const std::string& text) {
  if (play.quiet) return;
  st.pendingWarnings += "korandel-sim: ";
  st.pendingWarnings += text;
  st.pendingWarnings += '\n';
}

void WriteWarnings() {
  if (st.pendingWarnings.empty()) return;
  std::fwrite(st.pendingWarnings.data(), 1, st.pendingWarnings.size(), stderr);
  st.pendingWarnings.clear();
}

// The exit code of a year the game refuses to run; the heading and help records of the game's
// refusals: a run refused, a row over the stock.
constexpr int kRefusedExit = 10;
constexpr int kRefusedHeading = 99;
constexpr int kRefusedHelp = 99;
constexpr int kOverStockHelp = 12;

// A help line of the game without its key prompt ("...: press a key and lower it"): the batch
// runner waits for no key.
std::string WithoutKeyPrompt(const std::string& text) {
  const size_t prompt = text.find(": press a key");
  return prompt == std::string::npos ? text : text.substr(0, prompt);
}

// The statistics groups a year's budget refused, on one line; the reason the first time only,
// since a long run meets it every year once the period's budget is spent.
void ReportRefusedGroups(const Play& play, const std::vector<int>& groups) {
  if (groups.empty()) return;
  std::string list;
  for (size_t i = 0; i < groups.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ") + std::to_string(groups[i]);
  }
  std::string text = "year " + model::st.yearLabelShown.str() + ": statistics group" +
                     (groups.size() > 1 ? "s " : " ") + list + " refused";
  if (!st.budgetRefusalExplained) {
    text += ", the information budget of the five-year period cannot pay " +
            std::string(groups.size() > 1 ? "them" : "it") +
            " (later years' refusals are listed without the reason)";
    st.budgetRefusalExplained = !play.quiet;
  }
  Warn(play, text);
}

std::string Amount(double value) {
  return platform::FormatReal(value, 0, value == std::trunc(value) ? 0 : 2);
}

// Every second-grid row that overdrew the stock, as the grid said it, and what became of it.
void ReportOverdrawn(const Play& play, const YearReport& report) {
  for (const dynamics::StockOverdraw& row : report.overdrawn) {
    const std::string where = "year " + std::to_string(report.year) + ": grid 2 row " +
                              std::to_string(row.row) + " (" +
                              dynamics::DecisionCellOf(2, row.row).column + ")";
    if (play.plan.fitToStock) {
      Warn(play, where + " lowered from " + Amount(row.asked) + " to " + Amount(row.left) +
                     ", the stock left (--fit-stock)");
    } else {
      Warn(play, where + " = " + Amount(row.asked) + ", more than the " + Amount(row.left) +
                     " left, is refused (0): " +
                     WithoutKeyPrompt(screen::HelpText(kOverStockHelp).str()));
    }
  }
}

// The first value of the state that a six-byte real cannot hold, named as in the state file.
std::string OverflowedValue() {
  const double* reals = model::Reals(model::st.state[0]);
  uint8_t bytes[6];
  for (int i = 0; i < model::kRealsPerSlice; ++i) {
    try {
      storage::EncodeReal48(reals[i], bytes);
    } catch (const platform::RuntimeError&) {
      char value[32];
      std::snprintf(value, sizeof value, "%.6g", reals[i]);
      return dynamics::StateValueName(i) + " = " + value;
    }
  }
  return "a value";
}

}  // namespace

int PlayYears(Play& play, std::string& why) {
  const RunPlan& plan = play.plan;
  const bool fromFile = plan.decisions != nullptr && !plan.decisions->empty();
  YearDecisions statusQuo;
  for (long y = 0; y < plan.years; ++y) {
    PlayedYear entry;
    // Statistics are bought before a year's first stage; a loaded run may have run it.
    const std::vector<int> buy = model::st.firstRunDone ? std::vector<int>{} : plan.buy;
    for (const rules::BuyReport& bought : rules::BuyStatistics(buy)) {
      if (bought.outcome == rules::SettingsOutcome::kOverBudget) {
        entry.refused.push_back(bought.group);
      } else if (bought.outcome == rules::SettingsOutcome::kRequested) {
        entry.bought.push_back(bought.group);
      }
    }
    ReportRefusedGroups(play, entry.refused);
    WriteWarnings();
    ReadStatisticsMoney(entry);
    // The status quo repeats what was decided the year before, rows the stock refused
    // included; the first year takes the last historical year's decisions from the state.
    if (!fromFile && y > 0) statusQuo = DecisionsOfLastYear();
    const YearDecisions* row = fromFile ? &(*plan.decisions)[y] : y > 0 ? &statusQuo : nullptr;
    const std::string label = model::st.yearLabelShown.str();
    const size_t rowsBefore = play.tableRows.size();
    const size_t logRowsBefore = play.log != nullptr ? play.log->rows.size() : 0;
    if (plan.keepTablesText) play.tablesBefore = TablesText();
    YearReport report;
    try {
      report = PlayYear(row, plan.keepTableRows ? &play.tableRows : nullptr, plan.fitToStock,
                        play.log, play.writeRecords);
    } catch (const platform::RuntimeError& error) {
      if (error.code != platform::kFloatingPointOverflow) throw;
      play.tableRows.resize(rowsBefore);
      if (play.log != nullptr) play.log->rows.resize(logRowsBefore);
      WriteWarnings();
      why = "year " + label + ": " + OverflowedValue() +
            " is too large for the year's record (run-time error 205); the run stops there";
      throw;
    }
    ReportOverdrawn(play, report);
    WriteWarnings();
    if (report.outcome == YearOutcome::kRefused) {
      // The game's own words: the refusal box and its help line.
      why = "year " + std::to_string(report.year) + ": the " +
            (report.refusedGrid == 1 ? "first" : "second") + " stage is refused at grid " +
            std::to_string(report.refusedGrid) + " row " + std::to_string(report.refusedRow) +
            " (" + report.refusedColumn + "): " + screen::HeadingText(kRefusedHeading).str() +
            ": " + WithoutKeyPrompt(screen::HelpText(kRefusedHelp).str());
      // A sales row refused for want of stock: the run can go on with the row lowered.
      if (!plan.fitToStock && !report.overdrawn.empty()) {
        why += " (a row over the stock was refused; --fit-stock lowers it to the stock left)";
      }
      if (play.seedRun != nullptr) play.seedRun->failedYear = report.year;
      return kRefusedExit;
    }
    if (report.outcome == YearOutcome::kNotSolved) {
      why = "year " + std::to_string(report.year) + " could not be solved";
      if (play.seedRun != nullptr) play.seedRun->failedYear = report.year;
      return rules::kUnsolvedYearExit;
    }
    if (plan.keepState) AppendStateRow(report.year, play.state);
    entry.year = report.year;
    entry.first = dynamics::DecisionsInState(1, 0);
    entry.second = dynamics::DecisionsInState(2, 0);
    entry.refusedRows = report.refusedRows;
    entry.indicators = IndicatorsOf(model::st.state[0]);
    if (play.log != nullptr) play.log->years.push_back(entry);
    if (play.seedRun != nullptr) {
      play.seedRun->years.push_back(entry.indicators);
      play.seedRun->refusedRows.push_back(entry.refusedRows);
    }
  }
  return 0;
}

}  // namespace batch
