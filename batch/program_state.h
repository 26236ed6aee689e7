// The whole mutable state of the program, taken as a copy and put back: a seeds worker puts
// the state after start-up back before each seed it plays, so that every seed starts from it.
#pragma once

#include "batch/sim_run.h"
#include "dynamics/state.h"
#include "model/state.h"
#include "rules/year.h"
#include "screen/screen.h"
#include "statistics/state.h"
#include "storage/state.h"

namespace batch {

// Every layer's state struct as a whole: what a played year may change and what start-up set
// that a year reads (the coefficients and texts loaded at start-up are copied too, so that the
// copy is the whole state and not a guess at what a year touches). The blocks allocated at
// start-up are optional members of the structs, so they are copied with them.
struct ProgramState {
  screen::State screen;
  model::State model;
  dynamics::State dynamics;
  statistics::State statistics;
  storage::State storage;  // the history files' handles: the files stay open
  rules::State rules;
  State batch;
};

// A copy of the program's state as it is now.
ProgramState TakeProgramState();
// Puts the state back as it was when `saved` was taken. A block that exists in both is written
// in place, so that what points into it stays valid.
void RestoreProgramState(const ProgramState& saved);

}  // namespace batch
