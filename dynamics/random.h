// The one uniform generator of the game and the draws built on it.
#pragma once

#include <cstdint>

namespace dynamics {

extern uint32_t randomSeed;  // 0 when the program starts

double NextUniform();  // [0, 1)
void SeedFromClock();
void SeedForYear(uint16_t year);
double NormalDeviate();          // 2 uniforms
double NoiseFactor(double sd);   // [0.2, 1.8], 2 uniforms
double SkewedFactor(double sd);  // [0.2, 1.6], 1 uniform

}  // namespace dynamics
