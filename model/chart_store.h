// Table headings (tabheads.txt) and the chart stores, which keep the true values of the last
// publications of twenty tables.
#pragma once

#include <cstdint>

#include "platform/checked.h"
#include "platform/fixed_string.h"

namespace model {

extern platform::Array<int16_t, 0, 22> tableHeadCount;
extern platform::Array<platform::FixedString<30>, 0, 22> tableTitle;
extern platform::Array<platform::FixedString<30>, 0, 22> tableUnit;
extern platform::Array<platform::Array<platform::FixedString<80>, 1, 11>, 0, 22>* tableHeads;

void ReadTableHeads();
void AllocateChartStore();
void ResetChartStore();
void UpdateChartStore(int t);

}  // namespace model
