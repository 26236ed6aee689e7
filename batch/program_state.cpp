#include "batch/program_state.h"

namespace batch {

ProgramState TakeProgramState() {
  ProgramState saved;
  saved.screen = screen::st;
  saved.model = model::st;
  saved.dynamics = dynamics::st;
  saved.statistics = statistics::st;
  saved.storage = storage::st;
  saved.rules = rules::st;
  saved.batch = st;
  return saved;
}

// An engaged std::optional is assigned in place (the value's own assignment), so the blocks
// stay where they are.
void RestoreProgramState(const ProgramState& saved) {
  screen::st = saved.screen;
  model::st = saved.model;
  dynamics::st = saved.dynamics;
  statistics::st = saved.statistics;
  storage::st = saved.storage;
  rules::st = saved.rules;
  st = saved.batch;
}

}  // namespace batch
