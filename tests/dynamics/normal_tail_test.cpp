/*
 * Compares NormalTail with high-precision areas on both sides of zero and checks that it has no
 * jump where its formula changes. The accuracy asked for depends on which area is computed: a
 * small tail is held to a relative error, a large area to an absolute one, and beyond fixed limits
 * the result must be exactly 0 or 1. ExpectArea makes that choice for every point of the table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/economy.h"

namespace {

// Reference areas below and above x, computed with mpmath at 40 digits (mpmath.ncdf).
struct TailCase {
  double x;
  double lower;
  double upper;
};

// The points crowd around 1.28, 7 and 18, where the algorithm changes its way of computing, and
// most appear with both signs so that each side is tested as tail and as larger area.
constexpr TailCase kCases[] = {
    {-20.0, 2.7536241186062337e-89, 1.0},
    {-18.5, 1.03236986895632896e-76, 1.0},
    {-18.0, 9.74094891893715048e-73, 1.0},
    {-17.5, 7.16345876623503585e-69, 1.0},
    {-12.0, 1.776482112077679e-33, 1.0},
    {-8.0, 6.22096057427178412e-16, 0.999999999999999378},
    {-7.5, 3.19089167291089623e-14, 0.999999999999968091},
    {-7.0, 1.279812543885835e-12, 0.999999999998720187},
    {-6.5, 4.01600058385911781e-11, 0.999999999959839994},
    {-5.0, 2.86651571879193912e-7, 0.999999713348428121},
    {-3.2, 0.000687137937915848032, 0.999312862062084152},
    {-2.0, 0.0227501319481792072, 0.977249868051820793},
    {-1.5, 0.066807201268858066, 0.933192798731141934},
    {-1.2800001, 0.100272550369700174, 0.899727449630299826},
    {-1.28, 0.100272567954442088, 0.899727432045557912},
    {-1.2799999, 0.100272585539186254, 0.899727414460813746},
    {-1.0, 0.158655253931457051, 0.841344746068542949},
    {-0.5, 0.308537538725986896, 0.691462461274013104},
    {-0.1, 0.460172162722971016, 0.539827837277028984},
    {0.0, 0.5, 0.5},
    {0.1, 0.539827837277028984, 0.460172162722971016},
    {0.5, 0.691462461274013104, 0.308537538725986896},
    {1.0, 0.841344746068542949, 0.158655253931457051},
    {1.2799999, 0.899727414460813746, 0.100272585539186254},
    {1.28, 0.899727432045557912, 0.100272567954442088},
    {1.2800001, 0.899727449630299826, 0.100272550369700174},
    {1.5, 0.933192798731141934, 0.066807201268858066},
    {2.0, 0.977249868051820793, 0.0227501319481792072},
    {3.2, 0.999312862062084152, 0.000687137937915848032},
    {5.0, 0.999999713348428121, 2.86651571879193912e-7},
    {6.5, 0.999999999959839994, 4.01600058385911781e-11},
    {7.0, 0.999999999998720187, 1.279812543885835e-12},
    {7.5, 0.999999999999968091, 3.19089167291089623e-14},
    {8.0, 0.999999999999999378, 6.22096057427178412e-16},
    {12.0, 1.0, 1.776482112077679e-33},
    {18.0, 1.0, 9.74094891893715048e-73},
    {18.5, 1.0, 1.03236986895632896e-76},
};

// The algorithm computes a tail area directly up to 18 standard deviations and the larger
// area as 1 minus the tail up to 7; beyond these limits it gives exactly 0 or 1.
void ExpectArea(double x, bool upper, double reference) {
  const double area = dynamics::NormalTail(x, upper);
  const double z = std::fabs(x);
  // At x = 0 neither comparison holds, so both areas count as the larger one and get the absolute
  // tolerance.
  const bool tail = upper ? x > 0 : x < 0;  // the smaller of the two areas
  SCOPED_TRACE(testing::Message() << "x = " << x << (upper ? " upper" : " lower"));
  // The limit is strict: at exactly 18 the tail of about 9.7e-73 must still be computed, and 0
  // would fail the relative check.
  if (tail && z > 18) {
    EXPECT_EQ(area, 0.0);
  } else if (!tail && z > 7) {
    EXPECT_EQ(area, 1.0);
  } else if (tail) {
    // An absolute tolerance would let 0 pass for the 1.8e-33 at x = 12.
    EXPECT_NEAR(area, reference, 1e-9 * reference);  // relative: the tail is tiny far out
  } else {
    EXPECT_NEAR(area, reference, 1e-11);  // the algorithm's own accuracy
  }
}

TEST(NormalTail, MatchesHighPrecisionReferenceOnBothSides) {
  for (const TailCase& c : kCases) {
    ExpectArea(c.x, false, c.lower);
    ExpectArea(c.x, true, c.upper);
  }
}

TEST(NormalTail, IsContinuousAcrossTheBranchAtOnePointTwoEight) {
  for (double x : {-1.28, 1.28}) {
    // The neighbouring doubles lie so close that the true area hardly changes between them. A
    // difference above the tolerance would therefore be a disagreement between the two formulas.
    const double below = dynamics::NormalTail(std::nextafter(x, -10.0), false);
    const double at = dynamics::NormalTail(x, false);
    const double above = dynamics::NormalTail(std::nextafter(x, 10.0), false);
    EXPECT_NEAR(below, at, 1e-10);
    EXPECT_NEAR(above, at, 1e-10);
  }
  EXPECT_EQ(dynamics::NormalTail(0.0, false), 0.5);
  EXPECT_EQ(dynamics::NormalTail(0.0, true), 0.5);
}

}  // namespace
