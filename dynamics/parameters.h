// Run options (destin.txt) and model coefficients (parmfile.txt), read once at start-up into
// dynamics::st (state.h).
#pragma once

#include "dynamics/state.h"

namespace dynamics {

// Reads destin.txt and seeds the generator when the mode asks for it. The whole start of a run
// (the options, the history files, the parameters and the replay) is storage::LoadRunOptions.
void ReadRunOptions();
// Fills the name lists from the heading resources, then reads parmfile.txt.
void LoadParameters();

}  // namespace dynamics
