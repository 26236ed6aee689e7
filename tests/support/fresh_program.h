// A new korandel-sim program in the same test process: every layer's state as at start-up,
// then the start of the game as the batch runner makes it.
#pragma once

#include "batch/sim_run.h"
#include "dynamics/state.h"
#include "model/state.h"
#include "rules/year.h"
#include "statistics/state.h"
#include "storage/state.h"

namespace testing_support {

inline void StartFreshBatchProgram() {
  storage::Reset();
  model::Reset();
  dynamics::Reset();
  statistics::Reset();
  rules::Reset();
  batch::Reset();
  batch::StartGame();
}

}  // namespace testing_support
