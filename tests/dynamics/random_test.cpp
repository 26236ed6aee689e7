#include "dynamics/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dynamics/parameters.h"
#include "platform/clock.h"

namespace dynamics {
namespace {

constexpr uint32_t kMultiplier = 134775813u;

// The state before `target`: the generator steps s -> s * M + 1, and M is odd, so it has an
// inverse modulo 2^32 (by Newton's iteration).
uint32_t StateBefore(uint32_t target) {
  uint32_t inverse = kMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
  return (target - 1u) * inverse;
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { st.randomSeed = 0; }
  void TearDown() override { platform::OverrideTime(std::nullopt); }
};

TEST_F(RandomTest, GeneratorStepsFromZeroAsDocumented) {
  EXPECT_EQ(NextUniform(), 1.0 / 4294967296.0);
  EXPECT_EQ(st.randomSeed, 1u);
  NextUniform();
  EXPECT_EQ(st.randomSeed, 134775814u);
  EXPECT_EQ(StateBefore(134775814u), 1u);  // the helper below is right
}

TEST_F(RandomTest, UniformIsTheNewStateAsAFraction) {
  st.randomSeed = StateBefore(0xFFFFFFFFu);
  EXPECT_EQ(NextUniform(), 4294967295.0 / 4294967296.0);  // below 1, exactly
  st.randomSeed = StateBefore(0);
  EXPECT_EQ(NextUniform(), 0.0);
}

TEST_F(RandomTest, SeedForYearWrapsInSixteenBits) {
  const struct {
    uint16_t year;
    uint32_t seed;
  } cases[] = {{1987, 0}, {1988, 1000}, {1990, 3000}, {2014, 27000}, {1986, 64536}, {2053, 464}};
  for (const auto& c : cases) {
    st.randomSeed = 0xDEADBEEF;
    SeedForYear(c.year);
    EXPECT_EQ(st.randomSeed, c.seed) << c.year;
  }
}

TEST_F(RandomTest, SeedFor1987RepeatsAFreshStart) {
  const double first = NextUniform(), second = NextUniform();
  NextUniform();
  SeedForYear(1987);
  EXPECT_EQ(NextUniform(), first);
  EXPECT_EQ(NextUniform(), second);
}

// The key and the year's number go into SplitMix64's finaliser as one 64-bit word, key high:
// its published first output from state 0 is 0xE220A8397B1DCDAF, whose high half seeds.
TEST_F(RandomTest, ClassYearSeedIsTheHighHalfOfSplitMix64OfKeyAndYear) {
  SeedForClassYear(0, 0);
  EXPECT_EQ(st.randomSeed, 0xE220A839u);
  // Neighbouring keys and years: unrelated seeds, and not one repeated among them.
  std::vector<uint32_t> seeds;
  for (uint32_t key = 1; key <= 64; ++key) {
    for (int year = 1; year <= 64; ++year) {
      SeedForClassYear(key, year);
      seeds.push_back(st.randomSeed);
    }
  }
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
}

TEST_F(RandomTest, ALine2OfClassAndAWholeNumberIsAKey) {
  const struct {
    const char* line;
    uint32_t key;
  } cases[] = {
      {"class 5", 5},    {"class   17  ", 17},     {"class 4294967295", 4294967295u},
      {"class 5\r", 5},  {"class 0", 0},           {"class 4294967296", 0},
      {"class", 0},      {"class x", 0},           {"class 5x", 0},
      {"class -5", 0},   {"classic 5", 0},         {" class 5", 0},
      {"repeatable", 0}, {"class 00000000007", 0}, {"Class 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassKeyOfLine(c.line), c.key) << c.line;
}

TEST_F(RandomTest, SeedFromClockPacksSecondHundredthsHourMinute) {
  platform::OverrideTime(platform::Time{13, 45, 56, 78});
  SeedFromClock();
  EXPECT_EQ(st.randomSeed, (56u << 24) | (78u << 16) | (13u << 8) | 45u);
}

TEST_F(RandomTest, NormalDeviateTakesCosineFromTheFirstUniformAndRadiusFromTheSecond) {
  const double u1 = 1.0 / 4294967296.0, u2 = 134775814.0 / 4294967296.0;
  const double expected = std::cos(2 * M_PI * u1) * std::sqrt(-2 * std::log(u2));
  EXPECT_NEAR(NormalDeviate(), expected, 1e-12);
  EXPECT_EQ(st.randomSeed, 134775814u);  // two uniforms
}

TEST_F(RandomTest, NormalDeviateHasUnitSpread) {
  double sum = 0, squares = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double x = NormalDeviate();
    sum += x;
    squares += x * x;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.03);
  EXPECT_NEAR(squares / n, 1.0, 0.05);
}

TEST_F(RandomTest, NoiseFactorWithoutSpreadIsOneAndStillDrawsTwice) {
  EXPECT_EQ(NoiseFactor(0.0), 1.0);
  EXPECT_EQ(st.randomSeed, 134775814u);
}

TEST_F(RandomTest, NoiseFactorIsClamped) {
  for (int i = 0; i < 2000; ++i) {
    const double f = NoiseFactor(5.0);
    ASSERT_GE(f, 0.2);
    ASSERT_LE(f, 1.8);
  }
}

TEST_F(RandomTest, SkewedFactorFollowsTheUniform) {
  for (int i = 0; i < 5000; ++i) {
    const double f = SkewedFactor(0.4);
    ASSERT_GE(f, 0.2);
    ASSERT_LE(f, 1.6);
  }
  st.randomSeed = StateBefore(0xFFFFF000u);  // u close to 1: a good year
  EXPECT_GT(SkewedFactor(0.4), 1.0);
  st.randomSeed = StateBefore(0x00001000u);  // u close to 0: the long lower tail
  EXPECT_EQ(SkewedFactor(0.4), 0.2);
  st.randomSeed = StateBefore(0x80000000u);  // the median lies a little above the mean
  const double b = std::sqrt(6.0) / M_PI;
  EXPECT_NEAR(SkewedFactor(0.4), 1 + 0.4 * (b * std::log(std::log(2.0)) + 0.57721 * b), 1e-12);
}

// A uniform of exactly 0 stands for the smallest positive one inside the logarithms: the draws
// stay finite and the generator takes no extra step.
TEST_F(RandomTest, ZeroUniformInALogarithmDrawsNothingExtra) {
  const uint32_t first = StateBefore(0);
  st.randomSeed = StateBefore(first);  // NormalDeviate's second uniform is 0
  const double x = NormalDeviate();
  EXPECT_NEAR(
      x, std::cos(2 * M_PI * (first / 4294967296.0)) * std::sqrt(-2 * std::log(1.0 / 4294967296.0)),
      1e-9);
  EXPECT_EQ(st.randomSeed, 0u);

  st.randomSeed = StateBefore(0);
  EXPECT_EQ(SkewedFactor(0.4), 0.2);
  EXPECT_EQ(st.randomSeed, 0u);
  EXPECT_EQ(NextUniform(), 1.0 / 4294967296.0);
}

}  // namespace
}  // namespace dynamics
