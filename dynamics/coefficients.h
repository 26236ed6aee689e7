// The model coefficients of parmfile.txt, and the one list of them that the reader, the safety
// check and the tests walk: each field's name, shape and place in the struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/state.h"
#include "platform/checked.h"

namespace dynamics {

using model::GoodByGroup;
using model::PerGood;
using model::PerGroup;

using PerStatisticsGroup = platform::Array<double, 0, 12>;
using LagPerStatisticsGroup = platform::Array<int16_t, 0, 12>;

// Everything parmfile.txt sets. The block parameters hold groups 1..3 only; their other
// groups stay 0 and are never used.
struct Coefficients {
  GoodByGroup prodScale{};          // block 1, lines 1-6
  GoodByGroup naturalElasticity{};  // block 2, lines 7-12
  GoodByGroup areaElasticity{};     // block 3, lines 13-18
  GoodByGroup inputElasticity{};    // block 4, lines 19-24
  GoodByGroup inputBase{};          // block 5, lines 25-30
  // Lines 33-35. The natural input is in force (slot 0 of the state) until the first year or
  // replay overwrites it; every line writes areaCost, so the value of line 35 is the one kept.
  PerGroup naturalInput{};
  double areaCost = 0;
  PerGroup saleShareBase{};  // lines 39-41, groups 1..3
  PerGroup saleShareSlope{};
  PerGroup populationGrowth{};  // lines 45-52
  PerGroup migrationRate{};
  PerGroup householdSize{};
  double stockLossRate = 0;        // line 54
  PerGroup transferRate{};         // lines 59-66
  PerGroup incomeShare{};          // lines 69-76
  PerGroup priceResponse{};        // lines 79-86
  GoodByGroup incomeElasticity{};  // lines 90-97: goods 0, 2, 1 in this order on a line
  PerGroup purchaseShareBase{};    // lines 100-107
  PerGroup purchaseShareSlope{};   // lines 110-117
  PerGood valueFactor{};           // line 120
  // Lines 123-135: each statistics group's budget and publication lag.
  PerStatisticsGroup groupParam{};
  LagPerStatisticsGroup groupLag{};
  double commonParam = 0;   // line 137
  PerGood energyContent{};  // lines 140-142
};
static_assert(std::is_standard_layout_v<Coefficients>);

// Which elements of its member a field holds. "Producers" are groups 1..3 only.
enum class CoefficientShape {
  kScalar,
  kGood,                // [m]
  kGroup,               // [k]
  kProducer,            // [k], k = 1..3
  kGoodByGroup,         // [m][k]
  kGoodByProducer,      // [m][k], k = 1..3
  kStatisticsGroup,     // [s], s = 0..12
  kLagStatisticsGroup,  // [s], 16-bit integers
};

// What a coming year needs of every element of a field: nothing, a number greater than 0 (it
// divides by it or takes its logarithm), or a share strictly between 0 and 1.
enum class CoefficientSafety { kAny, kPositive, kShare };

struct CoefficientField {
  const char* name;
  CoefficientShape shape;
  size_t offset;  // of the member in Coefficients
  CoefficientSafety safety;
};

#define KORANDEL_COEFFICIENT(member, shape, safety)                                             \
  CoefficientField {                                                                            \
#member, CoefficientShape::shape, offsetof(Coefficients, member), CoefficientSafety::safety \
  }

// Every field, in the order of the file.
inline constexpr CoefficientField kCoefficientFields[] = {
    KORANDEL_COEFFICIENT(prodScale, kGoodByProducer, kPositive),
    KORANDEL_COEFFICIENT(naturalElasticity, kGoodByProducer, kAny),
    KORANDEL_COEFFICIENT(areaElasticity, kGoodByProducer, kPositive),
    KORANDEL_COEFFICIENT(inputElasticity, kGoodByProducer, kPositive),
    KORANDEL_COEFFICIENT(inputBase, kGoodByProducer, kAny),
    KORANDEL_COEFFICIENT(naturalInput, kProducer, kAny),
    KORANDEL_COEFFICIENT(areaCost, kScalar, kPositive),
    KORANDEL_COEFFICIENT(saleShareBase, kProducer, kShare),
    KORANDEL_COEFFICIENT(saleShareSlope, kProducer, kAny),
    KORANDEL_COEFFICIENT(populationGrowth, kGroup, kAny),
    KORANDEL_COEFFICIENT(migrationRate, kGroup, kAny),
    KORANDEL_COEFFICIENT(householdSize, kGroup, kPositive),
    KORANDEL_COEFFICIENT(stockLossRate, kScalar, kAny),
    KORANDEL_COEFFICIENT(transferRate, kGroup, kAny),
    KORANDEL_COEFFICIENT(incomeShare, kGroup, kAny),
    KORANDEL_COEFFICIENT(priceResponse, kGroup, kAny),
    KORANDEL_COEFFICIENT(incomeElasticity, kGoodByGroup, kAny),
    KORANDEL_COEFFICIENT(purchaseShareBase, kGroup, kShare),
    KORANDEL_COEFFICIENT(purchaseShareSlope, kGroup, kAny),
    KORANDEL_COEFFICIENT(valueFactor, kGood, kAny),
    KORANDEL_COEFFICIENT(groupParam, kStatisticsGroup, kAny),
    KORANDEL_COEFFICIENT(groupLag, kLagStatisticsGroup, kAny),
    KORANDEL_COEFFICIENT(commonParam, kScalar, kAny),
    KORANDEL_COEFFICIENT(energyContent, kGood, kAny),
};

#undef KORANDEL_COEFFICIENT

inline constexpr int kCoefficientFieldCount =
    static_cast<int>(sizeof kCoefficientFields / sizeof kCoefficientFields[0]);

// The index of the field of this name in kCoefficientFields, -1 when there is none.
constexpr int CoefficientFieldIndex(std::string_view name) {
  for (int i = 0; i < kCoefficientFieldCount; ++i) {
    if (name == kCoefficientFields[i].name) return i;
  }
  return -1;
}

// The elements a shape holds: goods first..last (-1..-1 when it has no good index), then the
// other index first..last (-1..-1 for a scalar).
struct ElementRange {
  int goodFirst, goodLast;
  int indexFirst, indexLast;
};
constexpr ElementRange ElementsOf(CoefficientShape shape) {
  switch (shape) {
    case CoefficientShape::kScalar:
      return {-1, -1, -1, -1};
    case CoefficientShape::kGood:
      return {-1, -1, 0, model::kGoods - 1};
    case CoefficientShape::kGroup:
      return {-1, -1, 0, model::kGroups - 1};
    case CoefficientShape::kProducer:
      return {-1, -1, 1, 3};
    case CoefficientShape::kGoodByGroup:
      return {0, model::kGoods - 1, 0, model::kGroups - 1};
    case CoefficientShape::kGoodByProducer:
      return {0, model::kGoods - 1, 1, 3};
    case CoefficientShape::kStatisticsGroup:
    case CoefficientShape::kLagStatisticsGroup:
      return {-1, -1, 0, model::kStatisticsGroups - 1};
  }
  return {-1, -1, -1, -1};
}

// The element [m][i] of a field by good and group, [i] of a vector (m = -1), the value of a
// scalar (both -1); run-time error 201 outside the shape's range. Integer fields are read with
// IntegerOf, the others with RealOf.
double& RealOf(Coefficients& c, const CoefficientField& field, int m, int i);
double RealOf(const Coefficients& c, const CoefficientField& field, int m, int i);
int16_t& IntegerOf(Coefficients& c, const CoefficientField& field, int i);
// "prodScale[0][1]", "valueFactor[2]", "areaCost".
std::string ElementName(const CoefficientField& field, int m, int i);

}  // namespace dynamics
