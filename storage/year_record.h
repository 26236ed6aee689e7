// The 2829-byte record of one year: slot 0 of every lagged variable in storage order as
// Real48 (offset 0, 2802 bytes), then tableOn (23 bytes at 2802), currentYear (2825) and
// statusMessageNo (2827), little-endian.
#pragma once

#include <cstdint>

#include "platform/checked.h"

namespace storage {

inline constexpr int kYearRecordSize = 2829;
inline constexpr int kTableOnOffset = 2802;
inline constexpr int kYearOffset = 2825;
inline constexpr int kStatusOffset = 2827;

using YearRecord = platform::Array<uint8_t, 0, kYearRecordSize - 1>;

// Slot 0 of the state, tableOn, currentYear and statusMessageNo into recordBuffer.
void PackYearRecord();
// The reverse; a tableOn byte other than 0 or 1 is run-time error 201, and then nothing has
// been changed. Sets yearLabelShown to the year. Slots -1..-4 are not touched.
void UnpackYearRecord();

// A lag slot of the state as a year record gives it back: each value at Real48's precision. A
// run holds its state so wherever it can be saved, and a loaded run then goes on as the run
// would have without the break.
void RoundSlotToRecord(int lag);

void PackYearRecordInto(YearRecord& record);
void UnpackYearRecordFrom(const YearRecord& record);

}  // namespace storage
