// The printer LPT1: a line channel that appends to the capture file "lpt1.txt" in the current
// directory, and the status byte of printer port 1 (bit 7 not busy, bit 4 selected; 144 ready).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr const char* kPrinterCaptureFile = "lpt1.txt";
inline constexpr uint8_t kPrinterReady = 144;  // not busy, selected
inline constexpr uint8_t kPrinterError = 8;    // I/O error

uint8_t PrinterPortStatus();  // 144 while the capture file can be written, else 8 (error)
void PrinterOpen();           // opens the capture file for appending; run-time error on failure
// Writes one line and its line end (carriage return and line feed, as a printer wants them),
// flushed at once so that nothing printed is lost. Run-time error 103 when the printer is not
// open, 101 when the line cannot be written.
void PrinterWriteLine(std::string_view line);
void PrinterClose();  // no error when not open

// Tests force a status byte; nullopt returns to the real one.
void OverridePrinterStatus(std::optional<uint8_t> status);

}  // namespace platform
