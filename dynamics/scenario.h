// A lesson's shocks: a scenario file's changes to the series drawn in the first stage, each in a
// year of the run. One change a line, `#` starts a comment, an optional `title: TEXT` line:
//
//   title: A drought in the third year, a dear fourth
//   year 3: naturalInput * 0.6
//   year 4: worldPrice[0] = 300
//
// `year N` is the played year's number in the run (1 for the first year after the base
// history); the name is a drawn series as the state CSV heads it (worldPrice[0..2],
// inputWorldPrice, interestRate, exchangeRate, handlingCost, naturalInput[1..3]) or a series
// name alone for all its cells; `*` scales the drawn value and `=` sets it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dynamics {

// The series a scenario can change.
enum class DrawnSeries {
  kWorldPrice,
  kInputWorldPrice,
  kInterestRate,
  kExchangeRate,
  kHandlingCost,
  kNaturalInput
};

struct ScenarioChange {
  int year = 0;  // in the run, 1..
  DrawnSeries series = DrawnSeries::kWorldPrice;
  int cell = -1;       // the cell of a series with cells; -1 every cell (and for a single value)
  bool scale = false;  // `*` (else `=`)
  double value = 0;
  int line = 0;  // in the text it was read from
};

struct Scenario {
  std::string title;
  std::vector<ScenarioChange> changes;
  // The text read, as it was: a saved run carries it.
  std::string text;

  bool Empty() const { return title.empty() && changes.empty(); }
};

// A scenario's text read into `scenario`. What is wrong with the first bad line, as
// "line N: what" (and `scenario` unchanged), or empty when every line is sound.
std::string ParseScenario(std::string_view text, Scenario& scenario);

// Every change of `scenario` for year `yearOfRun`, applied in the order of the text to slot 0
// of the state, right after the year's draws.
void ApplyScenario(const Scenario& scenario, int yearOfRun);

}  // namespace dynamics
