#include "batch/play.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dynamics/decisions.h"
#include "dynamics/parameters.h"
#include "dynamics/random.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/format.h"
#include "platform/outputs.h"
#include "platform/runtime_error.h"
#include "rules/statistics_requests.h"
#include "rules/year.h"
#include "screen/text_resources.h"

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
                     " left, is refused (0): " + screen::HelpText(kOverStockHelp).str());
    }
  }
}

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Get(const std::vector<uint8_t>& in, size_t& at, T& value) {
  if (at + sizeof value > in.size()) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

// In the child of one seed: plays it and sends the indicators of every year, the rows refused,
// and what stopped it.
[[noreturn]] void RunSeedChild(const RunPlan& plan, long seed) {
  SeedRun run;
  run.seed = seed;
  Play play;
  play.plan = plan;
  play.plan.keepState = false;
  play.plan.keepTableRows = false;
  play.seedRun = &run;
  play.quiet = true;
  play.writeRecords = false;
  std::string why;
  try {
    UseSeed(seed);
    PlayYears(play, why);
  } catch (const platform::RuntimeError& error) {
    why = "Runtime error " + std::to_string(error.code) + " at " + error.place;
  } catch (...) {
    why = "stopped by an unexpected fault";
  }
  std::string out;
  Put(out, static_cast<uint32_t>(run.years.size()));
  for (size_t y = 0; y < run.years.size(); ++y) {
    Put(out, run.years[y]);
    Put(out, static_cast<int32_t>(run.refusedRows[y]));
  }
  Put(out, run.failedYear);
  Put(out, static_cast<uint32_t>(why.size()));
  out += why;
  platform::SendToParent(out.data(), out.size());
  platform::EndChild(0);
}

SeedRun ReadSeedRun(long seed, const std::vector<uint8_t>& bytes, int exitCode) {
  SeedRun run;
  run.seed = seed;
  size_t at = 0;
  uint32_t count = 0;
  uint32_t length = 0;
  bool whole = Get(bytes, at, count);
  for (uint32_t y = 0; whole && y < count; ++y) {
    Indicators values{};
    int32_t refused = 0;
    whole = Get(bytes, at, values) && Get(bytes, at, refused);
    if (!whole) break;
    run.years.push_back(values);
    run.refusedRows.push_back(refused);
  }
  whole = whole && Get(bytes, at, run.failedYear) && Get(bytes, at, length) &&
          at + length == bytes.size();
  if (whole) run.failure.assign(reinterpret_cast<const char*>(bytes.data()) + at, length);
  if (!whole || exitCode != 0) {
    // The floating-point trap ends the process of the seed with the fault's number.
    run.failure = exitCode == platform::kDivisionByZero ? "Runtime error 200 (division by zero)"
                  : exitCode == platform::kFloatingPointOverflow
                      ? "Runtime error 205 (floating-point overflow)"
                  : exitCode == platform::kInvalidFloatingPointOperation
                      ? "Runtime error 207 (an invalid floating-point operation)"
                      : "the process of the seed ended with code " + std::to_string(exitCode);
  }
  return run;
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
        Warn(play, "year " + model::st.yearLabelShown.str() + ": statistics group " +
                       std::to_string(bought.group) +
                       " refused, the information budget cannot pay it");
      } else if (bought.outcome == rules::SettingsOutcome::kRequested) {
        entry.bought.push_back(bought.group);
      }
    }
    WriteWarnings();
    ReadStatisticsMoney(entry);
    // The status quo repeats what was decided the year before, rows the stock refused
    // included; the first year takes the last historical year's decisions from the state.
    if (!fromFile && y > 0) statusQuo = DecisionsOfLastYear();
    const YearDecisions* row = fromFile ? &(*plan.decisions)[y] : y > 0 ? &statusQuo : nullptr;
    const YearReport report = PlayYear(row, plan.keepTableRows ? &play.tableRows : nullptr,
                                       plan.fitToStock, play.log, play.writeRecords);
    ReportOverdrawn(play, report);
    WriteWarnings();
    if (report.outcome == YearOutcome::kRefused) {
      // The game's own words: the refusal box and its help line.
      why = "year " + std::to_string(report.year) + ": the " +
            (report.refusedGrid == 1 ? "first" : "second") + " stage is refused at grid " +
            std::to_string(report.refusedGrid) + " row " + std::to_string(report.refusedRow) +
            " (" + report.refusedColumn + "): " + screen::HeadingText(kRefusedHeading).str() +
            ": " + screen::HelpText(kRefusedHelp).str();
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

void UseSeed(long long seed) {
  dynamics::randomMode = "non-repeatable";
  dynamics::randomSeed = static_cast<uint32_t>(seed);
  dynamics::NextUniform();
}

std::vector<SeedRun> RunSeeds(const RunPlan& plan, long seeds, int jobs) {
  std::vector<SeedRun> runs(static_cast<size_t>(seeds));
  if (jobs <= 1) {
    for (long seed = 1; seed <= seeds; ++seed) {
      platform::Child child;
      if (platform::StartChild(child)) RunSeedChild(plan, seed);
      int code = 0;
      const std::vector<uint8_t> bytes = platform::FinishChild(child, code);
      runs[seed - 1] = ReadSeedRun(seed, bytes, code);
    }
    return runs;
  }
  // `jobs` workers, each a copy of this process that never plays itself: worker w starts a
  // child for each of its seeds w + 1, w + 1 + jobs, ... from its own untouched copy of the
  // state, and passes each child's result on (the seed, the exit code, the size, the bytes).
  std::vector<platform::Child> workers(static_cast<size_t>(jobs));
  for (int w = 0; w < jobs; ++w) {
    if (!platform::StartChild(workers[w])) continue;
    for (long seed = w + 1; seed <= seeds; seed += jobs) {
      platform::Child child;
      if (platform::StartChild(child)) RunSeedChild(plan, seed);
      int code = 0;
      const std::vector<uint8_t> bytes = platform::FinishChild(child, code);
      std::string out;
      Put(out, static_cast<int64_t>(seed));
      Put(out, static_cast<int32_t>(code));
      Put(out, static_cast<uint64_t>(bytes.size()));
      out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      platform::SendToParent(out.data(), out.size());
    }
    platform::EndChild(0);
  }
  std::vector<int> codes;
  const std::vector<std::vector<uint8_t>> streams = platform::FinishChildren(workers, codes);
  std::vector<bool> done(static_cast<size_t>(seeds), false);
  for (const std::vector<uint8_t>& stream : streams) {
    size_t at = 0;
    int64_t seed = 0;
    int32_t code = 0;
    uint64_t size = 0;
    while (Get(stream, at, seed) && Get(stream, at, code) && Get(stream, at, size) &&
           at + size <= stream.size() && seed >= 1 && seed <= seeds) {
      const std::vector<uint8_t> bytes(stream.begin() + static_cast<long>(at),
                                       stream.begin() + static_cast<long>(at + size));
      runs[seed - 1] = ReadSeedRun(static_cast<long>(seed), bytes, code);
      done[seed - 1] = true;
      at += size;
    }
  }
  // A seed whose worker failed before passing it on is kept as a failure.
  for (long seed = 1; seed <= seeds; ++seed) {
    if (!done[seed - 1]) runs[seed - 1] = ReadSeedRun(seed, {}, -1);
  }
  return runs;
}

}  // namespace batch
