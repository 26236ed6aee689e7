/*
 * Turns a scenario's text into a list of yearly changes and applies those of one year to the
 * current model state. ParseScenario splits the text into lines, handles titles and comments
 * itself and hands each remaining line to ReadChange, which checks the name and cell against
 * kSeries and the value through ReadNumber. Faults travel back as message strings, an empty string
 * meaning success. ApplyScenario does no checking of its own and relies on the cells and values
 * having been vetted during parsing.
 */
#include "dynamics/scenario.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/state.h"

namespace dynamics {

namespace {

// Both cell bounds are inclusive and are the indices ApplyScenario uses on the model arrays, so
// the two must change together.
struct SeriesName {
  std::string_view name;
  DrawnSeries series;
  int firstCell;  // -1: a single value
  int lastCell;
};

constexpr SeriesName kSeries[] = {
    {"worldPrice", DrawnSeries::kWorldPrice, 0, 2},
    {"inputWorldPrice", DrawnSeries::kInputWorldPrice, -1, -1},
    {"interestRate", DrawnSeries::kInterestRate, -1, -1},
    {"exchangeRate", DrawnSeries::kExchangeRate, -1, -1},
    {"handlingCost", DrawnSeries::kHandlingCost, -1, -1},
    {"naturalInput", DrawnSeries::kNaturalInput, 1, 3},
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A carriage return is dropped only at the end, which lets lines ending in CR LF read like those
  // ending in LF.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  // Without this an empty text, as in "worldPrice[]" or "year :", would pass as a number.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A plain decimal number ("0.6", "300", "1e3"), finite.
bool ReadNumber(std::string_view text, double& value) {
  if (text.empty() || text.size() > 40) return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  // strtod skips leading blanks and reads words such as "inf" and "nan"; the end, finiteness and
  // first-character tests together refuse these and any trailing text.
  return end == copy.c_str() + copy.size() && std::isfinite(value) &&
         (copy.front() == '-' || copy.front() == '+' || copy.front() == '.' ||
          (copy.front() >= '0' && copy.front() <= '9'));
}

// One change, "year N: NAME OP VALUE"; what is wrong, or empty.
std::string ReadChange(std::string_view line, ScenarioChange& change) {
  constexpr std::string_view kYear = "year";
  if (line.substr(0, kYear.size()) != kYear) {
    return "a line is \"year N: NAME * FACTOR\", \"year N: NAME = VALUE\" or \"title: TEXT\"";
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return "\"year N\" wants a colon after it";
  // The line is known to start with "year", so the colon is at index 4 or later and the length
  // cannot wrap below zero.
  const std::string_view number = Trimmed(line.substr(kYear.size(), colon - kYear.size()));
  if (!AllDigits(number) || number.size() > 4) {
    return "the year \"" + std::string(number) + "\" is not a whole number from 1 to 9999";
  }
  // At most four digits get here, so atoi cannot overflow.
  change.year = std::atoi(std::string(number).c_str());
  if (change.year < 1) return "year 0 is the base history: the run's first year is year 1";

  std::string_view rest = Trimmed(line.substr(colon + 1));
  const size_t op = rest.find_first_of("*=");
  if (op == std::string_view::npos) return "the change wants \"*\" (scale) or \"=\" (set)";
  change.scale = rest[op] == '*';
  const std::string_view name = Trimmed(rest.substr(0, op));
  const std::string_view valueText = Trimmed(rest.substr(op + 1));

  // The name, with or without a cell.
  std::string_view base = name;
  int cell = -1;
  bool hasCell = false;
  if (const size_t bracket = name.find('['); bracket != std::string_view::npos) {
    if (name.back() != ']') return "unknown series \"" + std::string(name) + "\"";
    // The last character is a "]" after the bracket, so the size is at least bracket + 2; for
    // "worldPrice[2]" the bracket is at 10, the size 13 and the index one character long.
    const std::string_view index = name.substr(bracket + 1, name.size() - bracket - 2);
    if (!AllDigits(index) || index.size() > 2) {
      return "unknown series \"" + std::string(name) + "\"";
    }
    // The base is not trimmed again, so "worldPrice [0]" with a blank before the bracket matches
    // no series.
    base = name.substr(0, bracket);
    cell = std::atoi(std::string(index).c_str());
    hasCell = true;
  }
  const SeriesName* found = nullptr;
  for (const SeriesName& s : kSeries)
    if (s.name == base) found = &s;
  // A single-valued series refuses every cell, even [0], and naturalInput[0] is refused because
  // its cells start at 1.
  if (found == nullptr ||
      (hasCell && (found->firstCell < 0 || cell < found->firstCell || cell > found->lastCell))) {
    return "unknown series \"" + std::string(name) +
           "\" (worldPrice[0..2], inputWorldPrice, interestRate, exchangeRate, handlingCost, "
           "naturalInput[1..3])";
  }
  change.series = found->series;
  change.cell = hasCell ? cell : -1;

  if (!ReadNumber(valueText, change.value) || !(change.value > 0)) {
    return "\"" + std::string(valueText) + "\" is not a number greater than 0";
  }
  return "";
}

}  // namespace

std::string ParseScenario(std::string_view text, Scenario& scenario) {
  Scenario read;
  // Copied before the loop, which eats `text` from the front.
  read.text = std::string(text);
  int lineNo = 0;
  // The lineNo test lets an empty text through once, giving a scenario without changes rather than
  // a fault.
  while (!text.empty() || lineNo == 0) {
    ++lineNo;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    const std::string where = "line " + std::to_string(lineNo) + ": ";

    constexpr std::string_view kTitle = "title:";
    // Titles are recognised before comments are cut, so a "#" within a title stays part of it.
    if (Trimmed(line).substr(0, kTitle.size()) == kTitle) {
      if (!read.title.empty()) return where + "a second title";
      read.title = std::string(Trimmed(Trimmed(line).substr(kTitle.size())));
      if (read.title.empty()) return where + "the title is empty";
      if (read.title.size() > 76) return where + "the title is longer than 76 characters";
      continue;
    }
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    line = Trimmed(line);
    if (line.empty()) continue;
    ScenarioChange change;
    // Blank, comment and title lines are counted too, so the number matches what an editor shows.
    change.line = lineNo;
    if (const std::string fault = ReadChange(line, change); !fault.empty()) return where + fault;
    read.changes.push_back(change);
  }
  // Reached only when every line was sound; an earlier return leaves the caller's scenario as it
  // was.
  scenario = std::move(read);
  return "";
}

// Changes to the same cell build on each other: "= 300" then "* 0.5" leaves 150, while the reverse
// order leaves 300. A second call for the same year would scale again.
void ApplyScenario(const Scenario& scenario, int yearOfRun) {
  model::Slice& now = model::st.state[0];
  for (const ScenarioChange& change : scenario.changes) {
    if (change.year != yearOfRun) continue;
    const auto apply = [&change](double& value) {
      value = change.scale ? value * change.value : change.value;
    };
    switch (change.series) {
      case DrawnSeries::kWorldPrice:
        for (int m = 0; m < model::kGoods; ++m)
          if (change.cell < 0 || change.cell == m) apply(now.worldPrice[m]);
        break;
      case DrawnSeries::kInputWorldPrice:
        apply(now.inputWorldPrice);
        break;
      case DrawnSeries::kInterestRate:
        apply(now.interestRate);
        break;
      case DrawnSeries::kExchangeRate:
        apply(now.exchangeRate);
        break;
      case DrawnSeries::kHandlingCost:
        apply(now.handlingCost);
        break;
      case DrawnSeries::kNaturalInput:
        for (int k = 1; k <= 3; ++k)
          if (change.cell < 0 || change.cell == k) apply(now.naturalInput[k]);
        break;
    }
  }
}

}  // namespace dynamics
