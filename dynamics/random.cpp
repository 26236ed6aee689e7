#include "dynamics/random.h"

#include <cmath>

#include "platform/clock.h"

namespace dynamics {

namespace {

constexpr uint32_t kMultiplier = 0x08088405u;  // 134775813
constexpr double kTwoTo32 = 4294967296.0;
// The smallest uniform the generator can return apart from 0. A logarithm of a uniform that is
// exactly 0 (one state in 2^32) takes this value instead: no extra draw, so the sequence of
// states is the same as for every other uniform.
constexpr double kSmallestUniform = 1.0 / kTwoTo32;

double AwayFromZero(double u) {
  return u == 0.0 ? kSmallestUniform : u;
}

}  // namespace

double NextUniform() {
  st.randomSeed = st.randomSeed * kMultiplier + 1u;  // unsigned arithmetic wraps modulo 2^32
  return static_cast<double>(st.randomSeed) / kTwoTo32;
}

void SeedFromClock() {
  const platform::Time now = platform::GetTime();
  const auto byte = [](int v) { return static_cast<uint32_t>(v) & 0xFFu; };
  st.randomSeed = (byte(now.second) << 24) | (byte(now.hundredths) << 16) | (byte(now.hour) << 8) |
                  byte(now.minute);
}

void SeedForYear(uint16_t year) {
  const uint16_t offset = static_cast<uint16_t>(year - 1987u);
  st.randomSeed = static_cast<uint16_t>(offset * 1000u);
}

void SeedForClassYear(uint32_t key, int yearOfRun) {
  uint64_t z = (static_cast<uint64_t>(key) << 32) | static_cast<uint32_t>(yearOfRun);
  z += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  st.randomSeed = static_cast<uint32_t>(z >> 32);
}

std::string ClassKeyText(uint32_t key) {
  return "class key " + std::to_string(key);
}

double NormalDeviate() {
  constexpr double kTwoPi = 6.283185307179586;
  const double a = std::cos(kTwoPi * NextUniform());
  const double u2 = AwayFromZero(NextUniform());
  const double r = std::exp(0.5 * std::log(-2.0 * std::log(u2)));
  return a * r;
}

double NoiseFactor(double sd) {
  double f = 1.0 + sd * NormalDeviate();
  if (f < 0.2) f = 0.2;
  if (f > 1.8) f = 1.8;
  return f;
}

double SkewedFactor(double sd) {
  const double b = std::sqrt(6.0) / 3.141592653589793;
  const double c = 0.57721 * b;
  const double u = AwayFromZero(NextUniform());
  const double g = b * std::log(std::log(1.0 / (1.0 - u))) + c;
  double f = 1.0 + sd * g;
  if (f < 0.2) f = 0.2;
  if (f > 1.6) f = 1.6;
  return f;
}

}  // namespace dynamics
