// The record of a run kept while korandel-sim plays its years, for the debrief: each table
// row as it was published beside its true twin (the same cells computed from the true state at
// the same lag, with no measurement error), and each year's statistics bought, decisions and
// main indicators. Plain values filled in by the play of the years; the debrief's page and CSV
// files are written from it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/indicators.h"
#include "dynamics/decisions.h"
#include "dynamics/scenario.h"
#include "statistics/tables.h"

namespace batch {

// One row of a table as it was published, with its true twin.
struct PublishedRow {
  int table = 0;
  int lag = 0;
  uint16_t publishedIn = 0;        // the year being played when the row was published
  std::string label;               // the row's year label
  std::vector<std::string> cells;  // as the row shows them
  statistics::RowCells published;  // the same before formatting, measurement errors included
  statistics::RowCells truth;
};

struct PlayedYear {
  uint16_t year = 0;
  std::vector<int> bought;   // statistics groups requested for this year
  std::vector<int> refused;  // groups the information budget could not pay
  double spent = 0;          // this year's cost of statistics
  double budgetLeft = 0;     // what is left of the five-year budget after the requests
  dynamics::GridValues first{};
  dynamics::GridValues second{};  // as played: stock-refused rows 0, row 9 the stock left
  int refusedRows = 0;
  Indicators indicators{};
  // A year read back from a saved run's records.
  bool fromRecords = false;
  bool budgetKnown = false;  // budgetLeft holds what was left
};

struct RunLog {
  std::string startedFrom = "the base history";
  std::string randomMode;  // as destin.txt gives it, or "seed K"
  std::string scenario;    // the scenario in force (ScenarioText), empty without one
  uint16_t baseYear = 0;   // the last year before the first played one
  Indicators base{};
  std::string baseWhat = "the base history's last year";
  std::vector<PlayedYear> years;
  std::vector<PublishedRow> rows;
  std::string ending;  // empty, or why the run stopped early
};

// How the debrief names a scenario: its title, or its changes counted when it has none; empty
// for no scenario.
std::string ScenarioText(const dynamics::Scenario& scenario);

// After start-up (or a load): the year and indicators the run starts from, the random mode and
// the scenario.
void BeginRunLog(RunLog& log);
// After a publication pass: the rows it wrote, each with its true twin.
void LogPublication(RunLog& log, uint16_t year);
// This year's statistics spending and the budget left, from the information-settings grids.
void ReadStatisticsMoney(PlayedYear& year);

}  // namespace batch
