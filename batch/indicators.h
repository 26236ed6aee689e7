// The main indicators of a run: nutrition shortfall A of the eight household groups (percent
// of the group), the budget balance, government cash, foreign reserves, and the market prices
// of maize and cassava in the three regions. One value each per year, read from a slice of the
// state; a fixed array of them, so that a year's indicators are copied and compared as one
// value. Their names and families come from the game's own group, region and good names.
#pragma once

#include <array>
#include <string>

#include "model/state.h"

namespace batch {

inline constexpr int kIndicatorCount = 17;
using Indicators = std::array<double, kIndicatorCount>;

// Indicators that are charted together.
struct IndicatorFamily {
  const char* title;
  const char* chartTitle;  // short enough for the title of a chart
  const char* unit;
  int first;  // its first indicator
  int count;
};
inline constexpr int kIndicatorFamilyCount = 6;
const IndicatorFamily& IndicatorFamilyAt(int f);
int FamilyOfIndicator(int i);

// The CSV name of indicator i, for example nutritionShortfallA[3] or marketPrice[0][2].
std::string IndicatorKey(int i);
// Its name within its family (a group or region name, or the item) and with the family.
std::string IndicatorShortName(int i);
std::string IndicatorName(int i);
// +1 when more is better, -1 when less is better, 0 when neither (prices: buyers and farmers
// see them differently).
int IndicatorSense(int i);
Indicators IndicatorsOf(const model::Slice& slice);

// The decimals indicator i is shown with (two for the prices in kora a kilogram, one for the
// rest), and a value of it so shown.
int IndicatorDecimals(int i);
std::string IndicatorText(int i, double value);

}  // namespace batch
