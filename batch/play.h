// Years played as korandel-sim plays them: the statistics bought each year, the decisions of a
// file or the status quo, the state rows, the debrief's log; and the same years under many
// seeds of the disturbances, each seed in a child process started from the state after
// start-up, so that the results are the same for any number of processes.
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
  bool keepState = false;      // rows of the state file
  bool keepTableRows = false;  // rows of the tables CSV
  bool fitToStock = false;     // a row over the stock is lowered to it, not refused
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
};

// Plays the years of the plan from the current state, saying on standard error (unless quiet)
// what the grids and the budget refused. Returns 0, or the exit code of the year that stopped
// the run (9 not solved, 10 a run the game refuses), with `why` saying what stopped it.
int PlayYears(Play& play, std::string& why);

// The disturbances of seed K: the non-repeatable mode, with K where the game takes the clock
// after the history replay (and its one discarded draw).
void UseSeed(long long seed);

// The plan played under seeds 1..seeds, `jobs` child processes at a time, from the state of
// this process (which it leaves as it was). A seed whose year is not solved, whose decision is
// refused or whose process fails is kept with its failure and the years it played.
std::vector<SeedRun> RunSeeds(const RunPlan& plan, long seeds, int jobs);

}  // namespace batch
