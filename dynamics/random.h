// The one uniform generator of the game and the draws built on it. Its state is
// dynamics::st.randomSeed (state.h).
#pragma once

#include <cstdint>

#include "dynamics/state.h"

namespace dynamics {

double NextUniform();  // [0, 1)
void SeedFromClock();
void SeedForYear(uint16_t year);
double NormalDeviate();          // 2 uniforms
double NoiseFactor(double sd);   // [0.2, 1.8], 2 uniforms
double SkewedFactor(double sd);  // [0.2, 1.6], 1 uniform

}  // namespace dynamics
