/*
 * Gives access to single coefficients through their entries in the field list, so callers can walk
 * the struct without naming its members. An element is found by adding the field's byte offset to
 * the struct's address and then counting elements of the field's own type, after the indices are
 * checked against its shape.
 */
#include "dynamics/coefficients.h"

#include "platform/runtime_error.h"

namespace dynamics {

namespace {

// The place of element [m][i] among the values of its member: the members by good and group
// are goods of eight groups each.
int Place(const CoefficientField& field, int m, int i) {
  // An index that the shape lacks must be passed as -1. Element [1][3] lands at 1 * 8 + 3 = 11;
  // producer fields keep their unused group 0, so i needs no shift.
  const ElementRange range = ElementsOf(field.shape);
  platform::CheckRange(m, range.goodFirst, range.goodLast, "coefficient element");
  platform::CheckRange(i, range.indexFirst, range.indexLast, "coefficient element");
  if (range.indexFirst < 0) return 0;
  if (range.goodFirst < 0) return i;
  return m * model::kGroups + i;
}

bool IsInteger(const CoefficientField& field) {
  return field.shape == CoefficientShape::kLagStatisticsGroup;
}

}  // namespace

double& RealOf(Coefficients& c, const CoefficientField& field, int m, int i) {
  // The type is checked before the cast, since 16-bit lags read as doubles would run together.
  if (IsInteger(field)) platform::RaiseRangeError("coefficient element");
  auto* base = reinterpret_cast<unsigned char*>(&c) + field.offset;
  return reinterpret_cast<double*>(base)[Place(field, m, i)];
}

double RealOf(const Coefficients& c, const CoefficientField& field, int m, int i) {
  // Casting const away only shares the lookup; the element is returned by value and not changed.
  return RealOf(const_cast<Coefficients&>(c), field, m, i);
}

int16_t& IntegerOf(Coefficients& c, const CoefficientField& field, int i) {
  if (!IsInteger(field)) platform::RaiseRangeError("coefficient element");
  auto* base = reinterpret_cast<unsigned char*>(&c) + field.offset;
  return reinterpret_cast<int16_t*>(base)[Place(field, -1, i)];
}

std::string ElementName(const CoefficientField& field, int m, int i) {
  std::string name = field.name;
  if (m >= 0) name += "[" + std::to_string(m) + "]";
  if (i >= 0) name += "[" + std::to_string(i) + "]";
  return name;
}

}  // namespace dynamics
