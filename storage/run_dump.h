// The run dump: the one 59224-byte record of a saved run that holds what the year records
// cannot rebuild: the table texts and group status words, the decision and settings cells, the
// chart stores with their year labels, the screen's year labels and two words of the yearly
// cycle. Strings are length-byte slots, integers 16-bit little-endian, reals Real48.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace storage {

inline constexpr int kRunDumpSize = 59224;

// Fills `dump` (kRunDumpSize bytes) from the live data.
void PackRunDump(uint8_t* dump);
// What is wrong with a dump of `size` bytes before it may be applied: the wrong length, a
// length byte beyond its slot's capacity, a chart's point count outside 0..10 or an
// information-period year outside 1..5. Empty when it is sound.
std::string CheckRunDump(const uint8_t* dump, size_t size);
// The year a checked dump was saved in (the year label of its current column) and whether
// that year's first stage had run.
struct RunDumpYear {
  uint16_t year = 0;
  bool firstRunDone = false;
};
RunDumpYear YearOfRunDump(const uint8_t* dump);
// Copies a checked dump back into the live data (the reverse of PackRunDump).
void UnpackRunDump(const uint8_t* dump);

}  // namespace storage
