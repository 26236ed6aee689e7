// Run options (destin.txt) and model coefficients (parmfile.txt), read once at start-up.
#pragma once

#include <cstdint>

#include "model/state.h"
#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace dynamics {

using model::GoodByGroup;
using model::PerGood;
using model::PerGroup;

// destin.txt
extern platform::FixedString<255> saveDirectory;
extern platform::FixedString<14> randomMode;

// Name lists, from heading records 346..369.
extern platform::Array<platform::FixedString<24>, 0, 7> groupNames;
extern platform::Array<platform::FixedString<5>, 0, 2> regionNames;
extern platform::Array<platform::FixedString<10>, 0, 2> goodNames;
extern platform::Array<platform::FixedString<24>, 0, 9> indicatorNames;

// parmfile.txt (block parameters: groups 1..3 only)
extern GoodByGroup prodScale;
extern GoodByGroup naturalElasticity;
extern GoodByGroup areaElasticity;
extern GoodByGroup inputElasticity;
extern GoodByGroup inputBase;
extern double areaCost;
extern PerGroup saleShareBase;
extern PerGroup saleShareSlope;
extern PerGroup populationGrowth;
extern PerGroup migrationRate;
extern PerGroup householdSize;
extern double stockLossRate;
extern PerGroup transferRate;
extern PerGroup incomeShare;
extern PerGroup priceResponse;
extern GoodByGroup incomeElasticity;
extern PerGroup purchaseShareBase;
extern PerGroup purchaseShareSlope;
extern PerGood valueFactor;
extern platform::Array<double, 0, 12> groupParam;
extern platform::Array<int16_t, 0, 12> groupLag;
extern double commonParam;
extern PerGood energyContent;

// Reads destin.txt and seeds the generator when the mode asks for it. The whole start of a run
// (the options, the history files, the parameters and the replay) is storage::LoadRunOptions.
void ReadRunOptions();
// Fills the name lists from the heading resources, then reads parmfile.txt.
void LoadParameters();
// Every option and coefficient back to zero / empty (tests).
void ResetParameters();

}  // namespace dynamics
