// Run options (destin.txt) and model coefficients (parmfile.txt), read once at start-up into
// dynamics::st (state.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "dynamics/state.h"

namespace dynamics {

// The random mode of a class key (randomMode; the key itself is classKey).
inline constexpr std::string_view kClassMode = "class";

// The key of a line 2 reading "class K" (K a whole number 1..4294967295, blanks around it);
// 0 for any other line.
uint32_t ClassKeyOfLine(std::string_view line);

// Reads destin.txt and seeds the generator when the mode asks for it. Line 2 "class K" sets
// the class key. The whole start of a run
// (the options, the history files, the parameters and the replay) is storage::LoadRunOptions.
void ReadRunOptions();
// Fills the name lists from the heading resources, then reads parmfile.txt.
void LoadParameters();

}  // namespace dynamics
