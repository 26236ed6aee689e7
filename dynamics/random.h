// The one uniform generator of the game and the draws built on it. Its state is
// dynamics::st.randomSeed (state.h).
#pragma once

#include <cstdint>
#include <string>

#include "dynamics/state.h"

namespace dynamics {

double NextUniform();  // [0, 1)
void SeedFromClock();
void SeedForYear(uint16_t year);
// The generator for year `yearOfRun` (1 for the first year after the base history) of a run
// under class key `key`: the two mixed by an integer hash (SplitMix64's finaliser), so that
// neighbouring keys and years give unrelated draws.
void SeedForClassYear(uint32_t key, int yearOfRun);
// The key's text as the player sees it: "class key 5".
std::string ClassKeyText(uint32_t key);
double NormalDeviate();          // 2 uniforms
double NoiseFactor(double sd);   // [0.2, 1.8], 2 uniforms
double SkewedFactor(double sd);  // [0.2, 1.6], 1 uniform

}  // namespace dynamics
