// The same years under many seeds of the disturbances: worker processes started from the
// state after start-up each take seed after seed, and put that state back from a copy in memory
// before the next, so that the results are the same for any number of workers.
#pragma once

#include <vector>

#include "batch/play.h"
#include "batch/seed_bands.h"

namespace batch {

// The disturbances of seed K (1..4294967295): the class key K, as destin.txt's "class K" gives
// it, so that each year's draws depend on K and the year's number in the run alone.
void UseSeed(long long seed);

// The plan played under seeds 1..seeds by `jobs` workers, from the state of this process (which
// it leaves as it was). A seed whose year is not solved, whose decision is refused or whose
// worker ends (a floating-point trap) is kept with its failure and the years it played; a
// worker that ends is replaced by a new one for the seeds left.
std::vector<SeedRun> RunSeeds(const RunPlan& plan, long seeds, int jobs);

// BandsOf the seeds, the years shared out among up to `jobs` workers started from this process,
// each with its own years; the same bands as BandsOf in this process alone.
SeedBands BandsOfSeeds(const std::vector<SeedRun>& runs, uint16_t firstYear, int years, int jobs);

}  // namespace batch
