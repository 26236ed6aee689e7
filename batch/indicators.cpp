// The indicators are positions in one array: the families are ranges of it, and the names and
// keys are worked out from the position.
#include "batch/indicators.h"

#include "batch/text.h"
#include "dynamics/parameters.h"
#include "platform/runtime_error.h"

namespace batch {

namespace {

// The ranges follow one another without gap or overlap: 8 + 1 + 1 + 1 + 3 + 3 = 17, the number of
// indicators. The functions below write the same positions out as numbers, so moving a family
// means changing them as well.
constexpr IndicatorFamily kFamilies[kIndicatorFamilyCount] = {
    {"Nutrition shortfall (weight below 90 % of standard)", "Nutrition shortfall", "% of the group",
     0, 8},
    {"Budget balance", "Budget balance", "million kora", 8, 1},
    {"Government cash", "Government cash", "million kora", 9, 1},
    {"Foreign reserves", "Foreign reserves", "million dollars", 10, 1},
    {"Maize market prices", "Maize market prices", "kora per kilogram", 11, 3},
    {"Cassava market prices", "Cassava market prices", "kora per kilogram", 14, 3},
};

}  // namespace

const IndicatorFamily& IndicatorFamilyAt(int f) {
  return kFamilies[platform::CheckRange(f, 0, kIndicatorFamilyCount - 1, "indicator family")];
}

// Finds the family whose range holds i: 15 lies in 14 to 16 and gives family 5. A position outside
// all ranges ends in the range error, which must not return, as no value follows it.
int FamilyOfIndicator(int i) {
  for (int f = 0; f < kIndicatorFamilyCount; ++f) {
    if (i >= kFamilies[f].first && i < kFamilies[f].first + kFamilies[f].count) return f;
  }
  platform::RaiseRangeError("indicator");
}

std::string IndicatorKey(int i) {
  if (i < 8) return "nutritionShortfallA[" + std::to_string(i) + "]";
  if (i == 8) return "budgetBalance";
  if (i == 9) return "governmentCash";
  if (i == 10) return "foreignReserves";
  // Positions 11 to 13 are the first good and 14 to 16 the second, three regions each. For 15 this
  // gives marketPrice[1][1], since (15 - 11) % 3 is 1.
  const int m = i < 14 ? 0 : 1;
  return "marketPrice[" + std::to_string(m) + "][" + std::to_string((i - 11) % 3) + "]";
}

std::string IndicatorShortName(int i) {
  if (i < 8) return Trimmed(dynamics::st.groupNames[i].str());
  if (i == 8) return "Budget balance";
  if (i == 9) return "Government cash";
  if (i == 10) return "Foreign reserves";
  return Trimmed(dynamics::st.regionNames[(i - 11) % 3].str());
}

std::string IndicatorName(int i) {
  if (i < 8) return "Nutrition shortfall, " + IndicatorShortName(i);
  // These three are families of one, so their short name already says everything.
  if (i <= 10) return IndicatorShortName(i);
  const int m = i < 14 ? 0 : 1;
  return Trimmed(dynamics::st.goodNames[m].str()) + " market price, " + IndicatorShortName(i);
}

int IndicatorSense(int i) {
  if (i < 8) return -1;
  if (i <= 10) return 1;
  return 0;
}

Indicators IndicatorsOf(const model::Slice& slice) {
  Indicators values{};
  // The state holds shares, shown as percent: 0.125 becomes 12.5. The loop must stay within the
  // first eight places, or it would run into the budget balance at 8.
  for (int k = 0; k < model::kGroups; ++k) values[k] = 100.0 * slice.nutritionShortfallA[k];
  values[8] = slice.budgetBalance;
  values[9] = slice.governmentCash;
  values[10] = slice.foreignReserves;
  for (int g = 0; g < model::kRegions; ++g) {
    values[11 + g] = slice.marketPrice[0][g];
    values[14 + g] = slice.marketPrice[1][g];
  }
  return values;
}

int IndicatorDecimals(int i) {
  return i >= 11 ? 2 : 1;  // prices in kora a kilogram
}

std::string IndicatorText(int i, double value) {
  return Fixed(value, IndicatorDecimals(i));
}

}  // namespace batch
