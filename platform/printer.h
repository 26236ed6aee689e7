// The printer LPT1: a line channel that appends to the capture file "lpt1.txt" in the current
// directory, and the status byte of printer port 1 (bit 7 not busy, bit 4 selected; 144 ready).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr const char* kPrinterCaptureFile = "lpt1.txt";

uint8_t PrinterPortStatus();  // 144 while the capture file can be written, else 8 (error)
void PrinterOpen();           // run-time error on failure
void PrinterWriteLine(std::string_view line);
void PrinterClose();

// Tests force a status byte; nullopt returns to the real one.
void OverridePrinterStatus(std::optional<uint8_t> status);

}  // namespace platform
