// The start and the end of a run as the game and the batch runner both make them: the fresh
// cells and flags, the loading of the files up to the first year, and saved runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "storage/saved_runs.h"

namespace rules {

// The state of a new run before anything is loaded: the grids allocated with every cell
// empty, every table shown, the first stage not run, the first year of an information period,
// no year label shown, the cycle flags cleared.
void NewRun();

// Everything the run needs before the first year, in the game's order: the chart stores and
// tables with their headings, the text resources, the run options with the parameters and the
// replay of the base history, the grids' columns of the years before, the markers and the
// prices of the statistics groups, and the year labels from the clock's year (the label
// shown: the current year's). Nothing is drawn.
void StartRun();

// Columns 2..5 of both decision grids from the model's lags 4..1.
void FillDecisionHistory();

// Loads the saved run of the name from the run directory: the results side, the state and
// histout.bin from its two files, and the cycle as it was when the run was saved (its first
// stage done or not; the flags of the screens cleared, nothing left unsaved). The label shown
// becomes the loaded year's. A failure changes nothing else.
storage::RunFileResult LoadRun(std::string_view name);
// Saves the run under the name (2 to 8 letters or digits), blank-padded to 8 as the files
// keep it; once saved, nothing is left unsaved.
storage::RunFileResult SaveRun(std::string_view name);

}  // namespace rules
