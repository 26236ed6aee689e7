// Years played as korandel-sim plays them: the statistics bought each year, the decisions of a
// file or the status quo, the state rows, the debrief's log (batch/seeds.h plays them under
// many seeds of the disturbances).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "batch/run_log.h"
#include "batch/seed_bands.h"
#include "batch/sim_run.h"

namespace batch {

struct RunPlan {
  std::vector<int> buy;                                   // statistics groups bought every year
  const std::vector<YearDecisions>* decisions = nullptr;  // empty or null: the status quo
  long years = 1;
  bool keepState = false;       // rows of the state file
  bool keepTableRows = false;   // rows of the tables CSV
  bool fitToStock = false;      // a row over the stock is lowered to it, not refused
  bool keepTablesText = false;  // the tables as shown before each year (tablesBefore)
};

// A play of the years and what it keeps besides histout.bin.
struct Play {
  RunPlan plan;
  std::string state;
  std::vector<std::pair<int, std::string>> tableRows;
  RunLog* log = nullptr;       // the debrief's log
  SeedRun* seedRun = nullptr;  // a run of several seeds
  bool quiet = false;          // no warnings on standard error
  bool writeRecords = true;    // append the years to histout.bin
  std::string tablesBefore;    // keepTablesText: TablesText() before the year played last
};

// Plays the years of the plan from the current state, saying on standard error (unless quiet)
// what the grids and the budget refused. Returns 0, or the exit code of the year that stopped
// the run (9 not solved, 10 a run the game refuses), with `why` saying what stopped it.
int PlayYears(Play& play, std::string& why);

}  // namespace batch
